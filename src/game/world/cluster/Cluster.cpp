/*
 * Loads the systems of a cluster, links their Lagrange points and runs them as one set. A system
 * is either the active one or in the inactive list, and the destructor relies on this to delete
 * each once. Load leaves every system inactive and stopped, so SetActiveSystem and Start have to
 * follow. Start and Stop move the worlds, the game clock and the scripts together, with m_running
 * as the shared state that Tick and SetActiveSystem consult.
 */
#include "game/world/cluster/Cluster.h"

#include <memory>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/streams/INIFile.h"
#include "game/career/SaveGame.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icCluster, StaticProperty("lp_queueing_distance_equiv", &m_lp_queueing_distance_equiv));

namespace {

// Entries pair up by number: system n takes map_coords n, and label n takes label_coords n.
const FcString kSystemKey = "system";
const FcString kMapCoordsKey = "map_coords";
const FcString kLabelKey = "label";
const FcString kLabelCoordsKey = "label_coords";

}  // namespace

icCluster::~icCluster() {
    Stop();
    // Moves the active system to the inactive list, so that the loop below deletes it too. Stop
    // comes first because it still calls into every system.
    SetActiveSystem(nullptr);
    for (icSolarSystem* system : m_inactive_systems)
        delete system;
    m_inactive_systems.Clear();
    // A name is set only once Load has got past its checks, so it tells that the label table was
    // added.
    if (!Name().IsEmpty())
        FcLocalisedText::Instance().Remove(kLabelTable);
}

const char* icCluster::ClusterFile() {
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    return device && (device->IsClientSession() || device->IsServerSession()) ? kNetworkClusterFile : kClusterFile;
}

bool icCluster::Load(const FcString& name) {
    FcINIFile file;
    {
        std::unique_ptr<FiFile> stream = FcResourceManager::Instance().FindFile(ClusterFile());
        if (!stream)
            return false;
        file.Load(stream.get());
        stream->Close();
    }
    if (!file.ContainsSection(name))
        return false;

    FcArray<FcString> requests;
    for (uint32_t n = 0;; ++n) {
        const FcString line = file.NumberedString(name, kSystemKey, n, {});
        FcString request;
        // Stops at the first gap or bad line instead of skipping it: with entries 0, 1 and 3 only
        // the first two are read. This keeps each request's index equal to its number in the file,
        // which LoadSystems needs to find the coordinates.
        if (line.IsEmpty() || !FcResourceManager::NormaliseRequest(line, request))
            break;
        requests.Add(request);
    }
    if (requests.Count() == 0)
        return false;

    // Every failing return lies above this line. From here Load reports success, even if single
    // systems fail to load.
    SetName(name);
    LoadSystems(file, name, requests);
    // Capsule space has no file and no name, and comes after every system of the file.
    m_p_capsule_space = new icCapsuleSpaceSystem();
    m_inactive_systems.Add(m_p_capsule_space);
    // Partners are looked up by name among the inactive systems, so all of them must be in the
    // list by now.
    ConnectLagrangePoints();
    FcLocalisedText::Instance().Add(kLabelTable);
    LoadLabels(file, name);
    FnTimeWin32::GameTimerReset();
    return true;
}

void icCluster::LoadSystems(const FcINIFile& file, const FcString& section, const FcArray<FcString>& requests) {
    for (uint32_t n = 0; n < requests.Count(); ++n) {
        FnSystem::ProgressTick();
        auto system = std::make_unique<icSolarSystem>();
        if (!system->Load(requests[n]))
            continue;
        // Coordinates stay with their own line when an earlier system fails.
        system->SetClusterMapCoords(file.NumberedVector(section, kMapCoordsKey, n, {}));
        if (system->Name() == kSpecialSystem) {
            FiSim* special =
                system->FindFirstSimWithNameAndClass(kSpecialLagrangePoint, icLagrangePointWaypoint::StaticClassID());
            m_p_special_lpoint = FCast<icLagrangePointWaypoint>(special);
        }
        m_inactive_systems.Add(system.release());
    }
}

void icCluster::LoadLabels(const FcINIFile& file, const FcString& section) {
    m_labels.Clear();
    for (uint32_t n = 0;; ++n) {
        const FcString text = file.NumberedString(section, kLabelKey, n, {});
        if (text.IsEmpty())
            break;
        m_labels.Add({.coords = file.NumberedVector(section, kLabelCoordsKey, n, {}), .text = text});
    }
}

icSolarSystem* icCluster::FindSystem(const FcString& name) const {
    if (m_p_active_system && m_p_active_system->Name() == name)
        return m_p_active_system;
    // Link names and scripts name inactive systems by the end of their path.
    for (icSolarSystem* system : m_inactive_systems) {
        const FcString& full = system->Name();
        // Any ending matches, not just a whole path element, and the first in list order wins. The
        // length test also keeps the nameless capsule space from matching a name that has text.
        if (full.Length() >= name.Length() && full.Right(name.Length()) == name)
            return system;
    }
    return nullptr;
}

void icCluster::SetActiveSystem(icSolarSystem* system) {
    if (system == m_p_active_system)
        return;
    // Stop clears m_running, so the state is saved first to be restored at the end.
    const bool was_running = m_running;
    Stop();
    if (icSolarSystem* old = m_p_active_system) {
        // The old system joins the list before its hook runs, while m_p_active_system still points
        // to it.
        m_inactive_systems.Add(old);
        old->OnBecomeInactive();
    }
    // Only needed when no system follows, and only if the engine's active world is still this one.
    if (!system && m_p_active_system && FcWorld::m_p_active_world == m_p_active_system)
        FcWorld::m_p_active_world = nullptr;
    m_p_active_system = system;
    if (system) {
        // A system from outside the cluster becomes ours when it is replaced.
        m_inactive_systems.RemoveValue(system);
        system->SetAsActiveWorld();
        system->OnBecomeActive();
        if (icSaveGame* save = icSaveGame::Instance())
            save->SystemsVisited().Insert(system->Name());
    }
    if (was_running)
        Start();
}

void icCluster::Start() {
    if (m_running)
        return;
    // With no active system the others still run.
    if (m_p_active_system)
        m_p_active_system->Start();
    for (icSolarSystem* system : m_inactive_systems)
        system->Start();
    FnTimeWin32::GameTimerStart();
    FcScriptEngine::Instance().Resume();
    m_running = true;
}

void icCluster::Stop() {
    if (!m_running)
        return;
    // Scripts pause first and resume last in Start, so none is resumed while the worlds are only
    // partly started or stopped.
    FcScriptEngine::Instance().Pause();
    FnTimeWin32::GameTimerStop();
    if (m_p_active_system)
        m_p_active_system->Stop();
    for (icSolarSystem* system : m_inactive_systems)
        system->Stop();
    m_running = false;
}

void icCluster::Tick() {
    if (!m_running || m_inactive_systems.Count() == 0)
        return;
    // The cursor moves before use: with three systems it goes 1, 2, 0. Testing for at least the
    // count also brings it back in range when the list has shrunk since the last frame.
    if (++m_tick_cursor >= m_inactive_systems.Count())
        m_tick_cursor = 0;
    for (uint32_t i = 0; i < m_inactive_systems.Count(); ++i) {
        if (i == m_tick_cursor)
            m_inactive_systems[i]->Tick();
        else
            m_inactive_systems[i]->MarkTime();
    }
}

const FcCompactArray<icLagrangePointWaypoint*>* icCluster::LagrangePoints(const FcWorld* system) const {
    // The result points into the map, and ForgetLagrangePoint drops the entry with its last point,
    // so do not keep it across deletions.
    return m_lagrange_points.Find(system);
}

void icCluster::ForgetLagrangePoint(const icLagrangePointWaypoint& point) {
    if (m_p_special_lpoint == &point)
        m_p_special_lpoint = nullptr;
    for (const FcWorld* system : m_lagrange_points.Keys()) {
        FcCompactArray<icLagrangePointWaypoint*>& points = *m_lagrange_points.Find(system);
        const int32_t at = points.Find(&point);
        if (at < 0)
            continue;
        // The others keep their order, which decides between points equally near.
        points.RemoveOrdered(static_cast<uint32_t>(at));
        // An empty entry goes, so that LagrangePoints gives null for a system with no points left.
        if (points.Count() == 0)
            m_lagrange_points.Remove(system);
    }
}

void icCluster::ConnectLagrangePoints() {
    for (icSolarSystem* system : m_inactive_systems) {
        tRoute local;
        for (FiSim* sim : system->Sims()) {
            auto* point = FCast<icLagrangePointWaypoint>(sim);
            if (!point)
                continue;
            FnSystem::ProgressTick();
            local.Add(point);
            m_lagrange_points[system].Add(point);
            // A link needs the partner to name this system back; only the first such partner of each system counts.
            for (const FcString& name : point->DestinationSystems()) {
                // A name that matches no loaded system is passed over, leaving the point without
                // that link.
                icSolarSystem* other = FindSystem(name);
                if (!other)
                    continue;
                for (FiSim* candidate : other->Sims()) {
                    auto* partner = FCast<icLagrangePointWaypoint>(candidate);
                    if (!partner)
                        continue;
                    bool names_us = false;
                    for (const FcString& back : partner->DestinationSystems())
                        names_us = names_us || FindSystem(back) == system;
                    if (names_us) {
                        // Only this direction is linked; the partner gets its own link when its
                        // system's turn comes. If A has one point and B has two naming A, A's
                        // point links to B's first, while both of B's link to A's.
                        point->AddDestination(partner);
                        point->SetInterstellar(true);
                        break;
                    }
                }
            }
        }
        // Within a system each point leads to every other: three points give each two local
        // destinations.
        for (icLagrangePointWaypoint* point : local) {
            for (icLagrangePointWaypoint* other : local) {
                if (other != point)
                    point->AddDestination(other);
            }
        }
    }
    // The names may go only after every system is linked, since the test for a partner reads them
    // from the other side.
    for (icSolarSystem* system : m_inactive_systems) {
        for (FiSim* sim : system->Sims()) {
            if (auto* point = FCast<icLagrangePointWaypoint>(sim)) {
                FnSystem::ProgressTick();
                point->RemoveDestinationSystems();
            }
        }
    }
    m_links.Refresh(icLagrangePointWaypoint::LinkRevision(), m_p_active_system, m_inactive_systems);
}
