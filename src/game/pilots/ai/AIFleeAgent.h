#pragma once

#include "game/pilots/ai/AIAgent.h"

/// Runs from an attacker. Its data puts the goal so far off that it is never reached, so a flight ends only when
/// the attacker is gone or the order is taken away. A fleeing ship never rides a leader's LDS trolley, and an
/// abandoned route does not stop it.
class icAIFleeAgent : public icAIAgent {
public:
    icAIFleeAgent(const icAIOrder& order, icAIPilot* pilot);

    eAgentReturnCode Think(float seconds) override;
    const FcString& Name() const override { return m_name; }

private:
    static const FcString m_name;
};
