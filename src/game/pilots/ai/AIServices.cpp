/*
 * Turns scripted or reflex wishes into orders for AI pilots, and works out the distances at which
 * ships stop. The Default functions build the target data, the approach taking its radius from the
 * marker functions. GiveOrder then finds the AI pilots behind a ship or group and runs a callback
 * on each, which wraps the data in a named order and adds it to the pilot. IsOrderComplete asks
 * the same pilots whether they are done. Apart from this, the single instance holds a current sim,
 * a target and the vector between them, refreshed when either is set.
 */
#include "game/pilots/ai/AIServices.h"

#include <algorithm>
#include <cmath>

#include "engine/sim/world/Group.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Scalar.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"

namespace {

/// Whether the object is of the named class. The geography's classes are looked up by name, since the AI only
/// needs to tell them apart.
bool IsKindOfNamed(const FcObject& object, const char* class_name) {
    // A name the registry does not know gives no class, and the answer is then false.
    const FcClass* named = FcRegistry::Instance().FindClass(class_name);
    return named && object.IsKindOf(named);
}

/// The ship's AI pilot, or null for a ship flown by nobody or by the player.
icAIPilot* AIPilotOf(const icShip& ship) {
    // The player's pilot is ruled out before the cast, so scripted orders do not reach it. A pilot
    // of another class gives null as well.
    iiPilot* pilot = ship.Pilot();
    if (!pilot || icAIPilot::IsPlayersPilot(pilot))
        return nullptr;
    return FCast<icAIPilot>(pilot);
}

}  // namespace

icAIServices* icAIServices::Instance() {
    static icAIServices services;
    return &services;
}

// The transpose and the target vector keep their old values, so they mean something only while the
// sim and target are set.
void icAIServices::Reset() {
    m_p_sim = nullptr;
    m_p_target = nullptr;
}

// The transpose of a rotation is its inverse, so the stored matrix turns world directions into the
// sim's own frame. It is a snapshot: after the sim turns or moves, this must be called again.
void icAIServices::SetSim(iiSim* sim) {
    m_p_sim = sim;
    if (sim)
        m_sim_transpose = sim->OrientationMatrix().Transposed();
    UpdateTargetVector();
}

void icAIServices::SetTarget(iiSim* target) {
    m_p_target = target;
    UpdateTargetVector();
}

// Called from both setters, so they may come in either order. With one end missing the last vector
// stays. The positions are subtracted before the result is stored, which keeps precision far from
// the origin.
void icAIServices::UpdateTargetVector() {
    if (m_p_sim && m_p_target)
        m_target_vector = FPositionSubtract(m_p_target->Position(), m_p_sim->Position());
}

// Markers.

bool icAIServices::IsImmobile(const iiSim& sim) {
    // A ship without a pilot counts as an obstacle, just like a sim that is no ship.
    const icShip* ship = FCast<icShip>(&sim);
    return !ship || !ship->Pilot();
}

// Gives the distance from the target's centre at which an approach stops. Nebulae take a share of
// their own radius, power-ups 0 so that the ship flies right into them, and the rest depends on
// the sizes of both sims.
float icAIServices::InnerMarkerRadius(const iiSim& s, const iiSim& t) {
    if (IsKindOfNamed(t, "icNebula"))
        return m_nebula_inner_factor * t.Radius();
    if (t.Type() == iiSim::T_PowerUp)
        return 0;
    const float b = s.BoundsRadius();
    // A belt's bounds are dropped on purpose: size 0 sends it to the waypoint distance below.
    float a = IsKindOfNamed(t, "icAsteroidBelt") ? 0.0f : t.BoundsRadius();
    if (IsKindOfNamed(t, "icPlanet") || IsKindOfNamed(t, "icSun"))
        a *= m_planetary_radius_factor;
    if (std::fabs(a) < kTolerance)
        return icAITarget::m_waypoint_approach_distance;
    // For bounds of 100 and 20 the first term is 120 plus the gap. The avoidance function is taken
    // both ways round, so the result is the same whichever of the two sims is the larger.
    return std::max({a + b + m_inner_marker_gap, m_inner_marker_avoidance_factor * icAITarget::AvoidanceFunction(a, b),
                     m_inner_marker_avoidance_factor * icAITarget::AvoidanceFunction(b, a)});
}

// A nebula's outer marker is its full radius, not a multiple of the inner one. A power-up's stays
// 0.
float icAIServices::OuterMarkerRadius(const iiSim& s, const iiSim& t) {
    if (IsKindOfNamed(t, "icNebula"))
        return t.Radius();
    return m_outer_marker_factor * InnerMarkerRadius(s, t);
}

// The second term keeps the marker at least the LDS approach distance beyond the target's bounds,
// however small the outer marker is.
float icAIServices::FarOuterMarkerRadius(const iiSim& s, const iiSim& t) {
    return std::max(OuterMarkerRadius(s, t) + m_far_outer_lds_share * icAITarget::m_lds_approach_distance,
                    t.BoundsRadius() + icAITarget::m_lds_approach_distance);
}

// Returns the largest avoidance radius among the immobile bodies that reach over the point, or 0
// when none does or the sim is in no world. It walks through every sim of the world, so it is
// costly to call often.
float icAIServices::CorrectRadius(const iiSim& s, const FcGenericVector<double>& point) {
    float best = 0;
    const FcWorld* world = s.World();
    if (!world)
        return best;
    for (FiSim* other : world->Sims()) {
        const iiSim* body = FCast<iiSim>(other);
        if (!body)
            continue;
        const FcGenericVector<float> d = FPositionSubtract(body->Position(), point);
        // The cheap tests on each axis come first and throw out most distant sims before the
        // length and the class are looked at.
        if (std::fabs(d.x) > m_correction_search_extent || std::fabs(d.y) > m_correction_search_extent ||
            std::fabs(d.z) > m_correction_search_extent || d.LengthSquared() > m_correction_search_range_squared ||
            !IsImmobile(*body))
            continue;
        const float r = icAITarget::AvoidanceFunction(body->BoundsRadius(), s.BoundsRadius()) + m_correction_margin;
        // A body counts only if the point lies inside its radius. With radii 300 and 500 at
        // distances 200 and 450 the result is 500; a radius of 800 at distance 900 changes
        // nothing.
        if (d.Length() < r && best < r)
            best = r;
    }
    return best;
}

void icAIServices::CorrectForRadius(const iiSim& s, const iiSim& t, float& radius) {
    const FcGenericVector<double> to_target = t.Position() - s.Position();
    const double distance = to_target.Length();
    // Two sims in the same place have no direction between them, and the division below would be
    // by 0; the radius stays as given.
    if (distance <= 0)
        return;
    // The point on the line to the target where the ship would stop: at distance 1000 with radius
    // 200 the factor is 0.8, so 800 along and 200 short.
    const FcGenericVector<double> stop = s.Position() + to_target * (1.0 - double(radius) / distance);
    const float corrected = CorrectRadius(s, stop);
    // A result of 0 means the point is clear. Otherwise the new radius replaces the old one, and
    // the new stopping point is not tested again.
    if (std::fabs(corrected) >= kTolerance)
        radius = corrected;
}

// Standard data.

namespace {

/// The target part of an approach: a sim to stop short of, or a group to choose one from.
icAITarget::cData ApproachData(const FcObject* ship, const FcObject* target) {
    icAITarget::cData data;
    const iiSim* sim = FCast<iiSim>(target);
    if (sim) {
        const iiSim* steerer = FCast<iiSim>(ship);
        // A marker radius needs one particular ship to measure. A group, or no ship at all, leaves
        // the indicator value in its place.
        float radius = icAIServices::m_inner_radius_indicator;
        if (steerer && !FCast<FcGroup>(ship))
            radius = icAIServices::InnerMarkerRadius(*steerer, *sim);
        data.SetRadius(radius);
        // The cap keeps the completion radius from growing along with very large targets.
        data.m_completion_radius = std::min(icAIServices::m_approach_completion_share * radius,
                                            icAITarget::m_maximum_standard_completion_radius);
        data.SetTargetSim(sim->ID());
    } else if (target) {
        // No single sim is named here, so both flags are raised by hand.
        data.m_target_group = target->ID();
        data.SetFlag(icAITarget::cData::TargetSimSet | icAITarget::cData::TargetGroupSet);
        data.SetRadius(icAIServices::m_inner_radius_indicator);
    }
    data.SetFlag(icAITarget::cData::CombinedTarget | icAITarget::cData::CompleteWithinRadius |
                 icAITarget::cData::EqualiseTargetFromGroup);
    return data;
}

}  // namespace

icAITarget::cData icAIServices::DefaultApproach(const FcObject* ship, const FcObject* target) {
    return ApproachData(ship, target);
}

// Keeps the approach's target and radii and drops only the position and orientation components.
icAITarget::cData icAIServices::DefaultFormate(const FcObject* ship, const FcObject* target) {
    icAITarget::cData data = ApproachData(ship, target);
    data.ClearFlag(icAITarget::cData::PositionComponent | icAITarget::cData::OrientationComponent);
    return data;
}

icAITarget::cData icAIServices::DefaultFlee(const iiSim* attacker) {
    icAITarget::cData data;
    data.SetTargetSim(attacker ? attacker->ID() : 0);
    // The factor puts the radius far out of reach, so the ship keeps running until the completion
    // radius ends it. The field is written directly, hence the RadiusSet flag raised by hand
    // below.
    data.m_radius = icAITarget::m_lds_entry_distance * 1.0e10f;
    data.m_completion_radius = icAITarget::m_lds_approach_distance;
    data.SetFlag(icAITarget::cData::CombinedTarget | icAITarget::cData::RadiusSet);
    data.ClearFlag(icAITarget::cData::PositionComponent | icAITarget::cData::OrientationComponent);
    data.SetFlag(icAITarget::cData::Fleeing);
    return data;
}

// Unlike an approach, an attack sets no radius and no completion flag.
icAITarget::cData icAIServices::DefaultAttack(const FcObject* target) {
    icAITarget::cData data;
    if (FCast<iiSim>(target)) {
        data.SetTargetSim(target->ID());
    } else if (target) {
        data.m_target_group = target->ID();
        data.SetFlag(icAITarget::cData::TargetSimSet | icAITarget::cData::TargetGroupSet);
    }
    data.SetFlag(icAITarget::cData::CombinedTarget | icAITarget::cData::EqualiseTargetFromGroup);
    data.ClearFlag(icAITarget::cData::PositionComponent | icAITarget::cData::OrientationComponent);
    return data;
}

// Orders.

void icAIServices::GiveOrder(FcObject* receiver, FtOrderCallback callback, icAITarget::cData* data) const {
    if (!receiver || !callback)
        return;
    if (icShip* ship = FCast<icShip>(receiver)) {
        if (icAIPilot* pilot = AIPilotOf(*ship))
            callback(pilot, data);
        return;
    }
    FcGroup* group = FCast<FcGroup>(receiver);
    if (!group)
        return;
    if (data)
        data->SetShipGroup(group->ID());
    FcGroup::cSimIterator sims(*group);
    for (sims.First(); !sims.Done(); sims.Next()) {
        if (icShip* member = FCast<icShip>(&sims.Item()))
            if (icAIPilot* pilot = AIPilotOf(*member))
                callback(pilot, data);
    }
}

// Ships without an AI pilot count as done, so they cannot hold up a script that waits for a group.
// An empty group, or a receiver that is neither ship nor group, is complete too.
bool icAIServices::IsOrderComplete(FcObject* receiver) const {
    if (icShip* ship = FCast<icShip>(receiver)) {
        const icAIPilot* pilot = AIPilotOf(*ship);
        return !pilot || pilot->IsOrderComplete();
    }
    if (FcGroup* group = FCast<FcGroup>(receiver)) {
        FcGroup::cSimIterator sims(*group);
        for (sims.First(); !sims.Done(); sims.Next())
            if (icShip* member = FCast<icShip>(&sims.Item()))
                if (const icAIPilot* pilot = AIPilotOf(*member); pilot && !pilot->IsOrderComplete())
                    return false;
    }
    return true;
}

namespace {

// Null data becomes a default block. NoFlags sets these orders apart from the Reactive ones that a
// pilot gives itself.
void GiveScripted(icAIPilot* pilot, const icAITarget::cData* data, const char* name, icAIOrder::eAgent agent) {
    if (pilot)
        pilot->AddOrder(icAIOrder(name, data ? *data : icAITarget::cData(), agent, icAIOrder::NoFlags));
}

}  // namespace

// The data goes unused; the parameter is there to fit the callback type. Only the current order
// goes, while Purge empties all the slots.
void icAIServices::RemoveOrder(icAIPilot* pilot, icAITarget::cData*) {
    if (pilot)
        pilot->RemoveCurrentOrder();
}

void icAIServices::Purge(icAIPilot* pilot, icAITarget::cData*) {
    if (pilot)
        pilot->ClearOrders();
}

void icAIServices::Approach(icAIPilot* pilot, icAITarget::cData* data) {
    GiveScripted(pilot, data, "ScriptedApproach", icAIOrder::Approach);
}

void icAIServices::Formate(icAIPilot* pilot, icAITarget::cData* data) {
    GiveScripted(pilot, data, "ScriptedFormate", icAIOrder::Formate);
}

void icAIServices::Escort(icAIPilot* pilot, icAITarget::cData* data) {
    GiveScripted(pilot, data, "ScriptedEscort", icAIOrder::Escort);
}

// An unarmed ship ignores the order and carries on with what it was doing, so in a mixed group
// only the armed members attack. Missiles alone are enough to count as armed.
void icAIServices::Attack(icAIPilot* pilot, icAITarget::cData* data) {
    const icShip* ship = pilot ? pilot->Ship() : nullptr;
    if (!ship)
        return;
    unsigned missiles = 0;
    unsigned others = 0;
    ship->CountWeapons(missiles, others);
    if (missiles + others > 0)
        GiveScripted(pilot, data, "ScriptedAttack", icAIOrder::Attack);
}

// The Fleeing flag and the far radius come from DefaultFlee; null data does not bring them in.
void icAIServices::Flee(icAIPilot* pilot, icAITarget::cData* data) {
    GiveScripted(pilot, data, "ScriptedFlee", icAIOrder::Flee);
}

void icAIServices::Dock(icAIPilot* pilot, icAITarget::cData* data) {
    GiveScripted(pilot, data, "ScriptedDock", icAIOrder::Dock);
}
