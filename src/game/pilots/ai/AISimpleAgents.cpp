// The three agents whose whole behaviour lies in their order's target data: they hand it to the controller and
// decide when the order is done.

#include "game/pilots/ai/AIApproachAgent.h"
#include "game/pilots/ai/AIFleeAgent.h"
#include "game/pilots/ai/AIOrbitingTestAgent.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"

const FcString icAIApproachAgent::m_name = "Approach";
const FcString icAIFleeAgent::m_name = "Flee";
const FcString icAIOrbitingTestAgent::m_name = "OrbitingTest";

icAIApproachAgent::icAIApproachAgent(const icAIOrder& order, icAIPilot* pilot)
    : icAIApproachAgent(order.Data(), pilot) {}

// The other constructor unwraps the order into this one, so an approach can also be started from
// bare target data, with no order.
icAIApproachAgent::icAIApproachAgent(const icAITarget::cData& data, icAIPilot* pilot) {
    SetPilot(pilot);
    Controller().SetData(data);
}

// WaitOrAbort has the first say: any answer it gives is returned before the target is looked at.
// After that a lost target ends the approach, whether or not the goal was reached.
icAIAgent::eAgentReturnCode icAIApproachAgent::Think(float) {
    if (const auto answer = WaitOrAbort())
        return *answer;
    icAITarget& controller = Controller();
    if (!controller.ValidateTargetSim(false))
        return Finished;
    if (!controller.IsPositionComplete())
        return Continue;
    // A persistent order goes on after arrival, so the ship keeps to its goal until the target
    // fails validation or WaitOrAbort answers.
    return (controller.Data().m_order_flags & Persistent) ? Continue : Finished;
}

icAIFleeAgent::icAIFleeAgent(const icAIOrder& order, icAIPilot* pilot) {
    SetPilot(pilot);
    // This is a copy, so the flag set below reaches the controller's data and leaves the order as
    // it was given.
    icAITarget::cData data = order.Data();
    data.SetFlag(icAITarget::cData::DoNotUseLDSTrolley);
    Controller().SetData(data);
    if (icShip* ship = Ship())
        ship->SetIgnoreSpeedLimit(true);
}

icAIAgent::eAgentReturnCode icAIFleeAgent::Think(float) {
    // A flight ignores an abandoned route: it ends only with its attacker.
    if (IsOnAuxiliaryTarget())
        return Continue;
    // Completion of the position is not asked for, because the goal DefaultFlee sets lies too far
    // out to be reached.
    return Controller().ValidateTargetSim(false) ? Continue : Finished;
}

icAIOrbitingTestAgent::icAIOrbitingTestAgent(const icAIOrder& order, icAIPilot* pilot)
    : icAIOrbitingTestAgent(order.Data(), pilot) {}

icAIOrbitingTestAgent::icAIOrbitingTestAgent(const icAITarget::cData& data, icAIPilot* pilot) {
    SetPilot(pilot);
    Controller().SetData(data);
}

icAIAgent::eAgentReturnCode icAIOrbitingTestAgent::Think(float) {
    icAITarget& controller = Controller();
    // Unlike an approach, this ends on arrival whatever the order's flags say.
    if (!controller.ValidateTargetSim(false) || controller.IsPositionComplete())
        return Finished;
    return Continue;
}
