#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "engine/utils/maths/Vector.h"
#include "engine/utils/memory/CacheLine.h"
#include "game/sims/base/Euler.h"
#include "game/sims/base/Sim.h"

class icAITarget;
class icLDSDrive;
class icLDSIRegion;

/// A sim that flies under its own thrusters: the ship, the missile and what derives from them. The template
/// gives a box and, per axis, the fastest the craft may accelerate, move and turn; from these Load derives its
/// mass, moment of inertia and the greatest thrust and torque its thrusters can give. Each tick the owner hands
/// ComputeForceAndTorque a pilot's demands and what it grants of those limits, and applies what comes back.
///
/// Axes: x across (width), y up (height), z forward (length). Pitch turns about x, yaw about y and roll about
/// z; the per-axis vectors of torque and angular speed are in that order (pitch, yaw, roll), while icEuler
/// holds yaw, pitch, roll.
///
/// The sim also counts the traffic-control and LDS-inhibit regions it is inside, links to its LDS drive, and
/// may carry an alien infection that eats its hull.
class iiThrusterSim : public iiSim {
    ZELK_CLASS(iiThrusterSim, iiSim)

public:
    /// Mass per cubic metre of the template's box.
    static constexpr float Density() { return 0.001f; }
    /// Where the max torque holds this, the limits have not been derived yet.
    static constexpr float kLimitsNotDerived = -1;
    static constexpr float kNoSpeedLimit = FLT_MAX;

    /// The lateral speeds and accelerations never fall below these shares of the forward ones.
    static inline float m_min_xy_lateral_acceleration_ratio = 0.05f;
    static inline float m_min_xy_lateral_velocity_ratio = 0.05f;

    iiThrusterSim();
    /// The copy keeps the flight parameters and limits, but is in no region and has AI thrusters off: it has no
    /// pilot yet, and attaching one sets them as that pilot needs.
    iiThrusterSim(const iiThrusterSim& other);
    ~iiThrusterSim() override;

    void Serialise(FcArchive& archive) override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    void SetMass(float mass) override;
    void SetMomentOfInertia(const FcMatrix3x3& tensor) override;
    /// While under LDS the sim meets planets only, and never the sim it is docking with.
    bool CanCollideWith(const FiSim& other) const override;

    /// Radians per second about x (pitch), y (yaw) and z (roll).
    virtual FcVector& MaxAngularSpeed() { return m_max_angular_speed; }
    /// The sim's steering controller; null for sims flown by nobody.
    virtual icAITarget* AITarget() { return nullptr; }
    virtual const icAITarget* AITarget() const { return nullptr; }
    /// Looks the subsims over again for the ones the sim works with. Runs after every change of subsims.
    virtual void SetupSystems();
    /// The sim keeps the lowest limit of the regions it is inside.
    virtual void EnterSpeedLimitRegion(float limit);
    virtual void LeaveSpeedLimitRegion(float limit);

    /// The speeds the sim may reach, scaled down as a whole to the region's limit unless told to ignore it.
    FcVector MaxSpeed(bool ignore_limit) const;
    /// With AI thrusters, the AI acceleration times the mass on every axis.
    FcVector MaxThrust() const;
    icEuler MaxAngularSpeedEuler() const {
        return {m_max_angular_speed.y, m_max_angular_speed.x, m_max_angular_speed.z};
    }

    void EnterLDSInhibitRegion(icLDSIRegion& region);
    void LeaveLDSInhibitRegion(icLDSIRegion& region);
    bool IsLDSInhibited() const { return m_lds_inhibit_count > 0; }

    icLDSDrive* LDSDrive() const { return m_p_lds_drive; }
    bool IsLDSEngaged() const;
    bool IsLDSWarmingUp() const;
    bool IsLDSRunningOrWarmingUp() const;
    /// The drive works and has not been scrambled.
    bool IsLDSAvailable() const;

    bool IsSpeedLimited() const { return !m_ignore_speed_limit && m_speed_limit_count > 0; }
    float SpeedLimit() const { return m_speed_limit; }

    /// Damage per second while above 0.
    void SetAlienInfectionDamage(float damage) { m_alien_infection_damage = damage; }
    float AlienInfectionDamage() const { return m_alien_infection_damage; }
    /// Shows or removes the crackle of an infection on the avatar.
    void AlienInfectionEffect(bool on);
    bool IsAlienEffectOn() const;

    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Length() const { return m_length; }
    void SetWidth(float width) { m_width = width; }
    void SetHeight(float height) { m_height = height; }
    void SetLength(float length) { m_length = length; }
    bool IgnoreSpeedLimit() const { return m_ignore_speed_limit; }
    void SetIgnoreSpeedLimit(bool ignore) { m_ignore_speed_limit = ignore; }
    float TurnRateBoost() const { return m_turn_rate_boost; }
    /// What the sim's thrusters and drive last made of their efficiency, 1 for one it lacks. The sim that carries
    /// them keeps these up to date, so that a frame's steering and flight need not read the systems for it.
    float ThrustersEfficiency() const { return m_thrusters_efficiency; }
    float DriveEfficiency() const { return m_drive_efficiency; }
    void EnableAIThrusters(bool enable) { m_ai_thrusters = enable; }
    bool AreAIThrustersEnabled() const { return m_ai_thrusters; }
    float MaxAIAccel() const { return m_ai_acceleration; }
    /// 0 to 1: how nimble the craft is, from its accelerations, speeds and turn rates.
    float ManeuverabilityRating() const { return m_maneuverability; }
    /// The shares of the granted torque and thrust used by the last ComputeForceAndTorque.
    float TotalTorqueRatio() const { return m_total_torque_ratio; }
    float TotalForceRatio() const { return m_total_force_ratio; }
    FcVector& BaseMaxThrust() { return m_max_thrust; }
    FcVector MaxPosThrust() const { return m_max_thrust; }
    FcVector MaxNegThrust() const { return -m_max_thrust; }
    FcVector& MaxPositiveAcceleration() { return m_acceleration; }
    FcVector MaxNegativeAcceleration() const { return -m_acceleration; }
    const FcVector& Acceleration() const { return m_acceleration; }
    const FcVector& BaseSpeed() const { return m_speed; }
    /// Degrees per second squared, as yaw, pitch and roll.
    FcVector AngularAcceleration() const { return {m_yaw_accel, m_pitch_accel, m_roll_accel}; }
    FcVector& MaxTorque() { return m_max_torque; }
    const FcVector& MaxTorque() const { return m_max_torque; }
    void SetMaximumSpeed(const FcVector& speed) { m_speed = speed; }
    void SetMaxTorque(const FcVector& torque) { m_max_torque = torque; }
    void SetMaximumAcceleration(const FcVector& acceleration) { m_acceleration = acceleration; }

protected:
    /// Turns demands into a force and a torque in the sim's own axes, within what is granted. In velocity mode
    /// the lateral demand asks for a speed, as a share of the greatest, and a zero demand brings the sim to rest;
    /// otherwise it asks for a share of the granted thrust.
    void ComputeForceAndTorque(float seconds, const icEuler& angular, const FcVector& lateral, bool velocity_mode,
                               const FcVector& granted_thrust, const FcVector& granted_torque, FcVector& force,
                               FcVector& torque);

    void OnAttachSubsim(FcSubsim& subsim) override;
    void OnDetachSubsim(FcSubsim& subsim) override;
    void SetPropulsionEfficiency(float thrusters, float drive) {
        m_thrusters_efficiency = thrusters;
        m_drive_efficiency = drive;
    }

private:
    void ComputeManeuverability();
    /// The speeds scaled as a whole so that none is above the region's limit.
    FcVector LimitedSpeed() const;

    // The template's box and rating, which only loading, the ratings and the displays read, come first, in the
    // line that the sim's base ends in. What the sim's own tick and the flight model read each frame beyond the
    // steering line below fills the rest of that line: the propulsion's efficiencies (which the steering think
    // reads too), the infection's damage, the derived limits and the shares of them last used.
    float m_width = 0;
    float m_height = 0;
    float m_length = 0;
    float m_maneuverability = 0;
    float m_thrusters_efficiency = 1;
    float m_drive_efficiency = 1;
    float m_alien_infection_damage = 0;
    FcVector m_max_thrust;
    FcVector m_max_torque{kLimitsNotDerived, 0, 0};
    float m_total_torque_ratio = 0;
    float m_total_force_ratio = 0;

    // The template's turn rates, which only loading and the ratings read.
    float m_yaw_rate = 0;  ///< Degrees per second.
    float m_pitch_rate = 0;
    float m_roll_rate = 0;
    /// Nested loads would clear a class-wide flag, so each sim keeps its own. Only attaching and detaching
    /// subsims read it.
    bool m_loading = false;

    // What a steering think reads of the sim comes last, on a cache line of its own, and a ship's own fields for
    // it follow at once on the next: a think over many ships then meets these two lines of this part of each,
    // and the flight line above for a ship's efficiencies.
    alignas(kCacheLineSize) FcVector m_acceleration;  ///< Greatest, per axis, in m/s².
    FcVector m_speed;                                 ///< Greatest, per axis, in m/s.
    float m_yaw_accel = 0;                            ///< Degrees per second squared.
    float m_pitch_accel = 0;
    float m_roll_accel = 0;
    FcVector m_max_angular_speed;
    float m_turn_rate_boost = 0;  ///< On the turn rates when the lateral demand is a thrust demand.
    float m_ai_acceleration = 0;
    float m_speed_limit = kNoSpeedLimit;
    bool m_ignore_speed_limit = false;
    uint8_t m_lds_inhibit_count = 0;
    uint8_t m_speed_limit_count = 0;
    /// Beside the AI acceleration that it selects, so that MaxThrust reads one line of the sim's own.
    bool m_ai_thrusters = false;
    icLDSDrive* m_p_lds_drive = nullptr;
};
