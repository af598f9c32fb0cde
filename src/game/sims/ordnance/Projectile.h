#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include "game/sims/base/Sim.h"

class FcLineCollider;

/// Unguided ordnance: a plain game sim with damage, penetration, a lifetime and a launch speed. A weapon clones
/// the prototype, names the firing ship's strong root as the aggressor, places the copy at its muzzle, adds it to
/// the world and calls OnLaunch; the world then ticks it until its lifetime ends or it hits something. A
/// projectile never hits the ship that fired it, nor anything docked to that ship.
class iiProjectile : public iiSim {
    ZELK_CLASS(iiProjectile, iiSim)

public:
    iiProjectile();
    /// The copy keeps the template values; aggressor, target and age start afresh.
    iiProjectile(const iiProjectile& other);

    void Simulate(float seconds) override;
    bool CanCollideWith(const FiSim& other) const override;
    void OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    bool IsAntimatterBasedWeapon() const override { return m_antimatter_based; }

    /// Called by the weapon once the projectile is in the world.
    virtual void OnLaunch() {}
    virtual void SetLaunchFlag(bool flag) { m_launch_flag = flag; }

    float Penetration() const { return m_penetration; }
    float Damage() const { return m_damage; }
    void SetDamage(float damage) { m_damage = damage; }
    float Lifetime() const { return m_lifetime; }
    /// Ends a steady run, whose length was worked out from the old lifetime.
    void SetLifetime(float lifetime);
    float Speed() const { return m_speed; }
    /// Counts the steps of a steady run as they would have been added one by one.
    float Age() const;
    uint32_t Aggressor() const { return m_aggressor; }
    void SetAggressor(uint32_t aggressor) { m_aggressor = aggressor; }
    uint32_t TargetID() const { return m_target; }
    void SetTargetID(uint32_t target) { m_target = target; }

    /// A change of speed or lifetime ends a steady run.
    void OnPropertiesChanged() override;

protected:
    /// Straight on at the launch velocity: no force and no turn.
    void IntegrateKinematic(float seconds);

    // A steady run: once a subclass's step of some length would change nothing of the subclass's own but the age,
    // further steps of that length only move the shot and count themselves, until the step that could end its
    // life. Its age and death come out as they would step by step.

    /// Takes the step as one of the run, and true, when it goes on with one; otherwise false, having done nothing.
    bool ContinueSteadyRun(float seconds);
    /// After a full step of that length, which found the next one of the same length to change nothing: starts a
    /// run of as many as keep the shot within its lifetime.
    void StartSteadyRun(float seconds);
    /// Folds the steps of the run into the age.
    void EndSteadyRun();

private:
    /// A run is worked out this many steps ahead at most, so that a long lifetime costs no long loop.
    static constexpr uint16_t kMaxSteadyRun = 1024;

    float m_penetration = 0;
    float m_damage = 0;
    bool m_antimatter_based = false;
    bool m_launch_flag = false;
    uint32_t m_aggressor = 0;
    uint32_t m_target = 0;
    // What every step reads comes last, next to what a subclass's step reads first.
    float m_lifetime = 0;
    float m_speed = 0;
    float m_age = 0;
};

/// A cannon's shot: a streak that grows from a sliver to its full length as it flies and collides as the
/// segment behind it, long enough each tick to span the distance flown. Its damage halves with every half time
/// of age past the first. It stands still on the tick it is made, so that it first shows at the muzzle.
class icBullet : public iiProjectile {
    ZELK_CLASS(icBullet, iiProjectile)

public:
    static inline float m_mass_scale = 0.01f;
    /// The share of the full length that a new streak starts at, drawn anew for each copy.
    static constexpr float kMinLengthFactor = 0.05f;
    static constexpr float kMaxLengthFactor = 0.15f;
    /// The share of the distance flown each tick by which the streak grows, relative to its length.
    static constexpr float kGrowthRate = 0.75f;
    /// Scales the moment of inertia from the mass.
    static constexpr float kInertiaScale = 160;

    /// A battle makes and frees bolts by the thousand. They come from a pool of their own, which hands out the block
    /// freed last, so that a new bolt is written where the cache is likely to hold one that has gone, and the bolts
    /// lie together rather than all over the heap. A larger subclass goes to the heap.
    static void* operator new(size_t size, std::align_val_t alignment);
    static void operator delete(void* block, size_t size, std::align_val_t alignment);

    icBullet();
    icBullet(const icBullet& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    /// A shot only flies, so the world need not call it to think; final, so that no kind of shot can think
    /// unheard.
    void Think(float /*seconds*/) final {}
    bool Thinks() const override { return false; }
    void UpdateAvatar() override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

    /// What a hit at the bullet's present age deals.
    float CurrentDamage() const;
    float Length() const { return m_length; }
    float LengthFactor() const { return m_length_factor; }
    float HalfTime() const { return m_half_time; }
    void SetHalfTime(float half_time) { m_half_time = half_time; }

protected:
    void Integrate(float seconds) override { IntegrateKinematic(seconds); }

private:
    static float DrawLengthFactor();
    FcLineCollider* LineCollider() const;
    void SetMassFrom(float damage);
    /// Whether a step of that length would leave the streak's length and segment as they are.
    bool IsSteady(float seconds) const;
    void ShowImpact(iiSim& other, const FcDoubleVector& point, const FcVector& normal, float done);

    // What every step reads comes first, next to the projectile's own.
    float m_length = 0;
    float m_length_factor = kMinLengthFactor;
    /// The length that the last step gave the collider and the radius; once the streak has grown, every step
    /// gives the same, and leaves the collider alone.
    float m_segment = std::numeric_limits<float>::quiet_NaN();
    bool m_first_tick = true;
    float m_half_time = 2.0f;
    bool m_bypass_shields = false;
};
