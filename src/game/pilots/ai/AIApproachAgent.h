#pragma once

#include "game/pilots/ai/AIAgent.h"

/// Flies to the order's target and finishes there; a persistent approach keeps station at it instead.
class icAIApproachAgent : public icAIAgent {
public:
    /// Bits of the data's order flags.
    enum eOrderFlags : uint32_t {
        Persistent = 0x1,
    };

    icAIApproachAgent(const icAIOrder& order, icAIPilot* pilot);
    icAIApproachAgent(const icAITarget::cData& data, icAIPilot* pilot);

    eAgentReturnCode Think(float seconds) override;
    bool IsComplete() const override { return IsControllerComplete(); }
    const FcString& Name() const override { return m_name; }

private:
    static const FcString m_name;
};
