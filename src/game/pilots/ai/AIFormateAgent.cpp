/*
 * Steers by switching the controller's data between two modes: a combined target while closing in,
 * and separate position and orientation parts once in place. Think moves between them by comparing
 * the distance with one arrival distance, and ends when the target no longer validates.
 */
#include "game/pilots/ai/AIFormateAgent.h"

#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"

const FcString icAIFormateAgent::m_name = "Formate";

namespace {

using cData = icAITarget::cData;

}  // namespace

icAIFormateAgent::icAIFormateAgent(const icAIOrder& order, icAIPilot* pilot) {
    SetPilot(pilot);
    Construct(order.Data());
}

icAIFormateAgent::icAIFormateAgent(const icAITarget::cData& data, icAIPilot* pilot) {
    SetPilot(pilot);
    Construct(data);
}

void icAIFormateAgent::Construct(const icAITarget::cData& data) {
    Controller().SetData(data);
    // A completion radius of 50 gives an arrival distance of 150.
    m_arrival_distance = data.m_completion_radius + m_arrival_margin;
    if (icShip* ship = Ship())
        ship->SetIgnoreSpeedLimit(true);
}

icAIAgent::eAgentReturnCode icAIFormateAgent::Think(float) {
    if (const auto answer = WaitOrAbort())
        return *answer;
    icAITarget& controller = Controller();
    // The switch below sees Done in this same call, so the agent finishes at once.
    if (!controller.ValidateTargetSim(false))
        SetState(Done);

    cData& data = controller.Data();
    switch (State()) {
        case Start: SetState(ClosingIn); return Continue;
        case ClosingIn:
            // Being near does not count while the controller is avoiding something, since the ship
            // is then off its course.
            if (!controller.IsAvoiding() &&
                (controller.ScalarDistance() < m_arrival_distance ||
                 (controller.IsPositionComplete() && data.IsFlagSet(cData::HoldPosition)))) {
                // In place: from now on hold the leader's attitude.
                SetState(InFormation);
                controller.ResetOrientationInformation(true);
                data.SetFlag(cData::PositionComponent | cData::OrientationComponent);
                data.ClearFlag(cData::VelocityComponent | cData::CombinedTarget);
                data.SetFlag(cData::RelativeTargetOrientation | cData::OrientForDirection | cData::OrientForNormal);
            }
            return Continue;
        case InFormation: {
            const iiSim* leader = controller.TargetSim();
            const icShip* ship = Ship();
            const bool leader_moving = leader && leader->Velocity().Length() > m_still_speed;
            const bool slow = !ship || ship->Velocity().Length() <= m_still_speed;
            // Recomputed at each think, and needs both ships slow: with the leader at 1 and this
            // ship at 5, the hold waits until its own speed falls to 2.
            data.SetFlag(cData::HoldPosition, !leader_moving && slow);
            // Drifting out of range beside a standing leader does not restart the approach; the
            // leader must be moving as well.
            if (controller.ScalarDistance() >= m_arrival_distance && leader_moving) {
                data.ClearFlag(cData::HoldPosition);
                SetState(ClosingIn);
                controller.ResetOrientationInformation(true);
                data.SetCombinedTarget();
            }
            return Continue;
        }
        case Done: Cleanup(); return Finished;
        default: return Continue;
    }
}
