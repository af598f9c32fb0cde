#pragma once

#include "game/sims/systems/Capacitor.h"

/// The drive that jumps a ship between star systems at a Lagrange point. It is a capacitor: only a charged drive
/// may jump, and the jump discharges it.
class icCapsuleDrive : public icCapacitor {
    ZELK_CLASS(icCapsuleDrive, icCapacitor)

public:
    icCapsuleDrive();
    icCapsuleDrive(const icCapsuleDrive&) = default;

    std::unique_ptr<FcObject> Clone() const override;
};
