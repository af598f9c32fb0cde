#pragma once

#include "game/sims/systems/ShipSystem.h"

/// The attitude thrusters. The flight model grants torque by their efficiency, and they heat the ship by the
/// share of torque that was used.
class icThrusters : public iiShipSystem {
    ZELK_CLASS(icThrusters, iiShipSystem)

public:
    icThrusters();
    icThrusters(const icThrusters&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    /// The heat rate times the ship's share of torque used; 0 off a ship.
    float HeatRate() const override;
};
