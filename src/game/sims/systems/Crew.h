#pragma once

#include "game/sims/systems/ShipSystem.h"

/// The crew's compartment: a plain system that can be damaged and repaired, and marks where the cockpit is.
class icCrew : public iiShipSystem {
    ZELK_CLASS(icCrew, iiShipSystem)

public:
    icCrew();
    icCrew(const icCrew&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
};
