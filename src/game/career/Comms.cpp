#include "game/career/Comms.h"

#include <memory>

#include "engine/utils/object/Message.h"

ZELK_REGISTER(icComms);

void icComms::CreateHeads(uint32_t mode) {
    m_display_mode = mode;
    m_heads_created = true;
}

void icComms::OnMessage(FcPtr<FmBase>) {}
