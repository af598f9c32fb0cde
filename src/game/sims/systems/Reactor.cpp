/*
 * Turns the base output, the pod and the ramp into the power a ship gets each tick. Load keeps the
 * loaded output and heat rate as bases, because Simulate overwrites the live values with its
 * results and has to start afresh from the bases. Simulate runs the common system tick first,
 * since the output is scaled by the efficiency that tick sets.
 */
#include "game/sims/systems/Reactor.h"

#include <algorithm>
#include <cmath>

#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER(icReactor, Property("output_power", &icReactor::m_output_power),
              Property("has_power_pod", &icReactor::m_has_power_pod),
              Property("pod_power_factor", &icReactor::m_pod_power_factor),
              Property("pod_heat_factor", &icReactor::m_pod_heat_factor),
              Property("ramp_up_time", &icReactor::m_ramp_up_time));

icReactor::icReactor() {
    SetType(TRI_None);
    SetPriority(3);
    SetSwitchable(true);
}

// The ramp target is left out too, so a copy aims for full output whatever the source was set to.
icReactor::icReactor(const icReactor& other)
    : iiShipSystem(other),
      m_has_power_pod(other.m_has_power_pod),
      m_output_power(other.m_output_power),
      m_base_output(other.m_base_output),
      m_base_heat_rate(other.m_base_heat_rate),
      m_ramp_up_time(other.m_ramp_up_time),
      m_pod_power_factor(other.m_pod_power_factor),
      m_pod_heat_factor(other.m_pod_heat_factor) {}

std::unique_ptr<FcObject> icReactor::Clone() const {
    return std::make_unique<icReactor>(*this);
}

bool icReactor::Load(const FcINIFile& file) {
    if (!iiShipSystem::Load(file))
        return false;
    m_base_output = m_output_power;
    m_base_heat_rate = HeatRate();
    return true;
}

bool icReactor::IsWorking() const {
    // Switched off, a reactor has only put its pod away.
    return Flags().AreAllClear(kNotWorkingMask & ~SwitchedOff);
}

void icReactor::SetRampTarget(float target) {
    m_ramp_target = std::clamp(target, 0.0f, 1.0f);
    // Without this, MoveRamp would return early and ignore a new target once the ramp had settled.
    m_ramp_arrived = false;
}

void icReactor::MoveRamp(float seconds) {
    // Once arrived, the level stays at the target until the target is set again.
    if (m_ramp_arrived)
        return;
    if (std::fabs(m_ramp_level - m_ramp_target) < kRampTolerance) {
        m_ramp_level = m_ramp_target;
        m_ramp_arrived = true;
        return;
    }
    // A reactor with no ramp-up time is at its target at once.
    const float step = m_ramp_up_time > 0 ? seconds / m_ramp_up_time : std::fabs(m_ramp_target - m_ramp_level);
    // With a ramp-up time of 20 and a tick of 0.1 seconds, a step is 0.005. The min and max stop
    // the level at the target instead of past it.
    if (m_ramp_level < m_ramp_target)
        m_ramp_level = std::min(m_ramp_level + step, m_ramp_target);
    else
        m_ramp_level = std::max(m_ramp_level - step, m_ramp_target);
}

void icReactor::Simulate(float seconds) {
    iiShipSystem::Simulate(seconds);
    MoveRamp(seconds);

    float output = m_base_output;
    float heat = m_base_heat_rate;
    if (m_has_power_pod && IsOn()) {
        output *= m_pod_power_factor;
        heat *= m_pod_heat_factor;
    }
    m_maximum_output = output;
    // At efficiency 0.5, output 1500 and ramp level 0.4 this gives 300.
    m_output_power = Efficiency() * output * m_ramp_level;

    icShip* ship = Ship();
    const icCPU* cpu = ship ? ship->CPU() : nullptr;
    if (cpu && cpu->HoldsProgram(icCPU::P_EngineManagement))
        m_output_power *= cpu->EngineManagementPowerMultiplier();
    if (ship)
        ship->AddPower(m_output_power);
    // The common tick has already passed on this tick's heat, so the new rate counts from the next
    // one.
    SetHeatRate(heat);
    SetUsage(1);
}

void icReactor::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Text(font, cursor, FcString::Formatted("Output: %g", double(m_output_power)));
}
