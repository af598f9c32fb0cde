#include "game/career/Conversation.h"

#include "game/career/Comms.h"

void icConversation::Begin() {
    if (icComms* comms = icComms::Instance())
        comms->Begin(*this);
}

void icConversation::Say(uint32_t speaker_id, const FcString& name, const FcString& text, bool) {
    m_lines.Add({speaker_id, name, text});
    if (icComms* comms = icComms::Instance())
        comms->OnLineSaid(*this);
}
