/*
 * Turns a server's live state into answers to status queries. Start binds the server's four Query
 * methods to a reporter and opens it on a port; from then on Tick is what makes the reporter
 * handle queries and, if asked, heartbeats. Each Query method gathers key and value pairs in a
 * writer and copies the text into the buffer it is given.
 */
#include "engine/sim/server/ServerStatus.h"

#include <string>

#include "engine/sim/browser/Discovery.h"
#include "engine/sim/server/Server.h"
#include "engine/utils/native/Time.h"
#include "platform/query/StatusReporter.h"
#include "platform/query/StatusText.h"

namespace {

constexpr uint32_t kMaxGameNameLength = 1023;
constexpr uint32_t kMaxKeyLength = 49;

/// The game marks players' names with this, to tell them from the keys of localised texts.
constexpr std::string_view kPlayerNamePrefix = "MP_NAME_";

// MP_NAME_Rook is reported as Rook, and a name without the prefix goes out whole.
std::string_view ReportedName(const FcString& name) {
    return name.View().substr(name.StartsWith(kPlayerNamePrefix) ? kPlayerNamePrefix.size() : 0);
}

// The size includes the closing zero: with 8, at most 7 characters are copied, and copy returns
// their number, which is where the zero goes. A longer answer is cut off, and a size of 0 leaves
// the buffer untouched.
void CopyAnswer(const FcStatusWriter& answer, char* buffer, uint32_t size) {
    if (size > 0)
        buffer[answer.Text().copy(buffer, size - 1)] = '\0';
}

}  // namespace

// The bound callbacks hold a plain pointer to the server, so the server has to outlive the
// returned object.
std::unique_ptr<FcServerStatus> FcServerStatus::Start(const FcServer& server, const FcString& game_name) {
    auto reporter = std::make_unique<FcStatusReporter>(FcStatusReporter::sSettings{
        .game_name = game_name.Left(kMaxGameNameLength).CString(),
        .secret_key = server.QueryKey().Left(kMaxKeyLength).CString(),
        .master_server = FcDiscovery::MasterServer(),
        .basic = std::bind_front(&FcServer::QueryBasic, &server),
        .info = std::bind_front(&FcServer::QueryInfo, &server),
        .rules = std::bind_front(&FcServer::QueryRules, &server),
        .players = std::bind_front(&FcServer::QueryPlayers, &server),
    });
    if (!reporter->Open(FcServer::m_query_port, FcServer::m_query_port + FcDiscovery::kQueryPortRange))
        return nullptr;
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<FcServerStatus>(new FcServerStatus(std::move(reporter)));
}

FcServerStatus::FcServerStatus(std::unique_ptr<FcStatusReporter> reporter) : m_p_reporter(std::move(reporter)) {}

uint32_t FcServerStatus::Port() const {
    return m_p_reporter->Port();
}

// Defined here because the header only declares FcStatusReporter, and deleting it through the
// unique_ptr needs the full type.
FcServerStatus::~FcServerStatus() = default;

void FcServerStatus::Tick(bool send_heartbeats) {
    const uint32_t now = FnTimeWin32::SystemMilliseconds();
    m_p_reporter->ProcessQueries(now);
    if (send_heartbeats)
        m_p_reporter->KeepListed(now);
}

void FcServerStatus::AnnounceStateChange() {
    m_p_reporter->AnnounceStateChange();
}

void FcServer::QueryBasic(char* buffer, uint32_t size) const {
    FcStatusWriter answer;
    answer.Add("gamename", m_game_name);
    answer.Add("gamever", m_game_version);
    answer.Add("location", m_query_location);
    CopyAnswer(answer, buffer, size);
}

void FcServer::QueryInfo(char* buffer, uint32_t size) const {
    FcStatusWriter answer;
    answer.Add("hostname", m_session_name);
    answer.Add("hostport", m_p_network_device ? m_p_network_device->HostPort() : 0);
    answer.Add("mapname", m_world_name);
    answer.Add("gametype", m_game_type);
    // Counts the same clients that QueryPlayers lists, so that numplayers matches its entries.
    uint32_t players = 0;
    for (const auto& [player, client] : m_clients)
        players += IsAdmitted(client) ? 1 : 0;
    answer.Add("numplayers", players);
    answer.Add("maxplayers", m_max_players);
    answer.Add("gamemode", m_game_mode);
    CopyAnswer(answer, buffer, size);
}

void FcServer::QueryRules(char* buffer, uint32_t size) const {
    FcStatusWriter answer;
    answer.Add("timelimit", m_time_limit);
    answer.Add("fraglimit", m_frag_limit);
    answer.Add("teamplay", m_teamplay);
    CopyAnswer(answer, buffer, size);
}

void FcServer::QueryPlayers(char* buffer, uint32_t size) const {
    FcStatusWriter answer;
    uint32_t index = 0;
    for (const auto& [player, client] : m_clients) {
        if (!IsAdmitted(client))
            continue;
        // Only admitted clients use up a number, so there are no gaps: if the second of three
        // isn't admitted, the others are 0 and 1.
        const std::string number = std::to_string(index++);
        answer.Add("player_" + number, ReportedName(client.player_name));
        answer.Add("frags_" + number, client.frag_count);
        answer.Add("deaths_" + number, client.killed_count);
        answer.Add("skill_" + number, client.skill);
        answer.Add("ping_" + number, client.ping_time);
        answer.Add("team_" + number, client.team_name);
    }
    CopyAnswer(answer, buffer, size);
}

uint32_t FcServer::StatusPort() const {
    return m_p_status ? m_p_status->Port() : 0;
}
