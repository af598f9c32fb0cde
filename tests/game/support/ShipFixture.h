#pragma once

#include <string>
#include <vector>

#include "engine/frame/script/ScriptEngine.h"
#include "game/sims/ship/Ship.h"
#include "tests/engine/sim/SimFixture.h"
#include "tests/game/support/YokePilot.h"
#include "tests/support/Files.h"

/// A pilot whose yoke the test sets, and which notes what the ship tells it.
class TestPilot : public YokePilot {
public:
    void Think(float) override { ++thoughts; }
    bool OnAttack(iiSim* attacker) override {
        attacks.push_back(attacker);
        return false;
    }
    bool OnDamage(iiSim*) override { return damage_handled; }
    void OnLDSDriveInhibition() override { ++inhibitions; }
    void OnLDSDriveScrambled() override { ++scrambles; }
    void ClearLDSFlag() override { ++lds_cleared; }

    int thoughts = 0;
    int inhibitions = 0;
    int scrambles = 0;
    int lds_cleared = 0;
    bool damage_handled = false;
    std::vector<iiSim*> attacks;
};

/// A running world with the templates of a fighter and its systems: "ini:/ships/fighter" carries a hull,
/// reactor, drive, thrusters, sensor, heat sink, EPS, CPU, dock port and capsule drive; "ini:/ships/bare" is the
/// same hull with no systems and no maxima beyond its hit points. Ships are 20 m long, 10 wide and 5 high.
class ShipFixture : public SimFixture {
protected:
    static constexpr float kTopSpeed = 200;

    ShipFixture() {
        WriteFile("systems/reactor.ini", System("icReactor", "output_power = 500\nramp_up_time = 0\n"));
        WriteFile("systems/drive.ini", System("icDrive", "power = 50\n"));
        WriteFile("systems/thrusters.ini", System("icThrusters", "power = 20\n"));
        WriteFile("systems/sensor.ini", System("icSensor", "range = 20000\n"));
        WriteFile("systems/heatsink.ini", System("icHeatSink", "heat_loss_rate = 10\n"));
        WriteFile("systems/eps.ini", System("icEPS", "capacity = 100\noutput_power = 10\n"));
        WriteFile("systems/cpu.ini", System("icCPU", ""));
        WriteFile("systems/port.ini", System("icDockPort", "type_flags = 1\n"));
        WriteFile("systems/capsule.ini", System("icCapsuleDrive", "capacity = 100\noutput_power = 10\n"));
        const std::string hull =
            "[Properties]\nhit_points = 1000\nwidth = 10\nheight = 5\nlength = 20\n"
            "acceleration = (20, 20, 50)\nspeed = (50, 50, 200)\n"
            "yaw_rate = 90\npitch_rate = 60\nroll_rate = 120\n"
            "yaw_accel = 180\npitch_accel = 120\nroll_accel = 240\ntype = T_Fighter\n";
        WriteFile("ships/fighter.ini", "[Class]\nname = icShip\n" + hull +
                                           "[Subsims]\n"
                                           "template[0] = ini:/systems/reactor\ntemplate[1] = ini:/systems/drive\n"
                                           "template[2] = ini:/systems/thrusters\ntemplate[3] = ini:/systems/sensor\n"
                                           "template[4] = ini:/systems/heatsink\ntemplate[5] = ini:/systems/eps\n"
                                           "template[6] = ini:/systems/cpu\ntemplate[7] = ini:/systems/port\n"
                                           "template[8] = ini:/systems/capsule\n");
        WriteFile("ships/bare.ini", "[Class]\nname = icShip\n" + hull);
    }
    /// A cluster that stops pauses the scripts, and one that a test built is stopped as it goes: the next test
    /// finds them running, as a process does that starts.
    ~ShipFixture() override { FcScriptEngine::Instance().Resume(); }

    static std::string System(const char* class_name, const std::string& properties) {
        return std::string("[Class]\nname = ") + class_name + "\n[Properties]\nhit_points = 100\n" + properties;
    }

    /// The world owns the ship.
    icShip& SpawnShip(const char* request = "ini:/ships/fighter", const FcDoubleVector& position = {}) {
        std::unique_ptr<FiSim> sim = FiSim::Create(request);
        auto* ship = FCast<icShip>(sim.get());
        EXPECT_NE(ship, nullptr) << request;
        world->PlaceSim(sim.release(), position);
        return *ship;
    }

    /// The ship owns the pilot.
    TestPilot& Fly(icShip& ship) {
        auto* pilot = new TestPilot;
        ship.AttachPilot(pilot);
        return *pilot;
    }

    float ForwardSpeed(const icShip& ship) const { return ship.DirectionToLocal(ship.Velocity()).z; }
};
