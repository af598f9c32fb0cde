#pragma once

#include <cfloat>

#include "game/sims/weapons/Gun.h"

/// A charged gun that turns: a heading and an elevation within limits, each at a limited rate. It picks its own
/// target: free, the nearest hostile craft or rock it can bear on; tracking, the target it was given, until that
/// leaves its limits; anti-missile, the missiles of hostile ships. It chooses again every reacquire time, and
/// right away after its mode is set. With no target it turns back to its stowed angles.
class icTurret : public iiGun {
    ZELK_CLASS(icTurret, iiGun)

public:
    enum eTurretMode : int32_t { TM_Free = 0, TM_Tracking = 1, TM_AntiMissile = 2 };

    /// How far a turret looks for targets, squared.
    static constexpr float kAcquireRangeSquared = 6.25e8f;
    static const FcString m_heading_channel_name;
    static const FcString m_elevation_channel_name;

    icTurret();
    /// The copy keeps the settings and the assigned target, and starts stowed and empty.
    icTurret(const icTurret& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    eFireResult IsReadyToFire() const override;
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    FcUnitQuaternion InternalOrientation() const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    void SetTurretMode(int32_t mode);
    int32_t TurretMode() const { return m_turret_mode; }
    uint32_t CurrentTarget() const { return Target(); }
    uint32_t AssignedTarget() const { return m_assigned_target; }
    float Heading() const { return m_heading; }
    float Elevation() const { return m_elevation; }
    float StoredEnergy() const { return m_stored_energy; }
    bool IsWithinLimits(float heading, float elevation) const;
    /// Degrees: the heading in -180..180 about y from +z, the elevation up from the plane.
    static void DirectionToAngles(FcVector direction, float& heading, float& elevation);

protected:
    bool MarksShipFireTarget() const override { return m_turret_mode != TM_AntiMissile; }

private:
    void SetAngles(float heading, float elevation);
    void TargetAngles(const iiSim& target, float& heading, float& elevation);
    void WorldDirectionToAngles(const FcVector& direction, float& heading, float& elevation) const;
    void SlewTowards(float heading, float elevation, float seconds);
    bool IsHostileTarget(const iiSim& sim) const;
    void AcquireTarget();
    /// Counts the reacquire timer; answers whether it is time to choose again.
    bool ReacquireDue(float seconds);
    void Charge(float seconds);

    float m_capacity = 0;
    float m_shot_energy_cost = 0;
    float m_reacquire_time = FLT_MAX;
    int32_t m_turret_mode = TM_Free;
    float m_min_heading = -45;
    float m_max_heading = 45;
    float m_min_elevation = 0;
    float m_max_elevation = 45;
    float m_stow_heading = 0;
    float m_stow_elevation = 0;
    float m_max_heading_velocity = 0;
    float m_max_elevation_velocity = 0;
    float m_reacquire_timer = 0;
    bool m_reacquire_pending = false;  ///< The next tick chooses a target, whatever the timer says.
    float m_elevation = 0;
    float m_heading = 0;
    uint32_t m_assigned_target = 0;
    float m_stored_energy = 0;
};
