// The camera, the viewport, the matrices that follow from them, and projecting with those.

#include <algorithm>
#include <cmath>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

namespace {

// Gives each derived matrix its own bit in m_stale, at the position of its enum value.
constexpr uint32_t StaleBit(FcRenderState::eDerivedTransform which) {
    return 1u << which;
}

// These are computed from both the local transform and the camera matrix, so a change of either
// outdates them.
constexpr uint32_t kDependOnBoth = StaleBit(FcRenderState::DT_LocalToCamera) |
                                   StaleBit(FcRenderState::DT_LocalToScreen) |
                                   StaleBit(FcRenderState::DT_CameraToLocal);
constexpr uint32_t kDependOnTransform = kDependOnBoth | StaleBit(FcRenderState::DT_WorldToLocal);
constexpr uint32_t kDependOnCamera =
    kDependOnBoth | StaleBit(FcRenderState::DT_WorldToScreen) | StaleBit(FcRenderState::DT_CameraToWorld);

// A zero side gives 1, which avoids dividing by zero and an aspect of 0 that would flatten the
// projection.
float Ratio(int32_t a, int32_t b) {
    return a != 0 && b != 0 ? float(a) / float(b) : 1;
}

float LongerSide(const FcRenderTypes::sViewport& viewport) {
    return float(std::max(viewport.m_width, viewport.m_height));
}

}  // namespace

// No matrix is built here; UpdateCamera does that when one is next needed, so several changes
// before a draw cost one rebuild.
void FcGraphicsEngine::SetCamera(const sCamera& camera) {
    Change(kStateCamera).m_camera = camera;
    SetAddressPixels(camera.m_address_pixels);
}

// The orientation's rows are right, up and forward: looking along +Z with +Y up gives +X for
// right. The up vector need not be perpendicular to the view, but must not be parallel to it, or
// the cross product has no direction.
void FcGraphicsEngine::SetPinholeCamera(const FcVector& eye, const FcVector& target, const FcVector& up,
                                        float field_of_view) {
    const FcVector forward = (target - eye).Normalised();
    const FcVector right = FCrossProduct(up, forward).Normalised();

    sCamera camera;
    camera.m_position = eye;
    camera.m_orientation = {right, FCrossProduct(forward, right), forward};
    if (std::abs(field_of_view) >= kTolerance)
        camera.SetFieldOfView(field_of_view);
    SetCamera(camera);
}

void FcGraphicsEngine::SetPixelCamera() {
    sCamera camera;
    camera.m_orientation = {FcVector::AxisX(), FcVector(0, -1, 0), FcVector::AxisZ()};
    // With an orthographic camera this is a width in pixels, not an angle. It is read once, so a
    // viewport of another width needs this camera set again.
    camera.m_field_of_view = float(Viewport().m_width);
    camera.m_tan_half_fov = camera.m_cot_half_fov = camera.m_sec_half_fov = 0;
    camera.m_orthographic = true;
    camera.m_address_pixels = true;
    SetCamera(camera);
}

void FcGraphicsEngine::SetViewport(const sViewport& viewport, bool clear) {
    // The camera is marked too, because the aspect ratio goes into the projection matrix.
    sState& state = Change(kStateCamera | kStateViewport);
    state.m_viewport = viewport;
    state.m_aspect = Ratio(viewport.m_width, viewport.m_height);
    state.m_inverse_aspect = Ratio(viewport.m_height, viewport.m_width);
    state.m_half_width = float(viewport.m_width) / 2;
    state.m_half_height = float(viewport.m_height) / 2;
    m_clear_viewport = clear;
}

void FcGraphicsEngine::SetViewportToWindow() {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    SetViewport(device ? sViewport{0, 0, int32_t(device->Width()), int32_t(device->Height())} : kViewportWithoutDevice,
                false);
}

void FcGraphicsEngine::SetTransform(const FcMatrix4x4& transform) {
    Change(kStateTransform).m_transform = transform;
    m_stale |= kDependOnTransform;
}

void FcGraphicsEngine::UpdateCamera() {
    if (!(m_dirty & kStateCamera))
        return;
    m_dirty &= ~kStateCamera;
    BuildCameraMatrix();
    BuildProjectionMatrix();
    m_stale |= kDependOnCamera;
}

void FcGraphicsEngine::BuildCameraMatrix() {
    // Takes the rows to be perpendicular unit vectors, whose transpose is the inverse. An
    // unrotated camera at (0, 0, -10) moves the world origin to z = 10.
    const auto rotation = Camera().m_orientation.Transposed();
    Change(kStateView).m_world_to_camera = {-(Camera().m_position * rotation), rotation};
}

void FcGraphicsEngine::BuildProjectionMatrix() {
    const float field_of_view = Camera().m_field_of_view;
    FcMatrix4x4 projection;
    if (Camera().m_orthographic) {
        projection(0, 0) = 2 / field_of_view;
        projection.SetTranslation({-1, 1, 0});
    } else {
        // Depth, once divided by the w that receives the camera z, runs from 0 at the near plane
        // to 1 at the far one. With planes at 1 and 101 the scale is 1.01, and z = 101 gives 1.01
        // * 100 / 101 = 1.
        const float depth_scale = FarClipPlane() / (FarClipPlane() - NearClipPlane());
        projection(0, 0) = std::cos(field_of_view / 2) / std::sin(field_of_view / 2);
        projection(2, 2) = depth_scale;
        projection(2, 3) = 1;
        projection(3, 2) = -depth_scale * NearClipPlane();
        projection(3, 3) = 0;
    }
    projection(1, 1) = projection(0, 0) * m_state.m_aspect;
    Change(kStateProjection).m_camera_to_screen = projection;
}

const FcMatrix4x4& FcGraphicsEngine::WorldToCamera() {
    UpdateCamera();
    return m_state.m_world_to_camera;
}

const FcMatrix4x4& FcGraphicsEngine::CameraToScreen() {
    UpdateCamera();
    return m_state.m_camera_to_screen;
}

const FcMatrix4x4& FcGraphicsEngine::DerivedTransform(eDerivedTransform which) {
    UpdateDerivedTransform(which);
    return m_derived[which];
}

void FcGraphicsEngine::UpdateDerivedTransform(eDerivedTransform which) {
    // Has to precede the test, since a changed camera sets its stale bits only in this call.
    UpdateCamera();
    if (m_stale & StaleBit(which)) {
        m_derived[which] = ComputeDerivedTransform(which);
        m_stale &= ~StaleBit(which);
    }
}

FcMatrix4x4 FcGraphicsEngine::ComputeDerivedTransform(eDerivedTransform which) {
    switch (which) {
        case DT_LocalToCamera: return Transform().FullProduct(WorldToCamera());
        case DT_LocalToScreen: return LocalToCamera().FullProduct(CameraToScreen());
        case DT_WorldToScreen: return WorldToCamera().FullProduct(CameraToScreen());
        case DT_WorldToLocal: return Transform().Inverse();
        case DT_CameraToWorld: return WorldToCamera().Inverse();
        case DT_CameraToLocal: return LocalToCamera().Inverse();
    }
    return {};
}

bool FcGraphicsEngine::TransformToViewport(const FcMatrix4x4& to_screen, FcVector& point) const {
    const FcVector screen = point * to_screen;
    const float depth = screen.z;
    const float x = screen.x / depth;
    const float y = screen.y / depth;
    // Maps -1 to 1 onto pixels, with y downwards: for half sizes of 400 and 300, (0, 0) becomes
    // (400, 300). The point is overwritten even when the result is false.
    point = {(x + 1) * m_state.m_half_width, (1 - y) * m_state.m_half_height, depth};
    return !(depth < NearClipPlane() || depth > FarClipPlane() || std::abs(x) > 1 || std::abs(y) > 1);
}

// Projects a copy, so a rejected point keeps its coordinates.
bool FcGraphicsEngine::TransformToViewportChecked(const FcMatrix4x4& to_screen, FcVector& point) const {
    FcVector projected = point;
    if (!TransformToViewport(to_screen, projected))
        return false;
    point = projected;
    return true;
}

void FcGraphicsEngine::TransformToViewport(const FcMatrix4x4& to_screen, std::span<FcVector> points) const {
    for (FcVector& point : points)
        TransformToViewport(to_screen, point);
}

bool FcGraphicsEngine::OutsideViewFrustrum(const FcVector& world_centre, float radius) {
    if (radius < kTolerance)
        radius = 0;
    const FcVector centre = world_centre * WorldToCamera();
    if (centre.z + radius < NearClipPlane() || centre.z - radius > FarClipPlane())
        return true;

    const float half_width = centre.z * Camera().m_tan_half_fov;
    // The side planes slant, so along x the sphere reaches further than its radius. With a tangent
    // of 1 and a secant of 1.414, a sphere of radius 1 at z = 10 is outside once |x| exceeds
    // 11.414.
    const float reach = radius * Camera().m_sec_half_fov;
    return std::abs(centre.x) - reach > half_width ||
           std::abs(centre.y) - reach > half_width * m_state.m_inverse_aspect;
}

float FcGraphicsEngine::PixelRadius(const FcVector& world_point, float radius) const {
    // With a longer side of 800, a radius of 2 at distance 100 gives 16 pixels. The lower bound
    // keeps a point at the camera from dividing by zero.
    return LongerSide(Viewport()) * radius / std::max(FDistance(Camera().m_position, world_point), kTolerance);
}

float FcGraphicsEngine::PixelDistance(float radius, float pixels) const {
    // Solves PixelRadius for the distance: 800 * 2 / 16 = 100. No distance shrinks a radius to
    // zero pixels, hence the largest float.
    return pixels != 0 ? LongerSide(Viewport()) * radius / pixels : kLargestFloat;
}
