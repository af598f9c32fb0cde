#include "game/career/Comms.h"

#include <memory>

#include "engine/utils/object/Message.h"

ZELK_REGISTER(icComms);

icComms* icComms::m_p_instance = nullptr;

namespace {

std::unique_ptr<icComms> g_created_comms;

}  // namespace

void icComms::Create() {
    if (!m_p_instance)
        g_created_comms = std::make_unique<icComms>();
}

void icComms::Destroy() {
    g_created_comms.reset();
}

icComms::icComms() {
    SetInstance(this);
}

icComms::~icComms() {
    if (m_p_instance == this)
        SetInstance(nullptr);
}

void icComms::CreateHeads(uint32_t mode) {
    m_display_mode = mode;
    m_heads_created = true;
}

void icComms::OnMessage(FcPtr<FmBase>) {}
