#pragma once

#include <memory>

#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/memory/Pool.h"

/// A particle effect in a scene. Its properties "emitter", "dynamics" and "draw" name the templates of the effect's
/// three parts, and the effect begins as soon as they are set. Unless the emitter is eternal, the node deletes itself
/// when the effect has died out. Explosions and hits start them by the dozen, so they come from a pool of their own;
/// a larger subclass goes to the heap.
class FcParticleEmitterNode : public FiSceneNode, public FcPooled<FcParticleEmitterNode> {
    ZELK_CLASS(FcParticleEmitterNode, FiSceneNode)

public:
    /// An effect that covers no more than this share of the field of view is not drawn.
    static constexpr float m_cull_detail = 0.001f;

    /// Null when the template is missing or makes something else.
    static std::unique_ptr<FcParticleEmitterNode> Create(const FcString& request);

    FcParticleEmitterNode();
    /// The effect of a copy begins afresh.
    FcParticleEmitterNode(const FcParticleEmitterNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    bool IsActive() const { return m_p_emitter && m_p_emitter->IsActive(); }

    void Prepare() override { PrepareEffect(); }
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

protected:
    /// Null until all three templates are named and the first gives an emitter.
    FiParticleEmitter* Emitter() const { return m_p_emitter.get(); }

    /// All that Prepare does, for a subclass that has more to do afterwards. False when the node has deleted itself.
    bool PrepareEffect();

private:
    void BeginEffect();
    bool HasDiedOut() const;
    bool IsLargeEnough() const;

    FcString m_emitter_template;
    FcString m_dynamics_template;
    FcString m_draw_template;
    std::unique_ptr<FiParticleEmitter> m_p_emitter;
};
