/*
 * Mounts reactors, capacitors, drives and heat sinks on a ship, ticks its systems and compares
 * power, charge and heat with figures worked out by hand. A tick is 0.1 s, so a rate per second
 * counts for a tenth in each. The systems meet in the ship's power pool and its heat rate: a
 * reactor or a discharging EPS feeds the pool and consumers such as the sensor draw on it, which
 * makes the order of their ticks matter.
 */
#include "game/sims/systems/ActiveSensor.h"
#include "game/sims/systems/Autorepair.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/Capacitor.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/EPS.h"
#include "game/sims/systems/HeatSink.h"
#include "game/sims/systems/Reactor.h"
#include "tests/game/support/ShipSystems.h"

namespace {

using PowerSystemsTest = ShipSystemFixture;

TEST_F(PowerSystemsTest, AReactorRampsUpToItsOutput) {
    icShip& ship = SpawnShip();
    auto& reactor = Mount<icReactor>(ship, "output_power = 100\nramp_up_time = 20\n");
    // Fifty ticks are 5 s of a 20 s ramp, so the level is 0.25. The next 20 s would take it past
    // 1, where it stops.
    RunSystems(ship, 50);
    EXPECT_NEAR(reactor.RampLevel(), 0.25f, 1e-4);
    EXPECT_NEAR(reactor.OutputPower(), 25, 1e-2);
    EXPECT_NEAR(ship.Power(), 25, 1e-2);
    RunSystems(ship, 200);
    EXPECT_FLOAT_EQ(reactor.OutputPower(), 100);
    EXPECT_FLOAT_EQ(reactor.MaximumOutput(), 100);

    // Once there, it follows a new target at the same rate, and settles on it.
    reactor.SetRampTarget(0.5f);
    // Two seconds move the level by 2 / 20 = 0.1, down from 1 to 0.9. The remaining 0.4 needs 8 s,
    // and the 20 s given below show that it does not run past the target.
    RunSystems(ship, 20);
    EXPECT_NEAR(reactor.RampLevel(), 0.9f, 1e-4);
    RunSystems(ship, 200);
    EXPECT_FLOAT_EQ(reactor.RampLevel(), 0.5f);
    EXPECT_NEAR(reactor.OutputPower(), 50, 1e-2);
    // The maximum ignores the ramp target.
    EXPECT_FLOAT_EQ(reactor.MaximumOutput(), 100);
}

TEST_F(PowerSystemsTest, SwitchingAReactorOffPutsItsPodAway) {
    icShip& ship = SpawnShip();
    // A ramp time of 0 means full output from the first tick. The pod then doubles the 100 to 200
    // and triples the heat from 2 to 6.
    auto& reactor = Mount<icReactor>(
        ship,
        "output_power = 100\nramp_up_time = 0\nheat_rate = 2\nhas_power_pod = 1\npod_power_factor = 2\n"
        "pod_heat_factor = 3\n");
    RunSystems(ship);
    EXPECT_FLOAT_EQ(ship.Power(), 200);
    EXPECT_FLOAT_EQ(reactor.HeatRate(), 6);

    reactor.TurnOff();
    RunSystems(ship);
    // Switched off, the reactor itself keeps working and only loses the factors of its pod.
    EXPECT_TRUE(reactor.IsWorking());
    EXPECT_FLOAT_EQ(ship.Power(), 100);
    EXPECT_FLOAT_EQ(reactor.MaximumOutput(), 100);
    EXPECT_FLOAT_EQ(reactor.HeatRate(), 2);
}

TEST_F(PowerSystemsTest, ProgramsMultiplyTheReactorAndTheAutorepairWhetherTheCPUWorksOrNot) {
    icShip& ship = SpawnShip();
    // Two points of damage on one hit point put the CPU out of action, yet both multipliers apply:
    // 100 * 1.5 = 150 and 2 * 3 = 6.
    Mount<icCPU>(ship,
                 "programs = 288\nengine_management_power_multiplier = 1.5\nrepair_output_multiplier = 3\n"
                 "hit_points = 1\n")
        .InflictDamage(2, false);
    Mount<icReactor>(ship, "output_power = 100\nramp_up_time = 0\n");
    auto& autorepair = Mount<icAutorepair>(ship, "autorepair_rate = 2\n");
    RunSystems(ship);
    EXPECT_FLOAT_EQ(ship.Power(), 150);
    EXPECT_FLOAT_EQ(autorepair.Output(), 6);
}

TEST_F(PowerSystemsTest, AnEPSFeedsThePoolOnlyWhenTheReactorIsWeak) {
    struct sCase {
        float reactor_health;
        bool discharges;
    };
    // The limit is half health and is exclusive: 0.49 sets off the discharge, exactly 0.5 does
    // not.
    for (const sCase c : {sCase{0.49f, true}, sCase{0.5f, false}}) {
        // A new ship for each case, so that no charge or power is left from the one before.
        icShip& ship = SpawnShip();
        auto& reactor = Mount<icReactor>(ship, "output_power = 1000\nramp_up_time = 0\nhit_points = 100\n");
        auto& eps = Mount<icEPS>(ship, "power = 10\ncapacity = 0.5\noutput_power = 20\n");
        reactor.SetHitPoints(100 * c.reactor_health);
        RunSystems(ship, 2);  // Charging, then charged, and at once discharging if it must.
        EXPECT_EQ(eps.State() == icCapacitor::Discharging, c.discharges) << c.reactor_health;
        EXPECT_EQ(eps.State() == icCapacitor::Charged, !c.discharges) << c.reactor_health;
    }
}

TEST_F(PowerSystemsTest, ALostReactorShutsTheShipDownUntilTheEPSDischargesAndRepairBringsItBack) {
    icShip& ship = SpawnShip();
    Mount<icAutorepair>(ship, "autorepair_rate = 20\n");
    auto& reactor = Mount<icReactor>(ship, "output_power = 100\nramp_up_time = 0\nhit_points = 10\nrepair_rate = 5\n");
    // The EPS ticks after the systems of higher priority, so what it gives reaches those of its own. It needs no
    // power of its own: one that did could not draw it from the empty pool to give its charge back.
    auto& eps = Mount<icEPS>(ship, "capacity = 20\noutput_power = 40\n");
    auto& sensor = Mount<icActiveSensor>(ship, "power = 20\n");
    sensor.TurnOn();
    RunSystems(ship, 2);
    ASSERT_EQ(eps.State(), icCapacitor::Charged);
    EXPECT_TRUE(sensor.IsWorking());

    // Leaves the reactor at 10 - 20 = -10 hit points, so repair has to make up the deficit first.
    reactor.InflictDamage(20, false);
    RunSystems(ship);
    EXPECT_EQ(reactor.Efficiency(), 0);
    EXPECT_FALSE(sensor.IsWorking());
    EXPECT_EQ(eps.State(), icCapacitor::Discharging);

    RunSystems(ship);
    EXPECT_TRUE(sensor.IsWorking());
    // One tick of discharge costs 40 * 0.1 = 4 of the 20.
    EXPECT_FLOAT_EQ(eps.Charge(), 16);

    // The reactor mends at five a second from below zero, and is back once above it.
    RunSystems(ship, 30);
    EXPECT_NEAR(reactor.HitPoints(), 6, 1e-3);
    EXPECT_NEAR(reactor.Efficiency(), 0.6f, 1e-3);
    EXPECT_NEAR(reactor.OutputPower(), 60, 1e-1);
    EXPECT_TRUE(sensor.IsWorking());
}

TEST_F(PowerSystemsTest, ACapacitorChargesToItsCapacityAndEmptiesByItsOutput) {
    icShip& ship = SpawnShip();
    auto& capacitor = Mount<icCapacitor>(ship, "power = 10\ncapacity = 2\noutput_power = 5\n");
    RunSystems(ship);
    EXPECT_EQ(capacitor.State(), icCapacitor::Charging);
    // The first tick only begins charging; these two add 10 * 0.1 = 1 each and reach the capacity
    // of 2. The next one would pass it, which cuts the charge back to 2 and changes the state.
    RunSystems(ship, 2);
    // Exactly full is not yet more than full.
    EXPECT_FLOAT_EQ(capacitor.Charge(), 2);
    EXPECT_EQ(capacitor.State(), icCapacitor::Charging);
    RunSystems(ship);
    EXPECT_EQ(capacitor.State(), icCapacitor::Charged);
    EXPECT_FLOAT_EQ(capacitor.Charge(), 2);

    capacitor.Discharge();
    // Each tick gives away 5 * 0.1 = 0.5, so the charge goes 1.5, 1, 0.5 and is used up on the
    // fourth tick.
    RunSystems(ship);
    EXPECT_FLOAT_EQ(capacitor.Charge(), 1.5f);
    RunSystems(ship, 2);
    EXPECT_NEAR(capacitor.Charge(), 0.5f, 1e-5);
    EXPECT_EQ(capacitor.State(), icCapacitor::Discharging);
    RunSystems(ship);
    EXPECT_EQ(capacitor.State(), icCapacitor::Discharged);
    EXPECT_EQ(capacitor.Charge(), 0);
}

TEST_F(PowerSystemsTest, ADefaultCapsuleDriveChargesAgainAfterEachJump) {
    icShip& ship = SpawnShip();
    auto& drive = Mount<icCapsuleDrive>(ship);
    // The second round starts from the discharged state and so proves that charging begins again
    // unasked.
    for (int jump = 0; jump < 2; ++jump) {
        RunSystems(ship, 2);
        ASSERT_TRUE(drive.IsCharged()) << jump;
        drive.Discharge();
        RunSystems(ship);
        EXPECT_EQ(drive.State(), icCapacitor::Discharged) << jump;
    }
}

TEST_F(PowerSystemsTest, AHeatSinkWorksHardestNearTheThreshold) {
    icShip& ship = SpawnShip();
    Mount<icHeatSink>(ship, "heat_loss_rate = 10\n");
    RunSystems(ship);
    // A negative rate is heat lost. Without added heat the sink runs at a fifth of its 10, and at
    // nine tenths of the threshold it gives all of it.
    EXPECT_FLOAT_EQ(ship.HeatRate(), -2);

    ship.AddHeat(icShip::m_heat_damage_threshold * 0.9f);
    RunSystems(ship);
    EXPECT_FLOAT_EQ(ship.HeatRate(), -10);
}

TEST_F(PowerSystemsTest, ADriveOffAShipMakesNoHeat) {
    TestSim& missile = Spawn();
    // The property is set to 5, so the 0 comes from the craft not being a ship.
    EXPECT_EQ(Mount<icDrive>(missile, "heat_rate = 5\n").HeatRate(), 0);
}

}  // namespace
