/*
 * Each frame Prepare advances the envelope, decides whether the light is lit and fills in m_light,
 * and Build then hands that to the engine. Build relies on what Prepare left in m_active and
 * m_light, so Prepare has to run first.
 */
#include "engine/graphics/nodes/LightNode.h"

#include "engine/utils/native/Time.h"

ZELK_REGISTER(FcLightNode);

FcLightNode::FcLightNode(const FcLightNode& other)
    : FiSceneNode(other),
      m_light(other.m_light),
      m_intensity(other.m_intensity),
      m_colour(other.m_colour),
      m_enabled(other.m_enabled) {}

std::unique_ptr<FcObject> FcLightNode::Clone() const {
    return std::make_unique<FcLightNode>(*this);
}

void FcLightNode::Prepare() {
    Super::Prepare();
    m_time += FnTimeWin32::GameDeltaTimeSeconds();

    // The clock runs on while the light is disabled, so enabling it again picks up the envelope at
    // the present time, not where it left off.
    const float intensity = m_enabled ? m_intensity.GetValue(m_time) : 0;
    m_active = intensity > 0 && WorldScale() != FcVector();
    if (m_active) {
        m_light.m_colour = m_colour * intensity;
        m_light.m_position = WorldPosition();
        m_light.m_direction = WorldOrientation().Forward();
    }
}

void FcLightNode::Build(FcSceneGraph& graph) {
    Super::Build(graph);
    if (m_active)
        FcGraphicsEngine::Instance().AddLight(m_light);
}
