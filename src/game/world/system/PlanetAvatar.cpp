/*
 * Draws one planet in the planets pass, from a material and a set of rings that are made once,
 * when the node is constructed. Initialise scales the node to the planet's radius, builds shader
 * and rings, and registers the node with the pass; the destructor takes it out again. In a frame,
 * Prepare places the node, Build queues it only during the pass, and Render paints far rings,
 * halo, sphere and near rings in that order. The order matters because rings and sphere are drawn
 * without a depth test. The shadow shader for the rings is shared by the nodes, and random choices
 * come from the shared planet settings.
 */
#include "game/world/system/PlanetAvatar.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/device/Surface.h"
#include "engine/graphics/model/Model.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Approximate.h"
#include "engine/utils/native/Time.h"
#include "game/world/system/Planet.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icPlanetAvatar, StaticProperty("3rfts_mode", &icPlanetAvatar::m_3rfts_mode));

namespace {

/// Category 1 of the engine's state: the transform.
constexpr uint32_t kTransformState = FcGraphicsEngine::kStateTransform;
/// The texture's corner texels are left out, so that the ring's edge does not bleed.
constexpr float kTexelInset = 1.0f / 128;
constexpr float kTexelOuter = 127.0f / 128;
constexpr float kHaloAlphaScale = 0.45f;
constexpr float kHaloMinAlpha = 0.1f;
/// How much of the halo's colour comes from the planet's own first layer.
constexpr float kHaloLightShare = 0.7f;
/// A day of a planet the size of the home world, shortened for play.
constexpr float kHomeRadius = 6.4e6f;
// This comes to 360 seconds for one turn.
constexpr float kDaySeconds = 86400 * 0.004166667f;
/// The pulse of the festival mode, per millisecond.
constexpr float kPulseRate = 0.0025f;

// With no depth test here, only the order of drawing in Render puts the halves behind or in front
// of the sphere.
const FcRenderTypes::sPolygonState& RingPolygonState() {
    static const FcRenderTypes::sPolygonState state(
        FcRenderTypes::C_None, FcRenderTypes::B_AlphaPlusInvAlpha, FcRenderTypes::ZT_None, false, true,
        FcRenderTypes::sTexture(nullptr, FcRenderTypes::TA_Clamp, FcRenderTypes::TA_Clamp, FcRenderTypes::TF_Linear));
    return state;
}

// The square keeps the result between 0 and 1, so the ring wobble that subtracts 0.5 stays within
// half a radian either way.
float Pulse() {
    const float s = std::sin(kPulseRate * float(FnTimeWin32::GameTime()));
    return s * s;
}

}  // namespace

// Returned by reference so that Initialise can store the shader in it; until then it is null, and
// the callers test for that.
FiShader*& icPlanetAvatar::RayTraceShadow() {
    static FiShader* shader = nullptr;
    return shader;
}

// Subtracts the switch widths in turn until the size is used up, so larger sizes give higher
// levels. With widths 0.1, 0.2 and 0.3, a size of 0.25 is used up by the second entry and gives
// level 1, while 0.7 outlasts all three and is clamped to level 2. Without settings or entries the
// answer is level 0.
int32_t icPlanetAvatar::DetailLevelForSize(float size) {
    if (!(size >= kSmallestDrawn))
        return -1;
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    const uint32_t entries = properties ? properties->DetailSwitch().Count() : 0;
    uint32_t i = 0;
    float v = size;
    while (v > 0 && i < entries)
        v -= properties->DetailSwitch()[i++];
    // The entries are successive widths: a size past all of them takes the level after the last.
    if (v > 0)
        ++i;
    return std::clamp(int32_t(i) - 1, 0, int32_t(icPlanetProperties::kDetailLevels) - 1);
}

// The size is 1 when the node's radius spans half the view. A radius of 1000 at depth 10000 with a
// tangent of 0.5 gives 0.2. A negative depth gives a negative size, and so level -1.
int32_t icPlanetAvatar::DetailLevel(const FiSceneNode& node) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const float depth = engine.TransformWorldToCameraZ(node.WorldPosition());
    const float size = node.WorldRadius() / depth / engine.Camera().m_tan_half_fov;
    return DetailLevelForSize(size);
}

icPlanetAvatar::icPlanetAvatar() : m_p_own_planet(std::make_unique<icPlanet>()) {
    m_p_planet = m_p_own_planet.get();
    Initialise();
}

// The planet is not owned and must outlive the node. The pointer has to be set before Initialise,
// which reads the planet's radius and looks.
icPlanetAvatar::icPlanetAvatar(icPlanet* planet) : m_p_planet(planet) {
    Initialise();
}

// The rings are made inside BuildShader, so the node's radius can only be worked out after it.
// That radius is in planet radii because the scale already holds the planet's size: a planet of
// 1000 with a widest ring of 2 gets radius 2, and the pass is told 2000. A server session builds
// no rings and keeps radius 1.
void icPlanetAvatar::Initialise() {
    const float radius = m_p_planet->Radius();
    SetScale({radius, radius, radius});
    if (FiNetworkDevice::IsNotServerSession())
        BuildShader();
    float largest = 1;
    for (const sRing& ring : m_rings)
        largest = std::max(largest, ring.radius);
    SetRadius(largest);
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->AddNode(this, radius * largest);
    if (!RayTraceShadow()) {
        std::unique_ptr<FiShader> shadow = FiShader::Create();
        // The next node asks again when the device has no such pass.
        if (shadow && shadow->SetPass("RayTraceShadow"))
            RayTraceShadow() = shadow.release();
    }
}

icPlanetAvatar::~icPlanetAvatar() {
    if (icPlanetsAvatar* pass = icPlanetsAvatar::Instance())
        pass->RemoveNode(this);
}

// The seed is the planet's truncated radius, so the same planet gets the same rings whenever its
// node is made again. The order of the draws is part of that: one for the mix, then a shade and a
// radius for each ring.
void icPlanetAvatar::BuildRings() {
    if (m_p_planet->SurfaceClass() != icPlanet::SC_Gassy || m_p_planet->BodyType() != icPlanet::kRingedBody)
        return;
    FcRandom random(static_cast<uint32_t>(FTruncate<int32_t>(m_p_planet->Radius())));
    FcVector h0 = m_p_planet->SurfaceTint(0).GetHSV();
    FcVector h1 = m_p_planet->SurfaceTint(1).GetHSV();
    // A tint with a negative hue takes over the other tint's values, so that the mix below does
    // not start from an invalid hue. When both are negative, both end up with the second tint's
    // values.
    if (h0.x < 0)
        h0 = h1;
    if (h1.x < 0)
        h1 = h0;
    const float mix = random.Float();
    const FcVector base = h0 + (h1 - h0) * mix;
    for (uint32_t i = 0; i < m_p_planet->NumberOfRings(); ++i) {
        FcColour colour;
        colour.SetHSV(base);
        const float shade = random.Float(0.2f, 0.8f);
        const float radius = random.Float(kRingMinRadius, kRingMaxRadius);
        m_rings.Add({colour * shade, radius});
    }
}

void icPlanetAvatar::AddLayer(FiTextureImage* texture, const FcColour& tint, bool surface_map) {
    auto layer = std::make_unique<FiShader::cLayer>(FiShader::cLayer::OP_Blend);
    layer->SetTexture({texture, FcRenderTypes::TA_Tile, FcRenderTypes::TA_Tile, FcRenderTypes::TF_Linear});
    layer->SetTint(tint);
    if (surface_map)
        layer->Flags().Set(FiShader::cLayer::kSurfaceMap);
    m_p_shader->AddLayer(std::move(layer));
}

// The bumpy flag is set only once a layer has really been added, because RenderSphere picks the
// bump-mapped model by it.
void icPlanetAvatar::AddBumpLayer(int32_t index) {
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    FiTextureImage* bump = properties ? icPlanetProperties::At(properties->AtmosphereBumpTextures(), index) : nullptr;
    if (!bump)
        return;
    auto layer = std::make_unique<FiShader::cLayer>(FiShader::cLayer::OP_Bump);
    layer->SetTexture({bump, FcRenderTypes::TA_Tile, FcRenderTypes::TA_Tile, FcRenderTypes::TF_Linear});
    m_p_shader->AddLayer(std::move(layer));
    m_bumpy = true;
}

void icPlanetAvatar::BuildShader() {
    icPlanetProperties* properties = icPlanetProperties::Instance();
    if (!properties)
        return;
    // Must come before the bump layers are considered, since they are added only if the bumpy
    // models exist.
    properties->MakeBumpyPlanets();
    FiTextureImage* t0 = nullptr;
    FiTextureImage* t1 = nullptr;
    const FcArray<FcPtr<FiTextureImage>>* list =
        m_p_planet->SurfaceClass() == icPlanet::SC_Rocky   ? &properties->RockyTextures()
        : m_p_planet->SurfaceClass() == icPlanet::SC_Gassy ? &properties->GassyTextures()
                                                           : nullptr;
    if (list) {
        t0 = icPlanetProperties::At(*list, m_p_planet->SurfaceType(0));
        t1 = icPlanetProperties::At(*list, m_p_planet->SurfaceType(1));
    }
    // Rings need neither the shader nor a surface texture, so they are built ahead of the returns
    // below.
    BuildRings();
    m_p_shader = FiShader::Create();
    if (!m_p_shader)
        return;
    m_p_shader->AddFlags(FiShader::kNoZTest);
    // Any index from 0 up counts, whatever the strength, which governs only the halo. An
    // atmosphere takes the place of the second surface layer.
    const bool atmosphere = m_p_planet->AtmosphereIndex() >= 0;
    const bool two_surfaces = t0 && t1 && !atmosphere;
    if (!t0)
        return;
    // This generator is shared by the planets, so the looks drawn from it depend on the order in
    // which nodes are made.
    FcRandom& random = icPlanetProperties::Random();
    const auto bump_count = int32_t(properties->AtmosphereBumpTextures().Count());
    // An empty bump list draws no bump layer, and takes no draw.
    auto add_bump = [&] {
        if (properties->HaveBumpyPlanets() && bump_count > 0)
            AddBumpLayer(random.Int(0, bump_count - 1));
    };
    add_bump();
    AddLayer(t0, m_p_planet->SurfaceTint(0), true);
    if (two_surfaces) {
        add_bump();
        AddLayer(t1, m_p_planet->SurfaceTint(1), false);
    }
    if (atmosphere) {
        FiTextureImage* air = icPlanetProperties::At(properties->AtmosphereTextures(), m_p_planet->AtmosphereIndex());
        // The random number is drawn even when the texture turns out to be missing, so a gap in
        // the list does not shift the draws of later planets.
        const FcColour tint = FcColour::LERP(m_p_planet->SurfaceTint(0), FcColour::White(), random.Float());
        if (air)
            AddLayer(air, tint, false);
    }
}

void icPlanetAvatar::Prepare() {
    FiSceneNode::Prepare();
    m_p_planet->UpdateAvatar();
    icPlanetsAvatar::PlaceNode(this, m_p_planet, true);
    SetFlags(kAllStale);
    // Height and width swell in opposite phase: when the sine is 1 the planet is 1.1 radii wide
    // and 0.9 high, and a quarter of a turn later the reverse.
    if (m_3rfts_mode) {
        const float a = kPulseRate * float(FnTimeWin32::GameTime());
        const float s = std::sin(a);
        const float c = std::cos(a);
        const float r = m_p_planet->Radius();
        SetScale({(0.2f * s * s + 0.9f) * r, (0.2f * c * c + 0.9f) * r, (0.2f * s * s + 0.9f) * r});
    }
}

void icPlanetAvatar::Build(FcSceneGraph& graph) {
    if (icPlanetsAvatar::IsInPass())
        graph.PushOntoDisplayList(this);
}

// The strip is two squares side by side, from -a to a across and from 0 to b deep. The texture is
// mirrored about the middle, so it holds one quarter of the ring with the planet's centre at its
// outer texel corner. The previous global shader is put back afterwards.
void icPlanetAvatar::DrawRingHalf(FcGraphicsEngine& engine, const FcVector& a, const FcVector& b) {
    FiShader* shadow = RayTraceShadow();
    FiShader* previous = FiSurface::GlobalShader();
    if (shadow)
        FiSurface::SetGlobalShader(shadow);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    const struct {
        FcVector position;
        float u, v;
    } strip[] = {{-a, kTexelInset, kTexelOuter}, {b - a, kTexelInset, kTexelInset}, {{}, kTexelOuter, kTexelOuter},
                 {b, kTexelOuter, kTexelInset},  {a, kTexelInset, kTexelOuter},     {a + b, kTexelInset, kTexelInset}};
    for (const auto& vertex : strip) {
        engine.SetTexCoord(vertex.u, vertex.v);
        engine.AddVertex(vertex.position);
    }
    engine.End();
    if (shadow)
        FiSurface::SetGlobalShader(previous);
}

// The vector b points away from the camera, so the far half uses it as it is and the near half
// uses its negative. Both are multiplied by the ring's radius, as the transform already scales by
// the planet's.
void icPlanetAvatar::RenderRings(FcGraphicsEngine& engine, const FcVector& a, const FcVector& b, float fade,
                                 bool near_half) {
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    engine.SetPolygonState(RingPolygonState());
    engine.SetTextureImage(properties ? properties->RingTexture() : nullptr);
    const float alpha = engine.GlobalAlpha();
    for (const sRing& ring : m_rings) {
        engine.SetColour(ring.colour);
        engine.SetAlpha(fade * alpha);
        DrawRingHalf(engine, a * ring.radius, near_half ? -(b * ring.radius) : b * ring.radius);
    }
}

void icPlanetAvatar::RenderHalo(FcGraphicsEngine& engine) {
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    const auto* system = FCast<icSolarSystem>(FcWorld::ActiveWorld());
    // The halo is lit by both of the system's lights; without them there is nothing to light it.
    const FcLightNode* star = system ? system->StarLight() : nullptr;
    const FcLightNode* fill = system ? system->FillLight() : nullptr;
    if (!properties || !star || !fill)
        return;
    engine.Push(kTransformState | FcGraphicsEngine::kStatePolygon);
    // Runs from 0 when the camera looks along the sun direction to 1 when it looks against it. At
    // 0.5 the alpha is 0.225; at 0.1 it would be 0.045 and is raised to 0.1.
    const float f = (1 - FDotProduct(system->SunDirection(), engine.Camera().m_orientation.Forward())) * 0.5f;
    const float alpha = std::clamp(f * kHaloAlphaScale, kHaloMinAlpha, 1.0f);
    const float size = properties->AtmosphereHeight() * Scale().x;
    engine.SetTextureImage(properties->PlanetHaloTexture());
    engine.SetTextureFilter(FcRenderTypes::TF_Linear);
    FcColour c = FcColour::LERP(star->Colour(), fill->Colour(), f);
    // Scaling by its own length dims a weak colour further and strengthens a bright one: a grey of
    // 0.5 has length 0.87 and becomes about 0.43.
    c *= FApproxSqrt(c.r * c.r + c.g * c.g + c.b * c.b);
    if (m_p_shader && m_p_shader->LayerCount() > 0) {
        const FcColour tint = m_p_shader->Layer(0)->Tint();
        // The light keeps a share of 0.7 and the tint gets the remaining 0.3.
        c = tint + (c - tint) * kHaloLightShare;
    }
    FcBillBoard::Draw4x4(WorldPosition(), 0, {size, size, size}, alpha, c, false, false);
    engine.Pop();
}

void icPlanetAvatar::RenderSphere(FcGraphicsEngine& engine, int32_t level) {
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    FcModel* model = properties ? properties->Model(level, m_bumpy) : nullptr;
    if (!model)
        return;
    const float x_scale = Scale().x;
    // The time of one turn grows by half of the relative difference in size. A planet of the home
    // radius takes 360 seconds, and one of twice that radius takes 540.
    float w = 2 * kPi / (((x_scale - kHomeRadius) * 0.5f / kHomeRadius + 1) * kDaySeconds);
    w = std::min(w, kRotationLimit);
    const float angle = float(FnTimeWin32::GameTime()) * w * 0.001f;
    engine.ConcatenateTransform(FcMatrix4x4({}, FcMatrix3x3::FromAxisAngle({0, 1, 0}, angle), {1, 1, 1}));
    FiSurface::SetGlobalShader(m_p_shader.get());
    engine.ActivateLightsNear(WorldPosition(), WorldRadius());
    model->Render(engine);
    FiSurface::SetGlobalShader(nullptr);
}

void icPlanetAvatar::Render(FcGraphicsEngine& engine) {
    const int32_t level = DetailLevel(*this);
    if (level < 0)
        return;
    engine.Push(kTransformState | FcGraphicsEngine::kStatePolygon);
    const FcMatrix3x3& orientation = WorldOrientation();
    const FcVector& scale = WorldScale();
    engine.SetTransform(FcMatrix4x4(WorldPosition(), orientation, scale));

    FcVector a{1, 0, 0};
    FcVector b{0, 0, 1};
    float fade = 1;
    if (!m_rings.IsEmpty()) {
        const FcMatrix3x3 to_local = orientation.Transposed();
        const FcVector offset = (WorldPosition() - engine.Camera().m_position) * to_local;
        const FcVector view = offset.Normalised();
        const FcVector up{0, 1, 0};
        const float along = FDotProduct(view, up);
        // Seen from straight above or below, the view has no part in the ring plane to normalise,
        // so the default axes stay. Any direction serves there.
        if (std::abs(std::abs(along) - 1) >= kTolerance) {
            b = (view - up * along).Normalised();
            a = FCrossProduct(up, b);
        }
        if (m_3rfts_mode) {
            const FcMatrix3x3 wobble = FcMatrix3x3::FromAxisAngle(up, Pulse() - 0.5f);
            a = a * wobble;
            b = b * wobble;
        }
        // Within reach of the rings they fade by where the camera looks: gone when it faces along
        // b, towards the planet's far side, half strength sideways and full when it looks away.
        if (offset.ApproxMagnitude() / scale.z < kRingMaxRadius) {
            const FcVector forward = engine.Camera().m_orientation.Forward() * to_local;
            fade = std::clamp((1 - FDotProduct(forward, b)) * 0.5f, 0.0f, 1.0f);
        }
        if (RayTraceShadow()) {
            RayTraceShadow()->SetPassProperty("sphere_position", FcValue(WorldPosition()));
            RayTraceShadow()->SetPassProperty("sphere_radius", FcValue(Radius()));
        }
        RenderRings(engine, a, b, fade, false);
    }
    // The sphere's spin is concatenated onto the transform, so this inner level confines it; the
    // near rings after the Pop use the unspun one.
    engine.Push(kTransformState | FcGraphicsEngine::kStatePolygon);
    if (m_p_planet->AtmosphereStrength() > 0)
        RenderHalo(engine);
    RenderSphere(engine, level);
    engine.Pop();
    if (!m_rings.IsEmpty())
        RenderRings(engine, a, b, fade, true);
    if (RayTraceShadow())
        FiSurface::SetGlobalShader(nullptr);
    engine.Pop();
}
