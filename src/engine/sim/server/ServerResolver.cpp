/*
 * Keeps a single shared resolver that passes proxy ID lookups on to the server set on it, and
 * yields 0 while none is set.
 */
#include "engine/sim/server/ServerResolver.h"

#include "engine/sim/server/Server.h"

ZELK_REGISTER(FcServerResolver);

FcServerResolver* FcServerResolver::m_p_instance = nullptr;

void FcServerResolver::Create() {
    Destroy();
    SetInstance(new FcServerResolver);
}

void FcServerResolver::Destroy() {
    delete std::exchange(m_p_instance, nullptr);
}

uint32_t FcServerResolver::ResolveProxyID(uint32_t id) const {
    return m_p_server ? m_p_server->ResolveProxyID(id) : 0;
}
