#pragma once

#include "game/sims/systems/ShipSystem.h"

/// A sensor that sends: while on it stretches the ship's identification range, and makes the ship brighter to
/// everyone else. It starts switched off and returns to off.
class icActiveSensor : public iiShipSystem {
    ZELK_CLASS(icActiveSensor, iiShipSystem)

public:
    icActiveSensor();
    icActiveSensor(const icActiveSensor&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void ResetOnOff() override { TurnOff(); }
    void Simulate(float seconds) override;

    float IDRangeIncrease() const { return m_id_range_increase; }
    float BrightnessMod() const { return m_brightness_mod; }

private:
    float m_id_range_increase = 0;
    float m_brightness_mod = 0;
};
