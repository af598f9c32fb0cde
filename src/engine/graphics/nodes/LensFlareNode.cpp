/*
 * Draws a glow that faces the camera and, if asked, a chain of reflections across the screen.
 * Prepare advances the time that the intensity curve is read at, and Build queues the node: the
 * push leads to Render for the flare, the pop to PostRender for the reflections. Both start from
 * View, which rejects what lies out of depth range. All flares share the textures, which go with
 * the last flare or with the device and are loaded again when next needed.
 */
#include "engine/graphics/nodes/LensFlareNode.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/native/Time.h"

namespace {

using Engine = FcGraphicsEngine;
using FtCorners = FcLensFlareNode::FtCorners;

constexpr float kWhiteCentreThreshold = 0.25f;  ///< The alpha at which the centre starts to show.
constexpr float kFullAlphaScale = 0.5f;

constexpr float kReflectionChainStart = -1.5f;  ///< Steps from the flare.
constexpr float kReflectionUnit = 0.003f;       ///< Against the half height of a flare of the same size.
constexpr float kReflectionStep = 0.04f;
constexpr float kReflectionSize = 0.3f;
constexpr float kReflectionPaleness = 0.3f;
constexpr float kReflectionBrightness = 0.3f;
/// The depths between which the reflections of an unscaled flare fade out.
constexpr float kReflectionFadeStart = 10;
constexpr float kReflectionFadeEnd = 1200;

bool IsAboutZero(float value) {
    return std::abs(value) < kTolerance;
}

// `right` and `up` are half extents. The corners run from lower left through lower right and upper
// right to upper left, and the texture corners must follow the same order. Call it between Begin
// with triangles and End.
void AddQuad(Engine& engine, const FcVector& centre, const FcVector& right, const FcVector& up,
             const FtCorners& corners) {
    const FcVector positions[] = {centre - right - up, centre + right - up, centre + right + up, centre - right + up};
    // Two triangles, 0-1-3 and 3-1-2, which share the diagonal from 1 to 3.
    for (const size_t corner : {0, 1, 3, 3, 1, 2}) {
        engine.SetTexCoord(corners[corner].u, corners[corner].v);
        engine.AddVertex(positions[corner]);
    }
}

}  // namespace

ZELK_REGISTER(FcLensFlareNode);

// The first lies on its side, and the artwork expects that.
const std::array<FtCorners, 4> FcLensFlareNode::m_tex_coords = {{
    {{{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}}},
    {{{0.5f, 0}, {1, 0}, {1, 0.5f}, {0.5f, 0.5f}}},
    {{{0, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {0, 1}}},
    {{{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}}},
}};

float FcLensFlareNode::m_global_anamorphic_distortion = 1;
// Blending adds the colour in full and takes no account of alpha, so the quads fade by having
// their colour multiplied instead. The state also carries the flare texture, once that is loaded.
Engine::sPolygonState FcLensFlareNode::m_polygon_state(Engine::C_None, Engine::B_OnePlusOne, Engine::ZT_LessEqual,
                                                       false, false,
                                                       {nullptr, Engine::TA_Clamp, Engine::TA_Clamp,
                                                        Engine::TF_Linear});
FcPtr<FiTextureImage> FcLensFlareNode::m_p_reflection_texture;
uint32_t FcLensFlareNode::m_texture_refs = 0;
bool FcLensFlareNode::m_textures_requested = false;
const FiGraphicsDevice::cReleaseHook FcLensFlareNode::m_release_hook(ReleaseTextures);

FcLensFlareNode::FcLensFlareNode() {
    SetRenderPosition(FcSceneGraph::kLensFlarePosition);
    ++m_texture_refs;
    LoadTextures();
}

FcLensFlareNode::FcLensFlareNode(const FcLensFlareNode& other) : FiSceneNode(other), m_look(other.m_look) {
    // A copy counts as a user too, because its destructor takes one off.
    ++m_texture_refs;
    LoadTextures();
}

FcLensFlareNode::~FcLensFlareNode() {
    if (--m_texture_refs == 0)
        ReleaseTextures();
}

std::unique_ptr<FcObject> FcLensFlareNode::Clone() const {
    return std::make_unique<FcLensFlareNode>(*this);
}

void FcLensFlareNode::LoadTextures() {
    FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    // Without a device the request flag stays false, so Build tries again each frame until there
    // is one.
    if (!device || m_polygon_state.m_texture.Image())
        return;

    // Set whether or not the loading succeeds, which keeps Build from asking for a missing texture
    // in every frame. Constructing another flare does try again, since the test above looks at the
    // image.
    m_textures_requested = true;
    m_polygon_state.m_texture.SetImage(
        device->LoadTexture(m_texture_url, "", Engine::TT_Colour, Engine::TQ_High, false));
    m_p_reflection_texture =
        device->LoadTexture(m_reflection_texture_url, "", Engine::TT_Colour, Engine::TQ_High, false);
}

void FcLensFlareNode::ReleaseTextures() {
    m_polygon_state.m_texture.SetImage(nullptr);
    m_p_reflection_texture = nullptr;
    // Lets the next Build load the textures again, for example on a new device.
    m_textures_requested = false;
}

const FtCorners& FcLensFlareNode::CornersOf(eStyle style) {
    // Wraps a style beyond the table: 5 % 4 picks entry 1.
    return m_tex_coords[static_cast<uint32_t>(style) % m_tex_coords.size()];
}

FcLensFlareNode::sStyleTexture FcLensFlareNode::GetStyleTexture(eStyle style) {
    return {m_polygon_state.m_texture.Image(), CornersOf(style)};
}

void FcLensFlareNode::SetIntensity(float constant) {
    // The old keys must go first, or the constant would be just one more point on the curve.
    m_look.intensity.Clear();
    m_look.intensity.AddKeyframe(0, constant, false);
}

void FcLensFlareNode::Prepare() {
    m_time += FnTimeWin32::GameDeltaTimeSeconds();
    Super::Prepare();
}

void FcLensFlareNode::Build(FcSceneGraph& graph) {
    // The flare may be older than the device.
    if (!m_textures_requested)
        LoadTextures();

    // A flare without a fixed size is queued whatever IsVisible says, since its size follows the
    // depth. The reflections do need the node to be visible.
    if (!Has(kFixedSize) || IsVisible())
        graph.PushOntoDisplayList(this);
    if (Has(kReflections) && IsVisible())
        graph.PopFromDisplayList(this);
    Super::Build(graph);
}

std::optional<FcLensFlareNode::sView> FcLensFlareNode::View(Engine& engine) const {
    const float depth = engine.TransformWorldToCameraZ(WorldPosition());
    const float scale = Has(kScaleFade) ? WorldScale().z : 1;
    // Also keeps a scale of about 0 from the callers, which PostRender relies on when it divides
    // by the fade range.
    if (depth > engine.FarClipPlane() || depth < engine.NearClipPlane() || IsAboutZero(scale))
        return std::nullopt;
    // Alpha falls only below a scale of 0.5: a scale of 0.25 halves it, and one of 2 leaves it
    // whole.
    return sView{depth, scale, m_look.alpha * std::min(scale / kFullAlphaScale, 1.0f)};
}

float FcLensFlareNode::Facing(const FcVector& view_direction) const {
    // A spot that points at the eye has a dot product of -1 and gives 1; side on it gives 0.5, and
    // pointing away 0.
    return Has(kSpot) ? (1 - FDotProduct(WorldOrientation().Forward(), view_direction)) / 2 : 1;
}

void FcLensFlareNode::Render(Engine& engine) {
    const std::optional<sView> view = View(engine);
    const float intensity = m_look.intensity.GetValue(m_time);
    if (!view || IsAboutZero(intensity))
        return;

    float size = intensity * view->scale;
    if (Has(kFixedSize)) {
        // The size that the flare would need at its nominal distance, after which it shrinks with
        // depth like any object. With an intensity of 0.5, a tangent of 0.5 and a distance of 100
        // it is 25.
        size *= engine.Camera().m_tan_half_fov * m_look.nominal_distance;
        // Tested before the point, so that a flare beyond this depth is dropped altogether.
        if (view->depth > m_cull_detail * size)
            return;
        if (view->depth > m_point_detail * size)
            return DrawPoint(engine, view->alpha);
    } else {
        // Growing in step with depth cancels the perspective, so the flare looks equally large at
        // any distance.
        size *= view->depth;
    }

    // The columns of this rotation are the camera's axes in world space; the third is the view
    // direction.
    const float facing = Facing(engine.WorldToCamera().GetRotation().Column(2));
    if (!IsAboutZero(facing))
        DrawQuads(engine, size * facing, view->alpha);
}

void FcLensFlareNode::DrawPoint(Engine& engine, float alpha) const {
    engine.SetPolygonState(m_polygon_state);
    // Must follow SetPolygonState, which would put the flare texture back.
    engine.SetTextureImage(nullptr);
    // Here alpha does take part in the blending, so it is set by itself and not multiplied into
    // the colour.
    engine.SetBlend(Engine::B_AlphaPlusOne);
    engine.SetColour(FSquare(m_look.colour));
    engine.SetAlpha(alpha);
    engine.Begin(Engine::PT_Points);
    // The origin of the node's own space. This relies on the current transform, unlike the quads,
    // which replace it with the identity.
    engine.AddVertex(0, 0, 0);
    engine.End();
}

void FcLensFlareNode::DrawQuads(Engine& engine, float size, float alpha) const {
    const FcMatrix3x3 to_camera = engine.WorldToCamera().GetRotation();
    const float half_height = m_intensity_scale * size;
    // The distortions widen the flare only; its height stays as it was.
    const float half_width = half_height * m_global_anamorphic_distortion * m_look.anamorphic_distortion;
    const FcVector right = to_camera.Column(0) * half_width;
    const FcVector up = to_camera.Column(1) * half_height;
    const FcVector& centre = WorldPosition();

    engine.SetPolygonState(m_polygon_state);
    // The corners are already in world space, so the node's transform must not be applied to them
    // again.
    engine.SetIdentityTransform();
    engine.Begin(Engine::PT_Triangles);

    // Squaring darkens the middle tones: a component of 0.5 becomes 0.25, and an alpha of 0.5 then
    // leaves 0.125.
    engine.SetColour(FSquare(m_look.colour) * alpha);
    AddQuad(engine, centre, right, up, CornersOf(Style()));

    // A global distortion above 1 gives a streak to every flare without a fixed size, even if its
    // own flag is not set.
    if (Has(kStreak) || (!Has(kFixedSize) && m_global_anamorphic_distortion > 1)) {
        engine.SetColour(FcColour::Blue() * alpha);
        AddQuad(engine, centre, right, up * m_anamorphic_streak_width_ratio, CornersOf(eStyle::Glow));
    }
    if (Has(kWhiteCentre) && alpha > kWhiteCentreThreshold) {
        // Rises from 0 at the threshold to 1 at full alpha, so the centre does not pop in: an
        // alpha of 0.625 gives 0.375 / 0.75 = 0.5.
        engine.SetColour(FcColour::White() * ((alpha - kWhiteCentreThreshold) / (1 - kWhiteCentreThreshold)));
        AddQuad(engine, centre, right * m_white_centre_size_ratio, up * m_white_centre_size_ratio, CornersOf(Style()));
    }
    engine.End();
}

void FcLensFlareNode::PostRender() {
    Engine& engine = Engine::Instance();
    // Worked out again, because Render keeps nothing for this call.
    const std::optional<sView> view = View(engine);
    if (!view)
        return;

    const float fade_start = kReflectionFadeStart * view->scale;
    const float fade_end = kReflectionFadeEnd * view->scale;
    const float facing = Facing(engine.Camera().m_orientation.Forward());
    // Leaving beyond the far end also keeps the faded share below from going over 1.
    if (view->depth > fade_end || IsAboutZero(facing))
        return;

    // At a scale of 1 the fade runs from 10 to 1200, so a depth of 605 gives 595 / 1190 = 0.5 and
    // half the alpha. Nearer than the start, the share is held at 0.
    const float faded = std::max((view->depth - fade_start) / (fade_end - fade_start), 0.0f);
    DrawReflections(engine, view->scale * view->depth * facing, view->alpha * (1 - faded));
}

void FcLensFlareNode::DrawReflections(Engine& engine, float size, float alpha) const {
    const FcVector right = engine.Camera().m_orientation.Right();
    const FcVector up = engine.Camera().m_orientation.Up();
    const FcVector to_eye = engine.Camera().m_position - WorldPosition();
    // The part of the way to the eye that lies across the view. It leads from the flare to the
    // view axis at the same depth, and shrinks to nothing for a flare in the middle of the screen,
    // where the whole chain gathers on one spot.
    const FcVector to_view_axis = right * FDotProduct(to_eye, right) + up * FDotProduct(to_eye, up);
    const float unit = m_intensity_scale * size * kReflectionUnit;
    const FcVector step = to_view_axis * (unit * kReflectionStep);

    engine.SetPolygonState(m_polygon_state);
    // Replaces the flare texture that the polygon state has just set, so the order matters.
    engine.SetTextureImage(m_p_reflection_texture.Get());
    engine.SetIdentityTransform();
    // Pure red moves three tenths of the way to white, (1, 0.3, 0.3), and at full alpha is dimmed
    // to (0.3, 0.09, 0.09).
    engine.SetColour(FcColour::LERP(m_look.colour, FcColour::White(), kReflectionPaleness) *
                     (alpha * kReflectionBrightness));

    engine.Begin(Engine::PT_Triangles);
    // Begins a step and a half from the flare, on the side away from the view axis.
    FcVector centre = WorldPosition() + step * kReflectionChainStart;
    for (size_t i = 0; i < m_reflection_element_count; ++i) {
        const float half_size = unit * m_reflection_element_scales[i] * kReflectionSize;
        // The spacings add up, each counted from the element before. A first spacing of 1.5 would
        // land exactly on the flare.
        centre += step * m_reflection_element_spacings[i];
        // The element is used as an index without wrapping, so it must be below the size of the
        // coordinate table.
        AddQuad(engine, centre, right * half_size, up * half_size, m_tex_coords[m_reflection_elements[i]]);
    }
    engine.End();
}
