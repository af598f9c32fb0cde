// The active system's backdrop, its two lights and the order in which a frame is drawn.

#include <utility>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "game/app/client/Client.h"
#include "game/world/effects/CloudAvatar.h"
#include "game/world/effects/CockpitAvatar.h"
#include "game/world/sky/StarfieldAvatar.h"
#include "game/world/sky/SystemLighting.h"
#include "game/world/system/Geography.h"
#include "game/world/system/Nebula.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SolarSystem.h"

namespace {

constexpr const char* kStarLightName = "<star>";
constexpr const char* kFillLightName = "<fill>";
/// Where the scenery of a backdrop is drawn among the display lists.
constexpr uint32_t kCycloramaRenderPosition = 3;
constexpr float kFogStart = 100;
constexpr float kNearClip = 0.1f;
/// Inside a nebula the far clip lies a little past the end of the fog.
constexpr float kNebulaFarClipFactor = 1.1f;
const FcColour kDefaultStarColour{1, 1, 1};
const FcColour kDefaultFillColour{1, 0, 1};

// The single key is at time 0, the same time at which DetachLight reads an intensity.
FcEnvelope Constant(float value) {
    FcEnvelope envelope;
    envelope.AddKeyframe(0, value, false);
    return envelope;
}

// The result can be null, so callers test it before use.
FcLightNode* FindLight(FiSceneNode& backdrop, const char* name) {
    return FCast<FcLightNode>(backdrop.FindChild(name));
}

std::unique_ptr<FcLightNode> MakeLight(const FcColour& colour, FcLightNode::eType type) {
    auto light = std::make_unique<FcLightNode>();
    light->SetColour(colour);
    light->SetType(type);
    light->SetIntensity(Constant(1));
    return light;
}

/// Takes a light out of its tree, leaving its children with its parent, and folds its intensity into its colour.
FcColour DetachLight(FcLightNode& light) {
    // The children move to the parent before the light is removed, so they stay in the tree. A
    // light without a parent is the root and keeps both its place and its children.
    if (FiSceneNode* parent = light.ParentNode()) {
        light.ForEachChild([&](FiSceneNode& child) { child.AttachToParent(parent); });
        parent->RemoveChild(&light);
    }
    // Intensity goes into the colour and is then reset to 1, which leaves their product unchanged:
    // colour (0.5, 0.5, 0.5) at intensity 2 becomes (1, 1, 1) at intensity 1. From then on
    // UpdateLights controls the light by its colour alone.
    const FcColour colour = light.Colour() * light.Intensity().GetValue(0);
    light.SetIntensity(Constant(1));
    light.SetColour(colour);
    return colour;
}

}  // namespace

void icSolarSystem::PrepareBackdrop() {
    // The old nodes must go first, because the raw pointers that own them are overwritten below.
    DeleteBackdrop();
    // The backdrop has the system file's path, as a scene.
    const FcString path = Name().Length() > 3 ? "lws" + Name().Mid(3) : FcString();
    FcAvatarLoader loader;
    // The path swaps the first three characters of the name for "lws", so "abc:/x" becomes
    // "lws:/x". A name of three characters or fewer gives an empty path, which skips the load and
    // leads to the default lights.
    std::unique_ptr<FiSceneNode> backdrop = path.IsEmpty() ? nullptr : loader.Load(path, false, false, true);
    if (backdrop) {
        // A loaded scene that lacks one of the lights leaves that pointer null; the defaults below
        // stand in only when there is no scene at all.
        m_p_star_light = FindLight(*backdrop, kStarLightName);
        m_p_fill_light = FindLight(*backdrop, kFillLightName);
    } else {
        backdrop = std::make_unique<FcSceneNode>();
        // Adopt hands back a plain pointer to the light, which at this point is a child of the new
        // root, just like a light found in a loaded scene.
        m_p_star_light = backdrop->Adopt(MakeLight(kDefaultStarColour, FcGraphicsEngine::LT_Distant));
        m_p_fill_light = backdrop->Adopt(MakeLight(kDefaultFillColour, FcGraphicsEngine::LT_Directional));
    }
    // Ownership passes to the raw member here, and DeleteBackdrop gives it up again.
    m_p_backdrop = backdrop.release();
    // A light that is the backdrop itself stays in its place; the others are drawn as nodes of their own.
    if (m_p_star_light) {
        // The star light is made distant whatever type the scene gave it, while the fill light
        // keeps its own type.
        m_p_star_light->SetType(FcGraphicsEngine::LT_Distant);
        m_star_colour = DetachLight(*m_p_star_light);
    }
    // If both names found one light, this second call meets no parent and an intensity of 1, so it
    // returns the same colour again.
    if (m_p_fill_light)
        m_fill_colour = DetachLight(*m_p_fill_light);
    SetCycloramaRenderPosition(m_p_backdrop);
}

// Detached lights are no longer in the backdrop's tree, so they need a delete of their own. The
// members are cleared first, which makes a second call do nothing.
void icSolarSystem::DeleteBackdrop() {
    FiSceneNode* backdrop = std::exchange(m_p_backdrop, nullptr);
    FcLightNode* star = std::exchange(m_p_star_light, nullptr);
    FcLightNode* fill = std::exchange(m_p_fill_light, nullptr);
    // Each node goes once, even when a light is the backdrop's root or both names find the same light.
    if (star && star != backdrop)
        delete star;
    if (fill && fill != backdrop && fill != star)
        delete fill;
    delete backdrop;
}

// Walks the node, its later siblings and, by recursion, everything below them. Nebula and
// starfield nodes keep their own render position, but their children are still visited.
void icSolarSystem::SetCycloramaRenderPosition(FiSceneNode* node) {
    for (; node; node = node->NextSiblingNode()) {
        if (!node->IsKindOf(icNebulaAvatar::StaticClass()) && !node->IsKindOf(icStarfieldAvatar::StaticClass()))
            node->SetRenderPosition(kCycloramaRenderPosition);
        SetCycloramaRenderPosition(node->FirstChildNode());
    }
}

// The star and fill colours passed in are those stored by PrepareBackdrop, not the ones the lights
// hold now, so tints do not build up from frame to frame.
void icSolarSystem::UpdateLights() {
    FcArray<icSystemLighting::sSun> suns;
    for (const sSunLight& record : m_sun_lights)
        suns.Add({record.position, record.radius, record.colour});
    const FcGenericVector<double> centre = m_p_system_centre ? m_p_system_centre->Position() : FcDoubleVector();
    const icSystemLighting::sResult light = icSystemLighting::Compute({.star_colour = m_star_colour,
                                                                       .fill_colour = m_fill_colour,
                                                                       .suns = {suns.Data(), suns.Count()},
                                                                       .focus = GraphicsFocus(),
                                                                       .centre = centre,
                                                                       .nebula_colour = m_nebula_colour,
                                                                       .nebula_opacity = m_nebula_opacity});
    m_sun_direction = light.sun_direction;
    if (m_p_star_light) {
        // The star light's z axis is turned along m_sun_direction and the fill light's the
        // opposite way, so the two face each other.
        m_p_star_light->SetOrientation(FRotationBetween(FcVector(0, 0, 1), m_sun_direction));
        m_p_star_light->SetColour(light.star);
    }
    if (m_p_fill_light) {
        m_p_fill_light->SetOrientation(FRotationBetween(FcVector(0, 0, 1), -m_sun_direction));
        m_p_fill_light->SetColour(light.fill);
    }
}

void icSolarSystem::Render(FiSim*) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const float opacity = m_nebula_opacity;
    float far = m_far_clip;
    if (opacity > 0) {
        // The far distance slides between the two clip distances with opacity. With opacity 0.25,
        // a nebula distance of 1000 and a far clip of 9000, it is 250 + 6750 = 7000; the fog ends
        // there and the clip plane lies at 7700.
        far = opacity * m_nebula_clip_distance + (1 - opacity) * m_far_clip;
        engine.SetFogParameters({m_nebula_colour, kFogStart, far});
        engine.EnableFog(true);
        far *= kNebulaFarClipFactor;
    } else {
        engine.EnableFog(false);
    }
    engine.SetClipPlanes(kNearClip, far);
    engine.UpdateCamera();

    const FcVector& camera = engine.Camera().m_position;
    // Moving the backdrop with the camera keeps its scenery at a fixed distance however far the
    // camera travels.
    if (m_p_backdrop)
        m_p_backdrop->SetPosition(camera);
    icCloudAvatar* clouds = icCloudAvatar::Instance();
    if (clouds)
        clouds->SetPosition(camera);
    UpdateLights();

    FcSceneGraph& graph = SceneGraph();
    graph.Begin();
    // The lights are added on their own because they were detached from the backdrop, so they are
    // still there at opacity 1, when the backdrop is left out.
    graph.Add(m_p_fill_light);
    graph.Add(m_p_star_light);
    // At an opacity between 0 and 1 both the backdrop and the clouds are added; only the two ends
    // drop one of them.
    if (opacity < 1) {
        graph.Add(m_p_backdrop);
        graph.Add(icPlanetsAvatar::Instance());
    }
    if (opacity > 0 && clouds) {
        clouds->SetOpacity(opacity);
        graph.Add(clouds);
    }
    graph.Add(icClient::CockpitAvatar());
    for (FiSceneNode* field : m_particle_fields) {
        field->SetPosition(camera);
        graph.Add(field);
    }
    // The base class renders last, once the graph begun above has been filled for this frame.
    FcWorld::Render(nullptr);
}
