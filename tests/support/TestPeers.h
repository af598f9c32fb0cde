#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sim/client/Client.h"
#include "engine/sim/server/Server.h"

// The least that a game adds to the client and the server. Any world name gives an empty, active world, except
// kMissingWorld. A sim is a player's when its template's name ends in "ship". Both note their events as lines of text,
// in which a sim appears by its name.

inline constexpr uint32_t kTestProtocolVersion = 24;
inline constexpr const char* kMissingWorld = "missing";

/// Takes the lines that a test client or server has noted.
class EventLog {
public:
    std::vector<std::string> TakeEvents() { return std::exchange(m_events, {}); }

protected:
    [[gnu::format(printf, 2, 3)]] void Note(const char* format, ...);

private:
    std::vector<std::string> m_events;
};

class TestClient : public FcClient, public EventLog {
    ZELK_CLASS(TestClient, FcClient)

public:
    /// Becomes the instance.
    TestClient() { SetInstance(this); }
    ~TestClient() override { Terminate(); }

    /// Adds a sim to the world for this client to report. One whose template makes it a player's becomes its own.
    FiSim& Spawn(const FcString& template_name, const FcString& name, const FcDoubleVector& position = {});

    uint32_t ProtocolVersion() const override { return version; }
    bool IsPlayerSim(FiSim* sim) override;
    /// Also destroys the sim.
    void OnSimDestruction(FiSim* sim, uint32_t last_attacker) override;

    void ForwardBroadcastMessage(const FcString& text, uint32_t sender, eBcastMessageType type) override;
    void OnEndGame(const FtScoreTable& scores, const FcString& winning_team, bool cycling) override;
    void OnScores(const FtScoreTable& scores, const FcString& winning_team) override;
    void OnRespawn(uint32_t sim_id) override;
    void OnUserMessage(uint32_t type, uint32_t first_id, uint32_t second_id, const FcString& data) override;
    void OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) override;

    using FcClient::m_resend_requests;
    using FcClient::ResendControlMessage;

    uint32_t version = kTestProtocolVersion;
    /// Runs inside CreateWorld.
    std::function<void()> while_loading;

protected:
    FcWorld* CreateWorld(const FcString& world_name, const FcString& package_name) override;
};

class TestServer : public FcServer, public EventLog {
    ZELK_CLASS(TestServer, FcServer)

public:
    ~TestServer() override { Terminate(); }

    /// Adds a sim of the server's own to the world.
    FiSim& Spawn(const FcString& template_name, const FcString& name, const FcDoubleVector& position = {});
    /// Null for a machine that has none.
    Client* Record(uint8_t player) { return m_clients.Find(player); }

    uint32_t ProtocolVersion() const override { return version; }
    FcString PackageName() const override { return m_package_name; }
    FcString PackageINI() const override { return m_package_ini; }
    bool IsPlayerSim(FiSim* sim) override;
    /// Moves on to the next entry of the cycle, if there is one.
    void ResetWorld() override;

    void OnNewPlayer(FiSim* sim) override;
    /// Also tells the others.
    void OnPlayerLeave(FiSim* sim) override;
    void OnUserMessage(uint32_t type, uint32_t id, uint32_t second_id, const FcString& data) override;

    using FcServer::SetClientDefaults;

    uint32_t version = kTestProtocolVersion;
    uint32_t last_attacker = 0;

protected:
    FcWorld* CreateWorld(const FcString& world_name) override;
    uint32_t FindLastAttacker(FiSim*) override { return last_attacker; }
    void OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) override;

private:
    FcString m_package_name;
    FcString m_package_ini;
};
