#include "game/career/EmailStore.h"

#include <memory>

#include "engine/utils/archive/Archive.h"

ZELK_REGISTER(icEmailStore);

icEmailStore* icEmailStore::m_p_instance = nullptr;

namespace {

std::unique_ptr<icEmailStore> g_created_store;

}  // namespace

void icEmailStore::Create() {
    if (!m_p_instance)
        g_created_store = std::make_unique<icEmailStore>();
}

void icEmailStore::Destroy() {
    g_created_store.reset();
}

icEmailStore::icEmailStore() {
    SetInstance(this);
}

icEmailStore::~icEmailStore() {
    if (m_p_instance == this)
        SetInstance(nullptr);
}

void icEmailStore::Serialise(FcArchive& archive) {
    uint32_t count = 0;
    archive << count;
    if (count != 0)
        archive.Fail();
}
