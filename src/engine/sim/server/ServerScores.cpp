// The server's scores, the end of a game, and the cycle of packages and maps.

#include <vector>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/server/Server.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/streams/INIFile.h"

namespace {

// Lines that compare equal come out in the reverse of the order they had: the copy is taken from
// the tail, and a stable sort keeps equal lines in copy order. By score, A 5, B 7, C 5 is copied
// as C, B, A and ends as B, C, A.
void SortTable(FtScoreTable& table, bool (*is_better)(const FcMultiplayGameInfo&, const FcMultiplayGameInfo&)) {
    std::vector<FcMultiplayGameInfo> lines(table.rbegin(), table.rend());
    std::ranges::stable_sort(lines, is_better);
    std::ranges::move(lines, table.begin());
}

FcMultiplayGameInfo ScoreLine(const FcServer::Client& client) {
    return {client.player_name, client.team_name, static_cast<int16_t>(client.frag_count),
            static_cast<int16_t>(client.flags_count), static_cast<int16_t>(client.killed_count)};
}

}  // namespace

// An index without a client reads as 0, so a caller can't tell it from a client whose count is 0.
// The two getters below do the same.
uint32_t FcServer::ClientKilledCount(uint32_t index) const {
    const Client* client = ClientAt(index);
    return client ? client->killed_count : 0;
}

int32_t FcServer::ClientFragCount(uint32_t index) const {
    const Client* client = ClientAt(index);
    return client ? client->frag_count : 0;
}

uint32_t FcServer::ClientFlagsCount(uint32_t index) const {
    const Client* client = ClientAt(index);
    return client ? client->flags_count : 0;
}

const FcString& FcServer::ClientTeamName(uint32_t index) const {
    const Client* client = ClientAt(index);
    return client ? client->team_name : FcString::EmptyString();
}

void FcServer::SetClientKilledCount(uint32_t index, uint32_t count) {
    if (Client* client = ClientAt(index))
        client->killed_count = count;
}

void FcServer::SetClientFragCount(uint32_t index, int32_t count) {
    if (Client* client = ClientAt(index))
        client->frag_count = count;
}

void FcServer::SetClientFlagsCount(uint32_t index, uint32_t count) {
    if (Client* client = ClientAt(index))
        client->flags_count = count;
}

void FcServer::SetClientTeamName(uint32_t index, const FcString& team) {
    if (Client* client = ClientAt(index))
        client->team_name = team;
}

void FcServer::ResetClientScores() {
    for (auto& [player, client] : m_clients) {
        client.frag_count = 0;
        client.killed_count = 0;
        client.flags_count = 0;
    }
}

bool FcServer::CompareFrags(const FcMultiplayGameInfo& a, const FcMultiplayGameInfo& b) {
    return a.Score() > b.Score();
}

bool FcServer::CompareFlags(const FcMultiplayGameInfo& a, const FcMultiplayGameInfo& b) {
    return a.Flags() > b.Flags();
}

void FcServer::SortInFragOrder(FtScoreTable& table) {
    SortTable(table, CompareFrags);
}

void FcServer::SortInFlagOrder(FtScoreTable& table) {
    SortTable(table, CompareFlags);
}

// Empties m_bot_scores into the table, so a second call finds no bots unless the list has been
// filled again. Callers therefore build the table once and send that one to every client
// concerned.
FtScoreTable FcServer::BuildScoreTable() {
    FtScoreTable table;
    for (const auto& [player, client] : m_clients) {
        if (!client.player_name.IsEmpty())
            table.AddTail(ScoreLine(client));
    }
    while (!m_bot_scores.IsEmpty())
        table.AddTail(m_bot_scores.RemoveHead());

    if (m_sort_mode == eSortMode::Frags)
        SortInFragOrder(table);
    else if (m_sort_mode == eSortMode::Flags)
        SortInFlagOrder(table);
    return table;
}

// Requests are client positions in ForEachClient's order, not player IDs. OnUpdateScores runs
// before the table is built, so that whatever it changes in the scores still gets into this
// answer.
void FcServer::SendRequestedScores() {
    OnUpdateScores();
    const FtScoreTable table = BuildScoreTable();
    uint32_t index = 0;
    // A machine that has not passed the handshake learns nothing of the game, whoever it claims to be.
    ForEachClient([&](Client& client) {
        // The index has to go up for every client, so it stands first in the condition: behind
        // IsAdmitted it would be skipped for a client that fails the check, and later requests
        // would be matched to the wrong client.
        if (m_score_requests.Contains(index++) && IsAdmitted(client))
            SendScoresMessage(client, table);
    });
    m_score_requests.RemoveAll();
}

void FcServer::SendScoresMessage(Client& client, FtScoreTable scores) {
    Send(client, FMakePtr<FmMultiplayScores>(0, FmMultiplay::Now(), scores, m_winning_team), FiNetworkDevice::kTimely);
    FDebugTraceEngine(kTraceWarning, "Sent Scores Message for client id %u\n", client.player);
}

// The table is taken after OnEndGame but before CalculateScores, while m_winning_team is read only
// as each message is built, after both. m_clients has to keep its entries until its keys have been
// used to drop the links.
void FcServer::EndGame() {
    OnEndGame();
    const FtScoreTable table = BuildScoreTable();
    CalculateScores();
    ForEachClient([&](Client& client) {
        if (client.state != Client::eControlState::Finished)
            SendEndGameMessage(client, table);
    });
    ForEachClient([this](Client& client) { RemoveClient(client.player); });
    // A client that were only forgotten would stay linked to a server that no longer updates it, and never learn that
    // its game is over. The device lets each link go once what was sent on it has arrived, or after a bounded wait.
    for (const uint32_t player : m_clients.Keys())
        m_p_network_device->DisconnectPlayer(static_cast<uint8_t>(player));
    m_clients.RemoveAll();
    ResetWorld();
}

void FcServer::SendEndGameMessage(Client& client, FtScoreTable scores) {
    FcString package_name;
    FcString map;
    NextGame(package_name, map);
    Send(client, FMakePtr<FmMultiplayEndGame>(0, scores, m_winning_team, package_name, map),
         FiNetworkDevice::kEssential);
    FDebugTraceEngine(kTraceWarning, "Sent End Game Message for client id %u\n", client.player);
    client.state = Client::eControlState::Finished;
}

void FcServer::NextGame(FcString& package_name, FcString& map) {
    FcString package_ini;
    GetNextCycleInfo(package_name, map, package_ini);
}

// Leaves the cycle where it is; SetNextCycle moves it on. Without a cycle, the package name and
// map come back empty and package_ini keeps what the caller passed in. When the package's file
// isn't found, package_name and package_ini both stay as passed, but the map is still set.
void FcServer::GetNextCycleInfo(FcString& package_name, FcString& map, FcString& package_ini) {
    if (!IsCycling()) {
        package_name.MakeEmpty();
        map.MakeEmpty();
        return;
    }

    const FcString entry = m_cycle_packages[m_cycle_index];
    const FcString request = "ini:/multiplayer/packages/" + entry;
    if (const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(request)) {
        package_name = FcINIFile(file.get()).String("Default", "PackageName");
        if (package_name.IsEmpty())
            FDebugTraceEngine(kTraceAlways, "Could not find a package entry in %s\n", request.CString());
        package_ini = entry;
    }
    map = m_cycle_maps[m_cycle_index];
}

// Wraps by the number of packages: with three, the index runs 0, 1, 2, 0. Since the same index
// picks the map, m_cycle_maps needs at least as many entries.
void FcServer::SetNextCycle() {
    if (++m_cycle_index >= m_cycle_packages.Count())
        m_cycle_index = 0;
}

void FcServer::SetNextPackage(const FcString& name) {
    CutCycleToOneEntry();
    m_cycle_packages[0] = name;
}

void FcServer::SetNextMap(const FcString& name) {
    CutCycleToOneEntry();
    m_cycle_maps[0] = name;
}

// What stays is the first entry of each list, not the current one. SetNextPackage and SetNextMap
// each overwrite the entry of one list, so calling both, in either order, gives the wanted pair.
void FcServer::CutCycleToOneEntry() {
    m_cycle_index = 0;
    m_cycle_packages.SetSize(1);
    m_cycle_maps.SetSize(1);
}
