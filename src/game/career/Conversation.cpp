/*
 * Appends radio lines within fixed limits and tells comms of each one.
 */
#include "game/career/Conversation.h"

#include "game/career/Comms.h"

void icConversation::Begin() {
    if (icComms* comms = icComms::Instance())
        comms->Begin(*this);
}

void icConversation::Say(uint32_t speaker_id, const FcString& name, const FcString& text, bool) {
    const sLine& said = m_lines.Add({speaker_id, name.Left(kMaxLineLength), text.Left(kMaxLineLength)});
    m_bytes += BytesOf(said);
    // A full line is 255 + 255 characters, so the 33rd makes 16830 and pushes out the first.
    while (m_lines.Count() > kMaxLines || m_bytes > kMaxBytes) {
        m_bytes -= BytesOf(m_lines[0]);
        m_lines.RemoveOrdered(0);
    }
    if (icComms* comms = icComms::Instance())
        comms->OnLineSaid(*this);
}
