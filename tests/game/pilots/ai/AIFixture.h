#pragma once

#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"
#include "tests/engine/sim/SimFixture.h"

/// An active world for AI ships. A ship spawned here is flown by a fresh AI pilot unless told otherwise; the
/// world owns the ships and each ship its pilot.
class AIFixture : public SimFixture {
protected:
    ~AIFixture() override { iiSim::SetPlayerPilot(nullptr); }

    icShip& SpawnShip(const FcDoubleVector& position = {}, bool piloted = true) {
        auto* ship = new icShip;
        ship->SetMaxHitPoints(100);
        ship->SetHitPoints(100);
        ship->SetProperty("threat", 1.0f);
        world->PlaceSim(ship, position);
        if (piloted)
            ship->AttachPilot(new icAIPilot);
        return *ship;
    }

    /// A game sim that is no ship.
    iiSim& SpawnRock(const FcDoubleVector& position = {}) {
        auto* rock = new iiSim;
        world->PlaceSim(rock, position);
        return *rock;
    }

    static icAIPilot& PilotOf(icShip& ship) { return *ship.AIPilot(); }

    /// An order of the kind for the target, with the standard data an order giver would build.
    static icAIOrder Order(icAIOrder::eAgent agent, const FiSim* target = nullptr,
                           icAIOrder::eFlags flags = icAIOrder::NoFlags) {
        icAITarget::cData data;
        data.SetTargetSim(target ? target->ID() : 0);
        return icAIOrder("Test", data, agent, flags);
    }
};
