#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Ptr.h"
#include "engine/utils/text/String.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/menu/MenuActions.h"

class icGeography;
class icLagrangePointWaypoint;
class icShip;
class icSolarSystem;
class iiSim;

/// The star map: a full-screen page of the HUD's menu with two maps of the game's geography. The cluster view shows
/// every star system at its place on the cluster map, joined where a single Lagrange-point hop leads from one to the
/// other; the system view shows the bodies of one system on its x-z plane as a tree of levels, from the system's
/// root to the children of a body and so on down. The player walks the levels with the menu's commands or the
/// mouse, sets the navigation target to a body and, at a known Lagrange point of the player's own system, chooses
/// where the point jumps to. Going between the two views is animated: the system shrinks into its icon on the
/// cluster map, or grows out of it.
///
/// The systems, bodies and waypoints that the map points at belong to the cluster and live as long as the world.
/// The body table is indexed by geography index; an index outside it, or an empty level, is no selection.
class icHUDStarmap : public iiHUDMenuElement {
    ZELK_CLASS(icHUDStarmap, iiHUDMenuElement)

public:
    enum eMapView : uint32_t { MV_Cluster, MV_ZoomingIn, MV_System, MV_ZoomingOut, MV_JumpDestination };
    enum eText : uint32_t {
        TX_Map,
        TX_ClusterView,
        TX_SystemView,
        TX_Selected,
        TX_LocalPoint,
        TX_InterstellarPoint,
        TX_Destination,
        TX_JumpDestination,
        TX_Count
    };
    /// No selection in a list.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    static constexpr const char* kPageName = "hud_menu_map";

    // Tuning of the system view: metres and shares.
    static constexpr double kLeastExtent = 1000;
    static constexpr double kExtentMargin = 1.2;
    static constexpr double kZoomFactor = 1000;
    static constexpr float kSameDistance = 10;  ///< Bodies this much nearer or farther are ordered by bearing.
    // And of the cluster view, in map units.
    static constexpr float kClusterExtent = 5;
    static constexpr float kClusterZoomFactor = 0.001f;
    static constexpr float kLeastClusterExtent = 0.001f;
    static constexpr float kVisitedAlpha = 1.0f;
    static constexpr float kUnvisitedAlpha = 0.3f;
    static constexpr uint32_t kHubSprite = 55;
    static constexpr uint32_t kSystemSprite = 57;
    /// Pixels within which a click picks an icon, squared.
    static constexpr float kPickRadiusSquared = 144;
    static constexpr float kHiddenMarkOffset = 13.5f;

    struct sLink {
        FcGenericVector<float> from;
        FcGenericVector<float> to;
        float from_alpha = 0;
        float to_alpha = 0;
    };
    struct sRoutePair {
        icLagrangePointWaypoint* point = nullptr;
        icLagrangePointWaypoint* destination = nullptr;
    };
    struct sDestination {
        icLagrangePointWaypoint* destination = nullptr;
        uint32_t index = 0;  ///< In the point's own list of destinations.
    };
    /// A body as the last system view drew it: pixels from the screen's centre, and from its parent's point.
    struct sMark {
        float x = 0, y = 0, z = 0;
        float offset_x = 0, offset_y = 0, offset_z = 0;
        icGeography* body = nullptr;
        float label_y = 0;  ///< The top of the body's label, below any other label it would cover.
    };
    struct sOrbit {
        float x = 0, y = 0, radius = 0, alpha = 0;
    };
    struct sAxisLine {
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0, alpha = 0;
    };
    struct sOrbitTangent {
        float x = 0, y = 0, tx = 0, ty = 0, alpha = 0;
    };

    icHUDStarmap();
    ~icHUDStarmap() override;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnCommand(uint32_t command) override;
    void DrawPage() override;
    void OnPrimaryClick(int32_t x, int32_t y) override;
    void OnSecondaryClick(int32_t x, int32_t y) override;

    // What the map shows, for those who read it.
    eMapView View() const { return m_view; }
    icSolarSystem* ViewedSystem() const { return m_p_system; }
    icGeography* LevelBody() const { return m_p_level; }
    /// The selected body, or null.
    icGeography* SelectedBody() const;
    uint32_t Selected() const { return m_selected; }
    const FcCompactArray<icGeography*>& Level() const { return m_level; }
    const FcCompactArray<icGeography*>& Bodies() const { return m_bodies; }
    const FcCompactArray<icSolarSystem*>& Systems() const { return m_systems; }
    const FcCompactArray<uint32_t>& SystemSprites() const { return m_system_sprites; }
    const FcCompactArray<sLink>& Links() const { return m_links; }
    uint32_t SelectedSystem() const { return m_selected_system; }
    const FcCompactArray<sDestination>& Destinations() const { return m_destinations; }
    uint32_t Destination() const { return m_destination; }
    const FcCompactArray<iiSim*>& PlannedRoute() const { return m_planned_route; }
    const FcCompactArray<sMark>& Marks() const { return m_marks; }
    const FcCompactArray<sOrbit>& Orbits() const { return m_orbits; }
    double Extent() const { return m_extent; }
    double TargetExtent() const { return m_target_extent; }
    double Scale() const { return m_scale; }
    const std::array<double, 3>& Centre() const { return m_centre; }
    const FcString& Line1() const { return m_line1; }
    const FcString& Line2() const { return m_line2; }
    const FcString& Text(uint32_t index) const { return m_texts[index]; }

    /// The body with that geography index, or null outside the table.
    icGeography* BodyAtIndex(uint32_t index) const;
    bool IsJumpPoint() const;
    bool CanZoomInto(const icGeography* body) const;
    bool IsAncestor(const icGeography* body, const icGeography* ancestor) const;
    bool IsOnPlannedRoute(const icGeography& body) const;
    void BuildPlannedRoute();
    /// Pixels per map unit, or per metre, for an extent on this viewport.
    static double SystemScale(double extent);
    static float ClusterScale(float extent);

private:
    static icShip* PlayerShip();
    static icSolarSystem* SystemOf(const iiSim* sim);
    static float DistanceXZ(const iiSim& a, const iiSim& b);

    void BuildCluster();
    uint32_t SystemPosition(const icSolarSystem* system) const;
    void CentreOnSelectedSystem();
    void EnterClusterView();
    void EnterSystemView(icSolarSystem* system);
    void EnterJumpDestinationView();
    void IndexBodies();
    void ListLevel(icGeography* level);
    uint32_t LevelPosition(uint32_t index) const;
    void UpdateSystemTarget();
    /// Whether `a` is listed before `b` on the level: nearer across the plane first, and bodies at nearly one
    /// distance by their bearing from the level's body.
    bool CompareLevelBodies(const icGeography& a, const icGeography& b) const;
    void SortLevel();
    bool HasVisibleChildren(const icGeography* body) const;
    float DescendantExtent(const icGeography& body) const;
    float NearestChildDistance(const icGeography& body) const;
    /// What lies under a point given in pixels from the screen's top left.
    icSolarSystem* PickSystem(float x, float y) const;
    icGeography* PickBody(float x, float y) const;
    /// The HUD's pointer, in pixels from the top left.
    std::array<float, 2> Pointer() const;
    void ZoomIntoSystem(icSolarSystem* system);
    void SetNavigationTarget(const iiSim& target);

    void SetClusterEntries();
    void SetSystemEntries();
    void SetJumpDestinationEntries();
    void ClearEntries();
    void SetEntries(iiHUDMenuNode* up, iiHUDMenuNode* down, iiHUDMenuNode* left, iiHUDMenuNode* right,
                    iiHUDMenuNode* select);

    void OnClusterCommand(uint32_t command);
    void OnSystemCommand(uint32_t command);
    void OnJumpDestinationCommand(uint32_t command);

    // Drawing.
    void DrawClusterView(float seconds);
    void DrawSystemView(float seconds);
    void DrawBodyMark(const sMark& mark, bool highlighted) const;
    /// A small label centred at x under y as it is drawn: shortened, while the menu's rings are over the map, to
    /// stay inside the innermost ring that it would cross.
    FcString ClearOfMenuRings(const FcString& text, float x, float y) const;
    bool IsHighlighted(const sMark& mark, const icGeography* hovered) const;
    /// Places the labels of this frame's marks so that none covers another.
    void PlaceLabels(const icGeography* hovered);
    void DrawRoutes() const;
    void DrawPlannedRoute() const;
    void DrawMarkedContacts() const;
    /// The zoom and pan indicators, over the page's own global alpha.
    void DrawIndicators() const;
    void BuildTextLines();
    void AddOrbit(const sMark& mark, float radius, bool selected, int32_t& selected_orbit, int32_t& selected_tangent);
    void AddAxisLine(const icGeography& body, const sMark& mark, float radius);
    std::array<float, 2> ScreenPoint(const FcDoubleVector& position) const;
    std::array<float, 2> ClusterPoint(const icSolarSystem& system) const;
    std::array<float, 2> OffSystemPoint(const icSolarSystem& from, const icSolarSystem* to) const;
    std::array<float, 2> ClusterEdgeScroll(float seconds) const;
    std::array<double, 2> SystemEdgeScroll(float seconds) const;

    FcPtr<iiHUDMenuNode> m_p_cancel_entry;
    FcPtr<iiHUDMenuNode> m_p_next_entry;
    FcPtr<iiHUDMenuNode> m_p_previous_entry;
    FcPtr<iiHUDMenuNode> m_p_zoom_in_entry;
    FcPtr<iiHUDMenuNode> m_p_zoom_out_entry;
    FcPtr<iiHUDMenuNode> m_p_select_entry;
    FcPtr<iiHUDMenuNode> m_p_jump_entry;

    eMapView m_view = MV_Cluster;

    uint32_t m_selected_system = 0;
    FcCompactArray<icSolarSystem*> m_systems;
    FcCompactArray<uint32_t> m_system_sprites;
    FcCompactArray<sLink> m_links;
    float m_cluster_extent = kClusterExtent;
    float m_cluster_target_extent = kClusterExtent;
    FcGenericVector<float> m_cluster_centre;
    float m_cluster_scale = 1;
    FcGenericVector<float> m_cluster_target_centre;

    icSolarSystem* m_p_system = nullptr;
    uint32_t m_selected = kNone;
    FcCompactArray<icGeography*> m_bodies;
    FcCompactArray<sRoutePair> m_route_pairs;
    float m_system_radius = 0;
    double m_extent = kLeastExtent;
    double m_target_extent = kLeastExtent;
    std::array<double, 3> m_centre{};  ///< World x, z and y.
    double m_scale = 1;
    std::array<double, 3> m_target_centre{};
    icGeography* m_p_level = nullptr;
    FcCompactArray<icGeography*> m_level;

    FcCompactArray<sDestination> m_destinations;
    uint32_t m_destination = 0;
    icLagrangePointWaypoint* m_p_jump_point = nullptr;

    FcCompactArray<iiSim*> m_planned_route;
    float m_fade = 1;

    FcCompactArray<sOrbit> m_orbits;
    FcCompactArray<sAxisLine> m_axis_lines;
    FcCompactArray<sOrbitTangent> m_orbit_tangents;
    FcCompactArray<sMark> m_marks;
    int32_t m_selected_orbit = -1;
    int32_t m_selected_tangent = -1;

    FcString m_line1;
    FcString m_line2;
    std::array<FcString, TX_Count> m_texts;
};
