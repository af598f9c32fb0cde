/*
 * Checks how a power-up is collected, how long it waits and lasts, and what it sends in its create
 * packet. Each test drops one from a template of its own, then collides with it, shoots it or
 * ticks the world. A tick of this fixture is 0.1 s, which the tick counts are chosen around. IDs
 * are saved early because a finished power-up is deleted, and looking it up by ID is then the only
 * valid way to ask about it.
 */
#include "engine/sim/collision/Collider.h"
#include "engine/utils/archive/BitArchive.h"
#include "game/sims/objects/PowerUp.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class PowerUpTest : public WeaponFixture {
protected:
    // The counter gives each drop a new file name, such as `power_up_0.ini`, so two drops in a
    // test can differ in properties. The given text is appended to the [Properties] section, so it
    // must hold whole "key = value" lines.
    icPowerUp& Drop(const std::string& properties, const FcDoubleVector& position = {0, 0, 500}) {
        const std::string name = "power_up_" + std::to_string(m_count++);
        WriteFile(name + ".ini", "[Class]\nname = icPowerUp\n[Properties]\nhit_points = 10\n" + properties);
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(("ini:/" + name).c_str()));
        auto* power_up = FCast<icPowerUp>(sim.get());
        EXPECT_NE(power_up, nullptr);
        world->PlaceSim(sim.release(), position);
        return *power_up;
    }

    icShip& own = SpawnShip("ini:/ships/bare");

private:
    int m_count = 0;
};

TEST_F(PowerUpTest, AShipFlyingThroughCollectsItAndItGoesWhenItsEffectEnds) {
    icPowerUp& power_up = Drop("feature_life_time = 0.5\n");
    const uint32_t id = power_up.ID();
    TestSim& rock = Spawn({0, 0, 600});
    power_up.OnCollision(rock, {}, {});
    EXPECT_EQ(power_up.AppliedSim(), 0u);  // only a ship collects
    power_up.OnCollision(own, {}, {});
    EXPECT_EQ(power_up.AppliedSim(), own.ID());
    EXPECT_TRUE(power_up.IsSimFlagSet(FcFlags{FiSim::kHidden}));
    // With no collider, a collected power-up cannot be run into a second time.
    EXPECT_EQ(power_up.Collider(), nullptr);
    EXPECT_FALSE(power_up.VisibleToSensor());
    // Four ticks make 0.4 s, short of the effect's 0.5 s; three more make 0.7 s, past it.
    Tick(4);
    EXPECT_NE(FFind<icPowerUp>(id), nullptr);
    Tick(3);
    EXPECT_EQ(FFind<icPowerUp>(id), nullptr);
}

TEST_F(PowerUpTest, AnEffectWithNoTimeEndsOnTheNextTick) {
    icPowerUp& power_up = Drop("feature_life_time = 0\n");
    power_up.OnCollision(own, {}, {});
    Tick();
    EXPECT_TRUE(power_up.IsSimFlagSet(FcFlags{FiSim::kDestroyed}));
}

TEST_F(PowerUpTest, OneNobodyTakesInTimeIsKilledButOneWithNoWaitWaitsForEverOffAServer) {
    icPowerUp& brief = Drop("life_time = 0.3\n");
    icPowerUp& patient = Drop("life_time = 0\n", {0, 0, 900});
    const uint32_t brief_id = brief.ID();
    // At 0.2 s the wait of 0.3 s is still running; after three more ticks it is over.
    Tick(2);
    EXPECT_FALSE(brief.IsKilled());
    Tick(3);
    const icPowerUp* gone = FFind<icPowerUp>(brief_id);
    EXPECT_TRUE(!gone || gone->IsKilled());
    EXPECT_FALSE(patient.IsKilled());
}

TEST_F(PowerUpTest, OneThatIsNotFlyThroughIsCollectedByShootingItDown) {
    icPowerUp& power_up = Drop("fly_through = 0\narmour = 20\n");
    power_up.OnCollision(own, {}, {});
    EXPECT_EQ(power_up.AppliedSim(), 0u);
    power_up.SetArmour(20);
    // Armour of 20 against a penetration of 10 lets half through: 8 x 10 / 20 = 4, leaving 6 of
    // the 10 hit points.
    EXPECT_FLOAT_EQ(power_up.ApplyWeaponDamage(8, 10, {}, {}, own, own.ID(), iiSim::DS_Weapon), 4);
    EXPECT_FLOAT_EQ(power_up.HitPoints(), 6);
    // Half of 100 is far more than the 6 left, so the shooter brings it down and becomes its
    // collector.
    power_up.ApplyWeaponDamage(100, 10, {}, {}, own, own.ID(), iiSim::DS_Weapon);
    EXPECT_EQ(power_up.AppliedSim(), own.ID());
}

TEST_F(PowerUpTest, ItsWaitAndKindTravelInItsCreatePacket) {
    icPowerUp& power_up = Drop("life_time = 7\nfly_through = 0\n");
    FcBitArchive out(FcArchive::eMode::Store);
    power_up.WriteCreatePacket(out);
    // Built without a template, so the values checked below can come only from the packet.
    icPowerUp copy;
    FcBitArchive in(FcArchive::eMode::Load);
    in.SetBits(out.Bytes(), out.BitCount());
    copy.ReadCreatePacket(in);
    EXPECT_FALSE(in.HasFailed());
    EXPECT_FLOAT_EQ(copy.Lifetime(), 7);
    EXPECT_FALSE(copy.IsFlyThrough());
}

}  // namespace
