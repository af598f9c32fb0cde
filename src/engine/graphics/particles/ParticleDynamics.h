#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/particles/ParticleBlock.h"
#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/utils/geometry/Bounds.h"
#include "engine/utils/object/Object.h"

class FiParticleDraw;
class FiParticleEmitter;
class FiSceneNode;

/// The part of a particle effect that keeps the particles: it spawns, moves and retires them. See FiParticleEmitter.
class FiParticleDynamics : public FcObject {
    ZELK_CLASS(FiParticleDynamics, FcObject)

public:
    /// Null when the template is missing or makes something else.
    static std::unique_ptr<FiParticleDynamics> Create(const FcString& request);

    FiParticleEmitter* Emitter() const { return m_p_emitter; }
    void SetEmitter(FiParticleEmitter* emitter) { m_p_emitter = emitter; }
    /// The node whose channels may steer the effect.
    FiSceneNode* SceneNode() const { return m_p_scene_node; }
    void AttachSceneNode(FiSceneNode* node) { m_p_scene_node = node; }

    /// These two switch spawning on and off.
    virtual void Begin() = 0;
    virtual void End() = 0;
    /// Removes all particles.
    virtual void Reset() = 0;
    virtual bool IsActive() const = 0;

    /// The emitter calls these two once a frame, in this order.
    virtual void Spawn() = 0;
    virtual void Update(float seconds) = 0;
    virtual void OnDisplay(FiParticleDraw& draw) const = 0;

    virtual uint32_t ActiveParticles() const = 0;
    /// For culling. It leaves out the size of the particles themselves.
    virtual float Radius() const = 0;

protected:
    /// A random direction up to `half_angle` either way from the z axis, more often near the axis than at the rim.
    static FcVector WeightedEmitInCone(float half_angle);

private:
    FiParticleEmitter* m_p_emitter = nullptr;
    FiSceneNode* m_p_scene_node = nullptr;
};

/// The standard dynamics: a spray along the emitter's z axis, whose particles fly straight until their life runs out.
/// It is active while it spawns; the last particles fly on after that.
///
/// Templates give the two angles in degrees, and every OnPropertiesChanged converts them. "max_particles" is rounded
/// down to whole blocks, at least one and at most 1024. With "once" it is also the number that is spawned in all.
class FcParticleDynamics : public FiParticleDynamics {
    ZELK_CLASS(FcParticleDynamics, FiParticleDynamics)

public:
    /// Tells how far everything has moved in this frame because the origin of graphics space did. Particles that are
    /// not fixed to their emitter move along. The simulation installs it; until then there is no shift.
    static void SetOriginShiftSource(FcVector (*source)()) { m_p_origin_shift_source = source; }

    FcParticleDynamics() = default;
    /// A copy has the settings alone, and is inactive.
    FcParticleDynamics(const FcParticleDynamics& other);
    /// This takes the particles too.
    FcParticleDynamics& operator=(const FcParticleDynamics&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    void Begin() override;
    void End() override { m_active = false; }
    void Reset() override;
    bool IsActive() const override { return m_active; }

    void Spawn() override;
    void Update(float seconds) override;
    void OnDisplay(FiParticleDraw& draw) const override;

    uint32_t ActiveParticles() const override;
    /// The distance from the origin to the maximum corner of the particles' bounding box.
    float Radius() const override { return m_bounds.IsValid() ? m_bounds.Max().Length() : 0; }

private:
    struct sSettings {
        FcString channel;  ///< An expression that scales the birth rate.
        float min_birth_rate = 1;
        float max_birth_rate = 1;
        float min_lifetime = 1;
        float max_lifetime = 1;
        float cone_angle = kPi / 4;
        float min_speed = 1;
        float max_speed = 1;
        float angular_velocity = 0;
        int32_t max_particles = 20;
        bool once = false;
        bool motion_blurred = false;
    };

    void ApplySettings();
    /// How many more particles "once" allows.
    int64_t BirthsLeft() const { return int64_t{m_settings.max_particles} - m_spawned; }
    FcParticleBasic NewParticle() const;
    template <bool kShift, bool kBlur, bool kSpin>
    void UpdateBlock(FcParticleBlock& block, float seconds, const FcVector& shift);

    static FcVector (*m_p_origin_shift_source)();

    sSettings m_settings;
    bool m_active = false;
    float m_births_owed = 0;
    uint32_t m_spawned = 0;
    std::vector<FcParticleBlock> m_blocks;
    FcBounds m_bounds;
    FcChannelEvaluator m_evaluator;
};
