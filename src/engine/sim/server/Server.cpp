// The server's life: hosting, the tick, and its list of clients.

#include "engine/sim/server/Server.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/Multiplay.h"
#include "engine/sim/server/ServerResolver.h"
#include "engine/sim/server/ServerStatus.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/HostAddress.h"
#include "engine/utils/native/Time.h"

FcArray<FcString> FcServer::m_cycle_packages;
FcArray<FcString> FcServer::m_cycle_maps;
bool FcServer::m_ai_bots = true;
float FcServer::m_ai_bots_skill = 0.6f;
uint32_t FcServer::m_ai_bots_count = 0;
bool FcServer::m_arcade_mode = false;
uint32_t FcServer::m_query_port = 26900;
FcString FcServer::m_query_location = "UK";
FcString FcServer::m_password;
bool FcServer::m_internet_visible = true;
uint32_t FcServer::m_send_queue_threshold = 5;

// Each property holds the address of a static member, so setting one changes the value for every
// server in the process.
ZELK_REGISTER(FcServer, StaticProperty("cycle_packages", &m_cycle_packages),
              StaticProperty("cycle_maps", &m_cycle_maps), StaticProperty("ai_bots", &m_ai_bots),
              StaticProperty("ai_bots_skill", &m_ai_bots_skill), StaticProperty("arcade_mode", &m_arcade_mode),
              StaticProperty("ai_bots_count", &m_ai_bots_count), StaticProperty("query_port", &m_query_port),
              StaticProperty("query_location", &m_query_location), StaticProperty("password", &m_password),
              StaticProperty("internet_visible", &m_internet_visible),
              StaticProperty("send_queue_threshold", &m_send_queue_threshold));

namespace {

constexpr uint32_t kUpdateMilliseconds = 100;
constexpr const char* kDefaultSessionName = "Kavrinor II game";
constexpr uint32_t kDefaultMaxPlayers = 8;
// Given both when there is no network device and when the device refuses the protocol.
constexpr const char* kProtocolFailure = "Failed to set protocol with network device.";

}  // namespace

bool FcServer::FailToStart(const FcString& reason) {
    FDebugTraceEngine(kTraceFailure, "%s\n", reason.CString());
    m_failure = reason;
    return false;
}

FcServer::FcServer() {
    FcRegistry::Instance().SetUniqueMachineID(FiNetworkDevice::kServerMachine);
    FcServerResolver::Create();
    // The resolver keeps a plain pointer to this server, which the destructor has to clear away.
    FcServerResolver::Instance()->SetServer(this);
    m_update_timer.Start();
}

FcServer::~FcServer() {
    // If another server has since put itself into the resolver, the resolver is left to that one.
    if (FcServerResolver::Instance() && FcServerResolver::Instance()->Server() == this)
        FcServerResolver::Destroy();
}

bool FcServer::Initialise(const FcString& world_name, const FcString& protocol, const FcString& session_name,
                          uint32_t max_players) {
    m_failure.MakeEmpty();
    m_p_network_device = FiNetworkDevice::Instance();
    if (!OpenSession(protocol, session_name, max_players))
        return false;
    m_world_name = world_name;
    // Browsers are told the name that the session goes by.
    m_session_name = session_name.IsEmpty() ? FcString(kDefaultSessionName) : session_name;
    m_max_players = max_players;

    // Built only once the session is open, so a failure from here on has a session to close.
    m_p_world = CreateWorld(m_world_name);
    if (!m_p_world) {
        FDebugTraceEngine(kTraceAlways, "Server failed to create world \"%s\"\n", m_world_name.CString());
        // CreateWorld may have given a more exact reason through FailToStart, which this general
        // one must not replace. That is why the reason is emptied at the start.
        if (m_failure.IsEmpty())
            m_failure = FcString::Formatted("the world \"%s\" could not be built", m_world_name.CString());
        m_p_network_device->CloseSession();
        return false;
    }
    m_p_world->SetName(m_world_name);
    AdvertiseMap();

    // Has to come after CreateWorld, which sets the game name passed here.
    m_p_status = FcServerStatus::Start(*this, m_game_name);
    if (!m_p_status)
        return FailToStart(
            FcString::Formatted("Gamespy failed to initialise: no status port free from %u", m_query_port));
    m_end_game_requested = false;
    return true;
}

bool FcServer::OpenSession(const FcString& protocol, const FcString& session_name, uint32_t max_players) {
    if (!m_p_network_device)
        return FailToStart(kProtocolFailure);
    // A lobby session takes none of the steps below, so the protocol, session name and player
    // limit given to Initialise are not used to open it.
    if (m_p_network_device->IsLobbySession())
        return m_p_network_device->JoinLobbySession(ID());

    const FcList<FcString> protocols = m_p_network_device->Protocols();
    const auto match = std::ranges::find_if(protocols, [&](const FcString& name) { return name.Contains(protocol); });
    if (match == protocols.end())
        return FailToStart("No protocol specified in server INI file.");
    // The device takes the protocol's place in its own list, counted from 0: if the third name is
    // the first to contain the text, this passes 2.
    if (!m_p_network_device->SetProtocol(static_cast<uint32_t>(std::distance(protocols.begin(), match))))
        return FailToStart(kProtocolFailure);
    if (!m_p_network_device->ConnectHost({}))
        return FailToStart("Failed to connect to protocol.");
    if (!m_p_network_device->HostSession(session_name.IsEmpty() ? kDefaultSessionName : session_name, ID(),
                                         max_players == 0 ? kDefaultMaxPlayers : max_players))
        return FailToStart("Failed to begin network session");
    return true;
}

// Takes things down in the reverse of their use: browsers are told while the status object still
// exists, the world is stopped before it is deleted, and the session is closed after that.
void FcServer::Terminate() {
    if (m_p_status && m_internet_visible) {
        m_game_mode = "exiting";
        SignalStateChange();
    }
    if (m_running)
        Stop();
    // The world is null here when Initialise failed before making one, or when ResetWorld left
    // none, so an override of DestroyWorld must accept null.
    DestroyWorld(m_p_world);
    m_p_world = nullptr;
    if (m_p_network_device)
        m_p_network_device->CloseSession();
    m_p_status.reset();
}

void FcServer::DestroyWorld(FcWorld* world) {
    delete world;
}

void FcServer::Start() {
    if (m_running || !m_p_world)
        return;
    m_p_world->Start();
    m_running = true;
}

// The flag is cleared even when there is no world to stop, as after a ResetWorld that failed.
// Otherwise Tick would go on and a later Start would do nothing.
void FcServer::Stop() {
    if (m_running && m_p_world)
        m_p_world->Stop();
    m_running = false;
}

void FcServer::Tick() {
    if (!m_running)
        return;
    m_p_network_device->Update();
    // There is none when the game's ResetWorld could not build the next map.
    if (m_p_world)
        m_p_world->Tick();
    if (m_p_status)
        m_p_status->Tick(m_internet_visible);

    // The rest runs at the slower update rate. At exactly 100 ms it still waits, and time over the
    // limit is not made up: an update at 130 ms puts the next one after 230 ms.
    if (m_update_timer.ElapsedMilliseconds() <= kUpdateMilliseconds)
        return;
    m_update_timer.Reset();
    UpdateClients();
    AdvertiseMap();
    if (!m_score_requests.IsEmpty())
        SendRequestedScores();
    // The flag is cleared before the call, so a request made while the game is ending is kept for
    // the next update. Coming after UpdateClients, it lets the clients have the last changes of
    // the game first.
    if (std::exchange(m_end_game_requested, false))
        EndGame();
}

// Runs with every update, but calls the device only when the name differs from the last one told.
void FcServer::AdvertiseMap() {
    // A server that cycles plays another map after each game, which machines that search are told of.
    if (m_advertised_map == m_world_name)
        return;
    m_advertised_map = m_world_name;
    m_p_network_device->SetSessionMap(m_world_name);
}

// Works in separate passes because the clients share the queues of broadcasts, user messages and
// shots: these may be emptied only when every client has had its turn. Merging the first two
// passes would also reset a sim's information before later clients were sent it.
void FcServer::UpdateClients() {
    ForEachClient([this](Client& client) {
        if (client.state != Client::eControlState::Finished)
            MaintainClient(client);
    });
    ForEachClient([this](Client& client) {
        // Only OnCollision sets the flags, and it notes where, so the mementos themselves are not walked.
        for (const uint32_t id : client.collided_sims) {
            // The memento may have gone since the collision was noted, as when its sim was removed
            // from the client.
            if (FiSimMemento* memento = client.MementoOf(id))
                memento->ResetCollisionFlag();
        }
        client.collided_sims.clear();  // Keeps its room for the next update's collisions.
        // Each memento is its own sim's, so the identifier finds the sim that it would.
        for (const auto& [id, memento] : client.known_sims)
            ResetSimInfo(FFind<FiSim>(id));
    });
    m_broadcasts.RemoveAll();
    m_user_messages.RemoveAll();
    m_fire.RemoveAll();

    // Last, so that whatever the game says about a player's leaving is kept for the next update.
    ForEachClient([this](Client& client) {
        if (client.state == Client::eControlState::Finished)
            OnClientDisconnect(client.player);
    });
}

// Sorts messages by kind. Those that are neither control nor game messages, such as the device's
// own notices, go to the device handler without a look at the sender. The other two kinds need a
// client record.
void FcServer::OnMessage(FcPtr<FmBase> message) {
    const bool is_control = message->IsKindOf(FmMultiplayControl::kID);
    if (!is_control && !message->IsKindOf(FmMultiplay::kID))
        return OnNetworkDeviceControlMessage(std::move(message));

    // Player number 0 is never looked up. A message from it, or from a player without a record,
    // matches neither branch below and is dropped.
    Client* client = message->SenderPlayer() == 0 ? nullptr : m_clients.Find(message->SenderPlayer());
    if (client && is_control)
        OnClientControlMessage(*client, std::move(message));
    else if (client)
        OnClientMessage(*client, std::move(message));
}

void FcServer::SignalStateChange() {
    if (m_p_status && m_internet_visible)
        m_p_status->AnnounceStateChange();
}

uint32_t FcServer::IPAddress() const {
    return FHostAddress();
}

uint32_t FcServer::PingTime() const {
    return FnTimeWin32::AppTime();
}

// Goes by player number and looks each record up again, so one that an earlier visit removed is
// skipped rather than visited through a dangling reference. OnClientDisconnect depends on this
// when it is called from UpdateClients.
void FcServer::ForEachClient(const std::function<void(Client&)>& visit) {
    for (const uint32_t player : m_clients.Keys()) {
        if (Client* client = m_clients.Find(player))
            visit(*client);
    }
}

const FcServer::Client* FcServer::ClientAt(uint32_t index) const {
    for (const auto& [player, client] : m_clients) {
        // Compares before it decrements: index 2 passes two records, becoming 1 and then 0, and
        // matches the third. With too few records the loop ends first and the answer is null.
        if (index-- == 0)
            return &client;
    }
    return nullptr;
}

FcServer::Client* FcServer::ClientAt(uint32_t index) {
    // Shares the const walk. Casting const away is allowed because this overload is called only on
    // a server that is not const.
    return const_cast<Client*>(std::as_const(*this).ClientAt(index));
}

uint32_t FcServer::ClientCount() const {
    // Can be less than the number of client indices. With three records, the second without a
    // player sim, this gives 2 although the last index is 2, so a loop up to this count would miss
    // a client.
    return PlayerList().Count();
}

uint32_t FcServer::ClientID(uint32_t index) const {
    const Client* client = ClientAt(index);
    // 0 stands both for an index past the end and for a client without a player sim.
    return client ? client->PlayerSimID() : 0;
}

int32_t FcServer::ClientIndexFromID(uint32_t id) const {
    int32_t index = 0;
    for (const auto& [player, client] : m_clients) {
        // A matching identifier is not enough: PlayerSim() must still give a sim.
        if (client.player_sim_id == id && client.PlayerSim())
            return index;
        // Records without a player sim are counted too, so that the result fits ClientAt. If the
        // first record has none and the next two have sims 40 and 52, 52 gives 2.
        ++index;
    }
    return -1;
}

uint32_t FcServer::ClientIPAddress(uint32_t index) const {
    const Client* client = ClientAt(index);
    return client ? client->ip_address : 0;
}

uint32_t FcServer::ClientPingTime(uint32_t index) const {
    const Client* client = ClientAt(index);
    return client ? client->ping_time : 0;
}

FcList<uint32_t> FcServer::PlayerList() const {
    FcList<uint32_t> players;
    for (const auto& [player, client] : m_clients) {
        if (client.PlayerSim())
            players.AddHead(client.player_sim_id);
    }
    return players;
}
