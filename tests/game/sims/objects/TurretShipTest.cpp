/*
 * Checks how a docked turret ship aims. The fixture attaches a turret to a carrier and gives it a
 * target at right angles to the carrier's nose; ticking the world then shows whether it turns. The
 * carrier's type decides that: a corvette's turret tracks, while one on another ship stays facing
 * forward.
 */
#include <cmath>

#include "game/sims/objects/TurretShip.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// A turret that turns at 90 degrees a second, docked on top of a carrier that faces along z.
class TurretShipTest : public WeaponFixture {
protected:
    TurretShipTest() {
        WriteFile("ships/turret.ini",
                  "[Class]\nname = icTurretShip\n[Properties]\nhit_points = 100\nwidth = 4\nheight = 2\n"
                  "length = 4\nmax_heading_velocity = 90\n");
        WriteFile("ships/corvette.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 1000\nwidth = 40\nheight = 20\n"
                  "length = 100\ntype = T_Corvette\n");
    }

    icTurretShip& Dock(icShip& carrier) {
        auto& turret = *FCast<icTurretShip>(&SpawnShip("ini:/ships/turret"));
        // Attaching sets the turret's place on the carrier; `OnDock` then tells the turret about
        // it.
        carrier.AttachChild(&turret, {0, 20, 0}, {});
        turret.OnDock(&carrier);
        return turret;
    }

    /// The turret's nose, in the world.
    static FcVector Nose(const icTurretShip& turret) { return turret.DirectionToWorld({0, 0, 1}); }
};

TEST_F(TurretShipTest, ACorvettesTurretTurnsAtItsRateTowardItsTargetAndStopsThere) {
    icShip& corvette = SpawnShip("ini:/ships/corvette");
    icTurretShip& turret = Dock(corvette);
    // Level with the turret's height of 20, so the target lies at exactly 90 degrees and needs no
    // pitch.
    icShip& target = SpawnShip("ini:/ships/bare", {3000, 20, 0});
    ASSERT_EQ(turret.TurretMode(), icTurretShip::TM_Automatic);
    turret.ConfigureWeaponsForAI(&target);
    EXPECT_EQ(turret.TurretMode(), icTurretShip::TM_Commanded);
    EXPECT_EQ(turret.CommandedTarget(), target.ID());

    // Five ticks of 0.1 s at 90 degrees a second give 45 degrees.
    Tick(5);
    EXPECT_NEAR(turret.Heading(), 45, 1);
    // Two seconds in all would allow 180 degrees, so a heading of 90 shows that the turret stops
    // on its target.
    Tick(15);
    EXPECT_NEAR(turret.Heading(), 90, 1);
    EXPECT_NEAR(Nose(turret).x, 1, 1e-3);
}

TEST_F(TurretShipTest, OnAnyOtherShipTheTurretKeepsToItsCarriersNoseAndAFreeTurretForgetsItsTarget) {
    icShip& hulk = SpawnShip("ini:/ships/hulk");
    icTurretShip& turret = Dock(hulk);
    icShip& target = SpawnShip("ini:/ships/bare", {3000, 20, 0});
    turret.ConfigureWeaponsForAI(&target);
    Tick(20);
    EXPECT_NEAR(turret.Heading(), 0, 1e-3);
    EXPECT_NEAR(Nose(turret).z, 1, 1e-3);

    turret.LockDownWeapons();
    EXPECT_EQ(turret.TurretMode(), icTurretShip::TM_WeaponsOff);
    // Freeing overrides the weapons-off mode set just before.
    turret.OnFree(&hulk);
    EXPECT_FALSE(turret.IsDocked());
    EXPECT_EQ(turret.TurretMode(), icTurretShip::TM_Free);
    EXPECT_EQ(turret.CommandedTarget(), 0u);
}

}  // namespace
