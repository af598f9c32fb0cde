/*
 * Builds a particle effect from three template names and runs it as a scene node.
 * OnPropertiesChanged makes the emitter with its two parts and begins it. Each frame Prepare
 * places and ticks the emitter and takes over its radius, Build queues the node if it looks large
 * enough, and Render lets the emitter draw. Prepare is also where a finished effect deletes its
 * node.
 */
#include "engine/graphics/particles/ParticleEmitterNode.h"

#include <cmath>

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/graphics/particles/ParticleDynamics.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"

ZELK_REGISTER(FcParticleEmitterNode, Property("emitter", &Self::m_emitter_template),
              Property("dynamics", &Self::m_dynamics_template), Property("draw", &Self::m_draw_template));

std::unique_ptr<FcParticleEmitterNode> FcParticleEmitterNode::Create(const FcString& request) {
    return FCast<FcParticleEmitterNode>(FcObject::Create(request));
}

// The radius of 1 only serves until PrepareEffect replaces it with the emitter's own.
FcParticleEmitterNode::FcParticleEmitterNode() {
    SetRenderPosition(FcSceneGraph::kParticlePosition);
    SetRadius(1);
}

FcParticleEmitterNode::FcParticleEmitterNode(const FcParticleEmitterNode& other)
    : FiSceneNode(other),
      m_emitter_template(other.m_emitter_template),
      m_dynamics_template(other.m_dynamics_template),
      m_draw_template(other.m_draw_template),
      m_p_emitter(other.m_p_emitter ? FClone(*other.m_p_emitter) : nullptr) {
    // A cloned emitter has not begun, and its dynamics must be attached to this node rather than
    // to `other`.
    if (m_p_emitter)
        BeginEffect();
}

std::unique_ptr<FcObject> FcParticleEmitterNode::Clone() const {
    return std::make_unique<FcParticleEmitterNode>(*this);
}

// The old effect goes first, so a node with an empty name or a failed emitter template is left
// without one.
void FcParticleEmitterNode::OnPropertiesChanged() {
    m_p_emitter.reset();
    if (m_emitter_template.IsEmpty() || m_dynamics_template.IsEmpty() || m_draw_template.IsEmpty())
        return;
    m_p_emitter = FiParticleEmitter::Create(m_emitter_template);
    if (!m_p_emitter)
        return;

    m_p_emitter->SetDynamics(FiParticleDynamics::Create(m_dynamics_template));
    m_p_emitter->SetDraw(FiParticleDraw::Create(m_draw_template));
    if (const FiParticleDraw* draw = m_p_emitter->Draw())
        SetRenderPosition(draw->RenderOrder());
    BeginEffect();
}

// Needs an emitter. The dynamics learns its node before Begin, so that it is attached when
// emission starts.
void FcParticleEmitterNode::BeginEffect() {
    if (FiParticleDynamics* dynamics = m_p_emitter->Dynamics())
        dynamics->AttachSceneNode(this);
    m_p_emitter->Begin();
}

bool FcParticleEmitterNode::PrepareEffect() {
    Super::Prepare();
    if (!m_p_emitter)
        return true;
    // Nothing may touch a member after the deletion, hence the false return.
    if (HasDiedOut()) {
        delete this;
        return false;
    }

    m_p_emitter->SetTransform(WorldPosition(), WorldOrientation(), WorldScale(), WorldVelocity());
    m_p_emitter->OnTick();
    SetRadius(m_p_emitter->Radius());
    return true;
}

bool FcParticleEmitterNode::HasDiedOut() const {
    if (m_p_emitter->IsActive())
        return false;
    // SetTime(0) leaves 0 seconds remaining, which the strict comparison does not take as run out.
    if (!m_p_emitter->Dynamics())
        return m_p_emitter->RemainingTime() < 0;

    // The standard dynamics is inactive as soon as it stops spawning. Other kinds may keep particles that never die.
    const auto* spray = FCast<FcParticleDynamics>(m_p_emitter->Dynamics());
    return !spray || spray->ActiveParticles() == 0;
}

void FcParticleEmitterNode::Build(FcSceneGraph& graph) {
    if (IsVisible() && IsLargeEnough())
        graph.PushOntoDisplayList(this);
    Super::Build(graph);
}

// With a tangent of 1, a radius of 1 passes at depth 500 (0.002) and fails at depth 2000 (0.0005).
bool FcParticleEmitterNode::IsLargeEnough() const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const float depth = engine.TransformWorldToCameraZ(WorldPosition());
    return std::abs(WorldRadius() / depth) > m_cull_detail * engine.Camera().m_tan_half_fov;
}

void FcParticleEmitterNode::Render(FcGraphicsEngine&) {
    if (m_p_emitter)
        m_p_emitter->OnDisplay();
}
