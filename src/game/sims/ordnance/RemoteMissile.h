#pragma once

#include <cstdint>

#include "game/sims/ship/Ship.h"

/// A missile the player flies by remote link. It is a ship, so that a pilot can fly it: after its boost, unless
/// someone flies it already, the player's pilot links to it and steers it at full throttle, and the fire button
/// sets it off. It goes off on any contact, when its time is up, or when it is killed. Its burst is an antimatter
/// shockwave, a blast that fades with the distance, or, with neither, a small explosion.
///
/// During its boost it cannot hit the ship that launched it, and a contact then only wrecks it like any ship.
class icRemoteMissile : public icShip {
    ZELK_CLASS(icRemoteMissile, icShip)

public:
    /// Seconds of boost after launch, drifting, before the player takes over.
    static constexpr float kBoostTime = 1.5f;
    /// The blast's harmless shockwave stays within these radii.
    static constexpr float kMinShockwaveRadius = 100.0f;
    static constexpr float kMaxShockwaveRadius = 2000.0f;
    /// The small explosion of a missile without a blast, per metre of blast radius.
    static constexpr float kSmallExplosionScale = 0.4f;
    static const FcString m_engine_channel_name;

    icRemoteMissile();
    /// The copy is unlaunched: no aggressor, no target, no age.
    icRemoteMissile(const icRemoteMissile& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;
    bool CanCollideWith(const FiSim& other) const override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    bool OnExplode() const override;
    void OnPotentialCollision(const FiSim&, const FcVector&) override {}
    /// It steers round nothing, while ships still steer round it.
    sHeed PotentialCollisionHeed(uint32_t others) const override { return iiSim::PotentialCollisionHeed(others); }

    bool IsAntimatterWeapon() const { return std::abs(m_antimatter_radius) >= kTolerance; }
    bool IsBoosting() const { return m_age <= kBoostTime; }

    uint32_t Aggressor() const { return m_aggressor; }
    void SetAggressor(uint32_t aggressor) { m_aggressor = aggressor; }
    uint32_t Target() const { return m_target; }
    void SetTarget(uint32_t target) { m_target = target; }
    float Penetration() const { return m_penetration; }
    void SetPenetration(float penetration) { m_penetration = penetration; }
    float Damage() const { return m_damage; }
    void SetDamage(float damage) { m_damage = damage; }
    float Age() const { return m_age; }

private:
    /// The same end as any death, so that the burst comes from the kill.
    void Detonate();
    void Blast() const;

    float m_penetration = 0;
    float m_damage = 0;
    float m_blast_radius = 0;
    float m_antimatter_radius = 0;
    float m_lifetime = 0;
    uint32_t m_aggressor = 0;
    uint32_t m_target = 0;
    float m_age = 0;
};
