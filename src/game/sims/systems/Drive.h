#pragma once

#include "game/sims/systems/ShipSystem.h"

/// The main drive. The flight model grants thrust by its efficiency, and it heats the ship by the share of thrust
/// that was used.
class icDrive : public iiShipSystem {
    ZELK_CLASS(icDrive, iiShipSystem)

public:
    icDrive();
    icDrive(const icDrive&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    /// The heat rate times the ship's share of thrust used; 0 off a ship.
    float HeatRate() const override;
};
