#include <gtest/gtest.h>

#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Thrusters.h"
#include "tests/game/support/ShipFixture.h"

namespace {

class ShipFlightTest : public ShipFixture {
protected:
    /// Flies on full throttle until the speed settles.
    void RunUpToSpeed(TestPilot& pilot) {
        pilot.yoke.throttle = 1;
        Tick(60);
    }
};

TEST_F(ShipFlightTest, AShipFromItsTemplateFindsItsSystems) {
    icShip& ship = SpawnShip();
    EXPECT_NE(ship.Reactor(), nullptr);
    EXPECT_NE(ship.Drive(), nullptr);
    EXPECT_NE(ship.Thrusters(), nullptr);
    EXPECT_NE(ship.Sensor(), nullptr);
    EXPECT_NE(ship.CPU(), nullptr);
    EXPECT_NE(ship.CapsuleDrive(), nullptr);
    EXPECT_EQ(ship.DockPortCount(), 1u);
    EXPECT_EQ(ship.Type(), iiSim::T_Fighter);
    EXPECT_FLOAT_EQ(ship.MaxHitPoints(), 1000);
    // The reactor ticks first, so that the others find its power.
    EXPECT_EQ(ship.SubsimArray()[0], static_cast<FcSubsim*>(ship.Reactor()));
    // A box of 20 by 10 by 5 at a density of 0.001.
    EXPECT_FLOAT_EQ(ship.Mass(), 1.0f);
}

TEST_F(ShipFlightTest, AShipReachesItsTopSpeedAndBrakesToRest) {
    icShip& ship = SpawnShip();
    TestPilot& pilot = Fly(ship);
    RunUpToSpeed(pilot);
    EXPECT_NEAR(ForwardSpeed(ship), kTopSpeed, 1);
    EXPECT_GT(pilot.thoughts, 0);

    pilot.yoke.throttle = 0;
    Tick(300);
    EXPECT_NEAR(ship.Velocity().Length(), 0, 0.5);
}

TEST_F(ShipFlightTest, AShipTurnsAtItsTurnRate) {
    icShip& ship = SpawnShip();
    TestPilot& pilot = Fly(ship);
    pilot.yoke.angular.yaw = 1;
    Tick(30);
    // 90 degrees a second about y.
    EXPECT_NEAR(ship.AngularVelocity().y, 90 * kPi / 180, 0.05);
    pilot.yoke.angular.yaw = 0;
    Tick(30);
    EXPECT_NEAR(ship.AngularVelocity().Length(), 0, 0.01);
}

TEST_F(ShipFlightTest, ACloneFliesTheSame) {
    icShip& ship = SpawnShip();
    auto clone = FClone(ship);
    icShip& copy = *clone;
    world->PlaceSim(clone.release(), {0, 1000, 0});
    EXPECT_NE(copy.Reactor(), nullptr);
    EXPECT_NE(copy.Reactor(), ship.Reactor());
    TestPilot& first = Fly(ship);
    TestPilot& second = Fly(copy);
    first.yoke.throttle = second.yoke.throttle = 0.5f;
    first.yoke.angular.pitch = second.yoke.angular.pitch = 0.5f;
    Tick(20);
    EXPECT_FLOAT_EQ(ship.Velocity().Length(), copy.Velocity().Length());
    EXPECT_FLOAT_EQ(ship.AngularVelocity().x, copy.AngularVelocity().x);
}

TEST_F(ShipFlightTest, ADriftingShipIgnoresItsPilot) {
    icShip& ship = SpawnShip();
    TestPilot& pilot = Fly(ship);
    ship.EnableDrift(true);
    pilot.yoke.throttle = 1;
    pilot.yoke.angular.yaw = 1;
    pilot.yoke.undock = true;
    Tick(5);
    EXPECT_EQ(ship.Yoke().throttle, 0);
    EXPECT_EQ(ship.Yoke().angular, icEuler{});
    EXPECT_EQ(ship.Velocity().Length(), 0);
}

TEST_F(ShipFlightTest, APilotThatLeavesItsShipWhileThinkingHandsNothingOver) {
    // A pilot's think may take it to another ship; the one it left keeps its own controls.
    struct LeavingPilot : TestPilot {
        void Think(float) override { Ship()->DetachPilot(); }
    };
    icShip& ship = SpawnShip();
    auto* pilot = new LeavingPilot;
    pilot->yoke.throttle = 1;
    ship.AttachPilot(pilot);
    Tick();
    EXPECT_EQ(ship.Pilot(), nullptr);
    EXPECT_EQ(ship.Yoke().throttle, 0);
}

TEST_F(ShipFlightTest, APilotsUndockRequestIsTakenOnceInTheTickItIsMade) {
    icShip& carrier = SpawnShip();
    icShip& fighter = SpawnShip("ini:/ships/fighter", {0, 0, 100});
    carrier.SetDockingPriority(10);
    ASSERT_TRUE(fighter.Dock(&carrier));
    TestPilot& pilot = Fly(fighter);
    Tick();
    EXPECT_TRUE(fighter.IsDocked());

    pilot.yoke.undock = true;
    Tick();
    EXPECT_FALSE(fighter.IsDocked());
    EXPECT_FALSE(pilot.yoke.undock);
    // Docked again, the request the ship copied before is not taken a second time.
    ASSERT_TRUE(fighter.Dock(&carrier));
    Tick(2);
    EXPECT_TRUE(fighter.IsDocked());
}

TEST_F(ShipFlightTest, APilotHandedTheShipWhileThinkingIsAskedForItsUndockRequest) {
    // The flight asks the pilot that flies the ship now, not the one that thought.
    struct HandingPilot : TestPilot {
        void Think(float) override {
            auto* next = new TestPilot;
            next->yoke.undock = true;
            Ship()->AttachPilot(next);
        }
    };
    icShip& carrier = SpawnShip();
    icShip& fighter = SpawnShip("ini:/ships/fighter", {0, 0, 100});
    carrier.SetDockingPriority(10);
    ASSERT_TRUE(fighter.Dock(&carrier));
    fighter.AttachPilot(new HandingPilot);
    Tick();
    EXPECT_FALSE(fighter.IsDocked());
    ASSERT_NE(fighter.Pilot(), nullptr);
    EXPECT_FALSE(fighter.Pilot()->Yoke().undock);
}

TEST_F(ShipFlightTest, TheUndockRequestIsReadAsThePilotHoldsItWhenTheShipFlies) {
    // Whatever changes the request after the ship's think and before its flight is what the flight obeys.
    for (const bool requested : {true, false}) {
        SCOPED_TRACE(requested);
        const double x = requested ? 0 : 5000;
        icShip& carrier = SpawnShip("ini:/ships/fighter", {x, 0, 0});
        icShip& fighter = SpawnShip("ini:/ships/fighter", {x, 0, 100});
        carrier.SetDockingPriority(10);
        ASSERT_TRUE(fighter.Dock(&carrier));
        TestPilot& pilot = Fly(fighter);
        pilot.yoke.undock = !requested;
        fighter.Think(kFrameSeconds);
        pilot.yoke.undock = requested;
        fighter.Simulate(kFrameSeconds);
        EXPECT_EQ(fighter.IsDocked(), !requested);
        EXPECT_FALSE(pilot.yoke.undock);
    }
}

TEST_F(ShipFlightTest, ATemplateWithoutMaximaStillFlies) {
    // No reactor, no limits: every ratio that divides by a limit reads 0 rather than NaN.
    WriteFile("ships/empty.ini",
              "[Class]\nname = icShip\n[Properties]\nhit_points = 0\nwidth = 10\nheight = 5\n"
              "length = 20\nthreat = 3\n");
    icShip& ship = SpawnShip("ini:/ships/empty");
    TestPilot& pilot = Fly(ship);
    pilot.yoke.throttle = 1;
    Tick(3);
    EXPECT_FLOAT_EQ(ship.Threat(), 3);
    EXPECT_TRUE(std::isfinite(ship.Velocity().Length()));
    EXPECT_FLOAT_EQ(ship.Power(), icShip::kMaxPower);
}

TEST_F(ShipFlightTest, AWornDriveAndWornThrustersDropAxesInTurn) {
    icShip& sound = SpawnShip();
    icShip& worn = SpawnShip("ini:/ships/fighter", {0, 0, 5000});
    TestPilot& sound_pilot = Fly(sound);
    TestPilot& worn_pilot = Fly(worn);
    // Thrusters at 0.6 are (0.6 - 0.25) x 4/3 = 0.467 of the way from dead to sound: roll is gone, yaw keeps
    // (0.467 - 0.25) x 4 = 0.867 and pitch all.
    worn.Thrusters()->SetHitPoints(0.6f * worn.Thrusters()->MaxHitPoints());
    worn.Drive()->SetHitPoints(0);
    Tick();
    ASSERT_FLOAT_EQ(worn.Thrusters()->Efficiency(), 0.6f);
    for (TestPilot* pilot : {&sound_pilot, &worn_pilot}) {
        pilot->yoke.angular = {1, 1, 1};
        pilot->yoke.throttle = 1;
    }
    Tick();
    const FcVector& full = sound.AngularVelocity();
    const FcVector& turned = worn.AngularVelocity();
    ASSERT_GT(std::fabs(full.z), 0);
    EXPECT_FLOAT_EQ(turned.x, full.x);
    EXPECT_NEAR(turned.y / full.y, 0.8667f, 1e-3f);
    EXPECT_EQ(turned.z, 0);
    // A dead drive gives no thrust at all.
    EXPECT_GT(sound.Velocity().Length(), 0);
    EXPECT_EQ(worn.Velocity().Length(), 0);
}

}  // namespace
