// The client's life: joining, building the world, and the tick.

#include "engine/sim/client/Client.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

FcClient* FcClient::m_p_instance = nullptr;
FcArray<FcString> FcClient::m_taunts;
FcString FcClient::m_password;
uint32_t FcClient::m_send_queue_threshold = 5;
FcString FcClient::m_last_rejected_reason;
uint32_t FcClient::m_rejected_count = 0;
uint32_t FcClient::m_initialised_from_lobby_count = 0;
bool FcClient::m_been_rejected = false;

ZELK_REGISTER(FcClient, StaticProperty("taunts", &m_taunts), StaticProperty("password", &m_password),
              StaticProperty("send_queue_threshold", &m_send_queue_threshold));

namespace {

FcStatisticComposite g_statistics("Client memory usage", FcStatisticRegistry::Instance().UserStatistics());
FcStatistic g_world_bytes("World bytes", &g_statistics);
FcStatistic g_gameplay_bytes("Gameplay bytes", &g_statistics);
FcStatistic g_update_rate("Network update rate", &g_statistics);

// Leaves the growth since heap_before: with 50 MB in use now and 30 MB then, the statistic shows
// 20 MB.
void MeasureHeapGrowth(FcStatistic& statistic, int32_t heap_before) {
    statistic.SetValue(FStatisticHeapBytes().Value());
    statistic.DecrementValue(heap_before);
}

}  // namespace

void FcClient::Create() {
    SetInstance(new FcClient);
}

void FcClient::Destroy() {
    delete m_p_instance;
}

FcClient::FcClient() = default;

FcClient::~FcClient() {
    // Kept in a static because the game asks after the client is gone. A client destroyed in
    // another state clears an earlier rejection.
    m_been_rejected = m_state == eState::Rejected;
    if (m_p_instance == this)
        m_p_instance = nullptr;
}

bool FcClient::WasRejected() {
    return std::exchange(m_been_rejected, false);
}

bool FcClient::InitialiseMultiPlayer(uint32_t session) {
    if (m_initialised)
        return false;
    m_p_network_device = FiNetworkDevice::Instance();
    return CompleteJoin(m_p_network_device && m_p_network_device->JoinSession(session, ID()));
}

bool FcClient::InitialiseMultiPlayerFromLobby() {
    // Counted before the checks, so attempts that are refused or fail count too.
    ++m_initialised_from_lobby_count;
    if (m_initialised)
        return false;
    m_p_network_device = FiNetworkDevice::Instance();
    return CompleteJoin(m_p_network_device && m_p_network_device->JoinLobbySession(ID()));
}

bool FcClient::CompleteJoin(bool joined) {
    if (joined) {
        m_state = eState::Joining;
        m_initialised = true;
    }
    return joined;
}

bool FcClient::InitialiseSinglePlayer() {
    if (m_initialised)
        return false;
    // A join that failed may have left the device set, and IsNetGame goes by this pointer alone.
    m_p_network_device = nullptr;
    m_state = eState::Accepted;
    m_initialised = true;
    return true;
}

// The world goes while the session is still open, and the destroyed replicas are forgotten once
// their world has gone. m_state is left as it is, so the destructor can still tell that the client
// was rejected.
void FcClient::Terminate() {
    if (!m_initialised)
        return;
    if (m_p_world)
        DestroyWorld(m_p_world);
    m_p_world = nullptr;
    ForgetDeletedReplicas();
    if (m_p_network_device)
        m_p_network_device->CloseSession();
    m_initialised = false;
    m_running = false;
}

void FcClient::DestroyWorld(FcWorld* world) {
    delete world;
}

void FcClient::Start() {
    if (m_running)
        return;
    m_update_timer.Reset();
    m_update_timer.Start();
    m_running = true;
}

void FcClient::Stop() {
    if (!IsNetGame())
        m_running = false;
}

void FcClient::Tick() {
    if (m_running && IsNetGame()) {
        m_p_network_device->Update();
        MaintainConnection();
    }
    // Checked again, since a handler may have terminated the client.
    if (!m_running)
        return;

    // One step a tick: when single player loads without trouble, the first tick builds the world,
    // the second starts it and the third is the first to tick it. The states not named here wait
    // for messages or for the game.
    switch (m_state) {
        case eState::Accepted: return BuildWorld();
        case eState::Loading: return KeepAliveWhileLoading();
        case eState::Ready: return BeginPlaying();
        case eState::Playing: return Play();
        default: return;
    }
}

// The game deletes a client that it sees disconnected or rejected, which must not happen under CreateWorld.
void FcClient::EnterState(eState state) {
    // Parked until CreateWorld returns, when BuildWorld takes it up; a second call during the same
    // load replaces the first.
    if (m_state == eState::Loading)
        m_state_after_loading = state;
    else
        m_state = state;
}

void FcClient::BuildWorld() {
    const int32_t heap_before = FStatisticHeapBytes().Value();
    // Set before CreateWorld, so that a tick run from inside it goes to KeepAliveWhileLoading and
    // does not start a second build.
    m_state = eState::Loading;
    FnSystem::TickRecursionEnable();
    m_p_world = CreateWorld(m_world_name, m_package_name);
    FnSystem::TickRecursionDisable();
    // Takes the parked state and empties it for the next build. After a disconnection during the
    // load the client becomes Disconnected, even if the world was built; otherwise it becomes
    // Ready.
    m_state = std::exchange(m_state_after_loading, std::nullopt).value_or(eState::Ready);

    if (m_p_world) {
        MeasureHeapGrowth(g_world_bytes, heap_before);
        // The baseline from which Play measures the growth during the game.
        m_heap_when_ready = FStatisticHeapBytes().Value();
    } else if (m_state == eState::Ready) {
        // If the session ended during the load, that state stands and the lack of a world is not
        // reported as a rejection.
        RejectWorld();
    }
}

void FcClient::RejectWorld() {
    OnRejected(FcString::Formatted("mp_reject_client_bad_world+ \"%s\"", m_world_name.CString()), false);
}

void FcClient::KeepAliveWhileLoading() {
    // A parked state means that the session has ended, so there is nobody to keep the connection
    // alive for.
    if (!IsNetGame() || m_state_after_loading)
        return;
    UpdateUserMessages();
    SendControlMessage(FMakePtr<FmMultiplayClientReply>(0));
}

void FcClient::BeginPlaying() {
    // The subclass can change m_p_world between the tick that built it and this one.
    if (!m_p_world)
        return RejectWorld();
    if (IsNetGame()) {
        SendControlMessage(FMakePtr<FmMultiplayClientReady>(ID()));
        // From now on the server has this machine in play, and drops it after the players' silence: a server that
        // falls as silent is given up as soon.
        m_p_network_device->SetPlayerInGame(m_server_player);
    }
    // Set before Start, so that code run from there already sees the client as playing.
    m_state = eState::Playing;
    m_p_world->Start();
}

void FcClient::Play() {
    if (!m_p_world)
        return;
    MeasureHeapGrowth(g_gameplay_bytes, m_heap_when_ready);
    m_p_world->Tick();
    // Follows the world's tick, to catch the replicas that left the world during it.
    ForgetDeletedReplicas();

    // The world is checked again because its tick may have ended in Terminate. At 10 updates a
    // second the wait is over 100 ms, at 1 over 1000 ms; the rate never falls below 1, so the
    // division holds.
    if (m_p_world && IsNetGame() && m_update_timer.ElapsedMilliseconds() > kMillisecondsPerSecond / m_update_rate) {
        m_update_timer.Reset();
        UpdateWorldToServer();
        AdaptUpdateRate();
    }
}

void FcClient::AdaptUpdateRate() {
    const bool congested = m_p_network_device->SendQueueLength(m_server_player) > m_send_queue_threshold;
    // With the default threshold of 5, a queue of 6 halves the rate and a queue of 5 doubles it.
    // Under steady congestion it goes 10, 5, 2, 1 and stays there; once the queue clears it goes
    // 2, 4, 8, 10. It changes only after an update is sent, so it recovers slowly from the lowest
    // rates.
    m_update_rate = std::clamp(congested ? m_update_rate / 2 : m_update_rate * 2, 1u, kMaxUpdateRate);
    g_update_rate.SetValue(static_cast<int32_t>(m_update_rate));
}

uint32_t FcClient::ServerSilence() const {
    return m_p_network_device && m_server_player != 0 ? m_p_network_device->Silence(m_server_player) : 0;
}

uint32_t FcClient::PingTime() const {
    return FnTimeWin32::AppTime();
}

uint32_t FcClient::PlayerID(uint32_t index) const {
    // The players are a linked list, so this walks from the newest; the check keeps the walk from
    // running past the end.
    return index < m_players.Count() ? *std::next(m_players.begin(), index) : 0;
}

void FcClient::AddOwnPlayer(uint32_t id, uint32_t previous_id) {
    m_players.RemoveValue(previous_id);
    m_players.AddHead(id);
    m_own_player_id = id;
    // The old value belonged to the previous sim, so it must not be carried over to the new one.
    m_own_player_server_id = 0;
}

// An override that does not call this leaves the player out of PlayerList and PlayerCount.
void FcClient::OnNewPlayer(FiSim* sim) {
    m_players.AddHead(sim->ID());
}

void FcClient::OnPlayerLeave(FiSim* sim) {
    m_players.RemoveValue(sim->ID());
}

FcString FcClient::Taunt(uint32_t index) const {
    return index < m_taunts.Count() ? m_taunts[index] : "[empty]";
}
