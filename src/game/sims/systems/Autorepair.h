#pragma once

#include "game/sims/systems/ShipSystem.h"

/// Fills the ship's repair pool, from which every damaged system mends itself. The ship runs it first of all.
class icAutorepair : public iiShipSystem {
    ZELK_CLASS(icAutorepair, iiShipSystem)

public:
    icAutorepair();
    icAutorepair(const icAutorepair&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    float AutorepairRate() const { return m_autorepair_rate; }
    /// The repair added in the last tick.
    float Output() const { return m_output; }

private:
    float m_autorepair_rate = 0;
    float m_output = 0;
};
