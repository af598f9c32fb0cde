#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"
#include "game/world/cluster/SystemLinks.h"

class FcINIFile;
class FcWorld;
class iiSim;
class icCapsuleSpaceSystem;
class icLagrangePointWaypoint;
class icSolarSystem;

/// Every star system of the game, for the length of a game. The cluster loads its systems from a section of the
/// cluster file, adds the capsule-space system, and keeps each system's place on the cluster map and the map's labels.
///
/// Exactly one system is active: it is the engine's active world, which the client ticks and draws and to which the
/// player belongs. The others, capsule space among them while the player is not in it, take turns: each frame one of
/// them is given a full tick and the rest only gather time. The cluster also starts and stops the game clock and the
/// scripts together with the worlds.
///
/// As it loads, the cluster links the Lagrange points of all systems into one graph, and routes ships over it: which
/// Lagrange point to fly to first, and which to jump to from there. A summary of which systems lead into which
/// (icSystemLinks) spares the cluster map a walk over the points for the pairs that have no link.
class icCluster : public iiSingleton<icCluster> {
    ZELK_CLASS(icCluster, iiSingleton<icCluster>)

public:
    /// A label of the cluster map: where, and the key of its text.
    struct sLabel {
        FcGenericVector<float> coords;
        FcString text;
    };
    /// Lagrange points to jump through in turn, the first in the start system and the last in the target.
    using tRoute = FcCompactArray<icLagrangePointWaypoint*>;

    /// Ships of this allegiance know every Lagrange point.
    static constexpr int32_t kAllKnowingAllegiance = 17;
    /// The one Lagrange point that the all-knowing do not start a local jump from.
    static inline const char* const kSpecialSystem = "map:/geog/farreach/voroviriz";
    static inline const char* const kSpecialLagrangePoint = "Redod II L-Point";

    /// The file for single-player games, and the one for network sessions.
    static inline const char* const kClusterFile = "ini:/geog/clusters";
    static inline const char* const kNetworkClusterFile = "ini:/geog/multiplayer_clusters";
    static inline const char* const kLabelTable = "csv:/text/clusters";
    /// The distance that using a pair of Lagrange points within one system is charged for the queueing.
    static inline float m_lp_queueing_distance_equiv = 2e10f;

    icCluster() = default;
    icCluster(const icCluster&) = delete;
    icCluster& operator=(const icCluster&) = delete;
    /// Stops, and deletes every system, the one active last among them.
    ~icCluster() override;

    /// Loads the systems of the cluster file's section of that name. False, changing nothing, when there is no file,
    /// no such section or no system in it; a system that fails to load is left out.
    bool Load(const FcString& name);

    /// The active system by its whole name, or the first inactive one whose name ends with that text ("voroviriz"
    /// finds "map:/geog/farreach/voroviriz" while it is inactive). Null when none matches.
    icSolarSystem* FindSystem(const FcString& name) const;
    /// Makes that system, or none, the active one: the old one's inactive hook runs before the new one's active hook.
    /// The running state is kept across the change.
    void SetActiveSystem(icSolarSystem* system);

    void Start();
    void Stop();
    /// Gives one inactive system in turn its full tick; the others gather time.
    void Tick();

    bool IsRunning() const { return m_running; }
    icSolarSystem* ActiveSystem() const { return m_p_active_system; }
    const FcCompactArray<icSolarSystem*>& InactiveSystems() const { return m_inactive_systems; }
    icCapsuleSpaceSystem* CapsuleSpaceSystem() const { return m_p_capsule_space; }
    const FcArray<sLabel>& MapLabels() const { return m_labels; }
    icLagrangePointWaypoint* SpecialLagrangePoint() const { return m_p_special_lpoint; }
    /// A system's Lagrange points in the order of its sims; null for a system with none.
    const FcCompactArray<icLagrangePointWaypoint*>* LagrangePoints(const FcWorld* system) const;
    /// Takes a Lagrange point out of the systems' lists, and forgets it as the special one; each point calls this as
    /// it is deleted.
    void ForgetLagrangePoint(const icLagrangePointWaypoint& point);

    // Routing.

    /// The Lagrange point to fly to first and the one to jump to from it, for a sim going to another. Both null, and
    /// true, when it may fly straight there; false when it cannot get there.
    bool GetLPointRoute(const iiSim* from, const iiSim* to, icLagrangePointWaypoint*& first,
                        icLagrangePointWaypoint*& second, bool shorten) const;
    /// The route of fewest jumps whose first point is nearest the sim; empty when there is none. Shortening skips
    /// the systems the player has already visited.
    tRoute FullLPointRoute(icSolarSystem* from, icSolarSystem* to, const iiSim* sim, bool shorten) const;
    /// Whether the best route from a leads straight into b, through points both on the map.
    bool AreDirectlyConnected(const icSolarSystem& a, const icSolarSystem& b) const;
    static FcString DebugRouting(const tRoute& route);

protected:
    void ConnectLagrangePoints();
    void NearestLocalLPoint(const iiSim* sim, icLagrangePointWaypoint*& result, float& distance,
                            const icLagrangePointWaypoint* excluded, bool include_unknown) const;
    bool CheckForLocalLPoints(const iiSim* a, const iiSim* b, icLagrangePointWaypoint*& first,
                              icLagrangePointWaypoint*& second) const;
    void GetInterstellarLPForSystem(tRoute& out, icSolarSystem* system, const iiSim* sim) const;
    void GetCleanExitsFromSystem(tRoute& out, icSolarSystem* system, const FcSet<FcWorld*>& visited,
                                 icLagrangePointWaypoint* from, const iiSim* sim) const;
    /// One pass of the search: -1 when it reached the target, else the number of exits found.
    int32_t ExpandRoutes(FcSet<FcWorld*>& visited, FcArray<tRoute>& routes, FcWorld* target, const iiSim* sim) const;
    void NextInterstellarLPointForRoute(icSolarSystem* from, icSolarSystem* to, const iiSim* sim,
                                        icLagrangePointWaypoint*& first, icLagrangePointWaypoint*& second,
                                        bool shorten) const;

private:
    /// One route for each usable interstellar point of the system.
    FcArray<tRoute> StartRoutes(icSolarSystem* from, const iiSim* sim) const;
    /// Of the routes that end in the target, the one whose first point is nearest the sim.
    static const tRoute* ChooseRoute(const FcArray<tRoute>& routes, const FcWorld* to, const iiSim* sim);
    /// Whether the best route from a, as the search's first pass finds it, jumps straight into b between points on
    /// the map.
    bool FirstJumpOnMap(const icSolarSystem& a, const icSolarSystem& b) const;
    /// The file of this kind of session.
    static const char* ClusterFile();
    void LoadSystems(const FcINIFile& file, const FcString& section, const FcArray<FcString>& requests);
    void LoadLabels(const FcINIFile& file, const FcString& section);

    bool m_running = false;
    FcCompactArray<icSolarSystem*> m_inactive_systems;  ///< Owned.
    uint32_t m_tick_cursor = 0;                         ///< The system given the last full tick.
    icSolarSystem* m_p_active_system = nullptr;         ///< Owned.
    icCapsuleSpaceSystem* m_p_capsule_space = nullptr;  ///< One of the two above.
    FcArray<sLabel> m_labels;
    icLagrangePointWaypoint* m_p_special_lpoint = nullptr;
    FcMap<const FcWorld*, FcCompactArray<icLagrangePointWaypoint*>> m_lagrange_points;
    /// Read again whenever the links may have changed; hence mutable.
    mutable icSystemLinks m_links;
};
