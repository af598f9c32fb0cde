#pragma once

#include "game/pilots/ai/AIAgent.h"

/// A test behaviour: flies its order's data until the position is reached. No order giver issues it; it runs
/// only when an order naming it is given to a pilot directly.
class icAIOrbitingTestAgent : public icAIAgent {
public:
    icAIOrbitingTestAgent(const icAIOrder& order, icAIPilot* pilot);
    icAIOrbitingTestAgent(const icAITarget::cData& data, icAIPilot* pilot);

    eAgentReturnCode Think(float seconds) override;
    const FcString& Name() const override { return m_name; }

private:
    static const FcString m_name;
};
