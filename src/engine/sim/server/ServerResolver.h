#pragma once

#include "engine/utils/object/Object.h"

class FcServer;

/// How code that runs in a server session reaches the server. It exists for exactly as long as a server does.
class FcServerResolver : public FcObject {
    ZELK_CLASS(FcServerResolver, FcObject)

public:
    /// The new instance has no server yet.
    static void Create();
    static void Destroy();
    static FcServerResolver* Instance() { return m_p_instance; }
    static void SetInstance(FcServerResolver* resolver) { m_p_instance = resolver; }

    FcServer* Server() const { return m_p_server; }
    void SetServer(FcServer* server) { m_p_server = server; }

    /// The server's, or 0 without one.
    uint32_t ResolveProxyID(uint32_t id) const;

    static FcServerResolver* m_p_instance;

private:
    FcServer* m_p_server = nullptr;
};
