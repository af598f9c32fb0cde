#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/renderer/RenderState.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/Object.h"

class FcFont;
class FcStatisticComposite;
class FiGraphicsDevice;
class FiPrimitive;
class FiSurface;

/// The immediate-mode renderer that everything is drawn through. It keeps the whole render state in memory:
/// a setter only stores its value and marks it, and the device hears of what really changed when something is
/// next drawn. Push and Pop let a caller change state and hand it back as it was.
///
/// Without a device, as on a dedicated server, cameras and projections still work and drawing does nothing.
class FcGraphicsEngine : public FcObject, public FcRenderState {
    ZELK_CLASS(FcGraphicsEngine, FcObject)

public:
    /// The first call after a device has been initialised sets the viewport to its render target and sends it the
    /// whole state. When the device is destroyed, the engine goes back to its defaults.
    static FcGraphicsEngine& Instance();

    // Frames and saved state.

    void BeginFrame();
    void EndFrame();
    /// Sends the whole state to the device again.
    void Restore() { DispatchState(true); }
    /// Those of surfaces and captured primitives, since BeginFrame.
    uint32_t TrianglesRendered() const { return m_triangles; }

    /// Saves the state that a mask of eStateBit names. The vertex state and the line style are never saved.
    void Push(uint32_t mask);
    /// Restores what the last Push saved.
    void Pop();

    // The polygon state.

    const sPolygonState& PolygonState() const { return m_state.m_polygon_state; }
    void SetPolygonState(const sPolygonState& state) { ChangePolygon(kStatePolygon) = state; }
    void SetCull(eCull cull) { ChangePolygon(kStateCull).m_cull = cull; }
    void SetBlend(eBlend blend) { ChangePolygon(kStateBlend).m_blend = blend; }
    void SetZTest(eZTest test) { ChangePolygon(kStateZTest).m_z_test = test; }
    void SetZWrite(bool write) { ChangePolygon(kStateZWrite).m_z_write = write; }
    void SetUseTextureAlpha(bool use) { ChangePolygon(kStateUseTextureAlpha).m_use_texture_alpha = use; }
    void SetTexture(const sTexture& texture) { ChangePolygon(kStateTexture).m_texture = texture; }
    /// Null draws untextured.
    void SetTextureImage(FiTextureImage* image) { ChangePolygon(kStateTextureImage).m_texture.SetImage(image); }
    void SetTextureFilter(eTextureFilter filter) { ChangePolygon(kStateTextureFilter).m_texture.m_filter = filter; }
    void SetTextureAddress(eTextureAddress u, eTextureAddress v);

    // Global alpha, fog and fill.

    float GlobalAlpha() const { return m_state.m_global_alpha; }
    /// Scales every later SetAlpha. Below 1 primitives are drawn translucent, and at 0 not at all.
    void SetGlobalAlpha(float alpha) { Change(kStateGlobalAlpha).m_global_alpha = alpha; }
    bool FogEnabled() const { return m_state.m_fog_enabled; }
    void EnableFog(bool enable) { Change(kStateFogEnabled).m_fog_enabled = enable; }
    const sFogParameters& FogParameters() const { return m_state.m_fog; }
    void SetFogParameters(const sFogParameters& fog) { Change(kStateFogParameters).m_fog = fog; }
    eRenderFill RenderFillStyle() const { return m_state.m_fill; }
    void SetRenderFillStyle(eRenderFill fill);

    // The camera and the viewport.

    const sCamera& Camera() const { return m_state.m_camera; }
    void SetCamera(const sCamera& camera);
    /// A perspective camera. A field of view of 0 means the default.
    void SetPinholeCamera(const FcVector& eye, const FcVector& target, const FcVector& up, float field_of_view);
    /// Makes x and y pixels from the top left of the current viewport.
    void SetPixelCamera();
    bool AddressPixels() const { return m_state.m_address_pixels; }
    void SetAddressPixels(bool on) { Change(kStateAddressPixels).m_address_pixels = on; }

    const sViewport& Viewport() const { return m_state.m_viewport; }
    /// With `clear`, the depth buffer inside the viewport is reset when the viewport is next sent to the device.
    void SetViewport(const sViewport& viewport, bool clear);
    void SetViewportToWindow();

    const sClipPlanes& ClipPlanes() const { return m_state.m_clip_planes; }
    void SetClipPlanes(const sClipPlanes& planes) { Change(kStateCamera).m_clip_planes = planes; }
    /// The first form switches the extra plane off and the second switches it on.
    void SetClipPlanes(float near, float far) { SetClipPlanes({near, far, ClippingPlane(), false}); }
    void SetClipPlanes(float near, float far, const FcPlane& plane) { SetClipPlanes({near, far, plane, true}); }
    float NearClipPlane() const { return ClipPlanes().m_near; }
    float FarClipPlane() const { return ClipPlanes().m_far; }
    bool IsClipPlaneEnabled() const { return ClipPlanes().m_enabled; }
    const FcPlane& ClippingPlane() const { return ClipPlanes().m_plane; }

    // Transforms. The accessors bring their matrix up to date first.

    /// From local space to world space.
    const FcMatrix4x4& Transform() const { return m_state.m_transform; }
    void SetTransform(const FcMatrix4x4& transform);
    /// Enters a space that is given relative to the current local one.
    void ConcatenateTransform(const FcMatrix4x4& child) { SetTransform(child.FullProduct(Transform())); }
    void SetIdentityTransform() { SetTransform({}); }

    void UpdateCamera();
    void UpdateDerivedTransform(eDerivedTransform which);
    const FcMatrix4x4& WorldToCamera();
    const FcMatrix4x4& CameraToScreen();
    const FcMatrix4x4& DerivedTransform(eDerivedTransform which);
    const FcMatrix4x4& LocalToCamera() { return DerivedTransform(DT_LocalToCamera); }
    const FcMatrix4x4& LocalToScreen() { return DerivedTransform(DT_LocalToScreen); }
    const FcMatrix4x4& WorldToScreen() { return DerivedTransform(DT_WorldToScreen); }
    const FcMatrix4x4& WorldToLocal() { return DerivedTransform(DT_WorldToLocal); }
    const FcMatrix4x4& CameraToWorld() { return DerivedTransform(DT_CameraToWorld); }
    const FcMatrix4x4& CameraToLocal() { return DerivedTransform(DT_CameraToLocal); }

    // Projection. A point becomes (x, y, depth), in pixels from the viewport's top left. Depth is the z of screen
    // space before any division: close to the distance along the camera's axis, but 0 at the near plane.

    /// Returns whether the point is in view, and writes it either way.
    bool TransformToViewport(const FcMatrix4x4& to_screen, FcVector& point) const;
    /// Writes the point only when it is in view.
    bool TransformToViewportChecked(const FcMatrix4x4& to_screen, FcVector& point) const;
    void TransformToViewport(const FcMatrix4x4& to_screen, std::span<FcVector> points) const;

    bool TransformLocalToViewport(FcVector& point) { return TransformToViewport(LocalToScreen(), point); }
    bool TransformWorldToViewport(FcVector& point) { return TransformToViewport(WorldToScreen(), point); }
    void TransformLocalToViewport(std::span<FcVector> points) { TransformToViewport(LocalToScreen(), points); }
    void TransformWorldToViewport(std::span<FcVector> points) { TransformToViewport(WorldToScreen(), points); }
    bool TransformLocalToViewportChecked(FcVector& point) { return TransformToViewportChecked(LocalToScreen(), point); }
    bool TransformWorldToViewportChecked(FcVector& point) { return TransformToViewportChecked(WorldToScreen(), point); }
    /// The depth alone.
    float TransformLocalToCameraZ(const FcVector& point) { return (point * LocalToScreen()).z; }
    float TransformWorldToCameraZ(const FcVector& point) { return (point * WorldToScreen()).z; }

    bool OutsideViewFrustrum(const FcVector& world_point) { return OutsideViewFrustrum(world_point, 0); }
    /// True when the whole sphere is out of view.
    bool OutsideViewFrustrum(const FcVector& world_centre, float radius);
    /// A measure of a sphere's size on the screen that ignores the field of view.
    float PixelRadius(const FcVector& world_point, float radius) const;
    /// The distance at which PixelRadius gives `pixels`.
    float PixelDistance(float radius, float pixels) const;

    // Lights. Of all those added, the active ones go to the device with the next surfaces.

    const sLightList& Lights() const { return m_state.m_lights; }
    void ClearLights();
    /// Lights beyond the list's capacity are dropped.
    void AddLight(const sLight& light);
    const FcCompactArray<sLight>& ActiveLights() const { return m_active_lights; }
    /// Activates as many as the device takes, in the order they were added.
    void ActivateLights(bool skip_point_lights);
    /// Activates the directional lights, then the point lights whose range reaches the sphere.
    void ActivateLightsNear(const FcVector& position, float radius);

    // Immediate primitives: Begin, any number of vertices, then End or Capture.

    const sVertexState& VertexState() const { return m_state.m_vertex_state; }
    void SetColour(const FcColour& colour) { SetColour(colour.r, colour.g, colour.b); }
    void SetColour(float r, float g, float b);
    /// Stores the value times the current global alpha.
    void SetAlpha(float alpha) { m_state.m_vertex_state.alpha = alpha * GlobalAlpha(); }
    void SetTexCoord(float u, float v);

    void Begin(ePrimitiveType type);
    /// These two give the vertex the current colour, alpha and texture coordinates.
    void AddVertex(float x, float y, float z) { m_vertices.Add({x, y, z, VertexState()}); }
    void AddVertex(const FcVector& position) { AddVertex(position.x, position.y, position.z); }
    void AddVertex(const sVertex& vertex) { m_vertices.Add(vertex); }
    void AddVertices(const sVertex* vertices, uint32_t count);
    void AddVertices(const FcArray<sVertex>& vertices) { AddVertices(vertices.Data(), vertices.Count()); }
    /// Draws the vertices and keeps them, so that another End draws them again. In fog, additive primitives fade
    /// out with distance instead of taking the fog's colour.
    void End();
    /// Keeps the primitive on the device instead of drawing it. Null when there is no device.
    std::unique_ptr<FiPrimitive> Capture();

    /// These two return the number of triangles drawn.
    uint32_t RenderPrimitive(FiPrimitive& primitive);
    uint32_t RenderSurfaces(FiSurface* const* surfaces, uint32_t count);

    // Lines and shapes, meant for the pixel camera. Angles run clockwise from the top.

    void SetLineWidth(float width) { m_line_width = width; }
    /// The width of a band on each side of a line, in which its alpha falls to 0.
    void SetLineFadeWidth(float width) { m_line_fade_width = width; }
    /// How far the chords of a curve may stray from it.
    void SetChordTolerance(float tolerance) { m_chord_tolerance_squared = tolerance * tolerance; }

    /// The two alphas scale that of each end, but only on a line with a fade width.
    void DrawLine(float x1, float y1, float x2, float y2, float alpha1 = 1, float alpha2 = 1);
    /// A polyline through `segments` + 1 points, given as x, y pairs.
    void DrawLines(const float* points, uint32_t segments);
    void DrawRect(float x1, float y1, float x2, float y2);
    void DrawRect(const FcRect<float>& r) { DrawRect(r.left, r.top, r.right, r.bottom); }
    void DrawRect(const FcRect<int>& r) { DrawRect(float(r.left), float(r.top), float(r.right), float(r.bottom)); }
    /// Filled shapes cover their outline too, so they reach half the line width further out.
    void DrawFilledRect(float x1, float y1, float x2, float y2);
    void DrawFilledRect(const FcRect<float>& r) { DrawFilledRect(r.left, r.top, r.right, r.bottom); }
    void DrawFilledRect(const FcRect<int>& r) {
        DrawFilledRect(float(r.left), float(r.top), float(r.right), float(r.bottom));
    }
    /// A curve that leaves the first point along (tx1, ty1) and reaches the second along (tx2, ty2).
    void DrawArc(float x1, float y1, float tx1, float ty1, float x2, float y2, float tx2, float ty2);
    void DrawArc(float x1, float y1, float angle1, float x2, float y2, float angle2);
    void DrawEllipse(float cx, float cy, float rx, float ry, float angle1, float angle2);
    void DrawCircle(float cx, float cy, float r) { DrawEllipse(cx, cy, r, r, 0, kTwoPi); }
    void DrawFilledEllipse(float cx, float cy, float rx, float ry, float angle1, float angle2);
    void DrawFilledCircle(float cx, float cy, float r) { DrawFilledEllipse(cx, cy, r, r, 0, kTwoPi); }

    // Images and text. They leave the polygon state without a texture image. Text is placed by the top of its
    // line, and without a font nothing is drawn.

    void BillBoard(float x, float y, float z, float width, float height, FiTextureImage* image,
                   const FcRect<float>& uv);
    void DrawCharacter(const FcPoint<float>& point, char character, const FcFont* font);
    void DrawCharacter(const FcPoint<float>& point, char character, const FcFont* font, const FcRect<float>& clip);
    void DrawText(const FcPoint<float>& point, const FcString& text, const FcFont* font,
                  eTextAlignment alignment = AL_Left);
    void DrawText(const FcPoint<float>& point, const FcString& text, const FcFont* font, const FcRect<float>& clip,
                  eTextAlignment alignment = AL_Left);
    /// Where a line of that width starts, to stand so aligned at x. A centred or right-aligned line starts on the
    /// whole pixel nearest, since a font's texels drawn from between two pixels fall across both and a thin stroke
    /// loses a column; a line from the left starts at x, where its caller put it.
    static float AlignedStart(float x, float width, eTextAlignment alignment);

private:
    static constexpr uint32_t kDerivedTransformCount = DT_CameraToLocal + 1;
    static constexpr sViewport kViewportWithoutDevice{0, 0, 640, 480};

    /// What Push has saved. The stacks never shrink, so a steady frame allocates nothing.
    struct sStacks {
        FcArray<uint32_t> masks;
        FcArray<FcMatrix4x4> transforms;
        FcArray<sCamera> cameras;
        FcArray<sViewport> viewports;
        FcArray<sClipPlanes> clip_planes;
        FcArray<sLightList> lights;
        FcArray<sPolygonState> polygon_states;
        FcArray<float> global_alphas;
        FcArray<sFogParameters> fog_parameters;
        FcArray<bool> fog_switches;
        FcArray<eRenderFill> fills;
    };

    /// The arguments that the active lights were chosen by.
    struct sLightChoice {
        bool operator==(const sLightChoice&) const = default;

        bool near = false;
        bool skip_point_lights = false;
        FcVector position;
        float radius = 0;
    };

    FcGraphicsEngine();
    FcGraphicsEngine(const FcGraphicsEngine&) = delete;
    FcGraphicsEngine& operator=(const FcGraphicsEngine&) = default;

    /// The state, for changing the pieces that the bits name.
    sState& Change(uint32_t bits) {
        m_dirty |= bits;
        return m_state;
    }
    sPolygonState& ChangePolygon(uint32_t bits) { return Change(bits).m_polygon_state; }
    sLightList& ChangeLights();

    void AttachToDevice();
    void DispatchState(bool all);
    /// Clears those dirty bits of the mask whose state the device already has.
    void CheckDirtyStates(uint32_t mask);
    void SendGeometryState(FiGraphicsDevice& device);
    void SendPolygonState(FiGraphicsDevice& device) const;
    void SendFogAndFill(FiGraphicsDevice& device) const;
    void RememberDispatched(uint32_t bits);

    void BuildCameraMatrix();
    void BuildProjectionMatrix();
    FcMatrix4x4 ComputeDerivedTransform(eDerivedTransform which);

    /// Empties the active list for refilling; false when it already holds that choice.
    bool BeginLightChoice(const sLightChoice& choice);
    void FadeVerticesByFog();

    /// A band `width` wide that follows the polyline at `offset` along its normal, with an alpha for each edge.
    void RenderLines(const float* points, uint32_t segments, float alpha_plus, float alpha_minus, float offset,
                     float width);
    void RenderOuterFade(const float* points, uint32_t segments, float offset);
    void RenderText(const FcPoint<float>& point, const FcString& text, const FcFont* font, const FcRect<float>* clip,
                    eTextAlignment alignment);

    sState m_state;
    sState m_dispatched;  ///< What the device last received.
    uint32_t m_dirty = 0;
    uint32_t m_triangles = 0;
    bool m_attached = false;      ///< The current device has been sent the whole state.
    bool m_reset_pending = true;  ///< The device's polygon state may have changed behind the engine's back.
    bool m_clear_viewport = false;
    sStacks m_stacks;

    std::array<FcMatrix4x4, kDerivedTransformCount> m_derived;
    uint32_t m_stale = 0;  ///< One bit for each eDerivedTransform.

    FcCompactArray<sLight> m_active_lights;
    sLightChoice m_light_choice;
    bool m_lights_changed = false;  ///< Since the last choice. Unlike the dirty bit, this outlasts a dispatch.
    bool m_lights_pending = true;   ///< The device has yet to be sent the active lights.

    ePrimitiveType m_primitive_type = PT_Points;
    FcArray<sVertex> m_vertices;

    float m_line_width = 1;
    float m_line_fade_width = 0;
    float m_chord_tolerance_squared = 100;
    FcArray<float> m_curve;  ///< The x, y pairs of the curve being drawn.
};

/// The statistics group "Graphics", to which a device adds its counters.
FcStatisticComposite* FGraphicsStatistics();

inline void FcGraphicsEngine::SetColour(float r, float g, float b) {
    m_state.m_vertex_state.r = r;
    m_state.m_vertex_state.g = g;
    m_state.m_vertex_state.b = b;
}

inline void FcGraphicsEngine::SetTexCoord(float u, float v) {
    m_state.m_vertex_state.u = u;
    m_state.m_vertex_state.v = v;
}

inline void FcGraphicsEngine::Begin(ePrimitiveType type) {
    m_primitive_type = type;
    m_vertices.Clear();
}
