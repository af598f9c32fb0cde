#pragma once

#include <cstdint>

#include "engine/sim/world/World.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Vector.h"
#include "game/world/system/SystemFile.h"

class FcLightNode;
class FiSceneNode;
class icAsteroidBelt;
class icGeography;
class icLagrangePointWaypoint;
class icNebula;
class icPlanet;
class icStation;
class icSun;
class iiRegion;

/// The world of one star system: its fixed bodies (planets, stations, suns, Lagrange points, belts, nebulae), loaded
/// from the system's file, together with every ship and other sim that is in the system. The cluster owns one per
/// system and makes exactly one of them active; only the active one is drawn and simulated in full.
///
/// On top of the engine's world a system sorts its geography as it joins and leaves (stations, planets and
/// Lagrange points by identifier, the bodies that block faster-than-light travel, one light record per sun), holds
/// the particle fields drawn round the camera and the state of the nebula the player is in, and clears out its
/// passing traffic when another system becomes active.
class icSolarSystem : public FcWorld {
    ZELK_CLASS(icSolarSystem, FcWorld)

public:
    using sEntity = icSystemFile::sEntity;
    using sColour = icSystemFile::sColour;

    /// What a sun lights: the record outlives the sun.
    struct sSunLight {
        FcGenericVector<double> position;
        double radius = 0;
        FcColour colour{1, 1, 1};
    };

    /// Every sun is given this radius as it joins, whatever its file says.
    static constexpr float kSunRadius = 1e8f;
    /// Stations of this scene block faster-than-light travel.
    static constexpr uint32_t kObstacleScene = 28;
    /// Stations light themselves.
    static constexpr float kStationBrightness = -1;
    /// Sets keep their bucket count at least this.
    static constexpr uint32_t kInitialBuckets = 17;

    icSolarSystem();
    ~icSolarSystem() override;

    /// Reads the system's file (a "map" request) and builds its bodies. False when there is no such file or it is
    /// damaged; then nothing is added.
    bool Load(const FcString& path) override;
    /// Builds the bodies of a file already read, as Load does; the path names the system and its text table.
    void Build(const icSystemFile& file, const FcString& path);
    /// Adding the player's ship makes this the active system first.
    void AddSim(FiSim* sim) override;
    void RemoveSim(FiSim* sim) override;
    /// The world's tick, then one region in turn, then the player against every region.
    void Tick() override;
    /// Bodies are placed where their file says, so nothing is moved while loading.
    void MakeSimPositionSafe(FiSim& sim) override;
    void OnBecomeActive() override;
    void OnBecomeInactive() override;
    /// Draws the frame: the backdrop and its lights, the planets pass, the clouds, the fields and the sims.
    void Render(FiSim* sim) override;

    icGeography* SystemCentre() const { return m_p_system_centre; }
    const FcGenericVector<float>& SunDirection() const { return m_sun_direction; }
    bool IsLoading() const { return m_loading; }
    const FcSet<uint32_t>& HabitatSet() const { return m_habitats; }
    const FcSet<uint32_t>& BodySet() const { return m_bodies; }
    const FcSet<uint32_t>& LagrangePointSet() const { return m_lagrange_points; }
    const FcCompactArray<icGeography*>& LDSObstacles() const { return m_lds_obstacles; }
    const FcArray<sSunLight>& SunLights() const { return m_sun_lights; }
    FcLightNode* StarLight() const { return m_p_star_light; }
    FcLightNode* FillLight() const { return m_p_fill_light; }
    const FcGenericVector<float>& ClusterMapCoords() const { return m_cluster_map_coords; }
    void SetClusterMapCoords(const FcGenericVector<float>& coords) { m_cluster_map_coords = coords; }

    /// Duplicates are kept; removal takes the first and moves the last into its place.
    void AddLDSObstacle(icGeography* body) { m_lds_obstacles.Add(body); }
    void RemoveLDSObstacle(icGeography* body);
    /// The caller keeps the region; removing it makes every sim inside leave.
    void AddRegion(iiRegion& region);
    void RemoveRegion(iiRegion& region);
    const FcCompactArray<iiRegion*>& Regions() const { return m_regions; }
    void AddParticleField(FiSceneNode* node) { m_particle_fields.Add(node); }
    void RemoveParticleField(FiSceneNode* node);
    const FcCompactArray<FiSceneNode*>& ParticleFields() const { return m_particle_fields; }

    // The nebula the player is in, for fog and culling.

    void EnterNebula(float clip_distance, const FcString& texture, const FcColour& colour);
    /// Clamped to 0 to 1.
    void SetNebulaOpacity(float opacity);
    void LeaveNebula() { m_nebula_opacity = 0; }
    float NebulaOpacity() const { return m_nebula_opacity; }
    float NebulaClipDistance() const { return m_nebula_clip_distance; }

    /// The body loaded from that record of the file; null when none carries it.
    icGeography* GeographyAtIndex(uint32_t index) const;

    /// The name of the text table of a system file: "csv:/text/geog" and the path from its last '/'. Empty for a path
    /// with no '/' after its first character.
    static FcString TextTable(const FcString& path);

    /// The script hooks of entering and leaving a system.
    static inline const char* const kHookSection = "System";
    static inline const char* const kEnterHook = "enter";
    static inline const char* const kExitHook = "exit";

    static inline float m_far_clip = 200000;
    /// Whether station templates are loaded with their avatars while a file is read.
    static inline bool m_preload_stations = true;

protected:
    /// Makes the body of one record and adds it, with its saved state; null when the record makes none.
    icGeography* BuildBody(const sEntity& entity, uint32_t index, const FcArray<icGeography*>& created);
    /// A station comes from the template of its scene; null when the scene has none or it makes no station.
    std::unique_ptr<icGeography> CreateStation(const sEntity& entity);
    // What each kind of record says beyond its name and place, read into its body; the parent is null for the
    // system's centre and for a body whose parent record made none.
    void ParseBodyInfo(const sEntity& entity, icPlanet& planet, icGeography* parent);
    void ParseLocationInfo(const sEntity& entity, icStation& station, icGeography* parent);
    void ParseAsteroidBeltInfo(const sEntity& entity, icAsteroidBelt& belt, icGeography* parent);
    void ParseSunInfo(const sEntity& entity, icSun& sun);
    void ParseNebulaInfo(const sEntity& entity, icNebula& nebula);
    /// Gives the Lagrange point the names of the systems its link text leads to, and hides it while the save game
    /// does not know it.
    void ParseLagrangeInfo(const FcString& links, icLagrangePointWaypoint& point);
    /// Gives each Lagrange point of the file the names of the systems it leads to.
    void LinkLagrangePoints(const icSystemFile& file, const FcArray<icGeography*>& created);
    /// Whether the network device runs a client or a server.
    static bool IsMultiplayerSession();
    /// What geography is: the class of every fixed body.
    static bool IsGeography(const FiSim& sim);
    /// The sims to delete as the system becomes inactive: those that outlive no change of system.
    FcCompactArray<uint32_t> TransientSims() const;
    /// The identifiers of the world's sims, to walk while callbacks change the world.
    FcCompactArray<uint32_t> SimIDs() const;

private:
    /// The backdrop scene of the system's file and its two lights, which follow the camera; not on a server.
    void PrepareBackdrop();
    void DeleteBackdrop();
    /// Puts the scenery of a backdrop tree at its render position, all but the stars and nebulae.
    static void SetCycloramaRenderPosition(FiSceneNode* node);
    void UpdateLights();

    /// One of the three sets by the body's class, or null.
    FcSet<uint32_t>* SetOf(const FiSim& sim);

    icGeography* m_p_system_centre = nullptr;
    FcSet<uint32_t> m_habitats = FcSet<uint32_t>(kInitialBuckets);
    FcSet<uint32_t> m_bodies = FcSet<uint32_t>(kInitialBuckets);
    FcSet<uint32_t> m_lagrange_points = FcSet<uint32_t>(kInitialBuckets);
    bool m_loading = false;
    FiSceneNode* m_p_backdrop = nullptr;
    FcLightNode* m_p_star_light = nullptr;
    FcLightNode* m_p_fill_light = nullptr;
    FcColour m_star_colour{1, 1, 1};
    FcColour m_fill_colour{1, 0, 1};
    FcColour m_nebula_colour{1, 1, 1};
    float m_nebula_clip_distance = 20000;
    float m_nebula_opacity = 0;
    FcCompactArray<FiSceneNode*> m_particle_fields;  ///< The fields own them.
    FcGenericVector<float> m_sun_direction{0, 0, 1};
    FcArray<sSunLight> m_sun_lights;
    FcGenericVector<float> m_cluster_map_coords;
    FcCompactArray<icGeography*> m_lds_obstacles;
    FcCompactArray<iiRegion*> m_regions;  ///< Deleted as the system becomes inactive.
    uint32_t m_region_cursor = 0;
};
