#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/query/AnswerBudget.h"
#include "platform/query/UdpSocket.h"

/// The serving half of server discovery. It listens on a query port, answers whoever asks for the server's
/// status, and keeps a master server, if there is one, informed that the server exists. StatusText.h describes
/// the protocol.
class FcStatusReporter {
public:
    /// The size of the buffer that a section is written to.
    static constexpr uint32_t kSectionSize = 8192;
    static constexpr uint32_t kHeartbeatMilliseconds = 5 * 60 * 1000;

    /// Writes terminated key-value text into a buffer of `size` bytes.
    using FtSection = std::function<void(char* buffer, uint32_t size)>;

    struct sSettings {
        std::string game_name;
        std::string secret_key;
        std::optional<FcEndpoint> master_server;
        /// Any may be missing.
        FtSection basic;
        FtSection info;
        FtSection rules;
        FtSection players;
    };

    explicit FcStatusReporter(sSettings settings) : m_settings(std::move(settings)) {}

    /// Takes the first free port of the range; from port 0, any. False when there is none.
    bool Open(uint32_t first_port, uint32_t last_port);
    uint16_t Port() const { return m_socket.Port(); }

    /// Answers the queries that have arrived, as far as the budget for answers allows. `now` is in milliseconds of
    /// the engine's clock, and may wrap.
    void ProcessQueries(uint32_t now);
    /// Sends a heartbeat to the master server when one is due. `now` is in milliseconds, and may wrap.
    void KeepListed(uint32_t now);
    /// Invites the master server to ask for the status again.
    void AnnounceStateChange();

    /// The datagrams that answer a query; none when it asks for nothing known.
    std::vector<std::string> Answer(std::string_view query, const FcEndpoint& sender);

private:
    void SendHeartbeat(bool state_changed);

    sSettings m_settings;
    FcUdpSocket m_socket;
    FcAnswerBudget m_budget;
    uint32_t m_query_count = 0;
    std::optional<uint32_t> m_last_heartbeat;
};
