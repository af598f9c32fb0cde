/*
 * Keeps the state of one star system while sims join and leave, frames pass and the system becomes
 * active or inactive. Once the engine's world has taken or released a sim, geography is sorted by
 * class into sets of identifiers, and an arriving sun is turned into a light record. Becoming
 * active gives bodies their avatars; becoming inactive takes down regions, avatars, shared fields,
 * backdrop and passing sims, in that order. Loops whose calls may change the world walk copied
 * identifiers and look each sim up again.
 */
#include "game/world/system/SolarSystem.h"

#include <algorithm>
#include <memory>
#include <utility>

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
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/Region.h"
#include "game/world/system/ScriptHooks.h"
#include "game/world/system/SimField.h"
#include "game/world/system/Sun.h"

ZELK_REGISTER(icSolarSystem, StaticProperty("far_clip", &m_far_clip),
              StaticProperty("preload_stations", &m_preload_stations));

namespace {

/// Of the class with that name, when the class is registered.
bool IsOfClass(const FcObject& object, const char* name) {
    const FcClass* type = FcRegistry::Instance().FindClass(name);
    return type && object.IsKindOf(type);
}

}  // namespace

icSolarSystem::icSolarSystem() {
    // Sims near enough to have to steer round each other hear of each other.
    constexpr float kAvoidanceRange = 8000;
    SetPotentialCollisionRange(kAvoidanceRange);
    SetRenderingRange(m_far_clip);
    // Both ranges are taken from the static far clip as the system is constructed: the default of
    // 200000 gives an interesting range of 400000.
    SetInterestingRange(2 * m_far_clip);
    icLagrangePointWaypoint::NoteLinkChange();
}

icSolarSystem::~icSolarSystem() {
    icLagrangePointWaypoint::NoteLinkChange();
    DeleteBackdrop();
    // The table is found again from the name, which Build set to the file's path, so the name must
    // still be that path here. A path ending in "/sol" gives "csv:/text/geog/sol".
    const FcString table = TextTable(Name());
    if (!table.IsEmpty())
        FcLocalisedText::Instance().Remove(table);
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
        if (set == &m_lagrange_points)
            icLagrangePointWaypoint::NoteLinkChange();
    } else if (IsOfClass(*sim, "icSun")) {
        // The radius is replaced before the light record copies it, so the record holds kSunRadius
        // and not the file's value. The position is copied too, so a sun must be placed before it
        // is added.
        sim->SetRadius(kSunRadius);
        m_sun_lights.Add({.position = sim->Position(),
                          .radius = sim->Radius(),
                          .colour = icSun::PickColour(static_cast<const icSun&>(*sim).Class())});
    }
}

void icSolarSystem::RemoveSim(FiSim* sim) {
    if (!sim || sim->World() != this)
        return;
    // The sim's class and identifier are still read after this call, so it has to leave the sim
    // alive.
    FcWorld::RemoveSim(sim);
    // A sun's light stays behind it.
    if (FcSet<uint32_t>* set = IsGeography(*sim) ? SetOf(*sim) : nullptr) {
        set->Remove(sim->ID());
        if (set == &m_lagrange_points)
            icLagrangePointWaypoint::NoteLinkChange();
    }
}

void icSolarSystem::Tick() {
    static FcStatisticTimer timer("Region updates", FcStatisticRegistry::Instance().UserTimer());
    FcWorld::Tick();
    timer.Start();
    if (m_regions.Count() > 0) {
        // One region is ticked a frame. The cursor moves before it is used, so three regions run
        // in the order 1, 2, 0, and a cursor left past the end by removals wraps to 0.
        if (++m_region_cursor >= m_regions.Count())
            m_region_cursor = 0;
        m_regions[m_region_cursor]->Tick(DeltaTime());
    }
    if (icPlayerShip::Get()) {
        // The loop walks a copy of the list, so a check may add or remove regions. Only pointers
        // are copied: a region must not be deleted before the loop ends.
        for (iiRegion* region : FcCompactArray<iiRegion*>(m_regions))
            region->CheckPlayer();
    }
    timer.Stop();
}

void icSolarSystem::AddRegion(iiRegion& region) {
    m_regions.Add(&region);
    region.SetWorld(this);
}

void icSolarSystem::RemoveRegion(iiRegion& region) {
    // A region that is not listed is left alone, which also covers calls made while
    // OnBecomeInactive works through the list it has already emptied.
    if (!m_regions.RemoveValue(&region))
        return;
    region.ForceSimsToLeave();
    region.SetWorld(nullptr);
}

// Suns, belts and nebulae get null, as they are kept in none of the sets.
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

bool icSolarSystem::IsMultiplayerSession() {
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    return device && (device->IsServerSession() || device->IsClientSession());
}

void icSolarSystem::OnBecomeActive() {
    if (FiNetworkDevice::IsNotServerSession()) {
        LeaveNebula();
        PrepareBackdrop();
        // Stations build their own as they come into view; a hidden body never gets one.
        for (const uint32_t id : SimIDs()) {
            // Creating one avatar may change the world, so each identifier is looked up afresh and
            // a body that has gone or moved elsewhere is passed over.
            auto* body = FCast<icGeography>(FcRegistry::Instance().FindInstance(id));
            if (body && body->World() == this && !IsOfClass(*body, "icStation") && !body->IsHidden())
                body->CreateAvatar();
        }
    }
    if (!IsMultiplayerSession())
        CallScriptHooks(kHookSection, kEnterHook);
}

void icSolarSystem::OnBecomeInactive() {
    // The exit hook runs first, while the regions, avatars and sims are all still in place.
    if (!IsMultiplayerSession())
        CallScriptHooks(kHookSection, kExitHook);
    // The member list is emptied before any region is told to let go, so callbacks find no regions
    // here and cannot disturb the loop.
    for (iiRegion* region : std::exchange(m_regions, {})) {
        region->ForceSimsToLeave();
        delete region;
    }
    // Belts, field spheres and nebulae the player is inside leave as their avatars go, so they let go of the fields
    // before these are reset. Destroying an avatar may take other sims out of the world: walk identifiers.
    for (const uint32_t id : SimIDs()) {
        if (auto* body = FCast<icGeography>(FcRegistry::Instance().FindInstance(id)))
            body->DestroyAvatar();
    }
    // The fields take their sims back before the passing traffic is collected below. Otherwise
    // rocks still in this world could be deleted there while their field's pool still pointed to
    // them.
    if (icAsteroidField* rocks = icAsteroidField::Instance())
        rocks->Reset();
    if (icDebrisField* debris = icDebrisField::Instance())
        debris->Reset();
    DeleteBackdrop();
    for (const uint32_t id : TransientSims()) {
        FiSim* sim = FCast<FiSim>(FcRegistry::Instance().FindInstance(id));
        // Deleting an earlier sim may have taken this one with it or out of the world.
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
        // A part is spared when its root carries the flag, even if it does not itself: BuildBody
        // flags each station, so what is attached to one stays with it.
        const FiSim* root = sim->Root();
        if (!sim->IsSimFlagSet(FiSim::kKeepWhenUninteresting) &&
            !(root && root->IsSimFlagSet(FiSim::kKeepWhenUninteresting)))
            transient.Add(sim->ID());
    }
    return transient;
}

FcCompactArray<uint32_t> icSolarSystem::SimIDs() const {
    FcCompactArray<uint32_t> ids;
    for (const FiSim* sim : Sims()) {
        if (sim)
            ids.Add(sim->ID());
    }
    return ids;
}

icGeography* icSolarSystem::GeographyAtIndex(uint32_t index) const {
    // This searches every sim in the world, ships included, so its cost grows with traffic.
    for (FiSim* sim : Sims()) {
        auto* body = FCast<icGeography>(sim);
        if (body && body->GeographyIndex() == index)
            return body;
    }
    return nullptr;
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
    // Fog starts at nothing and shows only as SetNebulaOpacity raises it. LeaveNebula clears the
    // opacity alone, so the distance and colour keep their last values, while the texture goes to
    // the clouds and is not stored here.
    m_nebula_opacity = 0;
    if (icCloudAvatar* clouds = icCloudAvatar::Instance())
        clouds->SetParameters(clip_distance, texture, colour);
}

void icSolarSystem::SetNebulaOpacity(float opacity) {
    m_nebula_opacity = std::clamp(opacity, 0.0f, 1.0f);
}
