#include "game/world/system/SolarSystem.h"

#include <algorithm>
#include <memory>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/File.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CloudAvatar.h"
#include "game/world/system/PlayerShip.h"

ZELK_REGISTER(icSolarSystem, StaticProperty("far_clip", &m_far_clip),
              StaticProperty("preload_stations", &m_preload_stations));

namespace {

const FcString kTextTablePrefix = "csv:/text/geog";
/// Loads nest, as a station loads its own templates; only the outermost is timed.
uint32_t g_load_depth = 0;

FcStatisticTimer& LoadTimer() {
    static FcStatisticTimer timer("World load", FcStatisticRegistry::Instance().LoadTimer());
    return timer;
}

/// Of the class with that name, when the class is registered.
bool IsOfClass(const FcObject& object, const char* name) {
    const FcClass* type = FcRegistry::Instance().FindClass(name);
    return type && object.IsKindOf(type);
}

/// Times the outermost of nested loads, and clears the loading flag however the load ends.
class cLoadScope {
public:
    explicit cLoadScope(bool& loading) : m_loading(loading) {
        m_loading = true;
        if (g_load_depth++ == 0)
            LoadTimer().Start();
    }
    ~cLoadScope() {
        m_loading = false;
        if (--g_load_depth == 0)
            LoadTimer().Stop();
    }
    cLoadScope(const cLoadScope&) = delete;
    cLoadScope& operator=(const cLoadScope&) = delete;

private:
    bool& m_loading;
};

}  // namespace

icSolarSystem::icSolarSystem() {
    // Sims near enough to have to steer round each other hear of each other.
    constexpr float kAvoidanceRange = 8000;
    SetPotentialCollisionRange(kAvoidanceRange);
    SetRenderingRange(m_far_clip);
    SetInterestingRange(2 * m_far_clip);
}

icSolarSystem::~icSolarSystem() {
    const FcString table = TextTable(Name());
    if (!table.IsEmpty())
        FcLocalisedText::Instance().Remove(table);
}

FcString icSolarSystem::TextTable(const FcString& path) {
    const int32_t slash = path.ReverseFind('/');
    return slash > 0 ? kTextTablePrefix + path.Mid(static_cast<uint32_t>(slash)) : FcString();
}

bool icSolarSystem::Load(const FcString& path) {
    const cLoadScope scope(m_loading);
    std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(path);
    if (!stream)
        return false;
    icSystemFile file;
    const bool read = file.Read(*stream);
    stream->Close();
    if (!read)
        return false;

    SetName(path);
    const FcString table = TextTable(path);
    if (!table.IsEmpty())
        FcLocalisedText::Instance().Add(table);
    return true;
}

void icSolarSystem::AddSim(FiSim* sim) {
    if (!sim || sim->World() == this)
        return;
    if (icPlayerShip::Is(sim) && icCluster::Instance())
        icCluster::Instance()->SetActiveSystem(this);
    FcWorld::AddSim(sim);
    if (!IsGeography(*sim))
        return;

    if (FcSet<uint32_t>* set = SetOf(*sim)) {
        set->Insert(sim->ID());
    } else if (IsOfClass(*sim, "icSun")) {
        sim->SetRadius(kSunRadius);
        m_sun_lights.Add({.position = sim->Position(), .radius = sim->Radius()});
    }
}

void icSolarSystem::RemoveSim(FiSim* sim) {
    if (!sim || sim->World() != this)
        return;
    FcWorld::RemoveSim(sim);
    // A sun's light stays behind it.
    if (FcSet<uint32_t>* set = IsGeography(*sim) ? SetOf(*sim) : nullptr)
        set->Remove(sim->ID());
}

FcSet<uint32_t>* icSolarSystem::SetOf(const FiSim& sim) {
    if (IsOfClass(sim, "icStation"))
        return &m_habitats;
    if (IsOfClass(sim, "icPlanet"))
        return &m_bodies;
    if (IsOfClass(sim, "icLagrangePointWaypoint"))
        return &m_lagrange_points;
    return nullptr;
}

bool icSolarSystem::IsGeography(const FiSim& sim) {
    return IsOfClass(sim, "icGeography");
}

void icSolarSystem::MakeSimPositionSafe(FiSim& sim) {
    if (!m_loading)
        FcWorld::MakeSimPositionSafe(sim);
}

void icSolarSystem::OnBecomeActive() {
    if (FiNetworkDevice::IsNotServerSession())
        LeaveNebula();
}

void icSolarSystem::OnBecomeInactive() {
    for (const uint32_t id : TransientSims()) {
        FiSim* sim = FCast<FiSim>(FcRegistry::Instance().FindInstance(id));
        if (!sim || sim->World() != this)
            continue;
        RemoveSim(sim);
        // The player's ship lives on outside every world, to be added to the next.
        if (!icPlayerShip::Is(sim))
            delete sim;
    }
    LeaveNebula();
}

FcCompactArray<uint32_t> icSolarSystem::TransientSims() const {
    FcCompactArray<uint32_t> transient;
    for (FiSim* sim : Sims()) {
        if (!sim || IsGeography(*sim))
            continue;
        const FiSim* root = sim->Root();
        if (!sim->IsSimFlagSet(FiSim::kKeepWhenUninteresting) &&
            !(root && root->IsSimFlagSet(FiSim::kKeepWhenUninteresting)))
            transient.Add(sim->ID());
    }
    return transient;
}

void icSolarSystem::RemoveLDSObstacle(icGeography* body) {
    m_lds_obstacles.RemoveValue(body);
}

void icSolarSystem::RemoveParticleField(FiSceneNode* node) {
    m_particle_fields.RemoveValue(node);
}

void icSolarSystem::EnterNebula(float clip_distance, const FcString& texture, const FcColour& colour) {
    m_nebula_clip_distance = clip_distance;
    m_nebula_colour = colour;
    m_nebula_opacity = 0;
    if (icCloudAvatar* clouds = icCloudAvatar::Instance())
        clouds->SetParameters(clip_distance, texture, colour);
}

void icSolarSystem::SetNebulaOpacity(float opacity) {
    m_nebula_opacity = std::clamp(opacity, 0.0f, 1.0f);
}
