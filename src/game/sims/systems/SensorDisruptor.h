#pragma once

#include "game/sims/systems/ShipSystem.h"

/// Changes how bright the ship looks to other sensors while it is switched on. It starts switched off and returns
/// to off.
class icSensorDisruptor : public iiShipSystem {
    ZELK_CLASS(icSensorDisruptor, iiShipSystem)

public:
    icSensorDisruptor();
    icSensorDisruptor(const icSensorDisruptor&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void ResetOnOff() override { TurnOff(); }

    float BrightnessMod() const { return m_brightness_mod; }

private:
    float m_brightness_mod = 0;
};
