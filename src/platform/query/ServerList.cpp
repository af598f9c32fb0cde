#include "platform/query/ServerList.h"

#include <algorithm>

#include "platform/query/Challenge.h"

namespace {

constexpr std::string_view kScanCall = "\\echo\\scan";
constexpr std::string_view kStatusQuery = "\\basic\\\\info\\";

}  // namespace

void FcServerList::UpdateFromMaster(std::optional<FcEndpoint> master_server, uint32_t now) {
    Halt();
    m_state = eState::Listing;
    if (master_server) {
        sQuery& query = m_queries[*master_server];
        query.text = ListRequest(std::nullopt);
        Ask(*master_server, query, now);
    }
}

void FcServerList::Scan(std::optional<uint32_t> address, uint32_t first_port, uint32_t last_port, uint32_t now) {
    Halt();
    m_state = eState::Scanning;
    m_scan_time = now;
    for (uint32_t port = first_port; address && port <= std::min<uint32_t>(last_port, UINT16_MAX); ++port)
        m_socket.Send({*address, static_cast<uint16_t>(port)}, kScanCall);
}

void FcServerList::Halt() {
    m_state = eState::Idle;
    m_known.clear();
    m_waiting.clear();
    m_queries.clear();
    m_events.clear();
}

void FcServerList::Think(uint32_t now) {
    for (uint32_t count = 0; count < FcUdpSocket::kMaxDatagramsPerFrame; ++count) {
        const std::optional<FcUdpSocket::sDatagram> datagram = m_socket.Receive();
        if (!datagram)
            break;
        Receive(*datagram, now);
    }
    if (m_state == eState::Idle)
        return;

    RepeatOverdueQueries(now);
    StartWaitingQueries(now);
    if (m_state == eState::Scanning && now - m_scan_time >= kWaitMilliseconds)
        m_state = eState::Querying;
    if (m_state != eState::Scanning && m_queries.empty()) {
        m_state = eState::Idle;
        m_events.push_back({eEventCode::StateChanged, {}});
    }
}

std::optional<FcServerList::sEvent> FcServerList::Next() {
    if (m_events.empty())
        return std::nullopt;
    sEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void FcServerList::Receive(const FcUdpSocket::sDatagram& datagram, uint32_t now) {
    if (datagram.text.starts_with(kScanCall)) {
        if (m_state == eState::Scanning)
            AddServer(datagram.sender);
        return;
    }

    // Only those who were asked are listened to.
    const auto query = m_queries.find(datagram.sender);
    if (query == m_queries.end())
        return;
    if (m_state == eState::Listing)
        ReceiveFromMaster(datagram, query->second, now);
    else
        ReceiveFromServer(datagram, query->second, now);
}

void FcServerList::Ask(const FcEndpoint& endpoint, sQuery& query, uint32_t now) {
    ++query.attempts;
    query.sent_time = now;
    m_socket.Send(endpoint, query.text);
}

std::string FcServerList::ListRequest(std::optional<std::string_view> challenge) const {
    FcStatusWriter request;
    request.Add("list");
    request.Add("gamename", m_settings.game_name);
    request.Add("enginename", m_settings.engine_name);
    if (challenge)
        request.Add("validate", FAnswerChallenge(m_settings.secret_key, *challenge));
    return request.Text();
}

void FcServerList::ReceiveFromMaster(const FcUdpSocket::sDatagram& datagram, sQuery& query, uint32_t now) {
    const FcStatusPairs pairs(datagram.text);
    if (const std::optional<std::string_view> challenge = pairs.Find("secure")) {
        // The response counts as an attempt, so that endless challenges cannot keep the update alive.
        query.text = ListRequest(challenge);
        if (query.attempts < kMaxAttempts)
            Ask(datagram.sender, query, now);
        return;
    }

    const std::optional<FcStatusPairs> list = query.answer.Add(datagram.text);
    if (!list)
        return;
    m_queries.clear();
    m_state = eState::Querying;
    for (const FcStatusPairs::sPair& pair : *list) {
        const std::optional<FcEndpoint> server = pair.key == "ip" ? FcEndpoint::Parse(pair.value, 0) : std::nullopt;
        if (server && server->port != 0)
            AddServer(*server);
    }
}

void FcServerList::ReceiveFromServer(const FcUdpSocket::sDatagram& datagram, sQuery& query, uint32_t now) {
    if (std::optional<FcStatusPairs> status = query.answer.Add(datagram.text)) {
        m_events.push_back({eEventCode::ServerAnswered, {datagram.sender, now - query.sent_time, std::move(*status)}});
        m_queries.erase(datagram.sender);
    }
}

void FcServerList::AddServer(const FcEndpoint& endpoint) {
    if (m_known.size() < kMaxServers && m_known.insert(endpoint).second)
        m_waiting.push_back(endpoint);
}

void FcServerList::RepeatOverdueQueries(uint32_t now) {
    const auto is_overdue = [now](const sQuery& query) { return now - query.sent_time >= kWaitMilliseconds; };
    std::erase_if(m_queries,
                  [&](const auto& open) { return is_overdue(open.second) && open.second.attempts >= kMaxAttempts; });
    for (auto& [endpoint, query] : m_queries) {
        if (is_overdue(query))
            Ask(endpoint, query, now);
    }
}

void FcServerList::StartWaitingQueries(uint32_t now) {
    for (; !m_waiting.empty() && m_queries.size() < m_settings.max_concurrent_queries; m_waiting.pop_front()) {
        sQuery& query = m_queries[m_waiting.front()];
        query.text = kStatusQuery;
        Ask(m_waiting.front(), query, now);
    }
}
