#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"
#include "game/pilots/steering/AITarget.h"

/// What an AI pilot is told to do: the behaviour that carries it out (the agent) and the target data that the
/// steering controller is to work with: whom to approach, attack, escort or dock with, at which offset and with
/// which options. Orders are plain values: the pilot keeps a copy of its own in one of its slots and drops it
/// when the order is cleared.
class icAIOrder {
public:
    /// The behaviour that carries an order out; 0 is no order at all.
    enum eAgent : uint32_t {
        None = 0,
        Formate = 1,
        Approach = 2,
        Dock = 3,
        Flee = 4,
        Attack = 5,
        Escort = 6,
        OrbitingTest = 7,
    };

    enum eFlags : uint32_t {
        NoFlags = 0,
        /// The pilot gave the order itself, in answer to an attack or to damage; it goes into the reactive slot.
        Reactive = 0x1,
    };

    /// An invalid order, which a pilot ignores.
    icAIOrder() = default;
    icAIOrder(const FcString& name, const icAITarget::cData& data, eAgent agent, eFlags flags)
        : m_name(name), m_data(data), m_agent(agent), m_flags(flags) {}
    icAIOrder(const icAIOrder&) = default;
    icAIOrder& operator=(const icAIOrder&) = default;

    /// A label for the debugging panels, such as "ScriptedAttack".
    const FcString& Name() const { return m_name; }
    icAITarget::cData& Data() { return m_data; }
    const icAITarget::cData& Data() const { return m_data; }
    eAgent Agent() const { return m_agent; }
    bool IsReactive() const { return (m_flags & Reactive) != 0; }
    bool IsValid() const { return m_agent != None; }

private:
    FcString m_name;
    icAITarget::cData m_data;
    eAgent m_agent = None;
    eFlags m_flags = NoFlags;
};
