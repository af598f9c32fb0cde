#pragma once

#include "game/pilots/ai/AIAgent.h"

/// Flies its ship to its place beside another and keeps it there, holding the leader's attitude, and holding
/// still while the leader stands.
class icAIFormateAgent : public icAIAgent {
public:
    enum eState : uint32_t {
        Start = 0,
        ClosingIn = 1,
        InFormation = 2,
        Done = 3,
    };

    /// Within this much more than the completion radius the ship is in formation.
    static constexpr float m_arrival_margin = 100;
    /// Speeds at or below this count as standing still.
    static constexpr float m_still_speed = 2;

    icAIFormateAgent(const icAIOrder& order, icAIPilot* pilot);
    icAIFormateAgent(const icAITarget::cData& data, icAIPilot* pilot);

    eAgentReturnCode Think(float seconds) override;
    bool IsComplete() const override { return IsControllerComplete(); }
    const FcString& Name() const override { return m_name; }

    float ArrivalDistance() const { return m_arrival_distance; }

private:
    void Construct(const icAITarget::cData& data);
    void Cleanup() {}

    static const FcString m_name;

    float m_arrival_distance = 0;
};
