#pragma once

#include <cfloat>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"
#include "tests/engine/sim/SimFixture.h"
#include "tests/support/Files.h"

/// A pilot that asks for LDS when told to, and counts what the LDS drive tells it.
class SystemsPilot : public icAIPilot {
public:
    void Think(float) override {}
    bool LDSEngaged() const override { return want; }
    void OnLDSDriveInhibition() override { ++inhibitions; }
    void OnLDSDriveScrambled() override { ++scrambles; }
    void ClearLDSFlag() override { ++drops; }
    const sYoke& Yoke() const override { return yoke; }

    bool want = false;
    sYoke yoke;
    int inhibitions = 0;
    int scrambles = 0;
    int drops = 0;
};

/// A world in which ships are fitted with systems made from templates, and the systems are run as their ship runs
/// them: the pools emptied, then each system's tick in subsim order.
class ShipSystemFixture : public SimFixture {
protected:
    static constexpr float kTick = 0.1f;

    ~ShipSystemFixture() override {
        if (icShip* ship = m_player.Ship())
            ship->DetachPilot();
        iiSim::SetPlayerPilot(nullptr);
        iiShipSystem::SetTRIPosition(1.0f / 3, 1.0f / 3, 1.0f / 3);
    }

    icShip& SpawnShip(const FcDoubleVector& position = {}) {
        auto* ship = new icShip;
        world->PlaceSim(ship, position);
        return *ship;
    }

    /// Makes the ship the player's, flown by a pilot the fixture keeps.
    SystemsPilot& FlyAsPlayer(icShip& ship) {
        iiSim::SetPlayerPilot(&m_player);
        ship.AttachPilot(&m_player);
        return m_player;
    }

    /// A system of the class, from a template with the property lines given ("power = 10\n"), mounted on the sim.
    template <typename System>
    System& Mount(FiSim& sim, const std::string& properties = {}) {
        const std::string name = "system_" + std::to_string(m_templates++);
        WriteFile(name + ".ini",
                  std::string("[Class]\nname = ") + System::m_static_class_name + "\n[Properties]\n" + properties);
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(("ini:/" + name).c_str()));
        auto* system = FCast<System>(subsim.get());
        if (!system) {
            ADD_FAILURE() << name << " made no " << System::m_static_class_name;
            std::abort();
        }
        subsim->SetName(FcString(name.c_str()));
        sim.AddSubsim(subsim.release());
        return *system;
    }

    /// One tick of the ship's systems, with no flight.
    static void RunSystems(icShip& ship, float seconds = kTick) {
        EmptyPools(ship);
        if (!ship.Reactor())
            ship.AddPower(icShip::kMaxPower);
        for (uint32_t index = 0; index < ship.SubsimArray().Count(); ++index) {
            if (auto* system = FCast<iiShipSystem>(ship.SubsimArray()[index]))
                system->Simulate(seconds);
        }
    }

    static void RunSystems(icShip& ship, int ticks) {
        for (int tick = 0; tick < ticks; ++tick)
            RunSystems(ship);
    }

    static void EmptyPools(icShip& ship) {
        ship.UsePower(FLT_MAX);
        ship.UseRepairRate(FLT_MAX);
        ship.AddHeatRate(-ship.HeatRate());
    }

private:
    SystemsPilot m_player;
    int m_templates = 0;
};
