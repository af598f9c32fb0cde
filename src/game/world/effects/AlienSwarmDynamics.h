#pragma once

#include "engine/graphics/particles/ParticleBlock.h"
#include "engine/graphics/particles/ParticleDynamics.h"
#include "engine/utils/geometry/Bounds.h"

/// The points, in a record's words: the size, the position, the colour's phase, 0, 0, the attractor's state, which
/// axes the state is drawn along, the phase's speed.
class icAlienSwarmDynamics : public FiParticleDynamics {
    ZELK_CLASS(icAlienSwarmDynamics, FiParticleDynamics)

public:
    /// How big the attractor is drawn, for a node of scale 1.
    static constexpr float kScalePerSize = 0.05f;
    /// The most points there are; a pool block of records.
    static constexpr uint32_t kCap = FcParticleBlock::kCapacity;

    icAlienSwarmDynamics() = default;
    /// A copy has the settings and no points, and is inactive.
    icAlienSwarmDynamics(const icAlienSwarmDynamics& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    void SetAttractorScale(float scale) { m_attractor_scale = scale; }
    float AttractorScale() const { return m_attractor_scale; }
    const FcParticleBlock& Points() const { return m_points; }
    FcParticleBlock& Points() { return m_points; }
    const FcParticleBlock& Mirrors() const { return m_mirrors; }
    float Accumulator() const { return m_accumulator; }
    float Countdown() const { return m_countdown; }
    /// One Lorenz run for a state, as Update takes it: Euler steps of `step` until far enough along.
    static FcVector Integrate(FcVector state, float step, uint32_t& steps);

    void Begin() override { m_active = true; }
    void End() override { m_active = false; }
    void Reset() override {}
    bool IsActive() const override { return m_active || !m_points.IsEmpty(); }

    void Spawn() override;
    void Update(float seconds) override;
    void OnDisplay(FiParticleDraw& draw) const override;

    uint32_t ActiveParticles() const override { return m_points.Count(); }
    float Radius() const override { return m_bounds.IsValid() ? m_bounds.Max().Length() : 0; }

private:
    FcParticleBasic NewPoint() const;
    void MovePoint(FcParticleBasic& point, float step) const;

    float m_min_birth_rate = 1;
    float m_max_birth_rate = 1;
    float m_min_death_age = 1000;  ///< The least size of a point.
    float m_max_death_age = 1000;
    float m_cone_angle = 45;  ///< Degrees.
    float m_speed = 1;
    float m_angular_velocity = 0;  ///< The fastest the colour's phase moves, a frame.
    int32_t m_max_particles = 20;
    FcString m_channel;  ///< Scales the birth rate.
    int32_t m_time = 1000;

    float m_attractor_scale = kScalePerSize;
    FcBounds m_bounds;
    FcParticleBlock m_points;
    FcParticleBlock m_mirrors;
    float m_countdown = 0;
    float m_births = 0;
    float m_accumulator = 0;
    float m_rate = 0;
    float m_phase_speed_bound = 0;
    float m_cone = 0;  ///< Radians.
    bool m_active = false;
    FcChannelEvaluator m_evaluator;
};
