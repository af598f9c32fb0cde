#pragma once

#include <cstdint>
#include <memory>

#include "engine/sim/net/NetworkDevice.h"
#include "platform/network/Session.h"
#include "platform/network/SessionSearch.h"

/// The network device, "enetdev.fcNetworkDeviceENet". Clients connect to the server over UDP, and never to each other.
/// All messages share one reliable, ordered channel, whatever delivery they ask for, because even an update can carry
/// something that is said only once. There is one protocol, and there are no lobbies.
class fcNetworkDeviceENet : public FiNetworkDevice {
    ZELK_CLASS(fcNetworkDeviceENet, FiNetworkDevice)

public:
    fcNetworkDeviceENet();
    ~fcNetworkDeviceENet() override;

    bool IsLobbySession() const override { return false; }
    bool Initialise() override;
    void SetServerApplication(const FcString&) override {}
    void Terminate() override;

    bool SetProtocol(uint32_t index) override;
    /// Takes "host" or "host:port", which at once becomes session 0. Looking up a name may block.
    bool ConnectHost(const FcString& address) override;
    bool Connect() override { return ConnectHost({}); }

    void BeginSessionSearch() override;
    /// Asking is enough to keep a search going: no Update is needed.
    FcList<FcString> Sessions() override;
    uint32_t SessionPlayers(uint32_t session) const override;
    uint32_t SessionMaxPlayers(uint32_t session) const override;
    FcString SessionMap(uint32_t session) const override;
    uint32_t SessionPing(uint32_t session) const override;
    void EndSessionSearch() override;

    /// The limit counts the clients, not the server, and of them only those that the server has sent a world to.
    bool HostSession(const FcString& name, uint32_t listener, uint32_t max_players) override;
    void SetSessionMap(const FcString& map) override;
    /// A join that fails later on is reported as a lost session.
    bool JoinSession(uint32_t session, uint32_t listener) override;
    bool JoinLobbySession(uint32_t) override { return false; }
    eRefusal JoinRefusal() const override;
    void CloseSession() override { m_p_session.reset(); }

    uint8_t ServerPlayer() const override { return IsInSession() ? kServerMachine : 0; }
    bool IsServerSession() const override { return m_p_session && m_p_session->IsServer(); }
    /// True from JoinSession to CloseSession, even once the link has gone.
    bool IsClientSession() const override { return m_p_session && !m_p_session->IsServer(); }
    bool IsInSession() const override { return m_p_session != nullptr; }
    uint32_t HostPort() const override { return m_p_session ? m_p_session->HostPort() : 0; }
    void DisconnectPlayer(uint8_t machine) override;
    void SetPlayerInGame(uint8_t machine) override;

    void Update() override;
    void Send(uint8_t machine, uint32_t target, FcPtr<FmBase> message, sDelivery delivery) override;
    void SendControl(uint8_t machine, FcPtr<FmBase> message) override;
    uint32_t SendQueueLength(uint8_t machine) const override { return m_p_session ? m_p_session->Backlog(machine) : 0; }
    uint32_t PlayerLatency(uint8_t machine) const override { return m_p_session ? m_p_session->RoundTrip(machine) : 0; }
    uint32_t Silence(uint8_t machine) const override { return m_p_session ? m_p_session->Silence(machine) : 0; }
    bool MeasuresLatency() const override { return true; }

private:
    /// A session is hosted on the first free port from this one up; with 0, on any.
    static uint32_t m_port;
    /// The same for the port on which it answers searches.
    static uint32_t m_search_port;
    /// Where a search sends its queries, unless ConnectHost has named a machine.
    static FcString m_search_address;
    /// Milliseconds. The first is long, since a machine that is loading a world may not answer for quite a while.
    static uint32_t m_timeout;
    /// The time-out of a link between a server and a machine that plays on it, either way.
    static uint32_t m_player_timeout;
    /// How long a machine that has joined a hosted session may take to confirm its number, and how many links a
    /// hosted session takes from one address. Both keep strangers from filling it with links that lead nowhere. A
    /// join waits no longer than the handshake for its number either: a server that has not given it by then would
    /// drop the link anyway.
    static uint32_t m_handshake_timeout;
    static uint32_t m_links_per_address;

    uint32_t Greeting() const;

    bool m_initialised = false;
    fcSessionSearch m_search;
    std::unique_ptr<fiSession> m_p_session;
    uint32_t m_listener = 0;
};
