/*
 * Checks how an alien swarm takes hits, copies itself and dies. The fixture writes small ini
 * templates and spawns sims from them; its missiles stay out of the world and serve only as the
 * weapon behind a hit. The tests call the swarm's methods directly and read the outcome without
 * ticking the world, so nothing moves or slows between two calls.
 */
#include "game/sims/objects/AlienSwarm.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ordnance/Missile.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// A swarm of 100 hit points with a top speed of 200 m/s, and two missiles to hit it with: an ordinary one and
/// one that carries antimatter.
class AlienSwarmTest : public WeaponFixture {
protected:
    // The member `own` is spawned before this body runs, so its template has to come from the base
    // fixture. The templates written here serve the later spawns.
    AlienSwarmTest() {
        WriteFile("ships/swarm.ini",
                  "[Class]\nname = icAlienSwarm\n[Properties]\nhit_points = 100\nwidth = 30\nheight = 10\n"
                  "length = 20\nspeed = (50, 50, 200)\ntype = T_Alien\n");
        WriteFile("sims/explosions/alien_explosion.ini", "[Class]\nname = icShockwave\n[Properties]\nlifetime = 2\n");
        WriteFile("ordnance/plain.ini", "[Class]\nname = icMissile\n[Properties]\nhit_points = 1\n");
        WriteFile("ordnance/antimatter.ini",
                  "[Class]\nname = icMissile\n[Properties]\nhit_points = 1\nantimatter_radius = 50\n");
    }

    std::unique_ptr<FiSim> Weapon(const char* request) {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(request));
        EXPECT_NE(FCast<iiSim>(sim.get()), nullptr) << request;
        return sim;
    }

    icShip& own = SpawnShip("ini:/ships/bare");
    icShip& SpawnSwarm() { return SpawnShip("ini:/ships/swarm", {0, 0, 1000}); }
};

TEST_F(AlienSwarmTest, OnlyAntimatterHurtsTheSwarmButEveryHitKnocksItAway) {
    auto* alien = FCast<icAlienSwarm>(&SpawnSwarm());
    ASSERT_NE(alien, nullptr);
    // The template asks for 30 by 10 by 20, so equal width and length show that its box is not
    // kept.
    EXPECT_FLOAT_EQ(alien->Width(), 2 * alien->Radius());  // a ball
    EXPECT_FLOAT_EQ(alien->Length(), 2 * alien->Radius());

    const std::unique_ptr<FiSim> plain = Weapon("ini:/ordnance/plain");
    // Ten metres nearer the origin along z, which makes "away from the hit" plain +z.
    const FcDoubleVector below = alien->Position() - FcDoubleVector(0, 0, 10);
    EXPECT_EQ(alien->ApplyWeaponDamage(50, 10, below, {0, 0, 1}, *FCast<iiSim>(plain.get()), own.ID(), iiSim::DS_Blast),
              0);
    EXPECT_EQ(alien->HitPoints(), 100);
    EXPECT_TRUE(alien->IsHurt());
    EXPECT_NEAR(alien->Velocity().z, 0.7f * 200, 1e-3);  // straight away from the hit

    const std::unique_ptr<FiSim> antimatter = Weapon("ini:/ordnance/antimatter");
    EXPECT_GT(
        alien->ApplyWeaponDamage(50, 10, below, {0, 0, 1}, *FCast<iiSim>(antimatter.get()), own.ID(), iiSim::DS_Blast),
        0);
    EXPECT_LT(alien->HitPoints(), 100);
    // The second push adds to the first: 140 + 140 = 280 m/s, so the top speed of 200 does not cap
    // it.
    EXPECT_NEAR(alien->Velocity().z, 2 * 0.7f * 200, 1e-3);
}

TEST_F(AlienSwarmTest, ASwarmMadeFromItsTemplateOnlyHearsOfContactsAndACopyIsUnhurt) {
    auto* alien = FCast<icAlienSwarm>(&SpawnSwarm());
    ASSERT_NE(alien, nullptr);
    EXPECT_TRUE(alien->IsSimFlagSet(FiSim::kNoContactResponse));
    const std::unique_ptr<FiSim> plain = Weapon("ini:/ordnance/plain");
    // This hit costs no hit points but marks the original as hurt, which gives the copy a state it
    // must not inherit.
    alien->ApplyWeaponDamage(1, 1, alien->Position(), {0, 0, 1}, *FCast<iiSim>(plain.get()), own.ID(), iiSim::DS_Blast);
    const std::unique_ptr<icAlienSwarm> copy = FClone(*alien);
    EXPECT_TRUE(copy->IsSimFlagSet(FiSim::kNoContactResponse));
    EXPECT_FALSE(copy->IsHurt());
}

TEST_F(AlienSwarmTest, TheSwarmDiesInAShockwaveOfFourRadii) {
    icShip& swarm = SpawnSwarm();
    swarm.Kill();
    const icShockwave* wave = nullptr;
    for (FiSim* sim : world->Sims())
        if (auto* found = FCast<icShockwave>(sim))
            wave = found;
    ASSERT_NE(wave, nullptr);
    // The explosion's template sets a lifetime but no final radius, so the size has to come from
    // the swarm.
    EXPECT_FLOAT_EQ(wave->FinalRadius(), 4 * swarm.Radius());
    EXPECT_LT(FDistance(wave->Position(), swarm.Position()), 1e-6);
}

}  // namespace
