/*
 * Supplies what behaviours share: the way to the pilot's controller and ship, and the early
 * answers of WaitOrAbort, whose empty result means that the agent may go on with its own work.
 */
#include "game/pilots/ai/AIAgent.h"

#include "game/pilots/ai/AIPilot.h"

icAIAgent::icAIAgent(const icAIOrder&, icAIPilot* pilot) : m_p_pilot(pilot), m_memory(pilot->Target().Data()) {}

icAIAgent::icAIAgent(const icAITarget::cData&, icAIPilot* pilot) : m_p_pilot(pilot), m_memory(pilot->Target().Data()) {}

icAIAgent::eAgentReturnCode icAIAgent::Think(float) {
    return Finished;
}

icAITarget& icAIAgent::Controller() const {
    return m_p_pilot->Target();
}

icShip* icAIAgent::Ship() const {
    return m_p_pilot ? m_p_pilot->Ship() : nullptr;
}

bool icAIAgent::IsOnAuxiliaryTarget() const {
    return Controller().IsAuxiliaryTarget();
}

bool icAIAgent::IsAbortionRequested() const {
    return Controller().IsFlagSet(icAITarget::RequestAbortion);
}

std::optional<icAIAgent::eAgentReturnCode> icAIAgent::WaitOrAbort() const {
    // The auxiliary target is tested first, so an abortion requested meanwhile takes effect only
    // after that target is done with.
    if (IsOnAuxiliaryTarget())
        return Continue;
    if (IsAbortionRequested())
        return Finished;
    return std::nullopt;
}

bool icAIAgent::IsControllerComplete() const {
    return m_p_pilot && Controller().IsComplete(false);
}
