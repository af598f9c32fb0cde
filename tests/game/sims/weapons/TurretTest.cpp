/*
 * Mounts turrets and cannons on a ship with a friend and an enemy ahead of it, then checks which
 * target a turret takes, where it points and whether it fires. The fixture makes one faction hate
 * the other, which is what sets the enemy apart from the friend. Most tests mount a gun, set its
 * mode and then tick the world, as targets are chosen while the world runs. The tests of angles
 * and of weapon modes need no tick.
 */
#include <cmath>
#include <numbers>

#include "game/sims/ordnance/Missile.h"
#include "game/sims/weapons/Turret.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class TurretTest : public WeaponFixture {
protected:
    TurretTest() {
        icFaction* ours = factions->CreateFaction("ours", 1);
        icFaction* theirs = factions->CreateFaction("theirs", 2);
        ours->SetFeeling(theirs->FactionID(), icFactions::FeelingLevel(icFactions::Hate));
        own.SetFaction(ours);
        enemy.SetFaction(theirs);
        friendly.SetFaction(ours);
    }

    std::unique_ptr<icFactions> factions = std::make_unique<icFactions>();
    icShip& own = SpawnShip("ini:/ships/bare");
    icShip& friendly = SpawnShip("ini:/ships/hulk", {0, 0, 300});
    icShip& enemy = SpawnShip("ini:/ships/hulk", {-400, 0, 1000});
};

TEST_F(TurretTest, ADefaultTurretAcquiresOnItsFirstTickAndTracksACrossingTarget) {
    auto& turret = MountGun<icTurret>(own, "max_heading_velocity = 1000\nmax_elevation_velocity = 1000\n");
    turret.SetTurretMode(icTurret::TM_Free);
    EXPECT_EQ(turret.Mode(), iiWeapon::M_Automatic);
    EXPECT_EQ(turret.FireChannel(), iiWeapon::FC_SelfTargeting);
    // The enemy starts at x = -400 and gains 200 a second, so it crosses x = 0 after two seconds:
    // the heading has to begin negative, rise with each tick and end positive.
    enemy.SetVelocity({200, 0, 0});

    Tick();
    EXPECT_EQ(turret.CurrentTarget(), enemy.ID());  // the friend is nearer, but not hostile
    float previous = turret.Heading();
    EXPECT_LT(previous, 0);
    for (int tick = 0; tick < 30; ++tick) {
        Tick();
        EXPECT_GT(turret.Heading(), previous) << tick;  // it follows the target across its bow
        previous = turret.Heading();
    }
    EXPECT_GT(previous, 0);
    EXPECT_EQ(turret.CurrentTarget(), enemy.ID());
    EXPECT_GT(scores->OwnStatistics().shots_fired, 0u);
}

TEST_F(TurretTest, ATurretThatCannotBearOnAnyHostileKeepsTheLastAsItsTargetAndStows) {
    auto& turret = MountGun<icTurret>(own,
                                      "max_heading_velocity = 90\nmin_heading = 10\nmax_heading = 20\n"
                                      "stow_heading = 15\n");
    turret.SetTurretMode(icTurret::TM_Free);
    Tick(3);
    // The enemy bears atan(-400 / 1000), about -22 degrees, outside the arc of 10 to 20, so the
    // turret names it as its target but cannot fire.
    EXPECT_EQ(turret.CurrentTarget(), enemy.ID());
    EXPECT_FLOAT_EQ(turret.Heading(), 15);
    EXPECT_EQ(scores->OwnStatistics().shots_fired, 0u);
}

TEST_F(TurretTest, AnAntiMissileTurretPicksTheMissilesThatHostileShipsLaunched) {
    auto& turret = MountGun<icTurret>(own, "max_heading_velocity = 1000\nmax_elevation_velocity = 1000\n");
    const auto launch = [&](const icShip& launcher, const FcDoubleVector& at) -> icMissile& {
        auto* missile = new icMissile;
        missile->SetType(iiSim::T_Missile);
        // The aggressor records who launched the missile; it is separate from the last aggressor,
        // which records who hit it.
        missile->SetAggressor(launcher.ID());
        world->PlaceSim(missile, at);
        return *missile;
    };
    // The nearer one was last hit by the enemy, but a friend launched it.
    launch(friendly, {0, 100, 500}).SetLastAggressor(enemy.ID());
    const icMissile& threat = launch(enemy, {0, 100, 800});
    turret.SetTurretMode(icTurret::TM_AntiMissile);
    Tick();
    EXPECT_EQ(turret.CurrentTarget(), threat.ID());
}

TEST_F(TurretTest, ATurretThatCannotTurnStaysStowed) {
    // No turning speeds are given here, unlike in the first test, so a target is still acquired
    // but both angles keep their stowed values.
    auto& turret = MountGun<icTurret>(own, "stow_heading = 5\nstow_elevation = 10\n");
    turret.SetTurretMode(icTurret::TM_Free);
    Tick(3);
    EXPECT_EQ(turret.CurrentTarget(), enemy.ID());
    EXPECT_FLOAT_EQ(turret.Heading(), 5);
    EXPECT_FLOAT_EQ(turret.Elevation(), 10);
}

TEST_F(TurretTest, DirectionsBecomeHeadingsWithinAHalfTurnEitherWay) {
    struct sCase {
        FcVector direction;
        float heading;
        float elevation;
    };
    for (const sCase c :
         {sCase{{0, 0, 1}, 0, 0}, sCase{{1, 0, 1}, 45, 0}, sCase{{-1, 0, 0}, -90, 0}, sCase{{0, 0, -1}, -180, 0},
          sCase{{0, 1, 1}, 0, 45}, sCase{{0, 1, 0}, 0, 90}, sCase{{1, 0, 0}, 90, 0}}) {
        // Both start at 1, so an output left unwritten fails even where 0 is expected. The cases
        // also fix the edges: straight behind is -180 and not 180, and straight up gives a heading
        // of 0.
        float heading = 1, elevation = 1;
        icTurret::DirectionToAngles(c.direction, heading, elevation);
        EXPECT_NEAR(heading, c.heading, 1e-3) << c.direction;
        EXPECT_NEAR(elevation, c.elevation, 1e-3) << c.direction;
    }
}

TEST_F(TurretTest, ConfiguringTheShipSetsEachWeaponsMode) {
    auto& gun = MountGun<icCannon>(own);
    auto& turret = MountGun<icTurret>(own);
    own.ConfigureWeaponsForPlayer();
    EXPECT_EQ(gun.Mode(), iiWeapon::M_Player);
    EXPECT_EQ(turret.Mode(), iiWeapon::M_Automatic);
    // Each of these calls replaces the modes set by the one before, so their order matters to the
    // expectations.
    own.ConfigureWeaponsForAI(&enemy);
    EXPECT_EQ(gun.Mode(), iiWeapon::M_Automatic);
    EXPECT_EQ(turret.TurretMode(), icTurret::TM_Tracking);
    EXPECT_EQ(turret.AssignedTarget(), enemy.ID());
    own.LockDownWeapons();
    EXPECT_EQ(gun.Mode(), iiWeapon::M_Inactive);
    EXPECT_EQ(turret.Mode(), iiWeapon::M_Inactive);
}

}  // namespace
