// Routes to targets in other star systems. The controller asks the cluster for a route of L-points and flies
// each hop as an auxiliary target whose stage it keeps in the target's order flags: approach the entry point,
// queue, hold in line, speed into the point and wait to arrive.
//
// The cluster and the L-points are built with the star systems; until they are, a ship with a capsule drive
// plans as one without: a target in its own world is reached directly and one elsewhere has no route.

#include "game/career/Log.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CapsuleDrive.h"

namespace {

/// The approach to the entry L-point.
constexpr float kEntryRadius = 10000;
constexpr float kEntryCompletionRadius = 20;
constexpr float kEntryCompletionVelocity = 0.5f;
/// Speeding into the point: aim this far past it along its axis.
constexpr float kJumpRunLength = 100;

}  // namespace

bool icAITarget::IsCapsuleDriveCharging() const {
    const icCapsuleDrive* drive = m_p_ship ? m_p_ship->CapsuleDrive() : nullptr;
    return IsCapsuleJumpQueueing() && drive && !drive->IsCharged();
}

bool icAITarget::ComputeLPRouting() {
    if (IsAuxiliaryTarget() || m_data.m_target_sim == 0 || !m_data.IsFlagSet(cData::TargetSimSet) || !m_p_ship)
        return true;
    // Without the cluster there is no route to ask for, so the same rule holds with a drive as without one.
    ValidateTargetSim(true);
    return m_p_target_sim && m_p_target_sim->World() == m_p_ship->World();
}

void icAITarget::InformNoLPRoute() {
    if (m_p_ship && m_p_ship->IsPlayerShip()) {
        if (icLog* log = icLog::Instance()) {
            const icCapsuleDrive* drive = m_p_ship->CapsuleDrive();
            const icLog::eEvent event = !drive                 ? icLog::E_NoCapsuleDrive
                                        : drive->IsDestroyed() ? icLog::E_CapsuleDriveDestroyed
                                                               : icLog::E_NoLPointRoute;
            log->LogEvent(event, FcString(), 0);
        }
    }
    SetFlag(RequestAbortion);
    ValidateTargetSim(false);
}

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
            SetFlag(PollLPQueuing);
            return true;
        case Queue:
            if (queue_position == -1)
                return true;
            jump.m_order_flags = Queued;
            jump.SetOrientationTarget();
            jump.SetPositionTarget();
            jump.SetFlag(cData::OrientForDirection | cData::RelativeTargetOrientation);
            return true;
        case Queued: {
            const icCapsuleDrive* drive = m_p_ship ? m_p_ship->CapsuleDrive() : nullptr;
            if (queue_position != 0 || !drive || !drive->IsCharged())
                return true;
            ClearFlag(PollLPQueuing);
            jump.m_order_flags = Accelerate;
            m_queue_position = -1;
            jump.SetLocalTargetVector({0, 0, kJumpRunLength});
            jump.m_completion_radius = 0;
            jump.m_radius = 0;
            jump.m_completion_velocity = -1;
            jump.SetFlag(cData::TargetVelocitySet | cData::LocalTargetVelocity | cData::NoAvoidance |
                         cData::RelativeTargetVelocity);
            if (m_p_sim->IsSpeedLimited()) {
                SetFlag(SpeedLimitLifted);
                m_p_sim->SetIgnoreSpeedLimit(true);
            }
            SetFlag(PollForJumping);
            return true;
        }
        case Accelerate:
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

void icAITarget::PollForCapsuleJump() {
    // Queuing, the jump itself and the arrival are answered by the L-point, which this build does not have: a
    // ship that cannot be queued leaves the jump, as one dropped from the queue does.
    if (IsFlagSet(PollLPQueuing))
        CleanAuxiliaryTarget();
}
