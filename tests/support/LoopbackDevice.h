#pragma once

#include <deque>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "engine/sim/net/NetworkDevice.h"

/// A network device whose sessions lie within the process: make one for each machine. The device that hosts is session
/// 0 to all others. Messages go through their wire form, and arrive in the receiver's next Update. A test can also
/// play a peer itself, by Receive and TakeSent.
class LoopbackDevice : public FiNetworkDevice {
    ZELK_CLASS(LoopbackDevice, FiNetworkDevice)

public:
    struct sSent {
        uint8_t machine = 0;
        uint32_t target = 0;
        FcPtr<FmBase> message;
        std::optional<sDelivery> delivery;  ///< None on the control path.
    };

    LoopbackDevice();
    ~LoopbackDevice() override;

    /// Queues what came off the wire from that machine.
    void Receive(uint8_t from, std::span<const uint8_t> frame);
    void Receive(uint8_t from, const FcPtr<FmBase>& message);
    /// Queues a notice of the device's own.
    void Notify(FcPtr<FmBase> notice) { m_inbox.push_back({.notice = std::move(notice)}); }
    /// What has been sent since the last call.
    std::vector<sSent> TakeSent() { return std::exchange(m_sent, {}); }
    uint8_t Machine() const { return m_machine; }

    bool IsLobbySession() const override { return lobby; }
    bool Initialise() override { return true; }
    void SetServerApplication(const FcString&) override {}
    void Terminate() override { CloseSession(); }
    bool SetProtocol(uint32_t index) override;
    bool ConnectHost(const FcString&) override { return refusing != "ConnectHost"; }
    bool Connect() override { return true; }

    void BeginSessionSearch() override {}
    FcList<FcString> Sessions() override;
    uint32_t SessionPlayers(uint32_t) const override { return m_p_host ? m_p_host->m_peers.size() : 0; }
    uint32_t SessionMaxPlayers(uint32_t) const override { return m_p_host ? m_p_host->m_max_players : 0; }
    void EndSessionSearch() override {}
    bool HostSession(const FcString& name, uint32_t listener, uint32_t max_players) override;
    bool JoinSession(uint32_t session, uint32_t listener) override;
    /// Hosts when nobody does.
    bool JoinLobbySession(uint32_t listener) override;
    void CloseSession() override;

    uint8_t ServerPlayer() const override { return kServerMachine; }
    bool IsServerSession() const override { return m_machine == kServerMachine; }
    bool IsClientSession() const override { return m_machine > kServerMachine; }
    bool IsInSession() const override { return m_machine != 0; }
    uint32_t HostPort() const override { return 0; }
    void DisconnectPlayer(uint8_t machine) override;
    void SetPlayerInGame(uint8_t machine) override { in_game.push_back(machine); }
    uint32_t Silence(uint8_t machine) const override {
        return IsInSession() && m_peers.contains(machine) ? silence : 0;
    }

    void Update() override;
    void Send(uint8_t machine, uint32_t target, FcPtr<FmBase> message, sDelivery delivery) override;
    void SendControl(uint8_t machine, FcPtr<FmBase> message) override;
    uint32_t SendQueueLength(uint8_t) const override { return backlog; }
    uint32_t PlayerLatency(uint8_t) const override { return latency.value_or(0); }
    bool MeasuresLatency() const override { return latency.has_value(); }

    // What a test may set.
    bool lobby = false;
    bool discarding = false;  ///< What is sent is neither recorded nor delivered.
    FcString refusing;        ///< "SetProtocol", "ConnectHost" or "HostSession".
    uint32_t backlog = 0;
    std::optional<uint32_t> latency;
    uint32_t silence = 0;  ///< Milliseconds, of every machine that there is a link to.

    // What a test may read.
    std::optional<uint32_t> protocol;
    std::vector<uint8_t> disconnected;
    std::vector<uint8_t> in_game;  ///< The machines said to be playing, in order.

private:
    struct sArrival {
        FcPtr<FmBase> notice = nullptr;
        uint8_t from = 0;
        std::vector<uint8_t> frame = {};
    };

    void Transmit(sSent sent);

    static inline LoopbackDevice* m_p_host = nullptr;

    FcString m_session_name;
    uint32_t m_max_players = 0;
    uint8_t m_last_machine = kServerMachine;
    uint8_t m_machine = 0;
    uint32_t m_listener = 0;
    std::map<uint8_t, LoopbackDevice*> m_peers;
    std::deque<sArrival> m_inbox;
    std::vector<sSent> m_sent;
};
