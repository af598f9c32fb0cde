#pragma once

#include "game/sims/systems/Capacitor.h"

/// The emergency power store: a capacitor that charges while the ship's reactor is healthy and feeds the power
/// pool when the reactor fails or is missing.
class icEPS : public icCapacitor {
    ZELK_CLASS(icEPS, icCapacitor)

public:
    /// A reactor at this efficiency or better needs no help.
    static constexpr float kHealthyReactor = 0.5f;

    icEPS();
    icEPS(const icEPS&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
};
