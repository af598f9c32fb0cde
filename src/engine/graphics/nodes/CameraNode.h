#pragma once

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"

/// Makes the engine's camera look along the node's z axis, with its y axis up. Of several that are enabled the last
/// to be prepared wins, and a parent comes after its children.
class FcCameraNode : public FiSceneNode {
    ZELK_CLASS(FcCameraNode, FiSceneNode)

public:
    std::unique_ptr<FcObject> Clone() const override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    /// The cotangent of half the vertical field of view.
    float ZoomFactor() const { return m_zoom_factor; }
    void SetZoomFactor(float zoom_factor) { m_zoom_factor = zoom_factor; }

    /// The camera that this node would set. The engine's own stays as it is.
    FcGraphicsEngine::sCamera Camera() const;

    void Prepare() override;

private:
    void SetCamera(FcGraphicsEngine& engine) const;

    bool m_enabled = true;
    float m_zoom_factor = 10;
};
