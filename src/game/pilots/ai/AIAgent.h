#pragma once

#include <cstdint>
#include <optional>

#include "engine/utils/text/String.h"
#include "game/pilots/steering/AITarget.h"

class icAIOrder;
class icAIPilot;
class icShip;

/// A behaviour of an AI pilot: a small state machine that carries out one order, or a part of one. The pilot
/// keeps its agents on a stack. Each frame the agent on top thinks: it rewrites the target data of the pilot's
/// steering controller as the situation changes and answers whether it is still busy. An agent may push
/// further agents above itself (an escort pushes a formation agent and attack agents) and, marked as
/// observing, is still run every frame from below while they work, so that it can take over again.
///
/// When an agent is popped, the pilot gives the controller the agent's memory, which stays empty unless the
/// agent saves something there.
class icAIAgent {
public:
    enum eFlags : uint32_t {
        /// Below the top of the stack, and still run every frame.
        Observing = 0x1,
    };

    /// What an agent's think tells its pilot.
    enum eAgentReturnCode : uint32_t {
        /// From an observing agent: pop everything above it, it carries on alone. From the top agent: finished.
        TakeOver = 0,
        Continue = 1,
        Finished = 2,
    };

    icAIAgent() = default;
    /// The memory starts as the pilot's present controller data; the order itself is not read.
    icAIAgent(const icAIOrder& order, icAIPilot* pilot);
    icAIAgent(const icAITarget::cData& data, icAIPilot* pilot);
    icAIAgent(const icAIAgent&) = default;
    icAIAgent& operator=(const icAIAgent&) = default;
    virtual ~icAIAgent() = default;

    /// The base has nothing to do and is finished.
    virtual eAgentReturnCode Think(float seconds);
    virtual bool IsComplete() const { return false; }
    virtual const FcString& Name() const = 0;

    icAIPilot* Pilot() const { return m_p_pilot; }
    void SetPilot(icAIPilot* pilot) { m_p_pilot = pilot; }
    uint32_t State() const { return m_state; }
    void SetState(uint32_t state) { m_state = state; }
    bool IsFlagSet(eFlags flag) const { return (m_flags & flag) != 0; }
    void SetFlag(eFlags flag) { m_flags = eFlags(m_flags | flag); }
    void ClearFlag(eFlags flag) { m_flags = eFlags(m_flags & ~uint32_t(flag)); }
    const icAITarget::cData& MemoryLoad() const { return m_memory; }
    void MemorySave(const icAITarget::cData& data) { m_memory = data; }

protected:
    /// The steering controller of the pilot; the pilot must be set.
    icAITarget& Controller() const;
    /// The pilot's ship, or null.
    icShip* Ship() const;
    /// The controller is busy with a target of its own (a capsule jump or steering round something under LDS),
    /// so the agent waits.
    bool IsOnAuxiliaryTarget() const;
    /// No route through the L-points leads to the target: the order should be given up.
    bool IsAbortionRequested() const;
    /// What an agent answers before any work of its own, when it must: Continue while the controller is on an
    /// auxiliary target, Finished once abortion is requested.
    std::optional<eAgentReturnCode> WaitOrAbort() const;
    /// The controller's own target is complete; an auxiliary target does not count.
    bool IsControllerComplete() const;

private:
    eFlags m_flags = eFlags(0);
    icAIPilot* m_p_pilot = nullptr;
    uint32_t m_state = 0;
    icAITarget::cData m_memory;
};
