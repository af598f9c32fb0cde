/*
 * Checks that timed waypoints expire and that a dolly travels, stops and turns as told. Waypoints
 * are placed in the world and ticked 0.1 s at a time, while dollies stay outside it and are
 * simulated by hand.
 */
#include "game/sims/objects/Waypoints.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

using WaypointsTest = WeaponFixture;

TEST_F(WaypointsTest, ATimedWaypointGoesOnceItsLifetimeHasPassed) {
    // Given no lifetime, this one goes on the first tick.
    auto* brief = new icTimedWaypoint;
    auto* mark = new icTimedWaypoint;
    mark->SetLifetime(0.35f);
    world->PlaceSim(brief, {});
    world->PlaceSim(mark, {0, 0, 100});
    Tick();
    EXPECT_TRUE(brief->IsSimFlagSet(FcFlags{FiSim::kDestroyed}));
    EXPECT_FALSE(mark->IsSimFlagSet(FcFlags{FiSim::kDestroyed}));
    // The mark passes 0.35 s on the fourth tick, at 0.4 s. A flagged sim is deleted on a later
    // tick, so ticking further could leave `mark` dangling.
    Tick(3);
    EXPECT_TRUE(mark->IsSimFlagSet(FcFlags{FiSim::kDestroyed}));
}

TEST_F(WaypointsTest, ADollyTravelsAtASteadySpeedOrRampsAndStopsShort) {
    TestSim& from = Spawn({0, 0, 0});
    TestSim& to = Spawn({0, 0, 1000});
    struct sCase {
        float ramp;
        double end;
    };
    // A ramped run covers the distance x (time - ramp) / time.
    for (const sCase c : {sCase{0, 1000}, sCase{2, 800}}) {
        icDolly dolly;
        dolly.SetMotion(from, to, 10, c.ramp);
        // The limit of 1000 steps is 20 s, twice the run, so a dolly that never stops fails the
        // test instead of hanging it.
        for (int tick = 0; tick < 1000 && dolly.Phase() != icDolly::P_Idle; ++tick)
            dolly.Simulate(0.02f);
        EXPECT_EQ(dolly.Phase(), icDolly::P_Idle);
        EXPECT_NEAR(dolly.Position().z, c.end, 15) << c.ramp;
    }
}

TEST_F(WaypointsTest, ADollyGivenNoTimeIsPutAtItsGoal) {
    TestSim& from = Spawn({0, 0, 0});
    TestSim& to = Spawn({0, 0, 1000});
    icDolly dolly;
    dolly.SetMotion(from, to, 0, 0);
    EXPECT_EQ(dolly.Phase(), icDolly::P_Idle);
    EXPECT_TRUE(FFinite(dolly.Position()));
    EXPECT_NEAR(dolly.Position().z, 1000, 1e-6);

    dolly.SetMotion(from, from, 5, 0);  // no distance: no move
    // The dolly stood at 1000 after the first motion, so 0 shows that it was still put at the
    // start.
    dolly.Simulate(1);
    EXPECT_NEAR(dolly.Position().z, 0, 1e-6);
}

TEST_F(WaypointsTest, ADollyForgetsAnOrientationSimThatIsGone) {
    TestSim& guide = Spawn({0, 0, 0});
    icDolly dolly;
    EXPECT_EQ(dolly.UseOrientation(), icDolly::VO_Default);
    dolly.SetUseSimOrientation(&guide);
    EXPECT_EQ(dolly.UseOrientation(), icDolly::VO_Sim);
    EXPECT_EQ(dolly.OrientationSim(), &guide);
    FiSim::Delete(&guide);
    EXPECT_EQ(dolly.OrientationSim(), nullptr);
}

}  // namespace
