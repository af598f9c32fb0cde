/*
 * Steps an LDS drive through warm-up, running, drop-out, inhibition and scrambling, and compares
 * its state and speed with figures worked out by hand. The tests call the drive's Simulate
 * directly, at 0.1 s a tick, and steer it through the pilot's wish to run and his throttle. The
 * results come back by three ways: the drive's own state, the velocity it gives the craft, and the
 * counters the pilot keeps of drops, inhibitions and scrambles. The base speed of 1000 links the
 * phases, being the end of the warm-up, the floor while running and the speed after a drop.
 */
#include <cmath>
#include <cstddef>
#include <memory>

#include "game/presentation/director/Director.h"
#include "game/sims/systems/LDSDrive.h"
#include "tests/game/support/ShipSystems.h"

namespace {

class LDSDriveTest : public ShipSystemFixture {
protected:
    // The members are declared in the order ship, drive, pilot, and are initialised in that order:
    // the drive needs the ship to be mounted on, and the pilot exists before the body attaches it.
    LDSDriveTest()
        : ship(SpawnShip()),
          drive(Mount<icLDSDrive>(ship, "max_speed = 50000\nacceleration = 0.5\nramp_up_time = 10\n")) {
        ship.AttachPilot(pilot);
    }

    /// The drive's ticks alone, so that nothing else moves the ship.
    void Run(int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
            drive.Simulate(kTick);
    }

    // Turned into the ship's own frame, where z points forward.
    float ForwardSpeed() const { return ship.DirectionToLocal(ship.Velocity()).z; }

    icShip& ship;
    icLDSDrive& drive;
    SystemsPilot* pilot = new SystemsPilot;
};

TEST_F(LDSDriveTest, WarmingUpBringsTheShipToTheBaseSpeedAndThenRuns) {
    pilot->want = true;
    // The first tick only starts the warm-up, so the full ten seconds are still to go.
    Run(1);
    EXPECT_TRUE(drive.IsWarmingUp());
    EXPECT_FLOAT_EQ(drive.WarmUpTimeRemaining(), 10);

    // Fifty ticks are 5 s of the 10, which gives 1000 * 5 / 10 = 500.
    Run(50);
    EXPECT_NEAR(drive.Speed(), 500, 1);
    EXPECT_NEAR(ForwardSpeed(), 500, 1);
    EXPECT_NEAR(drive.WarmUpTimeRemaining(), 5, 1e-3);

    Run(51);
    EXPECT_TRUE(drive.IsEngaged());
    EXPECT_TRUE(ship.IsLDSEngaged());
    EXPECT_EQ(drive.WarmUpTimeRemaining(), 0);
}

TEST_F(LDSDriveTest, AShipAlreadyFastKeepsItsSpeedWhileWarmingUp) {
    ship.SetVelocity({0, 0, 1200});
    pilot->want = true;
    // By now the ramp alone would give about 290, so the drive must take the higher speed the ship
    // already has.
    Run(30);
    EXPECT_FLOAT_EQ(ForwardSpeed(), 1200);
    EXPECT_FLOAT_EQ(drive.Speed(), 1200);
}

TEST_F(LDSDriveTest, RunningFollowsTheThrottleAboveTheBaseSpeed) {
    pilot->want = true;
    // One tick to start, a hundred to warm up and a few to spare; with the throttle untouched the
    // ship then stays at 1000.
    Run(105);
    ASSERT_TRUE(drive.IsEngaged());
    EXPECT_FLOAT_EQ(ForwardSpeed(), 1000);

    pilot->yoke.throttle = 1;
    // Speed grows in proportion to itself: 0.5 a second over 0.1 s is 5 per cent a tick, so 1000
    // becomes 1050, and ten more ticks bring about 1710.
    Run(1);
    EXPECT_FLOAT_EQ(drive.TargetSpeed(), 50000);
    EXPECT_FLOAT_EQ(drive.Speed(), 1050);
    Run(10);
    EXPECT_NEAR(drive.Speed(), 1050 * std::pow(1.05f, 10.0f), 1);
    EXPECT_NEAR(ForwardSpeed(), drive.Speed(), 1e-2);

    // Back to nothing, the speed drops at once to the base speed.
    pilot->yoke.throttle = 0;
    Run(1);
    EXPECT_FLOAT_EQ(drive.Speed(), 1000);
}

TEST_F(LDSDriveTest, ADeadDriveHoldsTheBaseSpeed) {
    pilot->want = true;
    pilot->yoke.throttle = 1;
    Run(105);
    // The throttle stays fully open, so it is the lost efficiency alone that brings the target
    // down from 50000.
    drive.Flags().Set(iiShipSystem::Destroyed);
    Run(5);
    EXPECT_EQ(drive.Efficiency(), 0);
    EXPECT_FLOAT_EQ(drive.TargetSpeed(), 1000);
    EXPECT_FLOAT_EQ(drive.Speed(), 1000);
}

TEST_F(LDSDriveTest, LettingGoDropsTheShipOutAtTheBaseSpeed) {
    pilot->want = true;
    pilot->yoke.throttle = 1;
    // Nearly fifty ticks of running at 5 per cent each take the ship to around ten times the base
    // speed before it is let go.
    Run(150);
    ship.SetAngularVelocity({0, 1, 0});
    pilot->want = false;
    Run(1);
    EXPECT_EQ(drive.State(), icLDSDrive::Off);
    EXPECT_FLOAT_EQ(ForwardSpeed(), 1000);
    EXPECT_EQ(ship.AngularVelocity(), FcVector());
    EXPECT_EQ(pilot->drops, 1);
}

TEST_F(LDSDriveTest, AnInhibitRegionDropsTheShipUnlessItRidesATrolley) {
    // The count is all the drive reads of a region.
    alignas(std::max_align_t) std::byte region_storage[64] = {};
    auto& region = *reinterpret_cast<icLDSIRegion*>(region_storage);
    ship.EnterLDSInhibitRegion(region);

    pilot->want = true;
    // A single tick covers the attempt and its refusal, and the pilot hears of both an inhibition
    // and a drop although the drive never ran.
    Run(1);
    EXPECT_EQ(drive.State(), icLDSDrive::Off);
    EXPECT_EQ(pilot->inhibitions, 1);
    EXPECT_EQ(pilot->drops, 1);

    // The ship is still inside the region, so only this flag lets the drive warm up and run.
    drive.SetLDSDriveFlag(icLDSDrive::IgnoresInhibitRegions);
    Run(105);
    EXPECT_TRUE(drive.IsEngaged());
    EXPECT_EQ(pilot->inhibitions, 1);
    ship.LeaveLDSInhibitRegion(region);
}

TEST_F(LDSDriveTest, AScrambleKeepsTheDriveOutUntilItsTimerRunsOut) {
    pilot->want = true;
    Run(105);
    ship.SetAngularVelocity({1, 0, 0});
    // Takes effect within the call: the checks below hold with no tick in between.
    drive.Scramble(2);
    EXPECT_TRUE(drive.IsScrambled());
    EXPECT_FALSE(drive.IsAvailable());
    EXPECT_FLOAT_EQ(drive.ScrambleStrength(), 1);
    EXPECT_FLOAT_EQ(ForwardSpeed(), 1000);
    EXPECT_EQ(ship.AngularVelocity(), FcVector());
    EXPECT_EQ(pilot->scrambles, 1);
    EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kKeepWhenUninteresting));

    // After 1.5 s of the 2, half a second is left. The second scramble puts the timer back to 2 s,
    // so 19 ticks later it still runs, and 21 ticks later it is over.
    Run(15);
    drive.Scramble(2);  // Starts the time again.
    pilot->want = false;
    Run(19);
    EXPECT_TRUE(drive.IsScrambled());
    Run(2);
    EXPECT_EQ(drive.State(), icLDSDrive::Off);
    EXPECT_TRUE(drive.IsAvailable());
    // The second scramble must not take the mark of the first for the sim's own, or the sim is never culled.
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kKeepWhenUninteresting));
}

TEST_F(LDSDriveTest, AScrambleLeavesASimKeptBeforeItKept) {
    ship.SetSimFlag(FiSim::kKeepWhenUninteresting);
    drive.Scramble(1);
    drive.Scramble(1);
    Run(11);
    EXPECT_EQ(drive.State(), icLDSDrive::Off);
    EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kKeepWhenUninteresting));
}

TEST_F(ShipSystemFixture, AnLDSDriveWithoutAPilotOrAShipStillTicks) {
    icShip& hulk = SpawnShip();
    auto& idle = Mount<icLDSDrive>(hulk, "ramp_up_time = 1\n");
    idle.Simulate(kTick);
    idle.Scramble(1);
    EXPECT_TRUE(idle.IsScrambled());
    EXPECT_EQ(idle.State(), icLDSDrive::Inhibited);

    // A missile's drive always wants to run.
    TestSim& missile = Spawn();
    auto& drive = Mount<icLDSDrive>(missile, "ramp_up_time = 1\nmax_speed = 5000\n");
    // One tick to start and five of a 1 s warm-up: halfway to the base speed.
    for (int tick = 0; tick < 6; ++tick)
        drive.Simulate(kTick);
    EXPECT_TRUE(drive.IsWarmingUp());
    EXPECT_NEAR(missile.Velocity().z, 500, 1);
    for (int tick = 0; tick < 10; ++tick)
        drive.Simulate(kTick);
    EXPECT_TRUE(drive.IsEngaged());
    EXPECT_FLOAT_EQ(missile.Velocity().z, 1000);
}

TEST_F(ShipSystemFixture, ACraftThatIsNoShipCountsItsOwnInhibitRegions) {
    auto* craft = new iiThrusterSim;
    world->PlaceSim(craft, {});
    auto& drive = Mount<icLDSDrive>(*craft, "ramp_up_time = 1\n");
    alignas(std::max_align_t) std::byte region_storage[64] = {};
    craft->EnterLDSInhibitRegion(*reinterpret_cast<icLDSIRegion*>(region_storage));
    drive.Simulate(kTick);
    EXPECT_EQ(drive.State(), icLDSDrive::Off);
    // The drop gives the craft the base speed even though the drive never got it moving.
    EXPECT_FLOAT_EQ(craft->Velocity().z, 1000);
}

TEST_F(ShipSystemFixture, ThePlayersShareOfPowerForPropulsionShortensTheWarmUp) {
    icShip& ship = SpawnShip();
    auto& drive = Mount<icLDSDrive>(ship, "ramp_up_time = 10\nmax_speed = 5000\n");
    SystemsPilot& player = FlyAsPlayer(ship);
    // All the power on one share gives a weight of 2, which halves the 10 s warm-up to 5 s. The
    // speed still climbs by the unweighted time, 1000 * 4.9 / 10 = 490.
    iiShipSystem::m_max_tri_weight = 2;
    iiShipSystem::SetTRIPosition(1, 0, 0);
    ASSERT_FLOAT_EQ(drive.TRIWeight(), 2);
    player.want = true;
    for (int tick = 0; tick < 50; ++tick)
        drive.Simulate(kTick);
    EXPECT_TRUE(drive.IsWarmingUp());
    EXPECT_NEAR(drive.Speed(), 490, 1);  // 4.9 s in.
    for (int tick = 0; tick < 3; ++tick)
        drive.Simulate(kTick);
    // Running after half the time, only half the way to the base speed.
    EXPECT_TRUE(drive.IsEngaged());
    // The limit is static and would carry over into later tests.
    iiShipSystem::m_max_tri_weight = 1.5f;
}

TEST_F(LDSDriveTest, TheDirectorHearsOfTheShipLeavingForLDSAndDroppingOut) {
    // A fresh director for each cue, so that no shot in progress holds the next one back.
    auto director = std::make_unique<icDirector>();
    ASSERT_TRUE(director->ChangeMode(icDirector::MODE_DIRECTOR, true));
    pilot->want = true;
    Run(1);
    EXPECT_EQ(director->Event(), icDirector::EV_DEPART);
    EXPECT_EQ(director->Focus(), ship.ID());
    // Destroyed first, because the assignment below would otherwise build the new director while
    // the old one was still alive.
    director.reset();
    director = std::make_unique<icDirector>();
    ASSERT_TRUE(director->ChangeMode(icDirector::MODE_DIRECTOR, true));
    pilot->want = false;
    Run(1);
    EXPECT_EQ(director->Event(), icDirector::EV_ARRIVE);
    EXPECT_EQ(director->Focus(), ship.ID());
}

}  // namespace
