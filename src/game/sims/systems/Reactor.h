#pragma once

#include "engine/utils/maths/Scalar.h"
#include "game/sims/systems/ShipSystem.h"

/// The ship's source of power. Each tick it adds its output to the ship's power pool, which the systems after it
/// draw from. The output ramps up from nothing over the ramp-up time after the ship is made, and a power pod,
/// while the reactor is switched on, multiplies both its output and its heat. Switching the reactor off only
/// takes the pod out of use: the reactor itself keeps working.
class icReactor : public iiShipSystem {
    ZELK_CLASS(icReactor, iiShipSystem)

public:
    /// Below this the ramp counts as arrived.
    static constexpr float kRampTolerance = kTolerance;

    icReactor();
    /// The copy starts its ramp again from nothing.
    icReactor(const icReactor& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    bool IsWorking() const override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    /// The power added in the last tick; before the first, the template's output.
    float OutputPower() const { return m_output_power; }
    /// The template's output, with the pod while it is in use, as of the last tick.
    float MaximumOutput() const { return m_maximum_output; }
    bool HasPowerPod() const { return m_has_power_pod; }
    /// 0 to the target: how far the reactor has come up.
    float RampLevel() const { return m_ramp_level; }
    float RampTarget() const { return m_ramp_target; }
    /// The level the reactor moves towards, 0 to 1.
    void SetRampTarget(float target);

private:
    void MoveRamp(float seconds);

    // What the tick reads once the ramp has arrived fills the rest of the system's own tick line.
    bool m_has_power_pod = false;
    bool m_ramp_arrived = false;  ///< At the target; cleared whenever the target is set.
    float m_output_power = 0;
    float m_base_output = 0;
    float m_base_heat_rate = 0;
    float m_maximum_output = 0;
    float m_ramp_level = 0;
    // Read only while the ramp moves, or while a pod is in use.
    float m_ramp_target = 1;
    float m_ramp_up_time = 20;  ///< Seconds from nothing to full output.
    float m_pod_power_factor = 1;
    float m_pod_heat_factor = 1;
};
