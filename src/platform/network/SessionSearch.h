#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/utils/text/String.h"
#include "platform/query/ServerList.h"

/// The sessions that this machine could join. While a search runs it scans again and again, adding the sessions that
/// are new and refreshing the rest. None is ever taken out, so an index stays good until the next search begins.
class fcSessionSearch {
public:
    struct sSession {
        FcString name;
        FcEndpoint server;
        uint32_t players = 0;
        uint32_t max_players = 0;
        FcString map;
        uint32_t ping = 0;  ///< Milliseconds that the last answer took.
    };

    /// What a server answers so as to be found. The address is left to the datagram.
    static FcString Advertisement(const FcString& application, const sSession& session);

    /// Starts the list afresh. A host, if there is one, is its first entry from then on, named after its address until
    /// it answers, and the only machine that is searched.
    void SetHost(std::optional<FcEndpoint> host);

    void Begin(const FcString& application, std::optional<uint32_t> address, uint32_t first_port, uint32_t last_port);
    void End() { m_p_scanner.reset(); }
    /// Takes in the answers that have arrived.
    void Poll();

    const std::vector<sSession>& Sessions() const { return m_sessions; }
    /// Null past the end.
    const sSession* Session(uint32_t index) const { return index < m_sessions.size() ? &m_sessions[index] : nullptr; }

private:
    void Record(const FcServerList::sServer& answer);

    std::optional<FcEndpoint> m_host;
    std::vector<sSession> m_sessions;

    std::unique_ptr<FcServerList> m_p_scanner;  ///< Null between searches.
    FcString m_application;
    std::optional<uint32_t> m_address;
    uint32_t m_first_port = 0;
    uint32_t m_last_port = 0;
};
