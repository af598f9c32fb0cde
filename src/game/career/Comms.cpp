#include "game/career/Comms.h"

#include <memory>

#include "engine/utils/object/Message.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icComms);

void icComms::CreateHeads(uint32_t mode) {
    m_display_mode = mode;
    m_heads_created = true;
}

void icComms::OnMessage(FcPtr<FmBase>) {}

icConversation* icComms::CreateConversation(uint32_t sim_id, bool) {
    return m_conversations.Add(std::make_unique<icConversation>(sim_id)).get();
}

FcString icComms::Speaker() const {
    return m_p_current && !m_p_current->Lines().IsEmpty() ? m_p_current->Lines().Last().name : FcString();
}

icShip* icComms::SpeakerShip() const {
    return m_p_current && !m_p_current->Lines().IsEmpty() ? FFind<icShip>(m_p_current->Lines().Last().speaker_id)
                                                          : nullptr;
}

void icComms::Abort(bool) {
    EndConversations();
}

void icComms::EndConversations() {
    m_p_current = nullptr;
    m_conversations.Clear();
}
