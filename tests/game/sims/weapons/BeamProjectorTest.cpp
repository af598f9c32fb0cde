/*
 * Checks the two weapons that burn a stored charge: a beam projector, which keeps a beam in the
 * world while its energy lasts, and a shield that rams what it touches. The fixture writes the
 * beam's template to a file, and each weapon is likewise built from a file and mounted on one
 * ship. A test then sets stored energy by hand or lets the weapon charge, fires, and ticks until
 * the charge or the time runs out.
 */
#include "game/sims/ordnance/Beam.h"
#include "game/sims/weapons/BeamProjector.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class BeamProjectorTest : public WeaponFixture {
protected:
    BeamProjectorTest() {
        WriteFile("ordnance/beam.ini",
                  "[Class]\nname = icBeam\n[Properties]\nlength = 2000\ndamage_rate = 500\npenetration = 1\n");
    }

    // The file is named after the weapon's class, so a second weapon of that class overwrites the
    // first one's file. Releasing the pointer into AddSubsim makes the ship the owner; the
    // reference is valid while the ship is.
    template <typename Weapon>
    Weapon& MountWeapon(const std::string& properties) {
        const std::string name = std::string("weapon_") + Weapon::m_static_class_name;
        WriteFile(name + ".ini", std::string("[Class]\nname = ") + Weapon::m_static_class_name +
                                     "\n[Properties]\nhit_points = 100\n" + properties);
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(("ini:/" + name).c_str()));
        auto* weapon = FCast<Weapon>(subsim.get());
        EXPECT_NE(weapon, nullptr) << name;
        own.AddSubsim(subsim.release());
        return *weapon;
    }

    icShip& own = SpawnShip("ini:/ships/bare");
};

TEST_F(BeamProjectorTest, ABeamProjectorBurnsALargeShipToDeath) {
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 1000});
    auto& projector = MountWeapon<icBeamProjector>(
        "beam_template = ini:/ordnance/beam\npower = 100\ncapacity = 100\nbeam_power_drain = 10\n"
        "min_fire_energy = 10\n");
    // The projector takes its range from the length in the beam's template.
    EXPECT_FLOAT_EQ(projector.Range(), 2000);
    Aim(projector, hulk);
    // The limit on ticks makes a beam that does no harm fail the test instead of hanging it.
    for (int tick = 0; tick < 100 && !hulk.IsKilled(); ++tick)
        Tick();
    EXPECT_TRUE(hulk.IsKilled()) << hulk.HitPoints();
    EXPECT_EQ(scores->OwnStatistics().kills, 1u);
    EXPECT_GT(own.InternalHeat(), 0);  // a beam without AI charge heats its ship
}

TEST_F(BeamProjectorTest, ABeamStartsOnlyAboveItsMinimumButThenBurnsTheChargeAway) {
    TestSim& target = Spawn({0, 0, 500}, 100, 50);
    auto& projector = MountWeapon<icBeamProjector>(
        "beam_template = ini:/ordnance/beam\ncapacity = 100\nbeam_power_drain = 10\nmin_fire_energy = 10\n");
    Aim(projector, target);
    projector.SetStoredEnergy(10);
    EXPECT_EQ(projector.AttemptToActivateWeapon(0.1f), iiWeapon::FR_NotEnoughEnergy);  // no power: ready, but empty
    EXPECT_EQ(projector.Beam()->World(), nullptr);
    projector.SetStoredEnergy(10.01f);
    EXPECT_EQ(projector.AttemptToActivateWeapon(0.1f), iiWeapon::FR_Fired);
    EXPECT_EQ(projector.Beam()->World(), world.get());
    // The first 0.1 s is paid for at once: 10.01 - 10 * 0.1 = 9.01.
    EXPECT_NEAR(projector.StoredEnergy(), 9.01f, 1e-4);
    int ticks = 0;
    // Each tick burns 1. Nine leave 0.01, and the tenth uses that up and takes the beam out of the
    // world.
    for (; ticks < 20 && projector.Beam()->World(); ++ticks) {
        projector.Simulate(0.1f);
    }
    EXPECT_EQ(ticks, 10);  // down to nothing, below the minimum, and then out
    EXPECT_FLOAT_EQ(projector.StoredEnergy(), 0);
    // Deletes sims that are in no world, which now describes the beam; it must survive because the
    // projector holds on to it.
    FcWorld::DeleteWorldlessSims();
    EXPECT_NE(projector.Beam(), nullptr);  // kept for the next shot
}

TEST_F(BeamProjectorTest, AShieldRamsByTheShipsSpeedInsideItsCone) {
    auto& shield = MountWeapon<icAggressorShield>(
        "capacity = 10\nduration = 5\ncoverage = 90\nsweet_speed = 100\ndamage_factor = 1\nself_damage_factor = 0.1\n");
    icShip& ahead = SpawnShip("ini:/ships/hulk", {0, 0, 100});
    icShip& aside = SpawnShip("ini:/ships/hulk", {100, 0, 0});
    EXPECT_FALSE(shield.OnContact(ahead));  // not raised
    struct sCase {
        float speed;
        float damage;
    };
    // At the sweet speed the damage is 1000. It scales with speed / sweet_speed, held between 0.25
    // and 5: speed 10 would give 0.1 but counts as 0.25, and speed 1000 would give 10 but counts
    // as 5.
    for (const sCase c : {sCase{100, 1000}, sCase{10, 250}, sCase{1000, 5000}}) {
        own.SetVelocity({0, 0, c.speed});
        EXPECT_FLOAT_EQ(shield.ImpactDamage(c.speed), c.damage) << c.speed;
    }
    shield.SetStoredEnergy(10);
    shield.SetMode(iiWeapon::M_Player);
    shield.Fire({}, 0);
    own.SetVelocity({0, 0, 100});
    // This ship lies square to the flight, outside the cone of 90 degrees.
    EXPECT_FALSE(shield.OnContact(aside));
    EXPECT_FLOAT_EQ(aside.HitPoints(), 300);
    EXPECT_TRUE(shield.OnContact(ahead));
    EXPECT_TRUE(ahead.IsKilled());
    // The rammer takes a tenth of the 1000 it deals, which is 100.
    EXPECT_FLOAT_EQ(own.HitPoints(), 900);

    // 49 ticks make 4.9 s of the 5 s duration. The step of 0.2 then goes clearly past the end, so
    // rounding in the sum cannot decide the result.
    for (int tick = 0; tick < 49; ++tick)
        shield.Simulate(0.1f);
    EXPECT_TRUE(shield.IsActive());
    shield.Simulate(0.2f);
    EXPECT_FALSE(shield.IsActive());
    EXPECT_FLOAT_EQ(shield.StoredEnergy(), 0);
}

}  // namespace
