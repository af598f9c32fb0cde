// The star map's data, its views and what each command and click does. How it is drawn is in StarmapDraw.cpp.

#include "game/presentation/hud/pages/Starmap.h"

#include <cfloat>
#include <cmath>

#include "game/career/SaveGame.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

// Drives a map with a cluster view, a system view and a list of jump destinations, joined by two
// zooming states. Bodies are held in a table by geography index; the list of the current level is
// drawn from it, and commands and clicks move the selection through that list. Each change must
// first settle level, list and selection, because the menu entries and the target centre and
// extent are worked out from them. Choosing a body hands its identifier to the player's contact
// list as the navigation target. The autopilot's route is rebuilt separately, from Lagrange point
// to Lagrange point.
ZELK_REGISTER(icHUDStarmap);

namespace {

// The array is sized by TX_Count, so a surplus key fails to compile, but a missing one leaves a
// null pointer at the end. Keep the keys in step with the enumerators.
constexpr const char* kTextKeys[icHUDStarmap::TX_Count] = {
    "hud_menu_map",        "hud_map_cluster_view",       "hud_map_system_view", "hud_map_selected",
    "hud_map_local_point", "hud_map_interstellar_point", "hud_map_destination", "hud_map_jump_destination",
};

constexpr uint32_t kCancelSprite = 31, kNextSprite = 35, kPreviousSprite = 34, kZoomInSprite = 36, kZoomOutSprite = 37;
const FcColour kPureRed{1, 0, 0};

/// Geography indices are stored as 16-bit signed numbers; -1, for a body outside the table, reads as all ones.
bool IsIndexed(uint32_t index) {
    return static_cast<int32_t>(index) >= 0;
}

bool IsVisible(const icGeography* body) {
    return body && body->IsVisibleOnMap();
}

// Destinations may hold null entries, which are skipped. One known destination is enough for the
// point to count as a way out.
bool HasKnownDestination(const icLagrangePointWaypoint& point) {
    for (const icLagrangePointWaypoint* destination : point.Destinations()) {
        if (destination && destination->IsKnown())
            return true;
    }
    return false;
}

}  // namespace

icHUDStarmap::icHUDStarmap() : iiHUDMenuElement(kPageName, true, true) {
    m_systems.Reserve(16);
    m_system_sprites.Reserve(16);
    m_links.Reserve(32);
    m_bodies.Reserve(2048);
    m_route_pairs.Reserve(256);
    m_level.Reserve(256);
    m_destinations.Reserve(16);
    m_planned_route.Reserve(64);
    m_orbits.Reserve(64);
    m_orbit_tangents.Reserve(16);
    m_marks.Reserve(256);
    SetName(kPageName);
    // The entries are made once and held by the page. Each view then hangs a different choice of
    // them on the page node through SetEntries, so changing view creates nothing.
    m_p_cancel_entry = new icHUDMenuEntry("hud_menu_cancel", kCancelSprite, kPureRed);
    m_p_next_entry = new icHUDMenuEntry("hud_menu_next", kNextSprite, kGreen);
    m_p_previous_entry = new icHUDMenuEntry("hud_menu_prev", kPreviousSprite, kGreen);
    m_p_zoom_in_entry = new icHUDMenuEntry("hud_map_zoom_in", kZoomInSprite, kGreen);
    m_p_zoom_out_entry = new icHUDMenuEntry("hud_map_zoom_out", kZoomOutSprite, kGreen);
    m_p_select_entry = new icHUDMenuEntry("hud_map_select", SP_None, kGreen);
    m_p_jump_entry = new icHUDMenuEntry("hud_map_jump_destination", SP_None, kGreen);
    LocaliseTable(TX_Count, kTextKeys, m_texts.data());
}

icHUDStarmap::~icHUDStarmap() = default;

icShip* icHUDStarmap::PlayerShip() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    return pilot ? pilot->Ship() : nullptr;
}

// Gives null for a null sim and also for one whose world is not a solar system, so callers have a
// single case to test.
icSolarSystem* icHUDStarmap::SystemOf(const iiSim* sim) {
    return sim ? FCast<icSolarSystem>(sim->World()) : nullptr;
}

// Height is left out because the map is laid flat on the x and z axes: two bodies 3 apart in x, 4
// in z and 100 in y are 5 apart here.
float icHUDStarmap::DistanceXZ(const iiSim& a, const iiSim& b) {
    const double dx = a.Position().x - b.Position().x;
    const double dz = a.Position().z - b.Position().z;
    return float(std::sqrt(dx * dx + dz * dz));
}

// The body table.

void icHUDStarmap::IndexBodies() {
    m_bodies.Clear();
    m_route_pairs.Clear();
    m_system_radius = 0;
    if (!m_p_system)
        return;
    // Starting at -1 makes the filling loop below add nothing when no body is indexed. With a
    // largest index of 5 it adds six null slots, 0 to 5, and indices that no body uses stay null,
    // so walks over the table must test for null.
    int32_t largest = -1;
    for (FiSim* sim : m_p_system->Sims()) {
        if (const auto* body = FCast<icGeography>(sim); body && IsIndexed(body->GeographyIndex()))
            largest = std::max(largest, static_cast<int32_t>(body->GeographyIndex()));
    }
    for (int32_t i = 0; i <= largest; ++i)
        m_bodies.Add(nullptr);
    for (FiSim* sim : m_p_system->Sims()) {
        auto* body = FCast<icGeography>(sim);
        if (!body || !IsIndexed(body->GeographyIndex()))
            continue;
        m_bodies[body->GeographyIndex()] = body;
        // Bodies hidden on the map still widen the radius, since visibility is tested only
        // afterwards, for the routes. The radius is measured from the system's origin.
        m_system_radius = std::max(m_system_radius, float(body->Position().Length()));
        auto* point = FCast<icLagrangePointWaypoint>(body);
        if (!point || !point->IsVisibleOnMap())
            continue;
        for (icLagrangePointWaypoint* destination : point->Destinations()) {
            // A route known from its other end is stored once.
            bool known = false;
            for (const sRoutePair& pair : m_route_pairs)
                known = known || (pair.destination == point && pair.point == destination);
            if (!known)
                m_route_pairs.Add({point, destination});
        }
    }
}

// Doubles as the range check: an index of all ones, or one past the table, gives null. Parent
// indices can therefore be passed in unchecked.
icGeography* icHUDStarmap::BodyAtIndex(uint32_t index) const {
    return index < m_bodies.Count() ? m_bodies[index] : nullptr;
}

// A selection of kNone, or one left over from a longer list, reads as null as long as it lies past
// the end of m_level.
icGeography* icHUDStarmap::SelectedBody() const {
    return m_selected < m_level.Count() ? m_level[m_selected] : nullptr;
}

// The level body goes in first, so entry 0 stands for the level itself, followed by its visible
// direct children. The root is left out of its own list, where entry 0 is an ordinary child. The
// caller must set m_selected afterwards, as old positions mean nothing in the new list.
void icHUDStarmap::ListLevel(icGeography* level) {
    m_level.Clear();
    if (!level)
        return;
    const icGeography* root = BodyAtIndex(icGeography::kSystemCentreIndex);
    if (level != root)
        m_level.Add(level);
    const uint32_t index = level->GeographyIndex();
    for (icGeography* body : m_bodies) {
        // A body may name itself as its parent, and without the last index test it would be listed
        // as its own child.
        if (body && body->GeographyParentIndex() == index && body->GeographyParentIndex() != body->GeographyIndex() &&
            body->IsVisibleOnMap())
            m_level.Add(body);
    }
}

// An absent index gives 0, the same answer as a body at the front, so the result cannot be used to
// test membership.
uint32_t icHUDStarmap::LevelPosition(uint32_t index) const {
    for (uint32_t i = 0; i < m_level.Count(); ++i) {
        if (m_level[i]->GeographyIndex() == index)
            return i;
    }
    return 0;
}

bool icHUDStarmap::HasVisibleChildren(const icGeography* body) const {
    if (!body)
        return false;
    const uint32_t index = body->GeographyIndex();
    for (const icGeography* other : m_bodies) {
        if (IsVisible(other) && other->GeographyParentIndex() == index && other != body)
            return true;
    }
    return false;
}

bool icHUDStarmap::CanZoomInto(const icGeography* body) const {
    // Below the root, entry 0 is the level body itself, into which the view cannot go again.
    return HasVisibleChildren(body) && (m_selected != 0 || m_p_level == BodyAtIndex(icGeography::kSystemCentreIndex));
}

// A point counts only when it and one of its destinations are known, the player's ship is in the
// same world, and there is nothing beneath it to zoom into. The last test leaves the up command
// free to zoom on points that have visible children.
bool icHUDStarmap::IsJumpPoint() const {
    const auto* point = FCast<icLagrangePointWaypoint>(SelectedBody());
    if (!point || !HasKnownDestination(*point) || !point->IsKnown())
        return false;
    const icShip* ship = PlayerShip();
    return ship && ship->World() && ship->World() == point->World() && !CanZoomInto(point);
}

bool icHUDStarmap::IsAncestor(const icGeography* body, const icGeography* ancestor) const {
    if (!body || !ancestor)
        return false;
    // A chain that leaves the table or loops ends after as many steps as there are bodies.
    const icGeography* current = body;
    for (uint32_t steps = 0; steps <= m_bodies.Count(); ++steps) {
        const icGeography* parent = BodyAtIndex(current->GeographyParentIndex());
        if (!parent)
            return false;
        // This test comes before the self-parent test, so a body that is its own parent counts as
        // its own ancestor. DescendantExtent is unaffected, as the distance from a body to itself
        // is 0.
        if (parent == ancestor)
            return true;
        if (parent == current)
            return false;
        current = parent;
    }
    return false;
}

// Takes in descendants at every depth, hidden ones too: with a child 10 away and that child's own
// child 14 away from the body, the extent is 14. A body without descendants gives 0.
float icHUDStarmap::DescendantExtent(const icGeography& body) const {
    float extent = 0;
    for (uint32_t i = 1; i < m_bodies.Count(); ++i) {
        if (m_bodies[i] && IsAncestor(m_bodies[i], &body))
            extent = std::max(extent, DistanceXZ(body, *m_bodies[i]));
    }
    return extent;
}

// Looks at direct children only, hidden ones included. Without any it gives 0 rather than FLT_MAX,
// and UpdateSystemTarget then raises that to its least extent.
float icHUDStarmap::NearestChildDistance(const icGeography& body) const {
    float nearest = FLT_MAX;
    bool found = false;
    for (uint32_t i = 1; i < m_bodies.Count(); ++i) {
        const icGeography* child = m_bodies[i];
        if (child && child != &body && child->GeographyParentIndex() == body.GeographyIndex()) {
            nearest = std::min(nearest, DistanceXZ(body, *child));
            found = true;
        }
    }
    return found ? nearest : 0;
}

// Orders by distance from the level body, and by bearing around it when two distances nearly
// agree. Near ties do not carry over: at 0, 0.6 and 1.2 times kSameDistance, the first two tie and
// the last two tie, yet the outer two are ordered by distance. m_p_level must not be null.
bool icHUDStarmap::CompareLevelBodies(const icGeography& a, const icGeography& b) const {
    const iiSim& level = *m_p_level;
    const float da = DistanceXZ(a, level);
    const float db = DistanceXZ(b, level);
    if (std::fabs(da - db) <= kSameDistance) {
        const auto bearing = [&level](const iiSim& body) {
            return std::atan2(body.Position().z - level.Position().z, body.Position().x - level.Position().x);
        };
        return bearing(b) > bearing(a);
    }
    return da < db;
}

void icHUDStarmap::SortLevel() {
    // The order is not strict for bodies at nearly one distance, so a library sort (qsort or std::sort) would be
    // undefined and may even read outside the list; an insertion sort ends whatever the comparison says.
    for (uint32_t i = 1; i < m_level.Count(); ++i) {
        // Each body sinks towards the front until the one before it is no farther out: distances
        // 5, 9, 3 become 5, 3, 9 and then 3, 5, 9.
        for (uint32_t j = i; j > 0 && CompareLevelBodies(*m_level[j], *m_level[j - 1]); --j)
            std::swap(m_level[j], m_level[j - 1]);
    }
}

// Works out where the view should head and how much it should take in, then sorts the level. With
// nothing selected the level body stands in. Callers that want the view there at once copy the
// targets into m_centre and m_extent themselves.
void icHUDStarmap::UpdateSystemTarget() {
    icGeography* selected = SelectedBody();
    const icGeography* level = m_p_level;
    if (!selected)
        selected = m_p_level;
    if (!selected || !level)
        return;
    // The axes change places here: world z becomes the map's second coordinate and world height
    // its third.
    m_target_centre = {selected->Position().x, selected->Position().z, selected->Position().y};
    // At the root the whole system is framed, whatever is selected. On the level body itself the
    // view closes in to its nearest child; on another body it takes in both that body's
    // descendants and the way back to the level body.
    double extent = 0;
    if (level == BodyAtIndex(icGeography::kSystemCentreIndex))
        extent = m_system_radius;
    else if (selected == level && HasVisibleChildren(selected))
        extent = NearestChildDistance(*level);
    else
        extent = std::max(DescendantExtent(*selected), DistanceXZ(*selected, *level));
    m_target_extent = std::max(extent, kLeastExtent) * kExtentMargin;
    SortLevel();
    m_selected = kNone;
    for (uint32_t i = 0; i < m_level.Count(); ++i) {
        if (m_level[i] == selected)
            m_selected = i;
    }
}

// The cluster.

void icHUDStarmap::BuildCluster() {
    // Lists the active system first, then the inactive ones, leaving out capsule space. The active
    // system therefore sits at position 0 when it is listed, which is also where SystemPosition
    // falls back to.
    m_systems.Clear();
    m_links.Clear();
    m_system_sprites.Clear();
    const icCluster* cluster = icCluster::Instance();
    if (!cluster)
        return;
    const icSolarSystem* capsule = cluster->CapsuleSpaceSystem();
    if (cluster->ActiveSystem() && cluster->ActiveSystem() != capsule)
        m_systems.Add(cluster->ActiveSystem());
    for (icSolarSystem* system : cluster->InactiveSystems()) {
        if (system && system != capsule)
            m_systems.Add(system);
    }
    icSaveGame* save = icSaveGame::Instance();
    // Without a save game every system counts as unvisited. Each link carries one alpha for each
    // end, so a line may join a visited and an unvisited system.
    const auto alpha = [save](const icSolarSystem& system) {
        return save && save->SystemsVisited().Contains(system.Name()) ? kVisitedAlpha : kUnvisitedAlpha;
    };
    for (uint32_t i = 0; i < m_systems.Count(); ++i) {
        // Starting at i + 1 takes each pair once, so three systems give three comparisons and no
        // link is stored twice.
        for (uint32_t j = i + 1; j < m_systems.Count(); ++j) {
            if (cluster->AreDirectlyConnected(*m_systems[i], *m_systems[j]))
                m_links.Add({m_systems[i]->ClusterMapCoords(), m_systems[j]->ClusterMapCoords(), alpha(*m_systems[i]),
                             alpha(*m_systems[j])});
        }
    }
    for (const icSolarSystem* system : m_systems) {
        const FcGenericVector<float>& coords = system->ClusterMapCoords();
        uint32_t count = 0;
        // Links keep coordinates rather than systems, so a system's links are counted by comparing
        // positions. Three links make a hub; two do not.
        for (const sLink& link : m_links)
            count += (link.from == coords || link.to == coords) ? 1 : 0;
        m_system_sprites.Add(count > 2 ? kHubSprite : kSystemSprite);
    }
}

uint32_t icHUDStarmap::SystemPosition(const icSolarSystem* system) const {
    for (uint32_t i = 0; system && i < m_systems.Count(); ++i) {
        if (m_systems[i] == system)
            return i;
    }
    return 0;
}

// Sets only the targets, leaving the present centre and extent alone. An empty cluster keeps the
// previous target centre.
void icHUDStarmap::CentreOnSelectedSystem() {
    if (m_selected_system < m_systems.Count()) {
        const FcGenericVector<float>& coords = m_systems[m_selected_system]->ClusterMapCoords();
        m_cluster_target_centre = {coords.x, coords.y, 0};
    }
    m_cluster_target_extent = kClusterExtent;
}

// The views.

void icHUDStarmap::EnterClusterView() {
    m_view = MV_Cluster;
    BuildCluster();
    m_selected_system = SystemPosition(m_p_system);
    SetClusterEntries();
    CentreOnSelectedSystem();
    // The centre is taken over at once, but the extent starts at a multiple of its target, so the
    // view opens with a zoom still to run.
    m_cluster_extent = kClusterZoomFactor * m_cluster_target_extent;
    m_cluster_centre = m_cluster_target_centre;
}

// The order matters: the table is built from the new system, the level comes from the table, and
// the list comes from the level. The extent then starts at kZoomFactor times its target, the same
// multiple that leaving for the cluster aims at.
void icHUDStarmap::EnterSystemView(icSolarSystem* system) {
    m_view = MV_System;
    m_p_system = system;
    IndexBodies();
    m_p_level = BodyAtIndex(icGeography::kSystemCentreIndex);
    ListLevel(m_p_level);
    m_selected = 0;
    SetSystemEntries();
    UpdateSystemTarget();
    m_extent = kZoomFactor * m_target_extent;
    m_centre = m_target_centre;
}

void icHUDStarmap::EnterJumpDestinationView() {
    m_view = MV_JumpDestination;
    m_p_jump_point = FCast<icLagrangePointWaypoint>(SelectedBody());
    m_destinations.Clear();
    if (m_p_jump_point) {
        const auto& destinations = m_p_jump_point->Destinations();
        // Unknown destinations are dropped, but each kept one remembers its place in the point's
        // own list. If the first of three is unknown, the entries carry 1 and 2, and picking the
        // second entry passes 2 to SetDestination.
        for (uint32_t i = 0; i < destinations.Count(); ++i) {
            if (destinations[i] && destinations[i]->IsKnown())
                m_destinations.Add({destinations[i], i});
        }
    }
    m_destination = 0;
    SetJumpDestinationEntries();
}

// Opens the map on the level that holds the body nearest to the ship, with that body selected.
// Both views are set straight to their targets, so nothing zooms on opening.
void icHUDStarmap::OnActivate() {
    PrepareActivate();
    m_view = MV_System;
    const icShip* ship = PlayerShip();
    m_p_system = SystemOf(ship);
    IndexBodies();
    // The nearest body to the ship decides the level the map opens on.
    icGeography* nearest = nullptr;
    float least = FLT_MAX;
    for (icGeography* body : m_bodies) {
        if (!body)
            continue;
        // The ship may be null above, but then there is no system, the table is empty and the loop
        // does not reach this call.
        const float distance = ship->DistanceBetweenCentres(body);
        // The second test accepts the first body whatever its distance, so a table with any body
        // in it yields a nearest one even if the comparison fails.
        if (distance < least || !nearest) {
            least = distance;
            nearest = body;
        }
    }
    m_level.Clear();
    m_selected = kNone;
    // Capsule space, or a system without bodies, has nothing to show.
    if (!nearest) {
        m_p_level = nullptr;
        PlaySound(AC_InvalidInput);
        GoBack();
        return;
    }
    BuildCluster();
    m_selected_system = SystemPosition(m_p_system);
    CentreOnSelectedSystem();
    m_cluster_extent = m_cluster_target_extent;
    m_cluster_centre = m_cluster_target_centre;

    m_p_level = BodyAtIndex(nearest->GeographyParentIndex());
    // When the parent is outside the table the root serves as the level, and when there is no root
    // either, the nearest body becomes its own level.
    if (!m_p_level)
        m_p_level =
            BodyAtIndex(icGeography::kSystemCentreIndex) ? BodyAtIndex(icGeography::kSystemCentreIndex) : nearest;
    ListLevel(m_p_level);
    m_selected = nearest->GeographyIndex() != 0 ? LevelPosition(nearest->GeographyIndex()) : 0;
    SetSystemEntries();
    UpdateSystemTarget();
    m_extent = m_target_extent;
    m_centre = m_target_centre;
    m_fade = 0;
}

// Puts back the caption key that SetEntries replaced while the views were in use.
void icHUDStarmap::OnDeactivate() {
    if (icHUDPageNode* node = Node())
        node->SetCaptionKey(kPageName);
}

// The page node's entries.

void icHUDStarmap::SetEntries(iiHUDMenuNode* up, iiHUDMenuNode* down, iiHUDMenuNode* left, iiHUDMenuNode* right,
                              iiHUDMenuNode* select) {
    icHUDPageNode* node = Node();
    if (!node)
        return;
    node->SetChild(iiHUDMenuNode::MC_Up, up);
    node->SetChild(iiHUDMenuNode::MC_Down, down);
    node->SetChild(iiHUDMenuNode::MC_Left, left);
    node->SetChild(iiHUDMenuNode::MC_Right, right);
    node->SetChild(iiHUDMenuNode::MC_Select, select);
    node->SetCaptionKey({});
}

void icHUDStarmap::SetClusterEntries() {
    SetEntries(m_p_zoom_in_entry.Get(), nullptr, m_p_previous_entry.Get(), m_p_next_entry.Get(), nullptr);
}

// Offers the jump before the zoom, in the order in which OnSystemCommand tests them; the two must
// agree or the entry would promise something else. Stepping is offered only from two bodies
// upwards.
void icHUDStarmap::SetSystemEntries() {
    iiHUDMenuNode* up = nullptr;
    if (IsJumpPoint())
        up = m_p_jump_entry.Get();
    else if (CanZoomInto(SelectedBody()))
        up = m_p_zoom_in_entry.Get();
    const bool several = m_level.Count() >= 2;
    SetEntries(up, m_p_zoom_out_entry.Get(), several ? m_p_previous_entry.Get() : nullptr,
               several ? m_p_next_entry.Get() : nullptr, m_p_select_entry.Get());
}

void icHUDStarmap::SetJumpDestinationEntries() {
    SetEntries(nullptr, m_p_cancel_entry.Get(), m_p_previous_entry.Get(), m_p_next_entry.Get(), nullptr);
}

void icHUDStarmap::ClearEntries() {
    SetEntries(nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Commands.

namespace {

/// One step round a list of that many, from no selection to an end.
uint32_t Wrap(uint32_t index, uint32_t count, bool back) {
    if (index >= count)
        return back ? count - 1 : 0;
    if (back)
        return index == 0 ? count - 1 : index - 1;
    return index + 1 >= count ? 0 : index + 1;
}

}  // namespace

void icHUDStarmap::OnCommand(uint32_t command) {
    switch (m_view) {
        case MV_Cluster: OnClusterCommand(command); break;
        case MV_System: OnSystemCommand(command); break;
        case MV_JumpDestination: OnJumpDestinationCommand(command); break;
        case MV_ZoomingIn:
        case MV_ZoomingOut:
            // While a zoom runs, cancel is the only command acted on; the rest are dropped without
            // a sound.
            if (command == iiHUDMenuNode::MC_Cancel) {
                PlaySound(AC_ValidInput);
                GoBack();
            }
            break;
    }
}

// EnterSystemView sets both the entries and the view, so clearing the entries and marking the zoom
// must come after it. Multiplying the cluster's target extent gives that view a zoom of its own to
// run meanwhile.
void icHUDStarmap::ZoomIntoSystem(icSolarSystem* system) {
    EnterSystemView(system);
    ClearEntries();
    m_view = MV_ZoomingIn;
    m_cluster_target_extent *= kClusterZoomFactor;
}

void icHUDStarmap::SetNavigationTarget(const iiSim& target) {
    if (icPlayerContactList* contacts = icPlayerContactList::Instance())
        contacts->SetUserNavTarget(target.ID());
    if (m_p_hud)
        m_p_hud->SetCurrentNode(nullptr);
    PlaySound(AC_TargetChanged);
}

// Cases that break fall through to refreshing the entries and the target centre. Those that return
// have already changed the view or left the page, and a refresh would put the cluster's entries
// over the new ones.
void icHUDStarmap::OnClusterCommand(uint32_t command) {
    icSolarSystem* selected = m_selected_system < m_systems.Count() ? m_systems[m_selected_system] : nullptr;
    switch (command) {
        case iiHUDMenuNode::MC_Up:
            if (!selected) {
                PlaySound(AC_InvalidInput);
                break;
            }
            PlaySound(AC_ValidInput);
            ZoomIntoSystem(selected);
            return;
        case iiHUDMenuNode::MC_Down: PlaySound(AC_InvalidInput); break;
        case iiHUDMenuNode::MC_Left:
        case iiHUDMenuNode::MC_Right:
            if (m_systems.IsEmpty()) {
                PlaySound(AC_InvalidInput);
                break;
            }
            m_selected_system = Wrap(m_selected_system, m_systems.Count(), command == iiHUDMenuNode::MC_Left);
            PlaySound(AC_ValidInput);
            break;
        case iiHUDMenuNode::MC_Cancel:
            PlaySound(AC_ValidInput);
            GoBack();
            return;
        default: break;
    }
    SetClusterEntries();
    CentreOnSelectedSystem();
}

void icHUDStarmap::OnSystemCommand(uint32_t command) {
    icGeography* selected = SelectedBody();
    switch (command) {
        case iiHUDMenuNode::MC_Up:
            if (IsJumpPoint()) {
                PlaySound(AC_ValidInput);
                EnterJumpDestinationView();
                return;
            }
            if (CanZoomInto(selected)) {
                m_p_level = selected;
                ListLevel(m_p_level);
                m_selected = 0;
                PlaySound(AC_ValidInput);
            } else {
                PlaySound(AC_InvalidInput);
            }
            break;
        case iiHUDMenuNode::MC_Down: {
            PlaySound(AC_ValidInput);
            icGeography* root = BodyAtIndex(icGeography::kSystemCentreIndex);
            // The map leaves for the cluster only from the root and once the zoom has reached its
            // target exactly. Before that, down goes through the ordinary step to the parent.
            if (m_p_level == root && m_extent == m_target_extent) {
                EnterClusterView();
                ClearEntries();
                // EnterClusterView has just set the plain cluster view and its entries, so both
                // are overridden after it. The system view's target is widened so that it keeps
                // zooming out.
                m_view = MV_ZoomingOut;
                m_target_extent *= kZoomFactor;
                return;
            }
            const icGeography* previous = m_p_level;
            if (previous) {
                // A parent outside the table counts as the root.
                icGeography* parent = BodyAtIndex(previous->GeographyParentIndex());
                m_p_level = parent ? parent : root;
                ListLevel(m_p_level);
                // The body just left becomes the selection one level up, so up and down retrace
                // the same path. If it is not listed there, entry 0 is taken.
                m_selected = LevelPosition(previous->GeographyIndex());
            }
            break;
        }
        case iiHUDMenuNode::MC_Left:
        case iiHUDMenuNode::MC_Right:
            if (m_level.IsEmpty()) {
                PlaySound(AC_InvalidInput);
                break;
            }
            m_selected = Wrap(m_selected, m_level.Count(), command == iiHUDMenuNode::MC_Left);
            PlaySound(AC_ValidInput);
            break;
        case iiHUDMenuNode::MC_Select:
            if (!selected) {
                PlaySound(AC_InvalidInput);
                break;
            }
            SetNavigationTarget(*selected);
            return;
        case iiHUDMenuNode::MC_Cancel:
            PlaySound(AC_ValidInput);
            GoBack();
            return;
        default: break;
    }
    SetSystemEntries();
    UpdateSystemTarget();
}

void icHUDStarmap::OnJumpDestinationCommand(uint32_t command) {
    switch (command) {
        case iiHUDMenuNode::MC_Down:
            // Level and selection were not touched while destinations were being chosen, so the
            // system view resumes on the same point.
            m_view = MV_System;
            SetSystemEntries();
            PlaySound(AC_ValidInput);
            return;
        case iiHUDMenuNode::MC_Left:
        case iiHUDMenuNode::MC_Right:
            if (m_destinations.IsEmpty()) {
                PlaySound(AC_InvalidInput);
                return;
            }
            m_destination = Wrap(m_destination, m_destinations.Count(), command == iiHUDMenuNode::MC_Left);
            PlaySound(AC_ValidInput);
            SetJumpDestinationEntries();
            return;
        case iiHUDMenuNode::MC_Select:
            if (!m_p_jump_point || m_destination >= m_destinations.Count()) {
                PlaySound(AC_InvalidInput);
                return;
            }
            // The point is given its chosen exit before it becomes the navigation target. The
            // stored index is used because the filtered list's positions may differ from the
            // point's own.
            m_p_jump_point->SetDestination(int32_t(m_destinations[m_destination].index));
            SetNavigationTarget(*m_p_jump_point);
            return;
        case iiHUDMenuNode::MC_Cancel:
            GoBack();
            PlaySound(AC_ValidInput);
            return;
        default: SetJumpDestinationEntries(); return;
    }
}

// The mouse.

std::array<float, 2> icHUDStarmap::Pointer() const {
    if (!m_p_hud)
        return {-FLT_MAX, -FLT_MAX};
    return {float(m_p_hud->PointerX()), float(m_p_hud->PointerY())};
}

// Screen coordinates are measured from the screen's centre to match ClusterPoint. Distances stay
// squared, as the radius is too, and an empty list leaves FLT_MAX, which fails the final test.
icSolarSystem* icHUDStarmap::PickSystem(float x, float y) const {
    const std::array<float, 2> p{x - m_screen_width / 2, y - m_screen_height / 2};
    icSolarSystem* nearest = nullptr;
    float least = FLT_MAX;
    for (icSolarSystem* system : m_systems) {
        const std::array<float, 2> point = ClusterPoint(*system);
        const float dx = point[0] - p[0], dy = point[1] - p[1];
        const float distance = dx * dx + dy * dy;
        if (distance < least) {
            least = distance;
            nearest = system;
        }
    }
    return least < kPickRadiusSquared ? nearest : nullptr;
}

icGeography* icHUDStarmap::PickBody(float x, float y) const {
    const std::array<float, 2> p{x - m_screen_width / 2, y - m_screen_height / 2};
    icGeography* nearest = nullptr;
    float least = FLT_MAX;
    for (const sMark& mark : m_marks) {
        // Bodies that crowd their parent on the screen are faded out, and not picked.
        const float offset = std::sqrt(mark.offset_x * mark.offset_x + mark.offset_y * mark.offset_y);
        // A mark with no offset at all is exempt, so it can be picked although its offset is below
        // the limit.
        if (!(mark.offset_x == 0 && mark.offset_y == 0) && offset < kHiddenMarkOffset)
            continue;
        const float dx = mark.x - p[0], dy = mark.y - p[1];
        const float distance = dx * dx + dy * dy;
        if (distance < least) {
            least = distance;
            nearest = mark.body;
        }
    }
    return least < kPickRadiusSquared ? nearest : nullptr;
}

// In the cluster, a first click selects a system and a click on the selected one zooms in. In a
// system, a body that can be zoomed into opens at once, while any other is selected first and
// becomes the navigation target on the next click. Clicks in the remaining views do nothing.
void icHUDStarmap::OnPrimaryClick(int32_t x, int32_t y) {
    if (m_view == MV_Cluster) {
        icSolarSystem* picked = PickSystem(float(x), float(y));
        if (!picked) {
            PlaySound(AC_InvalidInput);
        } else if (m_selected_system >= m_systems.Count() || picked != m_systems[m_selected_system]) {
            m_selected_system = SystemPosition(picked);
            CentreOnSelectedSystem();
            SetClusterEntries();
            PlaySound(AC_ValidInput);
        } else {
            PlaySound(AC_ValidInput);
            ZoomIntoSystem(picked);
        }
    } else if (m_view == MV_System) {
        icGeography* picked = PickBody(float(x), float(y));
        if (!picked) {
            PlaySound(AC_InvalidInput);
            return;
        }
        if (CanZoomInto(picked)) {
            m_p_level = picked;
            ListLevel(m_p_level);
            m_selected = 0;
        } else if (picked == SelectedBody()) {
            SetNavigationTarget(*picked);
            return;
        } else {
            icGeography* parent = BodyAtIndex(picked->GeographyParentIndex());
            m_p_level = parent ? parent : BodyAtIndex(icGeography::kSystemCentreIndex);
            ListLevel(m_p_level);
            m_selected = LevelPosition(picked->GeographyIndex());
        }
        PlaySound(AC_ValidInput);
        SetSystemEntries();
        UpdateSystemTarget();
    }
}

// Acts as the down command wherever the pointer is, so its effect depends on the view, and a
// running zoom ignores it.
void icHUDStarmap::OnSecondaryClick(int32_t /*x*/, int32_t /*y*/) {
    OnCommand(iiHUDMenuNode::MC_Down);
}

// The autopilot's route.

void icHUDStarmap::BuildPlannedRoute() {
    m_planned_route.Clear();
    const icShip* ship = PlayerShip();
    const icAIPilot* pilot = ship ? ship->AIPilot() : nullptr;
    const icCluster* cluster = icCluster::Instance();
    if (!icHUD::Instance() || !pilot || !cluster)
        return;
    iiSim* target = FFind<iiSim>(pilot->Target().Data().m_target_sim);
    if (!target || !target->IsGeographyBased())
        return;
    // Each step jumps through one Lagrange point, so a route that makes progress has no more steps than there are
    // points in the cluster.
    uint32_t points = 0;
    const auto count = [&](const icSolarSystem* system) {
        if (const auto* list = system ? cluster->LagrangePoints(system) : nullptr)
            points += list->Count();
    };
    count(cluster->ActiveSystem());
    for (const icSolarSystem* system : cluster->InactiveSystems())
        count(system);
    const iiSim* from = ship;
    for (uint32_t step = 0; from != target; ++step) {
        // With 4 points, steps 0 to 4 may run and the next one gives up. This ends a route that
        // circles without reaching the target.
        if (step > points) {
            m_planned_route.Clear();
            return;
        }
        icLagrangePointWaypoint* entry = nullptr;
        icLagrangePointWaypoint* exit = nullptr;
        if (!cluster->GetLPointRoute(from, target, entry, exit, false)) {
            m_planned_route.Clear();
            return;
        }
        // No pair of points means that no further jump is needed, so only the target remains to be
        // added.
        if (!entry || !exit)
            break;
        // After a jump the search starts from the exit point, which is already in the list; if the
        // next jump begins there, it must not be added twice.
        if (entry != from)
            m_planned_route.Add(entry);
        m_planned_route.Add(exit);
        from = exit;
    }
    m_planned_route.Add(target);
}

bool icHUDStarmap::IsOnPlannedRoute(const icGeography& body) const {
    // The tolerance shrinks as the scale grows: a scale of 0.5 allows 4 world units, a scale of 2
    // allows 1.
    const float tolerance = float(2 / m_scale);
    for (const iiSim* sim : m_planned_route) {
        // Positions are relative to their own system, so bodies in different worlds could seem to
        // coincide.
        if (!sim || sim->World() != body.World())
            continue;
        const FcVector d(float(sim->Position().x - body.Position().x), float(sim->Position().y - body.Position().y),
                         float(sim->Position().z - body.Position().z));
        if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance &&
            d.Length() <= tolerance)
            return true;
    }
    return false;
}
