/*
 * Links Lagrange points to each other, queues the ships that wait at them and decides when a ship
 * may jump. Each link is held at both ends, in the source's destinations and in the target's back
 * list, so that either point can be deleted first without leaving a dangling pointer. FindJumper
 * prunes the queue as it walks it. Both forms of TryToJump end in the same chain of tests, and a
 * ship that passes is handed to the capsule space. Changes to the links raise a shared revision,
 * which tells holders of a summary to rebuild it.
 */
#include "game/world/system/LagrangePoint.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/Group.h"
#include "engine/utils/object/Registry.h"
#include "game/career/SaveGame.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icLagrangePointWaypoint);

uint64_t icLagrangePointWaypoint::s_link_revision = 0;

icLagrangePointWaypoint::icLagrangePointWaypoint() {
    SetSensorType(kSensorType);
    SetType(T_LagrangePoint);
    SetIndestructible(true);
    SetCollisionMask(kCollidesWithAll);
    SetRadius(kRadius);
    NoteLinkChange();
}

icLagrangePointWaypoint::icLagrangePointWaypoint(const icLagrangePointWaypoint& other)
    : icGeography(other), m_destinations(other.m_destinations), m_interstellar(other.m_interstellar) {
    // The copy enters itself in the back list of its destinations, so that they can drop its links
    // when they die. The original's own back list is not copied: links to the original do not lead
    // to the copy.
    for (icLagrangePointWaypoint* destination : m_destinations) {
        if (destination)
            destination->m_linked_from.Add(this);
    }
    NoteLinkChange();
}

icLagrangePointWaypoint::~icLagrangePointWaypoint() {
    // A link to a point that is gone would send jumps, routes and the star map to freed memory, and nothing could
    // tell it apart from a live one: links die with the point at both ends.
    for (icLagrangePointWaypoint* destination : m_destinations) {
        if (destination)
            destination->m_linked_from.RemoveValue(this);
    }
    // RemoveLinksTo does not touch this back list, so it can be walked meanwhile. A source with
    // two links here is listed twice; its second call finds nothing left to remove.
    for (icLagrangePointWaypoint* source : m_linked_from)
        source->RemoveLinksTo(*this);
    if (icCluster* cluster = icCluster::Instance())
        cluster->ForgetLagrangePoint(*this);
    // Whoever summarised the links must look again.
    NoteLinkChange();
}

std::unique_ptr<FcObject> icLagrangePointWaypoint::Clone() const {
    return std::make_unique<icLagrangePointWaypoint>(*this);
}

void icLagrangePointWaypoint::AddDestination(icLagrangePointWaypoint* destination) {
    // A null destination is stored too and takes up an index, so whoever reads the list must check
    // for null.
    m_destinations.Add(destination);
    if (destination)
        destination->m_linked_from.Add(this);
    NoteLinkChange();
}

void icLagrangePointWaypoint::RemoveLinksTo(const icLagrangePointWaypoint& gone) {
    // Walking from the end keeps the indices still to be visited valid, and one pass removes
    // duplicates. With A, B, A, C and index 3 chosen, removing A at 2 makes the choice 2, and
    // removing A at 0 makes it 1, which is still C.
    for (uint32_t i = m_destinations.Count(); i-- > 0;) {
        if (m_destinations[i] != &gone)
            continue;
        m_destinations.RemoveOrdered(i);
        const auto index = static_cast<int32_t>(i);
        if (m_destination_index == index)
            m_destination_index = -1;
        else if (m_destination_index > index)
            --m_destination_index;
    }
    NoteLinkChange();
}

void icLagrangePointWaypoint::SetDestination(int32_t index) {
    const bool valid = index >= 0 && static_cast<uint32_t>(index) < m_destinations.Count();
    m_destination_index = valid ? index : -1;
}

icLagrangePointWaypoint* icLagrangePointWaypoint::Destination() const {
    // The range is checked again because TryToJump with an override sets index 0 even when the
    // list is empty.
    const bool valid = m_destination_index >= 0 && static_cast<uint32_t>(m_destination_index) < m_destinations.Count();
    return valid ? m_destinations[static_cast<uint32_t>(m_destination_index)] : nullptr;
}

bool icLagrangePointWaypoint::IsKnown() const {
    const icSolarSystem* system = System();
    const icSaveGame* save = icSaveGame::Instance();
    return !system || !save || save->IsKnown(*system, GeographyIndex());
}

void icLagrangePointWaypoint::SetKnownState(bool known) {
    const icSolarSystem* system = System();
    if (icSaveGame* save = icSaveGame::Instance(); system && save)
        save->SetKnown(*system, *this, known);
}

void icLagrangePointWaypoint::AddJumper(const iiSim* sim) {
    // The queue holds identifiers, not pointers, so a ship deleted while waiting is simply no
    // longer found by the registry.
    if (sim)
        m_jumpers.Add(sim->ID());
}

void icLagrangePointWaypoint::RemoveJumper(const iiSim* sim) {
    if (!sim)
        return;
    const int32_t at = m_jumpers.Find(sim->ID());
    if (at >= 0)
        m_jumpers.RemoveOrdered(static_cast<uint32_t>(at));
}

// Adds up the wait pair by pair until it meets the sim. The first ship present waits 0; each later
// one adds 2.5 times the avoidance between it and the ship ahead, plus that ship's escorts, capped
// at 4000. With no groups and an avoidance of 200 for each pair, the third ship waits 500 + 500 =
// 1000. Entries behind the sim are not looked at, so they are not pruned. For a null sim the whole
// queue is walked and the result is -1.
int32_t icLagrangePointWaypoint::FindJumper(const iiSim* sim, float& wait) {
    wait = 0;
    int32_t position = 0;
    const iiSim* previous = nullptr;
    for (uint32_t i = 0; i < m_jumpers.Count();) {
        const iiSim* jumper = FCast<iiSim>(FcRegistry::Instance().FindInstance(m_jumpers[i]));
        if (!jumper || FDistanceSquared(jumper->Position(), Position()) > kQueueRangeSquared) {
            // Gone, or gave up: the entry goes, but still counts in this walk.
            m_jumpers.RemoveOrdered(i);
            ++position;
            continue;
        }
        if (previous) {
            if (const FcGroup* group = previous->Group()) {
                float escorts = 0;
                for (uint32_t m = 0; m < group->SimCount(); ++m) {
                    const FiSim* member = group->Sim(m);
                    if (member && member != previous)
                        escorts += icAITarget::AvoidanceFunction(previous->BoundsRadius(), member->BoundsRadius());
                }
                wait += std::min(escorts, kMaxGroupWait);
            }
            wait += kWaitPerShip * icAITarget::AvoidanceFunction(previous->BoundsRadius(), jumper->BoundsRadius());
        } else {
            wait = 0;
        }
        if (sim && jumper->ID() == sim->ID())
            return position;
        previous = jumper;
        ++position;
        ++i;
    }
    return -1;
}

bool icLagrangePointWaypoint::IsInJumpZone(const FcVector& d) const {
    const float range = m_max_jump_range;
    // The box test spares far ships the squares, and the sphere then cuts the corners: with a
    // range of 500, an offset of (400, 400, 0) passes each axis but fails on 320000 > 250000.
    return std::fabs(d.x) <= range && std::fabs(d.y) <= range && std::fabs(d.z) <= range &&
           d.x * d.x + d.y * d.y + d.z * d.z <= range * range;
}

bool icLagrangePointWaypoint::TryToJump(iiSim& sim, bool ignore_position, icLagrangePointWaypoint* override) const {
    const icShip* ship = FCast<icShip>(&sim);
    icCapsuleDrive* drive = ship ? ship->CapsuleDrive() : nullptr;
    // A negative index refuses the jump even when an override is given.
    if (!drive || drive->State() != icCapacitor::Charged || m_destination_index < 0)
        return false;
    icLagrangePointWaypoint* destination = override ? override : Destination();
    if (!destination)
        return false;

    const FcVector d = FPositionSubtract(sim.Position(), Position());
    if (!ignore_position && !IsInJumpZone(d))
        return false;
    const FcMatrix3x3& axes = OrientationMatrix();
    const FcVector forward = axes.Row(2);
    if (FDotProduct(forward, sim.OrientationMatrix().Row(2)) < std::cos(m_max_jump_angle))
        return false;
    // Only from behind the point's plane, as seen along its axis.
    if (!ignore_position && FDotProduct(d, forward) >= 0)
        return false;
    // Speed is measured along the point's axis, so a ship doing 3000 at 60 degrees to it counts as
    // 1500, within the default limits.
    const float speed = FDotProduct(forward, sim.Velocity());
    if (speed < m_min_jump_speed || speed > m_max_jump_speed)
        return false;

    icCapsuleSpace* space = icCapsuleSpace::Instance();
    if (!space)
        return false;
    space->RegisterJump(sim, *destination, 0, 0, 0, false);
    // Every refusal returns before this, so a ship turned away keeps its charge.
    drive->Discharge();
    return true;
}

bool icLagrangePointWaypoint::TryToJump(iiSim& sim, icLagrangePointWaypoint* destination, bool ignore_position,
                                        icLagrangePointWaypoint* override) const {
    const int32_t kept = m_destination_index;
    bool jumped = false;
    if (override) {
        // Index 0 is there to pass the check for a chosen destination; the jump itself goes to the
        // override.
        m_destination_index = 0;
        jumped = TryToJump(sim, ignore_position, override);
    } else {
        // An unknown destination returns before the index is touched, so there is nothing to
        // restore.
        const int32_t at = m_destinations.Find(destination);
        if (at < 0)
            return false;
        m_destination_index = at;
        jumped = TryToJump(sim, ignore_position, nullptr);
    }
    m_destination_index = kept;
    return jumped;
}

void icLagrangePointWaypoint::DrawDebugInfo(FcFont* font, FcPoint<float>& position, uint32_t page) const {
    icGeography::DrawDebugInfo(font, position, page);
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    icAITarget::DisplayTitle(engine, font, position, "L-Point Info");
    FcString line;
    line.Format("Usable [%c]   Interstellar [%c]   Destination (-1 = none) [%d]", IsKnown() ? 'Y' : 'N',
                m_interstellar ? 'Y' : 'N', m_destination_index);
    icAITarget::DisplayText(engine, font, position, line);
}
