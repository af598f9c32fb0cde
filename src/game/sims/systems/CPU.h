#pragma once

#include <cstdint>

#include "game/sims/systems/ShipSystem.h"

/// The ship's computer. It holds the programs the ship has, as a bit mask, and the multipliers they give other
/// systems. Asked for a program while it is not working, or for one it lacks, it tells the player why.
class icCPU : public iiShipSystem {
    ZELK_CLASS(icCPU, iiShipSystem)

public:
    enum eProgram : uint32_t {
        P_Pursuit = 0x4,
        P_EngineManagement = 0x20,
        P_OcclusionMonitoring = 0x80,
        P_Repair = 0x100,
        P_SelfDefence = 0x200,  ///< An abandoned ship defends itself.
        P_Stealth = 0x400,
        P_JumpTracker = 0x800,
        P_Zoom = 0x2000,
    };

    icCPU();
    icCPU(const icCPU&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    /// True when the CPU works and holds the program.
    bool HasProgram(eProgram program) const;
    /// The mask alone, working or not.
    uint32_t Programs() const { return uint32_t(m_programs); }
    bool HoldsProgram(eProgram program) const { return (Programs() & program) != 0; }

    float EngineManagementPowerMultiplier() const { return m_engine_management_power_multiplier; }
    float OcclusionMonitoringRangeMultiplier() const { return m_occlusion_monitoring_range_multiplier; }
    float OcclusionMonitoringBrightnessMultiplier() const { return m_occlusion_monitoring_brightness_multiplier; }
    float RepairOutputMultiplier() const { return m_repair_output_multiplier; }
    float StealthBrightnessModifier() const { return m_stealth_brightness_modifier; }

    /// The jump tracker follows a sim through a capsule jump to its destination.
    void SetJumpTrackerSim(uint32_t sim) { m_jump_tracker_sim = sim; }
    void SetJumpTrackerDestination(uint32_t destination) { m_jump_tracker_destination = destination; }

private:
    int m_memory_slots = 0;
    int32_t m_programs = 0;  ///< eProgram bits.
    float m_engine_management_power_multiplier = 1;
    float m_military_tracking_accuracy_multiplier = 1;
    float m_occlusion_monitoring_range_multiplier = 0;
    float m_occlusion_monitoring_brightness_multiplier = 0;
    float m_repair_output_multiplier = 1;
    float m_stealth_brightness_modifier = 0;
    uint32_t m_jump_tracker_sim = 0;
    uint32_t m_jump_tracker_destination = 0;
};
