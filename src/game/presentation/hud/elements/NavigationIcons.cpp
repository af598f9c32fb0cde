/*
 * Draws wireframes around two navigation objects: the nearest Lagrange point and the waypoint the
 * HUD has targeted. Each Draw finds its object and goes on only if that object is in the same
 * world as the player's ship. DrawFor then gets a depth from FarDepth, enters the object's frame,
 * draws a mesh built once at construction, and pops the engine state. The Lagrange mesh is
 * coloured by edge index, so the order in which its edges are built matters.
 */
#include "game/presentation/hud/elements/NavigationIcons.h"

#include <cmath>
#include <numbers>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/World.h"
#include "engine/utils/object/Registry.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/world/system/LagrangePoint.h"

ZELK_REGISTER_ABSTRACT(iiHUDNavigationIcon);
ZELK_REGISTER(icHUDLagrangeIcon);
ZELK_REGISTER(icHUDWaypointIcon);

namespace {

const FcColour kBelowWaist{0, 0, 1};
const FcColour kAboveWaist{1, 0, 0};

const icShip* PlayerShip() {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    return contacts ? contacts->Ship() : nullptr;
}

/// The sim's place relative to the graphics focus of its world.
FcVector CentreOf(const FiSim& sim) {
    // World() must not be null here; both Draw methods check it first. The subtraction comes
    // before the conversion to FcVector, so it is the small offset that is converted and not the
    // large world position.
    return FcVector(sim.Position() - sim.World()->GraphicsFocus());
}

}  // namespace

// Only the centre is tested against `deepest`, while the result is the depth of the icon's far
// side. A Lagrange point at depth 50000 still passes and gives about 52121, as its cull radius is
// about 2121.
float iiHUDNavigationIcon::FarDepth(const FcVector& centre, float radius, float deepest) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    if (engine.OutsideViewFrustrum(centre, radius))
        return -1;
    FcVector screen = centre;
    engine.TransformWorldToViewport(screen);
    if (screen.z > deepest)
        return -1;
    return screen.z + radius;
}

// Pushes one transform state that the caller must pop. Callers enter only after FarDepth has
// accepted the icon, so their early return leaves nothing on the stack.
void iiHUDNavigationIcon::EnterFrame(const FiSim& sim, const FcVector& centre) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.Push(FcGraphicsEngine::kStateTransform);
    engine.SetTransform(FcMatrix4x4(centre, sim.OrientationMatrix()));
}

void icHUDLagrangeIcon::BuildMesh() {
    for (uint32_t ring = 0; ring < kRings; ++ring) {
        // The rings lie 500 apart, from -1500 to 1500, which puts ring 3, the waist, at zero.
        const float z = -kHeight / 2 + float(ring) * kHeight / float(kRings - 1);
        // The radius grows from the waist to three times its width at both ends: 375 at z = 0, 750
        // at 1000 and 1125 at 1500.
        const float radius = (2 * (1 - std::cos(z * std::numbers::pi_v<float> / kHeight)) + 1) * kWaistRadius;
        for (uint32_t k = 0; k < kDirections; ++k) {
            const float angle = float(k) * std::numbers::pi_v<float> / 6;
            m_vertices[ring * kDirections + k] = {radius * std::cos(angle), radius * std::sin(angle), z};
        }
    }
    // The edges must fill the array exactly: 12 for the waist, then 60 for each half (three rings
    // of 12 and two sets of 12 spokes), 132 in all. The halves therefore start at 12 and 72, the
    // indices at which DrawFor changes colour.
    uint32_t edge = 0;
    const auto add = [&](uint32_t a, uint32_t b) { m_edges[edge++] = {uint16_t(a), uint16_t(b)}; };
    for (uint32_t k = 0; k < kDirections; ++k)
        add(kWaist * kDirections + k, kWaist * kDirections + (k + 1) % kDirections);
    // Each half: its rings, with spokes towards the waist from the end, but none onto the waist ring itself.
    for (const auto& [first, last] : {std::pair{0u, 2u}, {4u, 6u}}) {
        for (uint32_t ring = first; ring <= last; ++ring) {
            for (uint32_t k = 0; k < kDirections; ++k) {
                add(ring * kDirections + k, ring * kDirections + (k + 1) % kDirections);
                if (ring < last)
                    add(ring * kDirections + k, (ring + 1) * kDirections + k);
            }
        }
    }
}

void icHUDLagrangeIcon::Draw() {
    const icShip* ship = PlayerShip();
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    const icContact* nearest = contacts ? contacts->NearestLagrangePoint() : nullptr;
    if (!ship || !nearest)
        return;
    // The contact leads to its sim through the registry, and the result is used only if it is a
    // Lagrange waypoint.
    const auto* point = FCast<icLagrangePointWaypoint>(FcRegistry::Instance().FindInstance(nearest->sim));
    if (point && point->World() && point->World() == ship->World())
        DrawFor(*point, CentreOf(*point));
}

void icHUDLagrangeIcon::DrawFor(const FiSim& point, const FcVector& centre) {
    const float far = FarDepth(centre, kCullRadius, kDeepest);
    if (far < 0)
        return;
    EnterFrame(point, centre);
    BeginLines3D(0, far, 0.4f, 1.0f, 0, 1.0f, false);
    SetLineColour(kGreen);
    for (uint32_t i = 0; i < m_edges.size(); ++i) {
        if (i == kFirstLowerEdge)
            SetLineColour(kBelowWaist);
        else if (i == kFirstUpperEdge)
            SetLineColour(kAboveWaist);
        AddLine3D(m_vertices[m_edges[i].first], m_vertices[m_edges[i].second], 1, 1);
    }
    EndLines3D();
    FcGraphicsEngine::Instance().Pop();
}

void icHUDWaypointIcon::BuildMesh() {
    // The vertex index holds one bit per axis: 4 for x, 2 for y and 1 for z. Vertex 5 is thus
    // (150, -150, 150).
    for (uint32_t i = 0; i < 2; ++i) {
        for (uint32_t j = 0; j < 2; ++j) {
            for (uint32_t k = 0; k < 2; ++k)
                m_vertices[4 * i + 2 * j + k] = {(float(i) - 0.5f) * kSize, (float(j) - 0.5f) * kSize,
                                                 (float(k) - 0.5f) * kSize};
        }
    }
    // Each edge joins two vertices whose indices differ in a single bit, such as 1 and 5 along x.
    m_edges = {{{0, 1}, {1, 5}, {5, 4}, {4, 0}, {2, 3}, {3, 7}, {7, 6}, {6, 2}, {0, 2}, {1, 3}, {5, 7}, {4, 6}}};
}

void icHUDWaypointIcon::Draw() {
    const icShip* ship = PlayerShip();
    const iiSim* sim = m_p_hud && m_p_hud->Target() ? m_p_hud->Target()->m_p_sim : nullptr;
    if (ship && sim && sim->Type() == iiSim::T_Waypoint && sim->World() && sim->World() == ship->World())
        DrawFor(*sim, CentreOf(*sim));
}

void icHUDWaypointIcon::DrawFor(const FiSim& waypoint, const FcVector& centre) {
    const float far = FarDepth(centre, kCullRadius, kDeepest);
    if (far < 0)
        return;
    EnterFrame(waypoint, centre);
    // Falls from 1 near the viewer to 0 at kDeepest, so a far side at 7500 gives 0.5. The clamp is
    // needed because `far` includes the radius and can pass 15000, which would make the value
    // negative.
    const float nearness = 1 - std::min(far / kDeepest, 1.0f);
    BeginLines3D(0, far, 0.3f * nearness, nearness, 0.4f, 1.3f, false);
    SetLineColour(kGreen);
    for (const FtEdge& edge : m_edges)
        AddLine3D(m_vertices[edge.first], m_vertices[edge.second], 1, 1);
    EndLines3D();
    FcGraphicsEngine::Instance().Pop();
}
