#pragma once

#include <string>
#include <vector>

#include "engine/sim/body/Sim.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/world/World.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestPeers.h"

// One end of a network game for real, with the other end played by hand.

/// Makes the process that machine: its network device and identity, its client (null on the server) and its world.
void BecomeMachine(LoopbackDevice& device, FcClient* client, FcWorld* world);

/// A player on a client of their own in the process; asking for the client makes theirs "this machine".
class NetworkPlayer {
public:
    NetworkPlayer() {
        Here().InitialiseMultiPlayer(0);
        m_client.Start();
    }
    ~NetworkPlayer() { Here().Terminate(); }

    TestClient& Here() {
        BecomeMachine(m_device, &m_client, m_client.World());
        return m_client;
    }
    FiSim* Find(const FcString& name) const { return m_client.World()->FindFirstSimWithNameAndClass(name, 0); }

private:
    LoopbackDevice m_device;
    TestClient m_client;
};

/// What a peer would say about a sim that it calls `id`.
FcPtr<FmBase> Announcement(uint32_t id, const FcString& template_name, const FcString& name,
                           const FcDoubleVector& position = {}, bool server_sim = false);
FcPtr<FmBase> VelocityUpdate(uint32_t id, float time, const FcVector& velocity);
FcPtr<FmBase> CollisionReport(uint32_t id, const FcVector& velocity);

/// What a device has sent to one machine.
struct SentMessages : std::vector<LoopbackDevice::sSent> {
    /// Their classes, without the prefix "FmMultiplay".
    std::vector<std::string> Names() const;

    template <typename Message>
    std::vector<const Message*> All() const {
        std::vector<const Message*> matches;
        for (const LoopbackDevice::sSent& sent : *this) {
            if (const Message* message = FCast<Message>(sent.message))
                matches.push_back(message);
        }
        return matches;
    }
    /// Throws when there is none.
    template <typename Message>
    const Message& First() const {
        return *All<Message>().at(0);
    }
};

/// What every network game in a test stands on: a stepped clock, and the templates "ini:/ship", "ini:/rock",
/// "ini:/ghost" (which cannot be replicated) and "ini:/world" (which is no sim) in the current folder. Servers answer
/// queries on a port of the system's choosing. The settings and the machine's identity are put back afterwards.
class NetworkScene {
public:
    NetworkScene();
    ~NetworkScene();

    /// Lets 100 ms of game time pass, and just enough real time for an update to be due.
    void Advance();

    SteppedClock clock;

private:
    ScopedResources m_resources;
    uint32_t m_query_port = FcServer::m_query_port;
};

/// A running server of the world "arena".
class HostedGame : public NetworkScene {
public:
    /// The identifier that the client on that machine has for its ship.
    static constexpr uint32_t ShipID(uint8_t player) { return uint32_t{player} << FcRegistry::kSerialBits | 1; }
    static constexpr uint32_t ObjectID(uint8_t player) { return 100 + player; }

    HostedGame();

    /// Each handles the message at once, with no time passing.
    void Notify(FcPtr<FmBase> notice);
    void From(uint8_t player, const FcPtr<FmBase>& message);
    /// Runs one update, and keeps what was sent since the one before for SentTo.
    void Update(int count = 1);
    SentMessages SentTo(uint8_t player) const;

    /// Each takes a new client further: until it is asked about itself, is loading, is playing, and has a ship.
    void Connect(uint8_t player);
    void Admit(uint8_t player);
    void Join(uint8_t player);
    /// Returns the server's proxy, once the clients have been told of it.
    FiSim& JoinWithShip(uint8_t player, const FcString& name);

    LoopbackDevice device;
    TestServer server;

private:
    std::vector<LoopbackDevice::sSent> m_sent;
};

/// A running client that has joined a session as machine 2, and has heard nothing from the server yet.
class JoinedGame : public NetworkScene {
public:
    static constexpr uint32_t kServerID = 77;

    JoinedGame();

    /// Each handles the message in one tick, with no time passing.
    void Notify(FcPtr<FmBase> notice);
    void FromServer(const FcPtr<FmBase>& message);
    /// Runs one update, and returns what was sent since the one before.
    SentMessages Update();

    /// Has the client build that world, which leaves it ready.
    void SendWorldInfo(const FcString& world_name = "arena");
    /// Goes through the whole handshake.
    void Play();

    LoopbackDevice host;
    LoopbackDevice device;
    TestClient client;
};
