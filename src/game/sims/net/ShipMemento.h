#pragma once

#include "engine/sim/body/SimMemento.h"
#include "game/pilots/Pilot.h"
#include "game/sims/ship/Ship.h"

/// What a machine remembers of a ship it replicates: the body, and the yoke last sent, so that an update carries
/// only the controls that have changed.
class icShip::cMemento : public FiSimMemento {
public:
    explicit cMemento(const icShip* ship) : FiSimMemento(ship) {
        if (ship)
            yoke = ship->Yoke();
    }

    void Simulate(float seconds) override { FiSimMemento::Simulate(seconds); }

    iiPilot::sYoke yoke;
};

/// The memento of any other game sim, which replicates its body alone.
class icSimMemento : public FiSimMemento {
public:
    explicit icSimMemento(const FiSim* sim) : FiSimMemento(sim) {}

    void Simulate(float seconds) override { FiSimMemento::Simulate(seconds); }
};
