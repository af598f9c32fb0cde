/*
 * Gathers the answers of game servers into entries and reports them to script functions.
 * UpdateServerList starts a query on the current FcServerList; Tick then moves it forward and
 * takes its events one by one, recording an answer whose version fits and calling the script. A
 * blocking update runs the same Tick in a loop. Since a script may replace the list or destroy the
 * browser during a call, the list pointer and the function name are held in local copies while it
 * runs.
 */
#include "engine/sim/browser/ServerBrowser.h"

#include "engine/frame/script/ScriptEngine.h"
#include "engine/sim/browser/Discovery.h"
#include "engine/utils/native/Clock.h"
#include "engine/utils/native/Time.h"

namespace {

constexpr uint32_t kMaxNameLength = 127;
constexpr uint32_t kConcurrentQueries = 10;
/// The pause between the rounds of an update that blocks.
constexpr uint32_t kPollMilliseconds = 5;

}  // namespace

FcServerBrowser* FcServerBrowser::m_p_instance = nullptr;
uint32_t FcServerBrowser::m_session_enum_timeout = 100;
bool FcServerBrowser::m_show_all_versions = false;

ZELK_REGISTER(FcServerBrowser, StaticProperty("session_enum_timeout", &m_session_enum_timeout),
              StaticProperty("show_all_versions", &m_show_all_versions));

void FcServerBrowser::Create() {
    // The old browser goes first; its destructor clears the instance, so the new one is set into
    // an empty place.
    Destroy();
    SetInstance(new FcServerBrowser);
}

void FcServerBrowser::Destroy() {
    delete m_p_instance;
}

FcServerBrowser::FcServerBrowser() {
    ReplaceList(FcDiscovery::m_game_name, FcDiscovery::m_secret_key);
}

FcServerBrowser::~FcServerBrowser() {
    HaltList();
    // A browser that is not the instance must leave the pointer to the one that is.
    if (m_p_instance == this)
        SetInstance(nullptr);
}

bool FcServerBrowser::Initialise(const FcString& game_name, const FcString& secret_key, const FcString& version) {
    m_expected_version = version;
    return ReplaceList(game_name, secret_key);
}

bool FcServerBrowser::ReplaceList(const FcString& game_name, const FcString& secret_key) {
    // A Tick further up the stack may still hold the old list, so letting go of the pointer would
    // not stop it; halting does.
    HaltList();
    const std::string name = game_name.Left(kMaxNameLength).CString();
    m_p_list = std::make_shared<FcServerList>(
        FcServerList::sSettings{name, name, secret_key.Left(kMaxNameLength).CString(), kConcurrentQueries});
    // A list that cannot open is dropped, and a null m_p_list is what makes UpdateServerList and
    // Tick do nothing.
    if (!m_p_list->Open())
        m_p_list.reset();
    return m_p_list != nullptr;
}

void FcServerBrowser::HaltList() {
    if (m_p_list)
        m_p_list->Halt();
}

void FcServerBrowser::UpdateServerList(eNetworkMode mode, bool asynchronous) {
    // Cleared before the mode is looked at: without a list, or with another mode, nothing starts
    // and this stays false.
    m_complete = false;
    const std::shared_ptr<FcServerList> list = m_p_list;
    if (list && mode == eNetworkMode::MasterServer) {
        const std::optional<FcEndpoint> master_server = FcDiscovery::MasterServer();
        list->UpdateFromMaster(master_server, FnTimeWin32::SystemMilliseconds());
    } else if (list && mode == eNetworkMode::LocalNetwork) {
        // The scan covers query ports 26900 to 27000.
        list->Scan(FcDiscovery::ScanAddress(), m_query_port, m_query_port + FcDiscovery::kQueryPortRange,
                   FnTimeWin32::SystemMilliseconds());
    } else {
        return;
    }

    // The condition reads only local variables, so it can still be tested after a script called by
    // Tick has destroyed the browser.
    while (!asynchronous && list->State() != FcServerList::eState::Idle) {
        FnTimeWin32::Clock().Sleep(kPollMilliseconds);
        Tick();
    }
}

void FcServerBrowser::Tick() {
    const std::shared_ptr<FcServerList> list = m_p_list;
    if (!list)
        return;
    list->Think(FnTimeWin32::SystemMilliseconds());
    // If a script destroys the browser, the list is halted and has no more events.
    while (const std::optional<FcServerList::sEvent> event = list->Next()) {
        if (event->code == FcServerList::eEventCode::ServerAnswered)
            OnServerAnswered(event->server);
        else
            OnUpdateFinished();
    }
}

void FcServerBrowser::OnServerAnswered(const FcServerList::sServer& server) {
    const FcStatusPairs& status = server.status;
    const FcString host_name(status.Text("hostname"));
    const FcString version(status.Text("gamever"));
    const uint32_t players = status.Number("numplayers");
    const uint32_t max_players = status.Number("maxplayers");

    // The version decides only whether an entry is kept; the script function below hears of the
    // server either way.
    if (version == m_expected_version || m_show_all_versions) {
        QueryAddServerEntry(FcString(server.endpoint.AddressText()), status.Number("hostport"), host_name,
                            FcString(status.Text("mapname")), players, max_players, FcString(status.Text("gametype")),
                            server.ping, version);
    }
    if (const FcString function = m_server_found_function; !function.IsEmpty()) {
        FcScriptEngine::Instance().CallFunction(
            function, FcArgs::Of(host_name, FcString::Formatted("%u", players), FcString::Formatted("%u", server.ping),
                                 version, players >= max_players, m_show_all_versions));
    }
}

void FcServerBrowser::OnUpdateFinished() {
    // Set before the call, so that the script sees the update as complete, and because the browser
    // may be gone afterwards.
    m_complete = true;
    if (const FcString function = m_completed_function; !function.IsEmpty())
        FcScriptEngine::Instance().CallFunction(function);
}

void FcServerBrowser::ResetServerList() {
    // A halted list gives no more events, so no late answer can refill the entries cleared next.
    HaltList();
    m_entries.Clear();
}

void FcServerBrowser::QueryAddServerEntry(const FcString& address, uint32_t port, const FcString& host_name,
                                          const FcString& map_name, uint32_t players, uint32_t max_players,
                                          const FcString& game_type, uint32_t ping, const FcString& version) {
    // The values follow the order of the members of sServerEntry, not that of the parameters; the
    // four numbers at the end could be swapped without a compile error. Nothing looks for
    // duplicates, so a server that answers two updates has two entries.
    m_entries.Add({address, host_name, game_type, map_name, version, players, max_players, ping, port});
}

void FcServerBrowser::GetServerInfoAtIndex(uint32_t index, FcString& address, uint32_t& port, FcString& host_name,
                                           FcString& map_name, uint32_t& players, uint32_t& max_players,
                                           FcString& game_type, uint32_t& ping, FcString& version) const {
    if (index >= m_entries.Count())
        return;
    GetConnectionInfoAtIndex(index, address, port);
    const sServerEntry& entry = m_entries[index];
    host_name = entry.host_name;
    map_name = entry.map_name;
    players = entry.players;
    max_players = entry.max_players;
    game_type = entry.game_type;
    ping = entry.ping;
    version = entry.version;
}

void FcServerBrowser::GetConnectionInfoAtIndex(uint32_t index, FcString& address, uint32_t& port) const {
    if (index >= m_entries.Count())
        return;
    address = m_entries[index].address;
    port = m_entries[index].port;
}
