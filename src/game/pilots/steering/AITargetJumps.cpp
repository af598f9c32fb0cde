// Routes to targets in other star systems. The controller asks the cluster for a route of L-points and flies
// each hop as an auxiliary target whose stage it keeps in the target's order flags: approach the entry point,
// queue, hold in line, speed into the point and wait to arrive.

#include "engine/sim/world/World.h"
#include "game/career/Log.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

namespace {

/// The approach to the entry L-point.
constexpr float kEntryRadius = 10000;
constexpr float kEntryCompletionRadius = 20;
constexpr float kEntryCompletionVelocity = 0.5f;
/// Speeding into the point: aim this far past it along its axis.
constexpr float kJumpRunLength = 100;
/// Holding in line: close enough to the queue point.
constexpr float kQueueCompletionRadius = 10;
/// A refused jump goes on being tried only while the point still lies this well ahead.
constexpr float kJumpRetryDirection = 0.7f;

/// A capsule drive that can still jump.
icCapsuleDrive* WorkingDrive(const icShip* ship) {
    // A null ship, a ship without a drive and a destroyed drive all come out as null, so the
    // caller needs a single test.
    icCapsuleDrive* drive = ship ? ship->CapsuleDrive() : nullptr;
    return drive && !drive->IsDestroyed() ? drive : nullptr;
}

}  // namespace

// False for a ship without a drive as well as for one whose drive is charged, so false alone does
// not mean ready to jump.
bool icAITarget::IsCapsuleDriveCharging() const {
    const icCapsuleDrive* drive = m_p_ship ? m_p_ship->CapsuleDrive() : nullptr;
    return IsCapsuleJumpQueueing() && drive && !drive->IsCharged();
}

// The destination is kept as an ID and looked up on each call. Zero stands for no destination and
// gives null.
icLagrangePointWaypoint* icAITarget::TargetLP() const {
    return m_capsule_destination ? FFind<icLagrangePointWaypoint>(m_capsule_destination) : nullptr;
}

// During a hop the auxiliary data's target sim is the entry point, so m_p_data must still be the
// hop's own data when this is called.
icLagrangePointWaypoint* icAITarget::JumpEntry() const {
    return IsCapsuleJumping() ? FFind<icLagrangePointWaypoint>(m_p_data->m_target_sim) : nullptr;
}

void icAITarget::StartCapsuleJump(icLagrangePointWaypoint* entry, icLagrangePointWaypoint* destination) {
    if (icCapsuleDrive* drive = m_p_ship ? m_p_ship->CapsuleDrive() : nullptr)
        drive->TurnOn();
    // Flags left by an earlier detour or hop go first, because GetNewCapsuleJumpStage builds a
    // fresh approach only when no jump is under way. A leftover poll flag would also send
    // PollForCapsuleJump into the wrong branch.
    ClearFlag(AvoidanceTarget | CapsuleJumpTarget | PollLPQueuing | PollWorldChange | PollForJumping);
    GetNewCapsuleJumpStage(entry, destination, -1);
    m_capsule_destination = destination ? destination->ID() : 0;
}

// False means the target cannot be reached. True covers a planned hop as well as the cases where
// there is nothing to plan.
bool icAITarget::ComputeLPRouting() {
    // A hop or detour already being flown is left alone, so the route is not planned again halfway
    // through it.
    if (IsAuxiliaryTarget() || m_data.m_target_sim == 0 || !m_data.IsFlagSet(cData::TargetSimSet) || !m_p_ship)
        return true;
    if (WorkingDrive(m_p_ship)) {
        const iiSim* target = FFind<iiSim>(m_data.m_target_sim);
        const icCluster* cluster = icCluster::Instance();
        if (!target || !cluster)
            return true;
        icLagrangePointWaypoint* entry = nullptr;
        icLagrangePointWaypoint* destination = nullptr;
        if (!cluster->GetLPointRoute(m_p_ship, target, entry, destination, true)) {
            if (m_p_ship->IsPlayerShip())
                if (icLog* log = icLog::Instance())
                    log->LogEvent(icLog::E_NoLPointRoute, FcString(), 0);
            return false;
        }
        // No pair of points: the target is in this system.
        if (!entry || !destination)
            return true;
        StartCapsuleJump(entry, destination);
        return true;
    }
    // Without a working drive only a target in the ship's own world can be reached.
    ValidateTargetSim(true);
    return m_p_target_sim && m_p_target_sim->World() == m_p_ship->World();
}

// Takes the given points without asking the cluster for a route. The entry must be in the sim's
// own world; a null destination is accepted and stored as zero.
bool icAITarget::ForceLPUse(icLagrangePointWaypoint* entry, icLagrangePointWaypoint* destination) {
    if (!entry || !m_p_sim || entry->World() != m_p_sim->World() || !m_p_ship || !m_p_ship->CapsuleDrive())
        return false;
    CleanAuxiliaryTarget();
    StartCapsuleJump(entry, destination);
    return true;
}

void icAITarget::InformNoLPRoute() {
    if (m_p_ship && m_p_ship->IsPlayerShip()) {
        if (icLog* log = icLog::Instance()) {
            const icCapsuleDrive* drive = m_p_ship->CapsuleDrive();
            // The most basic cause wins: a missing drive is reported before a destroyed one, and
            // the route is blamed only when the drive works.
            const icLog::eEvent event = !drive                 ? icLog::E_NoCapsuleDrive
                                        : drive->IsDestroyed() ? icLog::E_CapsuleDriveDestroyed
                                                               : icLog::E_NoLPointRoute;
            log->LogEvent(event, FcString(), 0);
        }
    }
    // Outside the player test, so the order is given up for every ship and only the log entry is
    // the player's.
    SetFlag(RequestAbortion);
    ValidateTargetSim(false);
}

// Moves the hop on by at most one stage per call. True means the hop goes on; false means it could
// not start or has ended, after Accelerate or Arrived. Arrived is never set here but by
// PollForCapsuleJump.
bool icAITarget::GetNewCapsuleJumpStage(iiSim* entry, iiSim* /*destination*/, int32_t queue_position) {
    if (!IsCapsuleJumping()) {
        if (!entry)
            return false;
        SetFlag(CapsuleJumpTarget);
        auto* jump = new cData;
        jump->SetTargetSim(entry->ID());
        jump->SetRadius(kEntryRadius);
        jump->m_order_flags = Approach;
        jump->SetCombinedTarget();
        jump->m_completion_radius = kEntryCompletionRadius;
        jump->SetFlag(cData::CompleteWithinRadius);
        jump->m_completion_velocity = kEntryCompletionVelocity;
        jump->ClearFlag(cData::NoAvoidance);
        // Read from the data still in force, so it has to come before DeleteAuxiliaryTarget and
        // the switch of m_p_data.
        if (m_p_data->IsFlagSet(cData::DoNotUseLDS))
            jump->SetFlag(cData::DoNotUseLDS);
        DeleteAuxiliaryTarget();
        m_p_data = jump;
        if (icCapsuleDrive* drive = m_p_ship ? m_p_ship->CapsuleDrive() : nullptr)
            drive->TurnOn();
        return true;
    }
    cData& jump = *m_p_data;
    switch (jump.m_order_flags) {
        case Approach:
            jump.m_order_flags = Queue;
            if (icLagrangePointWaypoint* point = JumpEntry())
                point->AddJumper(m_p_sim);
            SetFlag(PollLPQueuing);
            return true;
        case Queue:
            // -1 means no place in line yet, so the stage waits.
            if (queue_position == -1)
                return true;
            jump.m_order_flags = Queued;
            jump.SetOrientationTarget();
            jump.SetPositionTarget();
            jump.SetFlag(cData::OrientForDirection | cData::RelativeTargetOrientation);
            return true;
        case Queued: {
            const icCapsuleDrive* drive = m_p_ship ? m_p_ship->CapsuleDrive() : nullptr;
            // Only the head of the line with a charged drive may go: position 2, or position 0
            // while still charging, stays in Queued.
            if (queue_position != 0 || !drive || !drive->IsCharged())
                return true;
            // PollForCapsuleJump tests this flag before PollForJumping, so the jump would never be
            // tried if it stayed set.
            ClearFlag(PollLPQueuing);
            jump.m_order_flags = Accelerate;
            m_queue_position = -1;
            jump.SetLocalTargetVector({0, 0, kJumpRunLength});
            jump.m_completion_radius = 0;
            jump.m_radius = 0;
            jump.m_completion_velocity = -1;
            jump.SetFlag(cData::TargetVelocitySet | cData::LocalTargetVelocity | cData::NoAvoidance |
                         cData::RelativeTargetVelocity);
            if (const icLagrangePointWaypoint* point = JumpEntry())
                jump.m_target_velocity = {0, 0, point->AverageJumpSpeed()};
            if (m_p_sim->IsSpeedLimited()) {
                // Records that the limit was lifted here, so that Arrived restores only what this
                // hop changed.
                SetFlag(SpeedLimitLifted);
                m_p_sim->SetIgnoreSpeedLimit(true);
            }
            SetFlag(PollForJumping);
            return true;
        }
        case Accelerate:
            // Ended without a jump: out of the line, and the route is planned again.
            if (icLagrangePointWaypoint* point = JumpEntry())
                point->RemoveJumper(m_p_sim);
            jump.m_avoidance_exception = 0;
            jump.ClearFlag(cData::NoAvoidance);
            return false;
        case Arrived:
            if (IsFlagSet(SpeedLimitLifted)) {
                m_p_sim->SetIgnoreSpeedLimit(false);
                ClearFlag(SpeedLimitLifted);
            }
            return false;
        default: return true;
    }
}

// Runs one branch per call, in the order the flags are handed on: PollLPQueuing, PollForJumping,
// PollWorldChange.
void icAITarget::PollForCapsuleJump() {
    icLagrangePointWaypoint* point = JumpEntry();
    cData& jump = *m_p_data;
    if (IsFlagSet(PollLPQueuing)) {
        float wait = 0;
        m_queue_position = point ? point->FindJumper(m_p_sim, wait) : -1;
        // The point is gone or the sim is no longer in its line, so the whole hop is dropped.
        if (m_queue_position == -1) {
            CleanAuxiliaryTarget();
            return;
        }
        // The line forms behind the point, on its own axis; once the point is ahead it is not an obstacle.
        const FcGenericVector<float> ahead(point->Position() - m_p_sim->Position());
        // A positive product means the ship is still behind the point: 300 units back on the axis
        // gives 300, and the exception is set.
        if (FDotProduct(ahead, point->DirectionToWorld({0, 0, 1})) > 0)
            jump.m_avoidance_exception = point->ID();
        // A longer wait puts the place further back: a wait of 0 gives the offset itself, a wait
        // of 300 a z lower by 300.
        jump.SetLocalTargetVector({0, 0, m_capsule_space_jump_offset - wait});
        jump.m_completion_radius = kQueueCompletionRadius;
        jump.m_radius = 0;
    } else if (IsFlagSet(PollForJumping)) {
        icLagrangePointWaypoint* destination = TargetLP();
        if (point && point->TryToJump(*m_p_sim, destination, false, destination)) {
            ClearFlag(PollForJumping);
            jump.ClearFlag(cData::TargetVelocitySet | cData::LocalTargetVelocity | cData::RelativeTargetVelocity |
                           cData::NoAvoidance);
            jump.SetCombinedTarget();
            // Keeps the stage from completing between the jump and the arrival; the world change
            // branch takes it off again.
            jump.SetFlag(cData::NeverCompletePosition);
            SetFlag(PollWorldChange);
            return;
        }
        // Refused: go on only while the point is still well ahead.
        m_p_target_sim = point;
        // The entry point is made the current target first, so that the distance and direction
        // tested below are measured to it.
        Services().SetSim(m_p_sim);
        Services().SetTarget(point);
        ComputeTargetVector();
        // m_direction_error grows with better alignment: with the point ahead, 0.8 keeps trying,
        // while 0.6 marks the stage complete and so ends the run.
        if (!(m_scalar_distance != 0 && m_vector_to_target.z > 0 && m_direction_error >= kJumpRetryDirection))
            SetFlag(PositionComplete | OrientationComplete);
    } else if (IsFlagSet(PollWorldChange)) {
        const icLagrangePointWaypoint* destination = TargetLP();
        const icSolarSystem* system = destination ? destination->System() : nullptr;
        // Arrival counts only once the ship shares the destination's world and that system has
        // finished loading; until then each poll tries again.
        if (!destination || m_p_sim->World() != destination->World() || (system && system->IsLoading()))
            return;
        // The place in line is held through the jump and given up only on arrival.
        if (point)
            point->RemoveJumper(m_p_sim);
        // Set before the completion flags, so that the next stage call takes the Arrived case and
        // restores the speed limit.
        jump.m_order_flags = Arrived;
        ClearFlag(PollWorldChange);
        jump.ClearFlag(cData::NeverCompletePosition);
        SetFlag(PositionComplete | OrientationComplete);
        jump.m_avoidance_exception = 0;
    }
}
