// Sending the device the state that has changed since it last drew.

#include <algorithm>
#include <utility>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

namespace {

// What follows from the camera and the viewport. CheckDirtyStates and RememberDispatched treat
// these fields as one group, apart from the transform, which has its own test.
constexpr uint32_t kStateCameraGroup = FcRenderState::kStateGeometry & ~FcRenderState::kStateTransform;

// NaN counts as the same as anything.
bool Same(float a, float b) {
    return !(a < b) && !(a > b);
}

bool Same(const FcVector& a, const FcVector& b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

bool Same(const FcMatrix4x4& a, const FcMatrix4x4& b) {
    return std::ranges::equal(a.elements, b.elements, [](float x, float y) { return Same(x, y); });
}

bool Same(const FcRenderTypes::sFogParameters& a, const FcRenderTypes::sFogParameters& b) {
    return Same(a.m_start, b.m_start) && Same(a.m_end, b.m_end) && Same(a.m_colour.GetRGB(), b.m_colour.GetRGB());
}

constexpr uint32_t BitIf(bool condition, uint32_t bit) {
    return condition ? bit : 0;
}

/// The state bits of the fields in which the two agree.
uint32_t SameFields(const FcRenderTypes::sPolygonState& a, const FcRenderTypes::sPolygonState& b) {
    // Textures are compared by image and by each sampling setting, so two texture values that
    // share an image cause no new image to be sent.
    return BitIf(a.m_cull == b.m_cull, FcRenderState::kStateCull) |
           BitIf(a.m_blend == b.m_blend, FcRenderState::kStateBlend) |
           BitIf(a.m_z_test == b.m_z_test, FcRenderState::kStateZTest) |
           BitIf(a.m_z_write == b.m_z_write, FcRenderState::kStateZWrite) |
           BitIf(a.m_use_texture_alpha == b.m_use_texture_alpha, FcRenderState::kStateUseTextureAlpha) |
           BitIf(a.m_texture.Image() == b.m_texture.Image(), FcRenderState::kStateTextureImage) |
           BitIf(a.m_texture.m_filter == b.m_texture.m_filter, FcRenderState::kStateTextureFilter) |
           BitIf(a.m_texture.m_address_u == b.m_texture.m_address_u, FcRenderState::kStateTextureAddressU) |
           BitIf(a.m_texture.m_address_v == b.m_texture.m_address_v, FcRenderState::kStateTextureAddressV);
}

}  // namespace

// Compares through Same, so planes that hold a NaN still equal themselves, which a plain
// comparison of floats would deny.
bool FcRenderState::sClipPlanes::operator==(const sClipPlanes& other) const {
    return Same(m_near, other.m_near) && Same(m_far, other.m_far) && Same(m_plane.normal, other.m_plane.normal) &&
           Same(m_plane.d, other.m_plane.d);
}

// Brings the device up to date before a draw. With `all`, every state is marked and sent without
// comparing; otherwise marked states that equal the last ones sent are dropped first. Without a
// device the marks stay, and the state goes out once there is one.
void FcGraphicsEngine::DispatchState(bool all) {
    // Comes first because rebuilding the matrices is what marks the view and the projection for
    // the steps below.
    UpdateCamera();
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device)
        return;

    // RenderSurfaces sets the flag after shaders have changed the polygon state behind
    // m_dispatched. The exchange uses it up, but is not reached when `all` is set.
    const bool reset = !all && std::exchange(m_reset_pending, false);
    if (reset)
        device->ResetRenderState();
    m_dirty |= BitIf(all, kStateAll) | BitIf(reset, kStatePolygon);

    // Kept from before the comparison, which clears bits, so that RememberDispatched sees every
    // group that was touched.
    const uint32_t marked = m_dirty;
    // After a reset m_dispatched no longer describes the device's polygon state. Comparing against
    // it could drop bits that have to be sent.
    if (!all && !reset)
        CheckDirtyStates(kStateAll);
    if (m_dirty & kStateGeometry)
        SendGeometryState(*device);
    if (m_dirty & kStatePolygon)
        SendPolygonState(*device);
    if (m_dirty & (kStateFog | kStateFill))
        SendFogAndFill(*device);

    // The send methods read m_dirty, so it is cleared only after them. This wipes the lights bit
    // as well, which is why the lights keep m_lights_changed besides.
    m_dirty = 0;
    RememberDispatched(marked);
}

// The clip planes, the lights and the global alpha are never sent from here, so they need no comparing.
void FcGraphicsEngine::CheckDirtyStates(uint32_t mask) {
    const uint32_t marked = m_dirty & mask;
    const sState& now = m_state;
    const sState& sent = m_dispatched;
    uint32_t same = 0;

    if (marked & kStateTransform)
        same |= BitIf(Same(now.m_transform, sent.m_transform), kStateTransform);
    // One marked bit has the whole group compared. That does no harm: clearing a bit that was not
    // set changes nothing.
    if (marked & kStateCameraGroup) {
        same |= BitIf(Same(now.m_world_to_camera, sent.m_world_to_camera), kStateView) |
                BitIf(Same(now.m_camera_to_screen, sent.m_camera_to_screen), kStateProjection) |
                BitIf(now.m_address_pixels == sent.m_address_pixels, kStateAddressPixels) |
                BitIf(now.m_viewport == sent.m_viewport, kStateViewport);
    }
    if (marked & kStatePolygon)
        same |= SameFields(now.m_polygon_state, sent.m_polygon_state);
    if (marked & (kStateFog | kStateFill)) {
        same |= BitIf(Same(now.m_fog, sent.m_fog), kStateFogParameters) |
                BitIf(now.m_fog_enabled == sent.m_fog_enabled, kStateFogEnabled) |
                BitIf(now.m_fill == sent.m_fill, kStateFill);
    }
    // Only bits found equal are cleared, so a state without a comparison above stays marked.
    m_dirty &= ~(same & mask);
}

void FcGraphicsEngine::SendGeometryState(FiGraphicsDevice& device) {
    if (m_dirty & kStateTransform)
        device.SetTransform(TK_World, m_state.m_transform);
    if (m_dirty & kStateView)
        device.SetTransform(TK_View, m_state.m_world_to_camera);
    if (m_dirty & kStateProjection)
        device.SetTransform(TK_Projection, m_state.m_camera_to_screen);
    if (m_dirty & kStateAddressPixels)
        device.SetAddressPixels(AddressPixels());
    // The exchange lets a requested clear go out with one send only; sending the same viewport
    // again does not clear it again.
    if (m_dirty & kStateViewport)
        device.SetViewport(Viewport(), std::exchange(m_clear_viewport, false));
}

void FcGraphicsEngine::SendPolygonState(FiGraphicsDevice& device) const {
    const sPolygonState& polygon = PolygonState();
    if (m_dirty & kStateCull)
        device.SetCull(polygon.m_cull);
    if (m_dirty & kStateBlend)
        device.SetBlend(polygon.m_blend);
    if (m_dirty & kStateZTest)
        device.SetZTest(polygon.m_z_test);
    if (m_dirty & kStateZWrite)
        device.SetZWrite(polygon.m_z_write);
    if (m_dirty & kStateUseTextureAlpha)
        device.SetUseTextureAlpha(polygon.m_use_texture_alpha);
    if (m_dirty & kStateTextureImage)
        device.SetTextureImage(polygon.m_texture.Image());
    if (m_dirty & kStateTextureFilter)
        device.SetTextureFilter(polygon.m_texture.m_filter);
    // One call carries both address modes, although SameFields compares them separately.
    if (m_dirty & kStateTextureAddress)
        device.SetTextureAddress(polygon.m_texture.m_address_u, polygon.m_texture.m_address_v);
}

void FcGraphicsEngine::SendFogAndFill(FiGraphicsDevice& device) const {
    if (m_dirty & kStateFogEnabled)
        device.EnableFog(FogEnabled());
    if (m_dirty & kStateFogParameters)
        device.SetFogParameters(FogParameters());
    if (!(m_dirty & kStateFill))
        return;
    switch (RenderFillStyle()) {
        case RF_Points: return device.SetPointFill();
        case RF_Solid: return device.SetSolidFill();
        case RF_Wireframe: return device.SetWireframeFill();
    }
}

// A frame has thousands of draws, so only the groups that were touched are copied.
void FcGraphicsEngine::RememberDispatched(uint32_t bits) {
    // Copies whole groups even if one bit is set, which relies on unmarked fields already matching
    // m_dispatched. The copies spare repeated sends: End changes the blend for a translucent draw
    // and then restores it, yet a second such draw finds the device's blend already right.
    if (bits & kStateTransform)
        m_dispatched.m_transform = m_state.m_transform;
    if (bits & kStateCameraGroup) {
        m_dispatched.m_world_to_camera = m_state.m_world_to_camera;
        m_dispatched.m_camera_to_screen = m_state.m_camera_to_screen;
        m_dispatched.m_address_pixels = m_state.m_address_pixels;
        m_dispatched.m_viewport = m_state.m_viewport;
    }
    if (bits & kStatePolygon)
        m_dispatched.m_polygon_state = m_state.m_polygon_state;
    if (bits & (kStateFog | kStateFill)) {
        m_dispatched.m_fog = m_state.m_fog;
        m_dispatched.m_fog_enabled = m_state.m_fog_enabled;
        m_dispatched.m_fill = m_state.m_fill;
    }
}
