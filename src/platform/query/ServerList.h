#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/query/StatusText.h"
#include "platform/query/UdpSocket.h"

/// The asking half of server discovery. An update learns of servers, from the master server or by calling out on a
/// range of ports, and then asks each for its status, a few at a time. It never blocks: Think does the work, and Next
/// tells what has come of it, so that the owner is free to do anything to the list in between.
///
/// Times are in milliseconds, and may wrap.
class FcServerList {
public:
    /// How long a scan listens, and how long a server or the master server has before it is asked again.
    static constexpr uint32_t kWaitMilliseconds = 1000;
    static constexpr uint32_t kMaxAttempts = 3;
    static constexpr uint32_t kMaxServers = 4096;

    struct sSettings {
        std::string game_name;
        std::string engine_name;
        std::string secret_key;
        uint32_t max_concurrent_queries = 1;
    };

    enum class eState : uint32_t { Idle = 0, Scanning, Listing, Querying };

    /// All of it but the endpoint and the ping is the server's own word.
    struct sServer {
        FcEndpoint endpoint;  ///< With its query port.
        uint32_t ping = 0;
        FcStatusPairs status;  ///< The basic and info sections.
    };

    enum class eEventCode : uint32_t {
        StateChanged = 1,  ///< The update has run its course, and the list is idle again.
        ServerAnswered = 2,
    };

    struct sEvent {
        eEventCode code = eEventCode::StateChanged;
        sServer server;
    };

    explicit FcServerList(sSettings settings) : m_settings(std::move(settings)) {}

    /// False when there is no socket to be had.
    bool Open() { return m_socket.Open(); }

    /// Either gives up the update that is running. Without an address, the new one finds nothing.
    void UpdateFromMaster(std::optional<FcEndpoint> master_server, uint32_t now);
    void Scan(std::optional<uint32_t> address, uint32_t first_port, uint32_t last_port, uint32_t now);
    /// Gives up the update and all that it has found, without an event.
    void Halt();

    /// Takes in what has arrived, and asks what is due.
    void Think(uint32_t now);
    /// Takes in one datagram.
    void Receive(const FcUdpSocket::sDatagram& datagram, uint32_t now);
    /// The oldest event not yet taken.
    std::optional<sEvent> Next();

    eState State() const { return m_state; }

private:
    /// A question that is still open.
    struct sQuery {
        std::string text;
        uint32_t attempts = 0;
        uint32_t sent_time = 0;
        FcAnswerAssembler answer;
    };

    void Ask(const FcEndpoint& endpoint, sQuery& query, uint32_t now);
    std::string ListRequest(std::optional<std::string_view> challenge) const;
    void ReceiveFromMaster(const FcUdpSocket::sDatagram& datagram, sQuery& query, uint32_t now);
    void ReceiveFromServer(const FcUdpSocket::sDatagram& datagram, sQuery& query, uint32_t now);
    void AddServer(const FcEndpoint& endpoint);
    void RepeatOverdueQueries(uint32_t now);
    void StartWaitingQueries(uint32_t now);

    sSettings m_settings;
    FcUdpSocket m_socket;
    eState m_state = eState::Idle;
    uint32_t m_scan_time = 0;

    std::set<FcEndpoint> m_known;
    std::deque<FcEndpoint> m_waiting;
    /// While listing, only the one to the master server.
    std::map<FcEndpoint, sQuery> m_queries;
    std::deque<sEvent> m_events;
};
