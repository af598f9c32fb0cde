#pragma once

#include "game/pilots/ai/AIAgent.h"

class iiSim;

/// Guards a ship or a group. It keeps formation with its charge by pushing a formation agent and watching from
/// below; when somebody attacks its charge or its own side it pushes an attack agent against the aggressor, and
/// breaks the fight off when it drags the escort beyond its leash from the charge. With nobody left to guard it
/// fights whatever its contact list offers. The order's data carries the leash in m_completion_velocity.
class icAIEscortAgent : public icAIAgent {
public:
    enum eState : uint32_t {
        TakeUpFormation = 0,
        InFormation = 1,
        AboutToFight = 2,
        Fighting = 3,
        AboutToFightAlone = 4,
        FightingAlone = 5,
        Done = 6,
    };

    /// How often a generic fight chooses its target again from the contact list, in seconds.
    static constexpr float m_fight_poll_time = 5;

    icAIEscortAgent(const icAIOrder& order, icAIPilot* pilot);

    eAgentReturnCode Think(float seconds) override;
    bool IsComplete() const override { return IsControllerComplete(); }
    const FcString& Name() const override { return m_name; }

    uint32_t Escorted() const { return m_escorted; }
    bool IsArmed() const { return m_armed; }

protected:
    void CreateFormateData(icAITarget& controller);
    bool ShouldReturnBasedOnOurDistance(iiSim* escorted, iiSim* other) const;
    /// b is beyond the leash from a, or a is under LDS.
    bool ShouldReturn(iiSim* a, iiSim* b) const;
    void ExplicitAttack(iiSim* sim);
    /// s's last aggressor when it is hostile to s and not of its group, or null.
    iiSim* IsHostileLastAggressor(iiSim* s) const;
    /// The first hostile aggressor of the charge or of the escort's own side; that aggression is then spent.
    iiSim* GroupAttacker() const;

private:
    void Cleanup() {}
    /// Fights whatever the contact list offers, choosing again every few seconds.
    void GenericFight();
    iiSim* Check(iiSim* sim) const;
    eAgentReturnCode InFormationStep();
    eAgentReturnCode FightingStep();

    static const FcString m_name;

    icAITarget::cData m_formation_data;
    bool m_escorting_group = false;
    uint32_t m_escorted = 0;
    float m_leash = 0;
    float m_leash_squared = 0;
    bool m_armed = true;
};
