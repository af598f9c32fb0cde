#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/text/String.h"

/// One exchange on the radio: the lines said in it, in order, each with who said it. Comms make conversations
/// (icComms::CreateConversation) and keep the one begun last as the current one, which later lines join, as the
/// chat of a network game does. The last line said in the current conversation shows as comms' phrase; the heads
/// that speak lines come with the conversations' own containers.
///
/// Lines come from other machines too, so a conversation keeps only the latest: at most kMaxLines of them, and at
/// most kMaxBytes of their names and texts, the oldest going first. A name or a text longer than any line of comms
/// shows is cut to kMaxLineLength characters.
class icConversation {
public:
    struct sLine {
        uint32_t speaker_id = 0;  ///< The sim that speaks, 0 for none.
        FcString name;            ///< Who speaks, as shown.
        FcString text;
    };

    static constexpr uint32_t kMaxLineLength = 255;
    static constexpr uint32_t kMaxLines = 128;
    static constexpr uint32_t kMaxBytes = 16 * 1024;

    /// With the sim the conversation is with, 0 for none.
    explicit icConversation(uint32_t sim_id) : m_sim_id(sim_id) {}

    /// Makes this the current conversation of comms, when they exist.
    void Begin();
    /// Adds a line. The flag asks for the line to wait for the player's answer, which no line does yet.
    void Say(uint32_t speaker_id, const FcString& name, const FcString& text, bool await_response);

    uint32_t SimID() const { return m_sim_id; }
    /// Oldest first.
    const FcArray<sLine>& Lines() const { return m_lines; }
    /// The characters of the names and texts of the lines kept.
    uint32_t Bytes() const { return m_bytes; }

private:
    static uint32_t BytesOf(const sLine& line) { return line.name.Length() + line.text.Length(); }

    uint32_t m_sim_id = 0;
    FcArray<sLine> m_lines;
    uint32_t m_bytes = 0;
};
