/*
 * Spawns, ages and moves particles that live in a row of pooled blocks. Each frame Spawn turns the
 * birth rate into whole particles and puts them where there is room; Update then ages and moves
 * them, drops the dead, rebuilds the bounds and releases empty blocks. Begin and End only switch
 * spawning, so Update must go on running for particles still in flight. Without an emitter nothing
 * is spawned.
 */
#include "engine/graphics/particles/ParticleDynamics.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"

namespace {

/// A particle starts as if it had been spinning for this long, so that they are not all born upright.
constexpr float kSpinHeadStart = 10;

/// Four megabytes of particles, whatever a template asks for.
constexpr int32_t kMaxBlocks = 1024;

}  // namespace

ZELK_REGISTER_ABSTRACT(FiParticleDynamics);

std::unique_ptr<FiParticleDynamics> FiParticleDynamics::Create(const FcString& request) {
    return FCast<FiParticleDynamics>(FcObject::Create(request));
}

// Heading and pitch are drawn separately and turned into a vector of length 1. With both at 0 it
// is the z axis, (0, 0, 1).
FcVector FiParticleDynamics::WeightedEmitInCone(float half_angle) {
    const float heading = FnRandom::CentreWeighted(-half_angle, half_angle);
    const float pitch = FnRandom::CentreWeighted(-half_angle, half_angle);
    return {std::sin(heading) * std::cos(pitch), -std::sin(pitch), std::cos(heading) * std::cos(pitch)};
}

ZELK_REGISTER(FcParticleDynamics, Property("min_birth_rate", &Self::m_settings, &sSettings::min_birth_rate),
              Property("max_birth_rate", &Self::m_settings, &sSettings::max_birth_rate),
              Property("min_lifetime", &Self::m_settings, &sSettings::min_lifetime),
              Property("max_lifetime", &Self::m_settings, &sSettings::max_lifetime),
              Property("cone_angle", &Self::m_settings, &sSettings::cone_angle),
              Property("min_speed", &Self::m_settings, &sSettings::min_speed),
              Property("max_speed", &Self::m_settings, &sSettings::max_speed),
              Property("angular_velocity", &Self::m_settings, &sSettings::angular_velocity),
              Property("max_particles", &Self::m_settings, &sSettings::max_particles),
              Property("channel", &Self::m_settings, &sSettings::channel),
              Property("once", &Self::m_settings, &sSettings::once),
              Property("motion_blurred", &Self::m_settings, &sSettings::motion_blurred));

FcVector (*FcParticleDynamics::m_p_origin_shift_source)() = nullptr;

FcParticleDynamics::FcParticleDynamics(const FcParticleDynamics& other)
    : FiParticleDynamics(other), m_settings(other.m_settings) {
    // The copied angles are in radians already; OnPropertiesChanged would convert them a second
    // time.
    ApplySettings();
}

std::unique_ptr<FcObject> FcParticleDynamics::Clone() const {
    return std::make_unique<FcParticleDynamics>(*this);
}

void FcParticleDynamics::OnPropertiesChanged() {
    m_settings.cone_angle = FDegreesToRadians(m_settings.cone_angle);
    m_settings.angular_velocity = FDegreesToRadians(m_settings.angular_velocity);
    ApplySettings();
}

void FcParticleDynamics::ApplySettings() {
    m_evaluator.SetChannel(m_settings.channel);
    // The capacity is made signed so that a negative max_particles clamps to 1 instead of becoming
    // a huge unsigned number. Shrinking the row drops the last blocks along with their particles.
    m_blocks.resize(std::clamp(m_settings.max_particles / int32_t{FcParticleBlock::kCapacity}, 1, kMaxBlocks));
}

void FcParticleDynamics::Begin() {
    // The quota starts afresh, while particles from an earlier run fly on.
    if (m_settings.once)
        m_spawned = 0;
    m_active = true;
}

void FcParticleDynamics::Reset() {
    if (m_settings.once)
        m_spawned = 0;
    // The blocks keep their chunks for now; the next Update gives back those that are still empty.
    for (FcParticleBlock& block : m_blocks)
        block.Clear();
}

void FcParticleDynamics::Spawn() {
    if (!m_active || !Emitter())
        return;
    // With "once" the dynamics stay active after the last birth until the next Spawn finds the
    // quota spent.
    if (Emitter()->Age() < 0 || (m_settings.once && BirthsLeft() <= 0))
        return End();

    const bool steered = SceneNode() && !m_settings.channel.IsEmpty();
    const float rate_scale = steered ? m_evaluator.Evaluate(SceneNode()) : 1;
    const float rate = FnRandom::CentreWeighted(m_settings.min_birth_rate, m_settings.max_birth_rate) * rate_scale;
    // The fraction is carried over, so low rates work at any frame rate. At 30 births a second and
    // 60 frames a second, 0.5 is added each frame and a particle appears every second frame.
    m_births_owed += rate * FnTimeWin32::GameDeltaTimeSeconds();
    // This keeps the loop below within the quota: with 5 owed and 3 left, only 3 are born.
    if (m_settings.once)
        m_births_owed = std::min(m_births_owed, static_cast<float>(BirthsLeft()));

    // Earlier blocks are filled first, which lets later ones run dry and return their chunks.
    // Births that find no room stay owed.
    for (FcParticleBlock& block : m_blocks) {
        for (; m_births_owed >= 1 && !block.IsFull(); --m_births_owed, ++m_spawned)
            block.Add(NewParticle());
    }
}

FcParticleBasic FcParticleDynamics::NewParticle() const {
    const FiParticleEmitter& emitter = *Emitter();
    const FcVector direction = WeightedEmitInCone(m_settings.cone_angle);
    const float speed = FnRandom::CentreWeighted(m_settings.min_speed, m_settings.max_speed) * emitter.LargestScale();

    FcParticleBasic particle;
    particle.velocity = direction * speed * emitter.Orientation();
    // Fixed particles stay in the emitter's space, and its Transform adds the position when they
    // are drawn. The others need its position and velocity now, as they no longer follow it.
    if (!emitter.FixedParticles()) {
        particle.position = emitter.Position();
        particle.velocity += emitter.Velocity();
    }
    if (m_settings.motion_blurred)
        particle.previous_position = particle.position;
    particle.spin = FnRandom::CentreWeighted(-m_settings.angular_velocity, m_settings.angular_velocity);
    // A spin of 0.5 gives 5 radians at birth; a spin of 0 leaves the particle upright.
    particle.rotation = particle.spin * kSpinHeadStart;
    particle.life = FnRandom::CentreWeighted(m_settings.min_lifetime, m_settings.max_lifetime);
    return particle;
}

void FcParticleDynamics::Update(float seconds) {
    // The three choices are made here, so that the loop over the particles is free of them.
    static constexpr decltype(&Self::UpdateBlock<false, false, false>) kVariants[2][2][2] = {
        {{&Self::UpdateBlock<false, false, false>, &Self::UpdateBlock<false, false, true>},
         {&Self::UpdateBlock<false, true, false>, &Self::UpdateBlock<false, true, true>}},
        {{&Self::UpdateBlock<true, false, false>, &Self::UpdateBlock<true, false, true>},
         {&Self::UpdateBlock<true, true, false>, &Self::UpdateBlock<true, true, true>}},
    };
    const bool in_world = !Emitter() || !Emitter()->FixedParticles();
    const bool spins = std::abs(m_settings.angular_velocity) >= kTolerance;
    // The indices must stand in the order of the template's parameters: shift, blur, spin.
    const auto update = kVariants[in_world][m_settings.motion_blurred][spins];
    const FcVector shift = m_p_origin_shift_source ? m_p_origin_shift_source() : FcVector();

    // The bounds are rebuilt from the survivors alone. If there are none they stay invalid, and
    // Radius returns 0.
    m_bounds.SetInvalid();
    for (FcParticleBlock& block : m_blocks) {
        (this->*update)(block, seconds, shift);
        if (block.IsEmpty())
            block.Release();
    }
}

template <bool kShift, bool kBlur, bool kSpin>
void FcParticleDynamics::UpdateBlock(FcParticleBlock& block, float seconds, const FcVector& shift) {
    // The index moves on only past a survivor, because Remove puts the last particle in the gap
    // and that one has not been aged yet. If the first of A, B, C dies, C lands at 0 and is
    // handled next.
    for (uint32_t i = 0; i < block.Count();) {
        FcParticleBasic& particle = block[i];
        particle.AgeStep(seconds);
        if (particle.life < 0) {
            block.Remove(i);
            continue;
        }

        if constexpr (kShift)
            particle.position += shift;
        // Taken after the shift and before the move, so that a streak shows the particle's own
        // flight and not the jump of the origin.
        if constexpr (kBlur)
            particle.previous_position = particle.position;
        particle.position += particle.velocity * seconds;
        if constexpr (kSpin)
            particle.rotation += particle.spin * seconds;
        m_bounds.AddPoint(particle.position);
        ++i;
    }
}

void FcParticleDynamics::OnDisplay(FiParticleDraw& draw) const {
    // A drawer gets one call for each block in use, so whatever it sets up per call is repeated
    // for each.
    for (const FcParticleBlock& block : m_blocks) {
        if (!block.IsEmpty())
            draw.OnDisplay(block);
    }
}

uint32_t FcParticleDynamics::ActiveParticles() const {
    uint32_t count = 0;
    for (const FcParticleBlock& block : m_blocks)
        count += block.Count();
    return count;
}
