#pragma once

#include <cstdint>

#include "game/pilots/steering/AITarget.h"
#include "game/sims/base/ThrusterSim.h"

/// A guided missile: a sim on the flight model that carries its own steering controller. It arms after a delay,
/// then tracks the target it was launched at, or, for a seeker or a stationary one, searches for the nearest
/// hostile first. It ends by contact, when the target enters its fuse radius, or when its lifetime runs out, and
/// explodes by its kind: contact damage, a blast that fades across a sphere, an antimatter shockwave, or the
/// shockwave of an LDS inhibitor, which throws ships out of LDS.
///
/// A contact missile (no fuse radius) is ended only by contact or by its lifetime: its blast is the hit itself.
class icMissile : public iiThrusterSim {
    ZELK_CLASS(icMissile, iiThrusterSim)

public:
    enum eMissileType : uint32_t { MT_Stationary = 0, MT_Seeker = 1, MT_Guided = 2 };
    enum eState : uint32_t {
        S_Blind = 0,
        S_Arming = 1,
        S_Searching = 2,
        S_Tracking = 3,
        S_Holding = 4,  ///< Tracking, but holding its place.
        S_Exploded = 5,
        S_Lost = 6,  ///< Guided, and its target is gone: it coasts until its lifetime ends.
    };

    /// Seconds during which a missile cannot hit the ship that launched it.
    static constexpr float kLauncherGraceTime = 4.0f;
    static constexpr float kRetargetInterval = 1.0f;
    static constexpr float kMinDisruption = 2.0f;
    static constexpr float kMaxDisruption = 30.0f;
    /// The player's disruption is scaled to ships of this radius.
    static constexpr float kDisruptionRadius = 150.0f;
    /// Above this radius a blast also shows a harmless shockwave, of a final radius within the limits below.
    static constexpr float kMaxExplosionRadius = 100.0f;
    static constexpr float kMaxHarmlessShockwaveRadius = 3000.0f;
    static const FcString m_engine_channel_name;

    icMissile();
    /// The copy is unlaunched: arming, with no target and a fresh controller.
    icMissile(const icMissile& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;
    bool CanCollideWith(const FiSim& other) const override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    void OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override {
        OnCollision(other, point, normal);
    }
    bool OnExplode() const override;
    bool IsAntimatterBasedWeapon() const override { return std::abs(m_antimatter_radius) >= kTolerance; }
    icAITarget* AITarget() override { return &m_brain; }
    const icAITarget* AITarget() const override { return &m_brain; }

    virtual void Blind(float) {}
    virtual void ReacquireTarget() {}
    /// An LDSI missile stops its target on the spot, scrambles the drives in its field and leaves a waypoint.
    virtual void OnExplodeRadiusEntry();
    virtual bool TargetInRange() const;
    /// Warns the ship it has locked on to.
    virtual void OnTracking();

    /// A subsim's identifier aims at its mounting point on the sim that carries it. An identifier that leads
    /// nowhere clears the target and leaves the controller as it was.
    void SetTarget(uint32_t id);
    uint32_t Target() const { return m_target; }
    uint32_t Aggressor() const { return m_aggressor; }
    void SetAggressor(uint32_t aggressor) { m_aggressor = aggressor; }
    float Penetration() const { return m_penetration; }
    void SetPenetration(float penetration) { m_penetration = penetration; }
    float Damage() const { return m_damage; }
    void SetDamage(float damage) { m_damage = damage; }
    float ExplodeRadius() const { return m_explode_radius; }
    float Time() const { return m_time; }
    float ArmTime() const { return m_arm_time; }
    void SetLDSI(bool ldsi) { m_ldsi = ldsi; }
    bool IsLDSI() const { return m_ldsi; }
    float FieldRadius() const { return m_field_radius; }
    eState State() const { return m_state; }
    bool IsBlind() const { return m_state == S_Blind; }
    bool IsTracking() const { return m_state == S_Tracking; }
    bool IsContactMissile() const { return std::abs(m_explode_radius) < kTolerance; }

protected:
    void SetState(eState state) { m_state = state; }
    void SetMissileType(eMissileType type) { m_type = type; }
    icAITarget& Brain() { return m_brain; }
    /// Whether this tick's think measured the distance to a target the brain can use. A killed or hidden
    /// target fails the brain's think, and the distance it leaves is an old one or none at all.
    bool IsTargetMeasured() const { return m_target_measured; }
    float SensorRadius() const { return m_sensor_radius; }
    /// Warns the target ship of this missile, which may answer with a decoy.
    void SemaphoreCounterMeasureLaunch();
    /// Throws every LDS drive within the radius but the aggressor's out of LDS for the time given.
    void ScrambleLDSDrives(float radius, float duration) const;

private:
    void FindTarget();
    void CheckForDisruption(iiSim& other) const;
    void StartTracking();
    void Blast() const;
    void Steer(float seconds, bool velocity_mode, bool hold);

    float m_arm_time = 0;
    float m_lifetime = 0;
    float m_penetration = 0;
    float m_damage = 0;
    float m_explode_radius = 0;
    float m_blast_radius = 0;
    bool m_disable_attenuation = false;
    float m_sensor_radius = 0;
    float m_disruptor_time = 0;
    bool m_full_disruption = false;
    float m_antimatter_radius = 0;
    bool m_ldsi = false;
    float m_field_radius = 0;
    float m_field_life_time = 0;
    eMissileType m_type = MT_Guided;
    mutable eState m_state = S_Arming;
    icAITarget m_brain;
    uint32_t m_aggressor = 0;
    uint32_t m_target = 0;
    float m_time = 0;
    float m_retarget_timer = 0;
    bool m_target_measured = false;
};

/// A missile that waits where it is laid. It chases what comes within its sensor radius, or, a proximity mine,
/// holds its place until the target reaches its fuse, and lets a target go that strays beyond its leash.
class icMine : public icMissile {
    ZELK_CLASS(icMine, icMissile)

public:
    /// While tracking, the leash is this many sensor radii.
    static constexpr float kTrackingLeash = 5;

    icMine();
    icMine(const icMine& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;

private:
    bool m_proximity = true;
};
