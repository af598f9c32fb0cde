// Routes over the Lagrange points: a breadth-first search over systems, one more jump a pass, that stops at the first
// pass reaching the target and takes, of the routes it found, the one whose first point is nearest the ship.

#include <cmath>
#include <limits>

#include "engine/utils/object/Registry.h"
#include "game/career/SaveGame.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Faction.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

namespace {

using tRoute = icCluster::tRoute;

bool KnowsAllLagrangePoints(const iiSim* sim) {
    const icFaction* faction = sim ? sim->Faction() : nullptr;
    return faction && faction->Allegiance() == icCluster::kAllKnowingAllegiance;
}

bool IsUsable(const icLagrangePointWaypoint& point, bool knows_all) {
    return knows_all || point.IsKnown();
}

/// The squared distance between two places, in doubles and kept as a float, so that ties come out as the original
/// comparison saw them.
float DistanceSquared(const FiSim& a, const FiSim& b) {
    return static_cast<float>(FDistanceSquared(a.Position(), b.Position()));
}

icLagrangePointWaypoint* PointOf(uint32_t id) {
    return FCast<icLagrangePointWaypoint>(FcRegistry::Instance().FindInstance(id));
}

bool EndsAt(const FcArray<tRoute>& routes, const FcArray<uint32_t>& indices, const icLagrangePointWaypoint* point) {
    for (const uint32_t k : indices) {
        if (routes[k].Count() && routes[k].Last() == point)
            return true;
    }
    return false;
}

/// A start's exit into another system, as the search's first pass finds it, and whether it is the start's first exit
/// of all. Exits back into the start's own system, the only one the pass has visited, do not count.
struct sExit {
    const icLagrangePointWaypoint* point = nullptr;
    bool first = false;
};

sExit ExitInto(const icLagrangePointWaypoint& start, const FcWorld* home, const FcWorld* target) {
    bool first = true;
    for (const icLagrangePointWaypoint* exit : start.Destinations()) {
        const FcWorld* world = exit->World();
        if (world == home)
            continue;
        if (world == target)
            return {.point = exit, .first = first};
        first = false;
    }
    return {};
}

}  // namespace

void icCluster::NearestLocalLPoint(const iiSim* sim, icLagrangePointWaypoint*& result, float& distance,
                                   const icLagrangePointWaypoint* excluded, bool include_unknown) const {
    result = nullptr;
    const tRoute* points = sim ? m_lagrange_points.Find(sim->World()) : nullptr;
    if (!points)
        return;
    distance = std::numeric_limits<float>::max();
    float best = distance;
    for (icLagrangePointWaypoint* point : *points) {
        if ((!include_unknown && !point->IsKnown()) || point == excluded)
            continue;
        const FcVector d = FPositionSubtract(point->Position(), sim->Position());
        if (std::fabs(d.x) > distance || std::fabs(d.y) > distance || std::fabs(d.z) > distance)
            continue;
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (squared <= best) {
            result = point;
            distance = std::sqrt(squared);
            best = distance * distance;
        }
    }
}

bool icCluster::CheckForLocalLPoints(const iiSim* a, const iiSim* b, icLagrangePointWaypoint*& first,
                                     icLagrangePointWaypoint*& second) const {
    const bool knows = KnowsAllLagrangePoints(a);
    icLagrangePointWaypoint* from = nullptr;
    icLagrangePointWaypoint* to = nullptr;
    float from_distance = 0, to_distance = 0;
    NearestLocalLPoint(a, from, from_distance, knows ? m_p_special_lpoint : nullptr, knows);
    NearestLocalLPoint(b, to, to_distance, nullptr, knows);
    if (!from || from == to)
        return false;
    const double direct = std::sqrt(FDistanceSquared(a->Position(), b->Position()));
    const bool to_special = knows && b == m_p_special_lpoint;
    if (from_distance + to_distance + m_lp_queueing_distance_equiv > direct && !to_special)
        return false;
    first = from;
    second = to;
    return true;
}

void icCluster::GetInterstellarLPForSystem(tRoute& out, icSolarSystem* system, const iiSim* sim) const {
    out.Clear();
    if (!system)
        return;
    const bool knows = KnowsAllLagrangePoints(sim);
    for (const uint32_t id : system->LagrangePointSet()) {
        icLagrangePointWaypoint* point = PointOf(id);
        if (point && point->IsInterstellar() && IsUsable(*point, knows))
            out.Add(point);
    }
}

void icCluster::GetCleanExitsFromSystem(tRoute& out, icSolarSystem* system, const FcSet<FcWorld*>& visited,
                                        icLagrangePointWaypoint* from, const iiSim* sim) const {
    out.Clear();
    if (!from || !from->IsInterstellar() || !IsUsable(*from, KnowsAllLagrangePoints(sim)))
        return;
    for (icLagrangePointWaypoint* exit : from->Destinations()) {
        FcWorld* world = exit->World();
        if (world == system || visited.Contains(world) || out.Contains(exit))
            continue;
        out.Add(exit);
    }
}

int32_t icCluster::ExpandRoutes(FcSet<FcWorld*>& visited, FcArray<tRoute>& routes, FcWorld* target,
                                const iiSim* sim) const {
    const bool knows = KnowsAllLagrangePoints(sim);
    const uint32_t count = routes.Count();
    int32_t total = 0;
    bool reached = false;
    for (uint32_t i = 0; i < count; ++i) {
        icLagrangePointWaypoint* last = routes[i].Last();
        auto* system = FCast<icSolarSystem>(last->World());
        tRoute exits;
        GetCleanExitsFromSystem(exits, system, visited, last, sim);
        total += static_cast<int32_t>(exits.Count());

        const tRoute before = routes[i];
        FcArray<uint32_t> grown;
        for (uint32_t j = 0; j < exits.Count(); ++j) {
            if (j == 0) {
                routes[i].Add(exits[0]);
                grown.Add(i);
            } else {
                tRoute branch = before;
                branch.Add(exits[j]);
                grown.Add(routes.Count());
                routes.Add(std::move(branch));
            }
            reached = reached || exits[j]->World() == target;
        }
        // From where each route now ends, the search may leave through any interstellar point of that system.
        const uint32_t grown_count = grown.Count();
        for (uint32_t g = 0; g < grown_count; ++g) {
            const uint32_t k = grown[g];
            icLagrangePointWaypoint* end = routes[k].Last();
            const auto* arrival = FCast<icSolarSystem>(end->World());
            if (!arrival)
                continue;
            for (const uint32_t id : arrival->LagrangePointSet()) {
                icLagrangePointWaypoint* next = PointOf(id);
                if (!next || next == end || !next->IsInterstellar() || !IsUsable(*next, knows) ||
                    EndsAt(routes, grown, next))
                    continue;
                tRoute onward = routes[k];
                onward.Add(next);
                routes.Add(std::move(onward));
            }
        }
        if (system)
            visited.Insert(system);
    }
    return reached ? -1 : total;
}

FcArray<tRoute> icCluster::StartRoutes(icSolarSystem* from, const iiSim* sim) const {
    tRoute starts;
    GetInterstellarLPForSystem(starts, from, sim);
    FcArray<tRoute> routes;
    for (icLagrangePointWaypoint* start : starts) {
        tRoute route;
        route.Add(start);
        routes.Add(std::move(route));
    }
    return routes;
}

const tRoute* icCluster::ChooseRoute(const FcArray<tRoute>& routes, const FcWorld* to, const iiSim* sim) {
    const tRoute* best = nullptr;
    float best_distance = 0;
    for (const tRoute& route : routes) {
        if (route.Count() == 0 || route.Last()->World() != to)
            continue;
        // The first candidate is always taken, a later one only when strictly nearer.
        const float distance = sim ? DistanceSquared(*route[0], *sim) : 0;
        if (!best || distance < best_distance) {
            best = &route;
            best_distance = distance;
        }
    }
    return best;
}

tRoute icCluster::FullLPointRoute(icSolarSystem* from, icSolarSystem* to, const iiSim* sim, bool shorten) const {
    FcSet<FcWorld*> visited;
    FcArray<tRoute> routes = StartRoutes(from, sim);
    for (int32_t found = ExpandRoutes(visited, routes, to, sim); found > 0;)
        found = ExpandRoutes(visited, routes, to, sim);
    const tRoute* best = ChooseRoute(routes, to, sim);
    if (!best)
        return {};
    tRoute chosen = *best;
    const icSaveGame* save = icSaveGame::Instance();
    if (shorten && save && chosen.Count() > 2) {
        // Systems already visited in between need no stop; the first one kept ends the skipping.
        uint32_t keep_from = 1;
        while (keep_from + 1 < chosen.Count()) {
            const icLagrangePointWaypoint* point = chosen[keep_from];
            const bool same_as_start = keep_from == 1 && point->World() == chosen[0]->World();
            const FcWorld* world = point->World();
            if (same_as_start || !world || !const_cast<icSaveGame*>(save)->SystemsVisited().Contains(world->Name()))
                break;
            ++keep_from;
        }
        tRoute shortened;
        shortened.Add(chosen[0]);
        for (uint32_t i = keep_from; i < chosen.Count(); ++i)
            shortened.Add(chosen[i]);
        chosen = std::move(shortened);
    }
    return chosen;
}

void icCluster::NextInterstellarLPointForRoute(icSolarSystem* from, icSolarSystem* to, const iiSim* sim,
                                               icLagrangePointWaypoint*& first, icLagrangePointWaypoint*& second,
                                               bool shorten) const {
    first = second = nullptr;
    const tRoute route = FullLPointRoute(from, to, sim, shorten);
    if (route.Count() > 0)
        first = route[0];
    if (route.Count() > 1)
        second = route[1];
}

bool icCluster::GetLPointRoute(const iiSim* from, const iiSim* to, icLagrangePointWaypoint*& first,
                               icLagrangePointWaypoint*& second, bool shorten) const {
    first = second = nullptr;
    if (!from || !to || !from->World() || !to->World())
        return false;
    if (const icShip* ship = FCast<icShip>(from); ship && !ship->CapsuleDrive())
        return from->World() == to->World();
    if (from->World() == to->World()) {
        if (from->World() == FcWorld::ActiveWorld() && !CheckForLocalLPoints(from, to, first, second))
            first = second = nullptr;
        return true;
    }
    auto* start = FCast<icSolarSystem>(from->World());
    auto* target = FCast<icSolarSystem>(to->World());
    NextInterstellarLPointForRoute(start, target, from, first, second, shorten);
    if (!first || !second)
        return false;
    icLagrangePointWaypoint* gate = first;
    icLagrangePointWaypoint* beyond = second;
    // A local jump may bring the ship nearer its first gate.
    if (!CheckForLocalLPoints(from, gate, first, second)) {
        first = gate;
        second = beyond;
    }
    return true;
}

bool icCluster::AreDirectlyConnected(const icSolarSystem& a, const icSolarSystem& b) const {
    if (!a.SystemCentre())
        return false;
    // Nearly every pair of a large cluster has no link at all, which the summary tells without a walk.
    m_links.Refresh(icLagrangePointWaypoint::LinkRevision(), m_p_active_system, m_inactive_systems);
    return m_links.MayLeadInto(a, b) && FirstJumpOnMap(a, b);
}

bool icCluster::FirstJumpOnMap(const icSolarSystem& a, const icSolarSystem& b) const {
    const icGeography* centre = a.SystemCentre();
    if (!centre)
        return false;
    // The best route's second point lies in b only when the search's first pass reaches b, and then the search stops
    // there. The map asks this of every pair of systems, so the pass is walked in place rather than built: only the
    // routes that end in b can be chosen, and each of those has a start of a as its first point and that start's
    // exit into b as its second.
    const bool knows = KnowsAllLagrangePoints(centre);
    const icLagrangePointWaypoint* best_start = nullptr;
    const icLagrangePointWaypoint* best_exit = nullptr;
    float best_distance = 0;
    // The pass keeps the search's order: a route that grew by its start's first exit stays in the start's place,
    // ahead of every route that branched off by a later exit. Of equals, the first in that order is chosen.
    bool branches = false;
    for (const bool grown : {true, false}) {
        if (!grown && !branches)
            break;
        for (const uint32_t id : a.LagrangePointSet()) {
            const icLagrangePointWaypoint* start = PointOf(id);
            if (!start || !start->IsInterstellar() || !IsUsable(*start, knows))
                continue;
            const sExit exit = ExitInto(*start, &a, &b);
            branches = branches || (exit.point && !exit.first);
            if (!exit.point || exit.first != grown)
                continue;
            const float distance = DistanceSquared(*start, *centre);
            if (!best_start || distance < best_distance) {
                best_start = start;
                best_exit = exit.point;
                best_distance = distance;
            }
        }
    }
    return best_start && best_start->IsVisibleOnMap() && best_exit->IsVisibleOnMap();
}

FcString icCluster::DebugRouting(const tRoute& route) {
    FcString text;
    for (uint32_t i = 0; i < route.Count(); ++i) {
        const FcWorld* world = route[i]->World();
        text.AppendFormat("%s [%s] ", route[i]->Name().CString(), world ? world->Name().CString() : "");
        text += i + 1 < route.Count() ? "-> " : "\n";
    }
    return text;
}
