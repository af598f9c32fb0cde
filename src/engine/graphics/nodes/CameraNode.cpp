#include "engine/graphics/nodes/CameraNode.h"

#include <cmath>

namespace {

/// How far ahead the target lies; well away, so that a distant eye does not swallow the difference.
constexpr float kTargetDistance = 100;

}  // namespace

ZELK_REGISTER(FcCameraNode);

std::unique_ptr<FcObject> FcCameraNode::Clone() const {
    return std::make_unique<FcCameraNode>(*this);
}

FcGraphicsEngine::sCamera FcCameraNode::Camera() const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.Push(FcGraphicsEngine::kStateCamera);
    SetCamera(engine);
    const FcGraphicsEngine::sCamera camera = engine.Camera();
    engine.Pop();
    return camera;
}

void FcCameraNode::Prepare() {
    Super::Prepare();
    if (m_enabled)
        SetCamera(FcGraphicsEngine::Instance());
}

void FcCameraNode::SetCamera(FcGraphicsEngine& engine) const {
    // Widened by the width and then narrowed by the height, not by their ratio, which rounds otherwise. A viewport
    // of no height is taken as square.
    const FcGraphicsEngine::sViewport& viewport = engine.Viewport();
    const float square = 2 * std::atan(1 / m_zoom_factor);
    const float field_of_view = viewport.m_height > 0 ? square * viewport.m_width / viewport.m_height : square;

    const FcVector& eye = WorldPosition();
    const FcMatrix3x3& axes = WorldOrientation();
    engine.SetPinholeCamera(eye, eye + axes.Forward() * kTargetDistance, axes.Up(), field_of_view);
}
