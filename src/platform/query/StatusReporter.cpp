#include "platform/query/StatusReporter.h"

#include <algorithm>
#include <array>

#include "platform/query/Challenge.h"
#include "platform/query/StatusText.h"

namespace {

struct sSectionKey {
    std::string_view key;
    FcStatusReporter::FtSection FcStatusReporter::sSettings::*section = nullptr;
};

constexpr std::array<sSectionKey, 4> kSections{{
    {"basic", &FcStatusReporter::sSettings::basic},
    {"info", &FcStatusReporter::sSettings::info},
    {"rules", &FcStatusReporter::sSettings::rules},
    {"players", &FcStatusReporter::sSettings::players},
}};

void AppendSection(FcStatusPairs& answer, const FcStatusReporter::FtSection& section) {
    std::array<char, FcStatusReporter::kSectionSize> buffer{};
    if (section)
        section(buffer.data(), buffer.size());
    answer.Append({buffer.data(), buffer.size()});
}

}  // namespace

bool FcStatusReporter::Open(uint32_t first_port, uint32_t last_port) {
    for (uint32_t port = first_port; port <= std::min<uint32_t>(last_port, UINT16_MAX); ++port) {
        if (m_socket.Open({FcEndpoint::kAnyAddress, static_cast<uint16_t>(port)}))
            return true;
    }
    return false;
}

void FcStatusReporter::ProcessQueries(uint32_t now) {
    for (uint32_t count = 0; count < FcUdpSocket::kMaxDatagramsPerFrame; ++count) {
        const std::optional<FcUdpSocket::sDatagram> query = m_socket.Receive();
        if (!query)
            return;
        const std::vector<std::string> answer = Answer(query->text, query->sender);
        size_t bytes = 0;
        for (const std::string& datagram : answer)
            bytes += datagram.size();
        // Half an answer is no use to anybody, so it goes whole or not at all.
        const auto received = static_cast<uint32_t>(query->text.size());
        if (bytes == 0 || !m_budget.Spend(query->sender.address, received, static_cast<uint32_t>(bytes), now))
            continue;
        for (const std::string& datagram : answer)
            m_socket.Send(query->sender, datagram);
    }
}

std::vector<std::string> FcStatusReporter::Answer(std::string_view query, const FcEndpoint& sender) {
    const FcStatusPairs wanted(query);
    // Were answers answered, one forged echo would bounce between two servers for ever.
    if (wanted.Contains("queryid"))
        return {};

    // However often a query repeats a key, it gets each section once.
    FcStatusPairs answer;
    bool understood = false;
    for (const sSectionKey& entry : kSections) {
        if (wanted.Contains(entry.key) || wanted.Contains("status")) {
            AppendSection(answer, m_settings.*entry.section);
            understood = true;
        }
    }

    FcStatusWriter replies;
    if (const auto text = wanted.Find("echo"))
        replies.Add("echo", *text);
    // Anybody else could use the responses to pass for this game.
    const bool from_master = m_settings.master_server && m_settings.master_server->address == sender.address;
    if (const auto challenge = wanted.Find("secure"); challenge && from_master)
        replies.Add("validate", FAnswerChallenge(m_settings.secret_key, *challenge));
    answer.Append(replies.Text());

    if (!understood && answer.IsEmpty())
        return {};
    return FSplitAnswer(answer, ++m_query_count);
}

void FcStatusReporter::KeepListed(uint32_t now) {
    if (m_last_heartbeat && now - *m_last_heartbeat < kHeartbeatMilliseconds)
        return;
    m_last_heartbeat = now;
    SendHeartbeat(false);
}

void FcStatusReporter::AnnounceStateChange() {
    SendHeartbeat(true);
}

void FcStatusReporter::SendHeartbeat(bool state_changed) {
    if (!m_settings.master_server)
        return;
    FcStatusWriter heartbeat;
    heartbeat.Add("heartbeat", Port());
    heartbeat.Add("gamename", m_settings.game_name);
    if (state_changed) {
        heartbeat.Add("statechanged", 1);
        // A server that is going will not be there to be asked.
        FcStatusPairs info;
        AppendSection(info, m_settings.info);
        if (const std::optional<std::string_view> mode = info.Find("gamemode"))
            heartbeat.Add("gamemode", *mode);
    }
    m_socket.Send(*m_settings.master_server, heartbeat.Text());
}
