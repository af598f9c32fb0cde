/*
 * Shows a star as two nested lens flares and a separate icSunAvatar, and fades the flares with
 * distance. m_class chooses the colour range, the glow's options and the texture. CreateAvatar
 * attaches the glow as a child of the flare, and UpdateAvatar relies on that nesting to find both
 * again. The collider is made and removed along with the visuals, so a sun without an avatar has
 * none from here.
 */
#include "game/world/system/Sun.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/collision/SphereCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Registry.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Planet.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"

ZELK_REGISTER(icSun);

namespace {

/// The classes of blue stars end here, and those of red ones start here.
constexpr uint32_t kLastBlueClass = 2;
// Classes 3 to 6, between the two limits, take the yellow texture.
constexpr uint32_t kFirstRedClass = 7;
/// The second flare's options for the blue classes: a white centre and a streak.
constexpr uint32_t kBlueGlowOptions = FcLensFlareNode::kWhiteCentre | FcLensFlareNode::kStreak;
constexpr uint32_t kGlowOptions = FcLensFlareNode::kWhiteCentre;
constexpr uint32_t kFlareDisplayList = 3;

}  // namespace

const std::array<std::array<FcColour, 2>, icSun::kClassCount>& icSun::Colours() {
    static const std::array<std::array<FcColour, 2>, kClassCount> colours{{
        {{{0.05f, 0.05f, 1.0f}, {0.4f, 0.5f, 1.0f}}},
        {{{0.3f, 0.35f, 1.0f}, {0.7f, 0.8f, 1.0f}}},
        {{{0.4f, 0.6f, 1.0f}, {1.0f, 1.0f, 1.0f}}},
        {{{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.15f}}},
        {{{1.0f, 1.0f, 0.9f}, {1.0f, 0.8f, 0.05f}}},
        {{{1.0f, 0.9f, 0.9f}, {0.9f, 0.8f, 0.05f}}},
        {{{1.0f, 0.9f, 0.8f}, {0.85f, 0.9f, 0.15f}}},
        {{{1.0f, 0.9f, 0.4f}, {1.0f, 0.4f, 0.15f}}},
        {{{1.0f, 0.7f, 0.3f}, {1.0f, 0.3f, 0.05f}}},
        {{{1.0f, 0.5f, 0.2f}, {1.0f, 0.1f, 0.05f}}},
        {{{1.0f, 0.3f, 0.05f}, {1.0f, 0.05f, 0.05f}}},
        {{{1.0f, 0.3f, 0.05f}, {1.0f, 0.05f, 0.05f}}},
        {{{1.0f, 0.3f, 0.05f}, {0.9f, 0.05f, 0.05f}}},
        {{{0.8f, 0.15f, 0.05f}, {0.8f, 0.05f, 0.05f}}},
        {{{0.6f, 0.05f, 0.05f}, {0.7f, 0.05f, 0.05f}}},
        {{{0.5f, 0.05f, 0.05f}, {0.6f, 0.05f, 0.05f}}},
    }};
    return colours;
}

// Blends the two ends of the class's range by a random amount, so repeated calls differ. For class
// 0 a t of 0.5 gives (0.225, 0.275, 1.0). Classes beyond the table use its last row.
FcColour icSun::PickColour(eClass star_class) {
    const auto& pair = Colours()[std::min<uint32_t>(star_class, kClassCount - 1)];
    const float t = FnRandom::Fraction();
    return FcColour::LERP(pair[0], pair[1], t);
}

// Brightness by distance in sun radii, falling in straight pieces that meet at their ends: 1 up to
// 5, 0.5 at 25, 0.15 at 75 and 0 from 125. For 15, f1 is 10, giving 10 * 0.025 + 0.5 = 0.75.
// Changing one slope or offset alone would make a visible jump.
float icSun::FlareIntensity(float f) {
    if (f < 5)
        return 1;
    const float f1 = f - 5;
    if (f1 < 20)
        return (20 - f1) * 0.025f + 0.5f;
    const float f2 = f1 - 20;
    if (f2 < 50)
        return (50 - f2) * 0.007f + 0.15f;
    const float f3 = f2 - 50;
    if (f3 < 50)
        return (50 - f3) * 0.003f;
    return 0;
}

// Rises from 0 to 1 over the same 125 radii in which FlareIntensity falls to 0, so the glow takes
// over as the flare fades.
float icSun::GlowAlpha(float f) {
    if (f <= 0)
        return 0;
    return f <= 125 ? f * 0.008f : 1.0f;
}

// Starts at 0.05 and falls evenly to 0 at 50000 radii; at 25000, h is 0.5 and the result 0.025.
float icSun::GlowIntensity(float f) {
    const float h = f <= 0 ? 0.0f : f <= 50000 ? f * 2e-5f : 1.0f;
    return (1 - h) * 0.05f;
}

FiTextureImage* icSun::Texture(eClass star_class) {
    const icPlanetProperties* properties = icPlanetProperties::Instance();
    if (!properties)
        return nullptr;
    if (star_class <= kLastBlueClass)
        return properties->SunBlueTexture();
    return star_class >= kFirstRedClass ? properties->SunRedTexture() : properties->SunYellowTexture();
}

icSun::icSun() {
    SetFaction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)));
    SetType(T_Star);
    SetSimFlag(kIgnoreRenderingRange);
    SetMapVisibility(true);
}

// The avatar isn't shared with the copy, which builds its own in CreateAvatar.
icSun::icSun(const icSun& other) : icGeography(other), m_class(other.m_class) {}

icSun::~icSun() {
    // Named with its class because virtual dispatch in a destructor stops at this class anyway.
    icSun::DestroyAvatar();
}

std::unique_ptr<FcObject> icSun::Clone() const {
    return std::make_unique<icSun>(*this);
}

FcLensFlareNode* icSun::Flare() const {
    return FCast<FcLensFlareNode>(Avatar());
}

void icSun::Think(float seconds) {
    icGeography::Think(seconds);
    FHeatPlayerShipNear(*this, seconds, kHeatStrength);
}

void icSun::CreateAvatar() {
    if (!CanHaveAvatar() || Avatar())
        return;
    // Built from the radius at this moment, as is the flare's nominal distance, so a later change
    // of radius needs the avatar to be made again.
    AttachCollider(std::make_unique<FcSphereCollider>(Radius()));
    m_p_sun_avatar = std::make_unique<icSunAvatar>(this);

    auto flare = std::make_unique<FcLensFlareNode>();
    flare->SetColour(PickColour(m_class));
    flare->SetStyle(FcLensFlareNode::eStyle::Glow);
    flare->SetNominalDistance(Radius());
    flare->SetRenderPosition(kFlareDisplayList);
    auto glow = std::make_unique<FcLensFlareNode>();
    // A second random pick, so the glow's tint usually differs from the flare's.
    glow->SetColour(PickColour(m_class));
    glow->SetStyle(FcLensFlareNode::eStyle::Star);
    glow->SetRenderPosition(kFlareDisplayList);
    glow->SetOptions(m_class <= kLastBlueClass ? kBlueGlowOptions : kGlowOptions);
    // The flare must still be held here: the glow is released into its node tree before the flare
    // itself is moved into the sun.
    glow.release()->AttachToParent(flare.get());
    AttachAvatar(std::move(flare));
}

void icSun::DestroyAvatar() {
    if (Avatar())
        std::unique_ptr<FiSceneNode> flare = DetachAvatar();
    m_p_sun_avatar.reset();
    if (Collider())
        std::unique_ptr<FiCollider> collider = DetachCollider();
}

void icSun::UpdateAvatar() {
    if (!World())
        return;
    // Everything below works relative to the graphics focus, the camera position included.
    const FcVector relative(Position() - World()->GraphicsFocus());
    if (FcLensFlareNode* flare = Flare()) {
        const FcVector& camera = FcGraphicsEngine::Instance().Camera().m_position;
        FcVector direction = relative - camera;
        // A direction of almost no length is left as it is, which avoids dividing by zero when the
        // camera sits at the sun's centre.
        if (direction.Length() >= kTolerance)
            direction.Normalise();
        // The flare sits at a fixed distance from the camera towards the sun, not at the sun
        // itself, so its brightness has to come from f, the real distance in radii.
        flare->SetPosition(camera + direction * kFlareDistance);
        const float f = relative.ApproxMagnitude() / Radius();
        flare->SetIntensity(FlareIntensity(f));
        if (auto* glow = FCast<FcLensFlareNode>(flare->FirstChildNode())) {
            glow->SetAlpha(GlowAlpha(f));
            glow->SetIntensity(GlowIntensity(f));
        }
    }
    if (m_p_sun_avatar)
        m_p_sun_avatar->SetPosition(relative);
}
