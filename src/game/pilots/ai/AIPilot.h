#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/utils/memory/CacheLine.h"
#include "engine/utils/text/String.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/ai/AIAgent.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/steering/AITarget.h"

class FcArgs;
class icAIPilot;
class iiSim;

/// The pilot of every computer-controlled ship, and, inside the player's pilot, the player's autopilot.
///
/// It holds up to three orders in slots of different priority: the reactive slot (orders it gives itself when
/// attacked or badly damaged), the main slot and the attack slot. The newest order takes over whatever its slot
/// held and preempts the current one; a preempted order keeps its slot and starts afresh when it is current
/// again. The current order becomes a stack of agents, which run every frame and steer through the embedded
/// steering controller, whose output becomes the pilot's yoke.
///
/// Left alone, the pilot answers the player's shots by ignoring them, fighting or fleeing, by the ratio of the
/// two ships' strengths, and flees once its ship's hit points drop to the wimpy fraction. Each reaction fires
/// once until its setter re-arms it, and can be handed to a named script function instead.
///
/// A pilot starts on a cache line, so that a steering think always meets the fewest of its lines.
class alignas(kCacheLineSize) icAIPilot : public iiPilot {
    ZELK_CLASS(icAIPilot, iiPilot)

public:
    /// The order slots; a lower number has priority.
    enum eSlot : int32_t {
        NoSlot = -1,
        ReactiveSlot = 0,
        MainSlot = 1,
        AttackSlot = 2,
    };
    static constexpr uint32_t kSlotCount = 3;

    /// Which reactions have fired since they were last armed.
    enum eReactionFlags : uint32_t {
        FightFired = 0x1,
        FleeFired = 0x2,  ///< A flee, or a wimpy flee.
        IgnoreFired = 0x4,
    };

    static constexpr float m_default_skill_level = 0.8f;
    /// Ratios this large mean "never fight": only a foe a thousand times stronger is not ignored, and is fled.
    static constexpr float m_default_reaction_ratio = 1000;

    icAIPilot();
    /// A copy flies the same ship with the same orders, started afresh; its settings are the defaults.
    icAIPilot(const icAIPilot& other);
    icAIPilot& operator=(const icAIPilot&) = delete;
    ~icAIPilot() override;
    std::unique_ptr<FcObject> Clone() const override;

    void SetShip(icShip* ship) override;
    void Think(float seconds) override;
    /// Only the player's shots count; on a network game's server, those of every player.
    bool OnAttack(iiSim* attacker) override;
    bool OnDamage(iiSim* attacker) override;
    void OnLDSDriveInhibition() override;
    void OnLDSDriveScrambled() override;
    void ClearLDSFlag() override {}
    const sYoke& Yoke() const override { return m_yoke; }
    void ResetUndock() override {}
    bool LDSEngaged() const override;
    void DrawInfo(FcFont* font, FcPoint<float>& cursor, unsigned int detail) override;

    // Orders.

    /// Puts the order in its slot and starts it. An invalid order is ignored, and so is a reactive attack while
    /// the pilot is fleeing by reflex.
    void AddOrder(const icAIOrder& order);
    void ClearOrders();
    /// Also marks the autopilot command as cancelled, even with nothing to remove.
    void RemoveCurrentOrder();
    /// True with no current order or no agent left.
    bool IsOrderComplete() const;
    const icAIOrder* CurrentOrder() const;
    icAIOrder* CurrentOrder();
    eSlot CurrentSlot() const { return m_current_slot; }
    uint32_t OrderCount() const { return m_order_count; }
    /// The top agent, or null.
    icAIAgent* TopAgent() const;
    uint32_t AgentCount() const { return m_agent_count; }
    /// Pushes an agent above the present top; the stack owns it from then on.
    void PushAgent(std::unique_ptr<icAIAgent> agent);
    icAITarget& Target() { return m_target; }
    const icAITarget& Target() const { return m_target; }

    // The reactions. The ratios compare the attacker's strength with this ship's.

    void SetIgnoreFightFlee(float ignore_ratio, float fight_ratio);
    /// Sets the three script functions; arms nothing.
    void SetIgnoreFightFlee(const FcString& ignore, const FcString& fight, const FcString& flee);
    void SetIgnore(const FcString& script);
    void SetFight(const FcString& script);
    void SetFlee(const FcString& script);
    void SetWimpy(float fraction);
    void SetWimpy(const FcString& script);
    float IgnoreRatio() const { return m_ignore_ratio; }
    float FightRatio() const { return m_fight_ratio; }
    float WimpyFraction() const { return m_wimpy_fraction; }
    bool IsReactionFired(eReactionFlags flag) const { return (m_reaction_flags & flag) != 0; }

    /// 0 to 1; the steering controller flies more sharply the higher it is.
    float SkillLevel() const { return m_skill_level; }
    void SetSkillLevel(float level);

    // What the player's pilot reads of its autopilot. Nothing here clears them: the game's server does, after
    // each round of updates.

    bool AutoPilotCommandInitiated() const { return m_autopilot_command_initiated; }
    bool AutoPilotCommandCancelled() const { return m_autopilot_command_cancelled; }
    void ClearAutoPilotCommandFlags() {
        m_autopilot_command_initiated = false;
        m_autopilot_command_cancelled = false;
    }
    void SetYokeUndockFlag(bool undock) { m_yoke.undock = undock; }

    /// A printable name for the debugging panels; short is the localised name alone.
    static FcString ResolveName(const FcObject* object, bool short_name);
    /// Where the pilot and its controller report order events; it shows nothing.
    void NotifyConsole(const icAIOrder* order, const FcString& verb) const;

    /// Whether this pilot is the player's pilot, or the autopilot inside it.
    static bool IsPlayersPilot(const iiPilot* pilot);
    /// Whether the sim is a ship that a player flies: the player's own, or on a network game's server any of the
    /// ships that the clients fly there, but not their missiles, decoys, cargo pods and gunstars.
    static bool IsPlayersShip(const iiSim& sim);
    /// The strength that the reactions and the attack agent weigh: hit points times threat over the most hit
    /// points, the threat alone while the most hit points are unset.
    static float Strength(const iiSim& sim);
    /// The share of the most hit points left; 1 while they are unset.
    static float HealthRatio(const iiSim& sim);

private:
    void AddOrder(eSlot slot, const icAIOrder& order);
    void ClearOrder(eSlot slot);
    void NewOrder();
    void ExecuteOrder(eSlot slot);
    std::unique_ptr<icAIAgent> CreateAgent(const icAIOrder& order);
    void PopAgent();
    void ClearAgentStack();
    /// Empties the stack from the top, leaving the controller as it is.
    void DropAgents();
    /// Brings the top agent and the count held beside the stack up to date after a push or a pop.
    void NoteAgentStack();
    /// The agent at this place of the stack; the top one without a look at the stack.
    icAIAgent* AgentAt(size_t index) const;
    void UpdateObservers(float seconds);
    /// Steers round a collision when one is foreseen, otherwise stands still.
    void IdleManoeuvre(float seconds);
    /// Jumps the player's ship through the L-point that an autopilot command left pending.
    void UsePendingLagrangePoint(const icShip& ship);
    void BringToRest();
    void SetYoke();
    void Flee(const FcString& name, iiSim* attacker, bool wimpy);
    void Fight(iiSim* attacker);
    /// Starts a reaction script with the two ships' identifiers.
    static void StartReactionScript(const FcString& script, uint32_t ship, uint32_t attacker);
    static FcArgs FormScriptArgs(uint32_t ship, uint32_t attacker);
    /// Hands the ship back the speed limit it had before the current order raised it.
    void RestoreSpeedLimit();

    // What a think reads of the pilot itself (the skill, the slot, the top agent) shares the first lines with the
    // pilot's base, and the yoke it writes lies beside the top agent on the second. The stack itself is read only
    // when there is more than one agent. The orders fill the head of the third line, so that the controller's
    // base takes the rest of it and its state begins the fourth: a think meets the pilot's first two lines and
    // then four of the controller's. The controller outlives the agents that steer through it, since the stack is
    // emptied before the pilot's members go.
    float m_skill_level = m_default_skill_level;
    eSlot m_current_slot = NoSlot;
    uint32_t m_order_count = 0;
    uint32_t m_agent_count = 0;  ///< The stack's size.
    icAIAgent* m_p_top_agent = nullptr;
    sYoke m_yoke;
    alignas(kCacheLineSize) std::array<std::unique_ptr<icAIOrder>, kSlotCount> m_orders;
    icAITarget m_target;
    /// The bottom of the stack first.
    std::vector<std::unique_ptr<icAIAgent>> m_agents;
    float m_ignore_ratio = m_default_reaction_ratio;
    float m_fight_ratio = m_default_reaction_ratio;
    FcString m_ignore_script;
    FcString m_fight_script;
    FcString m_flee_script;
    uint32_t m_reaction_flags = 0;
    float m_wimpy_fraction = 0;
    FcString m_wimpy_script;
    bool m_autopilot_command_initiated = false;
    bool m_autopilot_command_cancelled = false;
    /// The ship's IgnoreSpeedLimit as the current order started; agents raise it, and it is given back.
    bool m_saved_ignore_speed_limit = false;
};
