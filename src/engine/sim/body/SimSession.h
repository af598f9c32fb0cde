#pragma once

#include <cstdint>

#include "engine/utils/maths/Vector.h"

class FiSim;
class FiSimMemento;

/// What a sim needs of whoever replicates it, at either end of the link.
class FiSimReplicator {
public:
    /// Notes a collision of `sim`, to be reported with the next update.
    virtual void OnCollision(FiSim& sim, FiSim& other, const FcDoubleVector& point, const FcVector& normal) = 0;
    /// Null for a sim that is not replicated.
    virtual FiSimMemento* MementoFromSim(uint32_t sim_id) const = 0;
    /// Translates between this machine's identifier of a sim and its peer's. 0 for an unknown one.
    virtual uint32_t ResolveProxyID(uint32_t id) const = 0;

protected:
    ~FiSimReplicator() = default;
};

/// The server, as sims see it.
class FiSimServer : public FiSimReplicator {
public:
    virtual void OnSimDestruction(FiSim* sim) = 0;

protected:
    ~FiSimServer() = default;
};

/// The client, as sims see it.
class FiSimClient : public FiSimReplicator {
public:
    virtual void OnSimDestruction(FiSim* sim, uint32_t last_attacker) = 0;
    /// Called from the sim's destructor.
    virtual void RemoveFromProxyTable(const FiSim& sim) = 0;

protected:
    ~FiSimClient() = default;
};

/// The machine's part in a network game at this moment. The network device, the client and the server lie above
/// the sims, so the multiplayer layer installs one function that reads all three.
struct FtSimSession {
    using Source = FtSimSession (*)();

    /// Without a source there is no session, no client and no server.
    static FtSimSession Current();
    /// Returns the source that it replaces.
    static Source SetSource(Source source);

    /// The server in a server session, the client in a client session, and otherwise null.
    FiSimReplicator* Replicator() const {
        if (is_server)
            return server;
        return is_client ? client : nullptr;
    }

    bool is_server = false;         ///< There is a network device, and it hosts a session.
    bool is_client = false;         ///< There is a network device, and it has joined a session.
    FiSimServer* server = nullptr;  ///< May be null even in a server session.
    FiSimClient* client = nullptr;  ///< May be null even in a client session, and exists in single player too.
};
