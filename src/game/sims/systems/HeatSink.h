#pragma once

#include "game/sims/systems/ShipSystem.h"

/// Takes heat out of the ship. It works hardest near the ship's heat damage threshold and at a fifth of its rate
/// when the ship is cold; neither its efficiency nor its state changes that.
class icHeatSink : public iiShipSystem {
    ZELK_CLASS(icHeatSink, iiShipSystem)

public:
    /// The share of the heat damage threshold from which the sink works at its full rate.
    static constexpr float kFullRateHeat = 0.9f;
    /// The least share of its rate that a sink removes.
    static constexpr float kMinimumRateShare = 0.2f;

    icHeatSink();
    icHeatSink(const icHeatSink&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;

    /// What the sink removes at a given heat of its ship.
    float HeatLoss(float total_heat) const;

private:
    float m_heat_loss_rate = 0;
};
