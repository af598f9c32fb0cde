#include <gtest/gtest.h>

#include "engine/graphics/nodes/LightNode.h"
#include "game/world/system/SimField.h"
#include "game/world/system/SolarSystem.h"
#include "tests/engine/sim/SimFixture.h"
#include "tests/support/Files.h"
#include "tests/support/TraceCapture.h"

namespace {

/// An asteroid field of twenty rocks of radius 2 (so a field radius of 200), round a player at the origin of an
/// active system.
class SimFieldTest : public SimFixture {
protected:
    SimFieldTest() {
        world = std::make_unique<icSolarSystem>();
        world->SetAsActiveWorld();
        world->Start();
        world->SetPlayerFocus({});
        WriteFile("fields/rock.ini",
                  "[Class]\nname = icFieldSim\n[Properties]\nwidth = 2.31\nheight = 2.31\nlength = 2.31\n"
                  "hit_points = 10\n"
                  "max_hit_points = 10\n");
        WriteFile("fields/dust.ini", "[Class]\nname = FcLightNode\n");
        WriteFile("fields/asteroid.ini",
                  "[Properties]\nsim_templates[] = ini:/fields/rock\nparticle_field = ini:/fields/dust\ncount = 20\n"
                  "min_radius = 1\nmax_radius = 2\nmax_rotation_rate = 30\nmin_speed = 1\nmax_speed = 5\n");
        field = std::make_unique<icAsteroidField>();
    }
    ~SimFieldTest() override {
        field->Reset();
        field.reset();
    }

    icSolarSystem& System() { return static_cast<icSolarSystem&>(*world); }
    void Frame(const FcDoubleVector& player) {
        clock.RunFrames(1, kFrame);
        world->SetPlayerFocus(player);
        field->Tick();
    }

    std::unique_ptr<icAsteroidField> field;
};

TEST_F(SimFieldTest, StillPlayerIsSurroundedByTheWholePool) {
    EXPECT_EQ(field->FreeSims().Count(), 20u);
    EXPECT_EQ(icAsteroidField::Instance(), field.get());
    field->Activate();
    EXPECT_EQ(System().ParticleFields().Count(), 1u);
    Frame({});
    ASSERT_EQ(field->ActiveSims().Count(), 20u);
    for (const FiSim* rock : field->ActiveSims()) {
        const double distance = FDistance(rock->Position(), FcDoubleVector());
        EXPECT_GE(distance, 20 - 1e-3);
        EXPECT_LE(distance, 200 + 1e-3);
        EXPECT_EQ(rock->World(), world.get());
    }
}

TEST_F(SimFieldTest, FastPlayerMeetsNewRocksAheadOnTheSphere) {
    field->Activate();
    Frame({});
    // A jump of more than 100 radii recycles everything and scatters it again; then the player flies on at 1000.
    Frame({0, 0, 1e4});
    EXPECT_EQ(field->ActiveSims().Count(), 20u);
    while (field->ActiveSims().Count() > 0)
        field->RecycleSim(field->ActiveSims().Last());
    Frame({0, 0, 1e4 + 100});
    ASSERT_EQ(field->ActiveSims().Count(), 20u);
    for (const FiSim* rock : field->ActiveSims()) {
        const FcVector offset = FPositionSubtract(rock->Position(), FcDoubleVector(0, 0, 1e4 + 100));
        EXPECT_NEAR(offset.Length(), 200, 200 * 0.15f);  // the cheap length of the placement is not exact
        // Two turns of up to 0.4 radians each, about axes at right angles.
        EXPECT_GT(offset.z / offset.Length(), std::cos(0.4f * std::sqrt(2.0f) + 0.01f)) << offset;
    }
}

TEST_F(SimFieldTest, RocksLeftBehindGoBackToThePool) {
    field->Activate();
    Frame({});
    FiSim* rock = field->ActiveSims()[0];
    const FcDoubleVector at = rock->Position();
    // An inactive field only recycles: 1.1 field radii on one axis is kept, beyond it not.
    field->Deactivate();
    Frame(at + FcDoubleVector(220, 0, 0));
    EXPECT_NE(rock->World(), nullptr);
    Frame(at + FcDoubleVector(220.5, 0, 0));
    EXPECT_EQ(rock->World(), nullptr);
    EXPECT_TRUE(field->FreeSims().Contains(rock));
}

TEST_F(SimFieldTest, ShotRockComesBackWholeAndDiesAgain) {
    field->Activate();
    Frame({});
    auto* rock = FCast<icFieldSim>(field->ActiveSims()[0]);
    ASSERT_NE(rock, nullptr);
    for (int death = 0; death < 2; ++death) {
        // Killed, a small rock is destroyed at once, and destroyed, it goes back to the pool.
        rock->ApplyDamage(100, iiSim::DS_Weapon, 0);
        EXPECT_EQ(rock->World(), nullptr) << death;
        EXPECT_TRUE(field->FreeSims().Contains(rock)) << death;
        EXPECT_FALSE(rock->IsKilled());
        EXPECT_EQ(rock->HitPoints(), 10);
        while (field->FreeSims().Count() > 0)
            field->PlaceSims(0, {0, 0, 1}, 1);
        EXPECT_EQ(rock->World(), world.get());
    }
    // Two hits in one frame leave one entry in the pool.
    rock->Destroy();
    rock->Destroy();
    uint32_t entries = 0;
    for (const FiSim* sim : field->FreeSims())
        entries += sim == rock;
    EXPECT_EQ(entries, 1u);
}

TEST_F(SimFieldTest, ActivationsAreCountedAndAnExtraDeactivationIsHarmless) {
    field->Activate();
    field->Activate();
    field->Deactivate();
    EXPECT_EQ(System().ParticleFields().Count(), 1u);
    field->Deactivate();
    EXPECT_EQ(System().ParticleFields().Count(), 0u);
    field->Deactivate();
    EXPECT_EQ(field->ActivationCount(), 0u);
    field->Activate();
    EXPECT_EQ(System().ParticleFields().Count(), 1u);
}

TEST_F(SimFieldTest, SystemBecomingInactiveResetsTheField) {
    field->Activate();
    Frame({});
    System().OnBecomeInactive();
    EXPECT_EQ(field->ActiveSims().Count(), 0u);
    EXPECT_EQ(field->FreeSims().Count(), 20u);
    EXPECT_EQ(field->ActivationCount(), 0u);
    EXPECT_EQ(System().ParticleFields().Count(), 0u);
}

TEST_F(SimFieldTest, FieldWithoutTemplatesHasNoRocks) {
    WriteFile("fields/debris.ini", "[Properties]\ncount = 5\n");
    icDebrisField debris;
    EXPECT_EQ(debris.FreeSims().Count(), 0u);
    debris.Activate();
    debris.Tick();
    EXPECT_EQ(debris.ActiveSims().Count(), 0u);
}

TEST_F(SimFieldTest, ATemplateOfNoSizeMakesNoRocksAndIsNamedInTheLog) {
    // A rock is kept within a hundred of its own radii: one of no size would go back to the pool every frame and
    // out again onto the player.
    WriteFile("fields/grain.ini", "[Class]\nname = icFieldSim\n[Properties]\nhit_points = 10\n");
    WriteFile("fields/debris.ini", "[Properties]\nsim_templates[] = ini:/fields/grain\ncount = 5\n");
    const TraceCapture trace(kTraceWarning);
    icDebrisField debris;
    EXPECT_EQ(debris.FreeSims().Count(), 0u);
    EXPECT_NE(trace.Text().find("ini:/fields/grain"), std::string::npos) << trace.Text();
    debris.Activate();
    debris.Tick();
    EXPECT_EQ(debris.ActiveSims().Count(), 0u);
    debris.Reset();
}

TEST_F(SimFieldTest, VeryFastShipsPassThroughRocks) {
    field->Activate();
    Frame({});
    const auto* rock = FCast<icFieldSim>(field->ActiveSims()[0]);
    TestSim& ship = Spawn({1e5, 0, 0});
    ship.SetVelocity({10001, 0, 0});
    EXPECT_FALSE(rock->CanCollideWith(ship));
    ship.SetVelocity({10000, 0, 0});
    EXPECT_EQ(rock->CanCollideWith(ship), rock->CanCollide());
    ship.SetVelocity({20000, 0, 0});
    ship.SetCollisionMask(FiSim::kOrdnanceMask);
    EXPECT_EQ(rock->CanCollideWith(ship), rock->CanCollide());
}

}  // namespace
