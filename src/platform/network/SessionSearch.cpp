/*
 * Keeps a list of joinable sessions up to date from the status texts that servers answer with.
 * Begin sets the target and opens a scanner; each Poll then drives it, hands its answers to Record
 * and starts the next scan when one is over, so a search advances only while somebody polls.
 * Advertisement writes the keys that Record reads, so the two have to change together.
 */
#include "platform/network/SessionSearch.h"

#include <algorithm>

#include "engine/utils/native/Time.h"

namespace {

constexpr uint32_t kConcurrentQueries = 32;
constexpr size_t kMaxSessions = 256;

}  // namespace

FcString fcSessionSearch::Advertisement(const FcString& application, const sSession& session) {
    FcStatusWriter text;
    text.Add("application", application);
    text.Add("hostport", session.server.port);
    text.Add("numplayers", session.players);
    text.Add("maxplayers", session.max_players);
    text.Add("hostname", session.name);
    text.Add("mapname", session.map);
    return FcString(text.Text());
}

void fcSessionSearch::SetHost(std::optional<FcEndpoint> host) {
    End();
    m_host = host;
    m_sessions.clear();
    if (host)
        m_sessions.push_back({FcString(host->Text()), *host});
}

void fcSessionSearch::Begin(const FcString& application, std::optional<uint32_t> address, uint32_t first_port,
                            uint32_t last_port) {
    // Ends a running search and empties the list but for the host, so indexes from the search
    // before no longer hold.
    SetHost(m_host);
    m_application = application;
    m_address = m_host ? m_host->address : address;
    m_first_port = first_port;
    m_last_port = last_port;

    m_p_scanner = std::make_unique<FcServerList>(FcServerList::sSettings{.max_concurrent_queries = kConcurrentQueries});
    // End leaves no scanner, which makes the Poll below return at once.
    if (!m_p_scanner->Open())
        End();
    Poll();
}

void fcSessionSearch::Poll() {
    if (!m_p_scanner)
        return;
    const uint32_t now = FnTimeWin32::SystemMilliseconds();
    m_p_scanner->Think(now);
    while (const std::optional<FcServerList::sEvent> event = m_p_scanner->Next()) {
        if (event->code == FcServerList::eEventCode::ServerAnswered)
            Record(event->server);
    }
    if (m_p_scanner->State() == FcServerList::eState::Idle)
        m_p_scanner->Scan(m_address, m_first_port, m_last_port, now);
}

void fcSessionSearch::Record(const FcServerList::sServer& answer) {
    const FcStatusPairs& status = answer.status;
    const uint32_t port = status.Number("hostport");
    // The range is checked before the cast below, which would turn 65537 into port 1.
    if (status.Text("application") != m_application.View() || port == 0 || port > UINT16_MAX)
        return;

    const sSession session{FcString(status.Text("hostname")), {answer.endpoint.address, static_cast<uint16_t>(port)},
                           status.Number("numplayers"),       status.Number("maxplayers"),
                           FcString(status.Text("mapname")),  answer.ping};
    // Sessions are told apart by their server's endpoint, so one that changes its name or map
    // keeps its index. A full list still refreshes the sessions it has.
    if (const auto known = std::ranges::find(m_sessions, session.server, &sSession::server); known != m_sessions.end())
        *known = session;
    else if (m_sessions.size() < kMaxSessions)
        m_sessions.push_back(session);
}
