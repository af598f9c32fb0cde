#pragma once

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"

/// A light that shines from the node's place along its z axis, as bright as an envelope says in game time. It
/// starts as a white point light whose envelope is empty. Scaling it, or an ancestor, to zero switches it off.
class FcLightNode : public FiSceneNode {
    ZELK_CLASS(FcLightNode, FiSceneNode)

public:
    using sLight = FcGraphicsEngine::sLight;
    using eType = FcGraphicsEngine::eLightType;

    FcLightNode() = default;
    /// A copy plays its envelope from the start.
    FcLightNode(const FcLightNode& other);

    std::unique_ptr<FcObject> Clone() const override;

    /// What the engine is given, as of the last Prepare that found the light lit.
    const sLight& Light() const { return m_light; }
    eType Type() const { return static_cast<eType>(m_light.m_type); }
    /// The colour at intensity 1.
    const FcColour& Colour() const { return m_colour; }
    const FcEnvelope& Intensity() const { return m_intensity; }

    void Enable(bool enabled) { m_enabled = enabled; }
    void SetType(eType type) { m_light.m_type = type; }
    void SetRange(float range) { m_light.m_range = range; }
    void SetColour(const FcColour& colour) { m_colour = colour; }
    void SetIntensity(const FcEnvelope& intensity) { m_intensity = intensity; }

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;

private:
    sLight m_light;
    FcEnvelope m_intensity;
    FcColour m_colour{1, 1, 1};
    float m_time = 0;  ///< Seconds.
    bool m_enabled = true;
    bool m_active = false;  ///< The last Prepare found it lit.
};
