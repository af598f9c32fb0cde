#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/text/String.h"

/// One exchange on the radio: the lines said in it, in order, each with who said it. Comms make conversations
/// (icComms::CreateConversation) and keep the one begun last as the current one, which later lines join, as the
/// chat of a network game does. The last line said in the current conversation shows as comms' phrase; the heads
/// that speak lines come with the conversations' own containers.
class icConversation {
public:
    struct sLine {
        uint32_t speaker_id = 0;  ///< The sim that speaks, 0 for none.
        FcString name;            ///< Who speaks, as shown.
        FcString text;
    };

    /// With the sim the conversation is with, 0 for none.
    explicit icConversation(uint32_t sim_id) : m_sim_id(sim_id) {}

    /// Makes this the current conversation of comms, when they exist.
    void Begin();
    /// Adds a line. The flag asks for the line to wait for the player's answer, which no line does yet.
    void Say(uint32_t speaker_id, const FcString& name, const FcString& text, bool await_response);

    uint32_t SimID() const { return m_sim_id; }
    const FcArray<sLine>& Lines() const { return m_lines; }

private:
    uint32_t m_sim_id = 0;
    FcArray<sLine> m_lines;
};
