#include "tests/support/TestPeers.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"

ZELK_REGISTER(TestClient);
ZELK_REGISTER(TestServer);

namespace {

FcWorld* MakeWorld(const FcString& name) {
    if (name == kMissingWorld)
        return nullptr;
    auto* world = new FcWorld;
    world->SetAsActiveWorld();
    return world;
}

FiSim& SpawnIn(FcWorld& world, const FcString& template_name, const FcString& name, const FcDoubleVector& position) {
    FiSim* sim = FiSim::Create(template_name).release();
    sim->SetName(name);
    world.PlaceSim(sim, position);
    return *sim;
}

bool IsShip(const FiSim& sim) {
    return sim.TemplateName().EndsWith("ship");
}

const char* NameOf(uint32_t id) {
    const FiSim* sim = FFind<FiSim>(id);
    return sim ? sim->Name().CString() : "nobody";
}

FcString Listing(const FtScoreTable& scores) {
    FcString text;
    for (const FcMultiplayGameInfo& line : scores)
        text.AppendFormat(" %s=%d", line.Name().CString(), line.Score());
    return text;
}

}  // namespace

void EventLog::Note(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    m_events.emplace_back(FcString::FormattedList(format, arguments).View());
    va_end(arguments);
}

FcWorld* TestClient::CreateWorld(const FcString& world_name, const FcString&) {
    if (while_loading)
        while_loading();
    return MakeWorld(world_name);
}

FiSim& TestClient::Spawn(const FcString& template_name, const FcString& name, const FcDoubleVector& position) {
    FiSim& sim = SpawnIn(*World(), template_name, name, position);
    sim.SetNetRole(FiSim::eNetRole::Owned);
    if (IsShip(sim))
        AddOwnPlayer(sim.ID(), 0);
    return sim;
}

bool TestClient::IsPlayerSim(FiSim* sim) {
    return IsShip(*sim);
}

void TestClient::OnSimDestruction(FiSim* sim, uint32_t last_attacker) {
    Note("%s destroyed by %s", sim->Name().CString(), NameOf(last_attacker));
    OnPlayerLeave(sim);
    Super::OnSimDestruction(sim, last_attacker);
    sim->Destroy();
}

void TestClient::ForwardBroadcastMessage(const FcString& text, uint32_t sender, eBcastMessageType) {
    Note("%s says %s", NameOf(ResolveProxyID(sender)), text.CString());
}

void TestClient::OnEndGame(const FtScoreTable& scores, const FcString& winning_team, bool cycling) {
    Note("%s won by %s:%s", cycling ? "round" : "game", winning_team.CString(), Listing(scores).CString());
}

void TestClient::OnScores(const FtScoreTable& scores, const FcString& winning_team) {
    Note("scores led by %s:%s", winning_team.CString(), Listing(scores).CString());
}

void TestClient::OnRespawn(uint32_t sim_id) {
    Note("%s respawned", NameOf(sim_id));
}

void TestClient::OnUserMessage(uint32_t type, uint32_t first_id, uint32_t second_id, const FcString& data) {
    Note("user %u from %s to %s: %s", type, NameOf(first_id), NameOf(second_id), data.CString());
}

void TestClient::OnFire(uint32_t firer_id, const FcString& weapon, uint32_t, const FcString& target_name) {
    Note("%s fires %s at %s", NameOf(ResolveProxyID(firer_id)), weapon.CString(), target_name.CString());
}

FcWorld* TestServer::CreateWorld(const FcString& world_name) {
    m_game_name = "kavri";
    m_game_version.Format("%u", version);
    return MakeWorld(world_name);
}

void TestServer::ResetWorld() {
    DestroyWorld(std::exchange(m_p_world, nullptr));
    if (IsCycling()) {
        GetNextCycleInfo(m_package_name, m_world_name, m_package_ini);
        SetNextCycle();
    }
    m_p_world = CreateWorld(m_world_name);
    if (m_p_world)
        m_p_world->Start();
}

FiSim& TestServer::Spawn(const FcString& template_name, const FcString& name, const FcDoubleVector& position) {
    return SpawnIn(*World(), template_name, name, position);
}

bool TestServer::IsPlayerSim(FiSim* sim) {
    return IsShip(*sim);
}

void TestServer::OnNewPlayer(FiSim* sim) {
    Note("%s joined", sim->Name().CString());
}

void TestServer::OnPlayerLeave(FiSim* sim) {
    Note("%s left", sim->Name().CString());
    BroadcastMessage(sim->ID(), "goodbye", eBcastMessageType::LogEntry);
}

void TestServer::OnUserMessage(uint32_t type, uint32_t id, uint32_t second_id, const FcString& data) {
    Note("user %u from %s to %s: %s", type, NameOf(id), NameOf(second_id), data.CString());
}

void TestServer::OnFire(uint32_t firer_id, const FcString& weapon, uint32_t, const FcString& target_name) {
    Note("%s fires %s at %s", NameOf(firer_id), weapon.CString(), target_name.CString());
}
