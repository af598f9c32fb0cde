#pragma once

#include <cstdint>

#include "game/sims/base/Sim.h"

/// A visual explosion. On its first tick it starts the effect and shakes the camera; then it drifts for a while
/// and goes. It hurts nothing: the shockwave that may come with it does.
class icExplosion : public iiSim {
    ZELK_CLASS(icExplosion, iiSim)

public:
    /// Seconds an explosion stays once started.
    static constexpr float kDuration = 10;
    /// Below this radius an explosion of no given kind is a small one.
    static constexpr float kLargeRadius = 150;
    /// How far the camera feels it, per metre of radius.
    static constexpr float kShakeRangeScale = 25;

    icExplosion();
    /// An explosion of that kind of effect; kind 0 lets the size choose.
    icExplosion(float radius, uint32_t kind);
    icExplosion(const icExplosion& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
    /// An explosion is never saved.
    void Serialise(FcArchive&) override {}
    void Think(float) override {}
    void Simulate(float seconds) override;

    bool IsStarted() const { return m_started; }
    /// The effect it shows.
    uint32_t EffectKind() const;

private:
    float m_time_left = 0;
    bool m_started = false;
    uint32_t m_kind = 0;
};

/// A damaging sphere that grows from nothing to its final radius over its lifetime. Whatever its front touches
/// takes damage at a rate that falls with the shockwave's age and is pushed outwards; what lies wholly behind the
/// front is left alone. An antimatter wave also hurts aliens; an LDSI wave is only shown.
class icShockwave : public iiSim {
    ZELK_CLASS(icShockwave, iiSim)

public:
    /// The push brings a sim up to this share of the front's speed, at most.
    static constexpr float kPushSpeedShare = 0.5f;
    static constexpr float kPushGain = 3.0f;
    /// The cockpit shakes by this much for each tick in the wave.
    static constexpr float kCockpitShake = 0.7f;

    icShockwave();
    icShockwave(const icShockwave& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    void UpdateAvatar() override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

    float InitialDamageRate() const { return m_initial_damage_rate; }
    void SetInitialDamageRate(float rate) { m_initial_damage_rate = rate; }
    float FinalRadius() const { return m_final_radius; }
    float Lifetime() const { return m_lifetime; }
    float Age() const { return m_age; }
    /// What the front deals over the frame; never below 0.
    float FrameDamage(float frame_seconds) const;

private:
    void Push(FiSim& other, const FcVector& offset, float frame_seconds) const;

    float m_initial_damage_rate = 0;
    float m_front_depth = 0;
    float m_final_radius = 0;
    float m_lifetime = 0;
    bool m_antimatter = false;
    bool m_alien = false;
    bool m_ldsi = false;
    float m_age = 0;
    bool m_effect_started = false;
};

// What the ordnance that goes off in a burst shares: where the burst reaches, how far a sim is in it, and the
// shockwave that shows it.

/// The explosion templates that the ordnance makes its shockwaves from.
inline constexpr const char* kAntimatterExplosionTemplate = "ini:/sims/explosions/missile_antimatter_explosion";
inline constexpr const char* kHarmlessExplosionTemplate = "ini:/sims/explosions/harmless_shockwave_explosion";

/// Whether an offset lies within a sphere of that radius. Each axis is tried first, so that an offset too large to
/// square is never taken for a near one.
bool FIsWithinBurst(const FcVector& offset, float radius);

/// A cheap estimate of a vector's length: the largest component plus shares of the other two. It runs up to about
/// a tenth over the true length, so a sim near the edge of a burst can come out past it.
float FEstimatedLength(const FcVector& offset);

/// Makes the explosion template at the sim's place, moving with that velocity, as a shockwave of that final radius
/// in the sim's world. A template that makes no shockwave is deleted; nothing is made outside a world.
void FSpawnShockwave(const iiSim& at, const char* request, float final_radius, const FcVector& velocity = {});
