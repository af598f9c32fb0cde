/*
 * Tells the solar system when the graphics focus is inside a nebula and how thick the nebula is
 * there, and draws nebulae. Think turns the distance from the centre into an opacity, calls Enter
 * or Leave when that crosses zero, and passes the value on while inside. Enter and Leave must stay
 * paired, since they move a count and the system's own state; m_inside sees to that, also when the
 * avatar or the nebula goes. A separate scene node draws a model loaded from its url.
 */
#include "game/world/system/Nebula.h"

#include <cmath>

#include "engine/graphics/device/Shader.h"
#include "engine/graphics/device/Surface.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "game/world/effects/GasBallAvatar.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icNebula, Property("depth", &icNebula::m_depth), Property("colour", &icNebula::m_colour),
              Property("texture_url", &icNebula::m_texture_url));
ZELK_REGISTER(icNebulaAvatar, Property("url", &icNebulaAvatar::m_url));

float icNebula::Opacity(const FcGenericVector<double>& point, const FcGenericVector<double>& centre, float radius) {
    // The difference is taken in doubles before it is converted, which keeps the offset exact far
    // from the origin.
    const FcVector d(point - centre);
    if (std::abs(d.x) > radius || std::abs(d.y) > radius || std::abs(d.z) > radius)
        return 0;
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    if (squared > radius * radius)
        return 0;
    const float distance = std::sqrt(squared);
    // Opacity is 1 inside the core and falls in a straight line to 0 at the radius. If kCore were
    // 0.5 and the radius 1000, a distance of 750 would give 1 - 250 / 500 = 0.5. A zero radius
    // returns 1 at the very centre, before the division.
    const float core = kCore * radius;
    if (distance <= core)
        return 1;
    return distance <= radius ? 1 - (distance - core) / (radius - core) : 0.0f;
}

icNebula::icNebula() {
    SetSimFlag(FcFlags(kKeepWhenUninteresting) | kAlwaysInteresting | kIgnoreRenderingRange);
    SetType(T_Nebula);
    SetFaction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)));
}

// Neither m_inside nor the gas ball is copied, so the copy does not give back an entry that the
// original made.
icNebula::icNebula(const icNebula& other)
    : icGeography(other), m_depth(other.m_depth), m_colour(other.m_colour), m_texture_url(other.m_texture_url) {
    SetSensorVisibility(true);
    SetMapVisibility(true);
    SetBrightness(-1);
}

icNebula::~icNebula() {
    if (m_inside)
        Leave();
}

std::unique_ptr<FcObject> icNebula::Clone() const {
    return std::make_unique<icNebula>(*this);
}

float icNebula::Opacity() const {
    return World() ? Opacity(World()->GraphicsFocus(), Position(), Radius()) : 0.0f;
}

void icNebula::Think(float seconds) {
    icGeography::Think(seconds);
    if (!World() || World() != FcWorld::ActiveWorld())
        return;
    const float opacity = Opacity();
    // Exactly on the radius the opacity is 0, which counts as outside.
    const bool inside = opacity > 0;
    if (inside != m_inside) {
        if (inside)
            Enter();
        else
            Leave();
    }
    if (m_inside)
        if (auto* system = FCast<icSolarSystem>(World()))
            system->SetNebulaOpacity(opacity);
}

void icNebula::CreateAvatar() {
    if (CanHaveAvatar() && !m_p_gas_ball)
        m_p_gas_ball = std::make_unique<icGasBallAvatar>(*this);
}

void icNebula::DestroyAvatar() {
    // Think does nothing outside the active world, so it could not notice the exit later. Leave
    // clears m_inside, which keeps the destructor from leaving twice.
    if (m_inside)
        Leave();
    m_p_gas_ball.reset();
}

void icNebula::UpdateAvatar() {
    // The gas ball is placed relative to the graphics focus, so it has to be moved as the focus
    // moves.
    if (m_p_gas_ball && World())
        m_p_gas_ball->SetPosition(FcVector(Position() - World()->GraphicsFocus()));
}

void icNebula::Enter() {
    m_inside = true;
    ++m_inside_count;
    if (auto* system = FCast<icSolarSystem>(World()))
        system->EnterNebula(m_depth, m_texture_url, m_colour);
}

void icNebula::Leave() {
    m_inside = false;
    // The count never wraps below nothing.
    if (m_inside_count > 0)
        --m_inside_count;
    if (auto* system = FCast<icSolarSystem>(World()))
        system->LeaveNebula();
}

icNebulaAvatar::icNebulaAvatar() {
    SetRenderPosition(kDisplayList);
}

icNebulaAvatar::icNebulaAvatar(const icNebulaAvatar& other)
    : FiSceneNode(other), m_url(other.m_url), m_p_model(other.m_p_model) {}

icNebulaAvatar::~icNebulaAvatar() = default;

std::unique_ptr<FcObject> icNebulaAvatar::Clone() const {
    return std::make_unique<icNebulaAvatar>(*this);
}

void icNebulaAvatar::OnPropertiesChanged() {
    // The texture quality is global: it is raised for this load and put back before the null
    // check, so that a failed load does not leave it high.
    const FcRenderTypes::eTextureQuality quality = FcModel::GlobalTextureQuality();
    FcModel::SetGlobalTextureQuality(FcRenderTypes::TQ_High);
    m_p_model = FcPtr<FcModel>(m_url.IsEmpty() ? nullptr : FcResourceManager::Instance().Load<FcModel>(m_url));
    FcModel::SetGlobalTextureQuality(quality);
    if (!m_p_model.Get())
        return;
    // Surfaces may be null or have no shader; those are skipped.
    for (FiSurface* surface : m_p_model->Surfaces()) {
        FiShader* shader = surface ? surface->Shader() : nullptr;
        if (!shader)
            continue;
        shader->AddFlags(FiShader::kNoZTest);
        shader->SetAlpha(kShaderValue);
        for (uint32_t i = 0; i < shader->LayerCount(); ++i)
            shader->Layer(i)->Flags().Set(FiShader::cLayer::kSelfIlluminated);
    }
}

void icNebulaAvatar::Build(FcSceneGraph& graph) {
    graph.PushOntoDisplayList(this);
    FiSceneNode::Build(graph);
}

void icNebulaAvatar::Render(FcGraphicsEngine& engine) {
    // An empty url or a failed load leaves no model, and the node then draws nothing.
    if (m_p_model.Get())
        m_p_model->Render(engine);
}
