#pragma once

#include <array>

#include "engine/utils/maths/Scalar.h"
#include "game/sims/systems/ShipSystem.h"

class iiPilot;

/// The LDS drive carries a ship at high speed along its forward axis. When the pilot asks for it, the drive warms
/// up, bringing the ship to 1000 m/s, and then runs, setting the ship's velocity itself every tick at the speed
/// the throttle asks for, up to its maximum. It drops out when the pilot lets go, when the ship enters an
/// LDS-inhibit region, or when an inhibitor weapon scrambles it; a scrambled drive is out of use until its timer
/// runs out. A drive off a ship (a missile's) always wants to run.
class icLDSDrive : public iiShipSystem {
    ZELK_CLASS(icLDSDrive, iiShipSystem)

public:
    enum eState : int32_t {
        Off = 0,
        WarmingUp = 1,
        Running = 2,
        Inhibited = 3,  ///< Scrambled; waits for the timer.
        StateCount
    };

    enum eDriveFlags : uint32_t {
        /// The sim was already kept when uninteresting before the scramble, so its end leaves that alone.
        KeptBeforeScramble = 0x01,
        IgnoresInhibitRegions = 0x02,  ///< Carried on a formation trolley.
    };

    /// The speed of the warm-up's end, and the least speed in LDS, m/s.
    static constexpr float kBaseSpeed = 1000;
    /// Below this the drive counts as dead and runs at the base speed.
    static constexpr float kDeadEfficiency = kTolerance;
    /// The rumble's strength per fourth root of m/s above the base speed, and its most.
    static constexpr float kRumbleScale = 0.05f;
    static constexpr float kMaxRumble = 0.5f;
    /// Avatar channel values.
    static constexpr float kChannelInhibited = -1;
    static constexpr float kChannelRunning = 1;

    static const char* const m_running_channel;
    static const std::array<const char*, StateCount> m_state_names;

    /// How a formation rider's catch-up fraction grows, per second squared, and its most per second.
    static inline float m_fraction_of_difference_gained_per_sec_squared = 0.025f;
    static inline float m_max_fraction_of_difference_gained_per_sec = 0.8f;

    icLDSDrive();
    /// The copy keeps the template values and is off.
    icLDSDrive(const icLDSDrive& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    /// Throws the drive out of LDS and keeps it out for the time given; each scramble restarts the timer.
    void Scramble(float seconds);
    float WarmUpTimeRemaining() const;

    eState State() const { return m_state; }
    bool IsEngaged() const { return m_state == Running; }
    bool IsWarmingUp() const { return m_state == WarmingUp; }
    bool IsRunningOrWarmingUp() const { return m_state == WarmingUp || m_state == Running; }
    bool IsScrambled() const { return m_state == Inhibited; }
    bool IsAvailable() const { return m_state != Inhibited && IsWorking(); }
    /// 1 just after a scramble, falling to 0 as it wears off.
    float ScrambleStrength() const;
    float MaximumSpeed() const { return m_max_speed; }
    float Acceleration() const { return m_acceleration; }
    float Speed() const { return m_speed; }
    float TargetSpeed() const { return m_target_speed; }
    void SetTargetSpeed(float speed) { m_target_speed = speed; }
    float WarmUpTime() const { return m_warm_up_time; }
    void SetLDSDriveFlag(uint32_t flags) { m_drive_flags |= flags; }
    void ClearLDSDriveFlag(uint32_t flags) { m_drive_flags &= ~flags; }
    float FractionToCatchUpPerSec() const { return m_fraction_to_catch_up; }
    void ResetFractionToCatchUpPerSec() { m_fraction_to_catch_up = 0; }

private:
    iiPilot* Pilot() const;
    void SimulateOff();
    void SimulateWarmingUp(float seconds, bool want);
    void SimulateRunning(float seconds, bool want);
    void SimulateInhibited(float seconds);
    /// Inhibit regions drop a warming or running drive; answers whether this one did.
    bool ApplyInhibitRegions();
    void UpdateAvatar(bool inhibited);
    void Rumble(bool want) const;
    void SetForwardSpeed(float speed) const;
    void BreakShipOutOfLDS();
    /// Tells the director that the ship leaves for, or drops out of, LDS.
    void CueDirector(int32_t event) const;

    float m_max_speed = 0;
    float m_acceleration = 0;  ///< Share of the speed gained per second while running.
    eState m_state = Off;
    float m_entry_speed = 0;
    float m_speed = 0;
    float m_target_speed = 0;
    float m_warm_up_time = 250;
    float m_timer = 0;  ///< Seconds of warm-up done, or of inhibition left.
    float m_inhibition_length = 0;
    uint32_t m_drive_flags = 0;
    float m_fraction_to_catch_up = 0;
};
