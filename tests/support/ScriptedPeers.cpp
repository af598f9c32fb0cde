/*
 * Plays one end of a network game by building the messages a peer would send and feeding them
 * through a loopback device to a real server or client. A message is queued on the device and
 * handled by the device's update or the client's tick, while Advance alone moves the clock. What
 * the real end sends piles up in the device until TakeSent empties it, so each helper that takes
 * it decides what a test sees next.
 */
#include "tests/support/ScriptedPeers.h"

#include "engine/sim/net/PeerSim.h"
#include "engine/utils/archive/MathsArchive.h"
#include "tests/support/TestSim.h"

using namespace std::chrono_literals;

// The four globals change together, so that code run afterwards sees one consistent machine. Call
// it again to switch to another.
void BecomeMachine(LoopbackDevice& device, FcClient* client, FcWorld* world) {
    FiNetworkDevice::m_p_instance = &device;
    FcRegistry::Instance().SetUniqueMachineID(device.Machine());
    FcClient::m_p_instance = client;
    FcWorld::m_p_active_world = world;
}

FcPtr<FmBase> Announcement(uint32_t id, const FcString& template_name, const FcString& name,
                           const FcDoubleVector& position, bool server_sim) {
    // A throwaway sim supplies the contents, and its memento is turned into the message before the
    // sim goes out of scope.
    TestSim model;
    model.SetTemplateName(template_name);
    model.SetName(name);
    model.SetPosition(position);
    FcPtr<FmBase> message = FAnnounceSim(model, *model.CreateMemento(), server_sim);
    message->SetSender(id);
    return message;
}

FcPtr<FmBase> VelocityUpdate(uint32_t id, float time, const FcVector& velocity) {
    FcBitArchive packet(FcArchive::eMode::Store);
    // The packet is a run of groups, each led by a bit that says whether it is there. Only the
    // first is, followed by its velocity; the three zero bits below mark the others as absent.
    packet.StoreBit(true);
    FcVector stored = velocity;
    packet << stored;
    for (const bool other_group_present : {false, false, false})
        packet.StoreBit(other_group_present);
    return FMakePtr<FmMultiplayUpdateSim>(id, time, 0.f, false, packet);
}

FcPtr<FmBase> CollisionReport(uint32_t id, const FcVector& velocity) {
    TestSim model(1, 1);
    model.SetVelocity(velocity);
    FcBitArchive packet(FcArchive::eMode::Store);
    model.WriteCollisionPacket(packet, *model.CreateMemento());
    return FMakePtr<FmMultiplayCollisionSim>(id, 0.f, packet);
}

std::vector<std::string> SentMessages::Names() const {
    std::vector<std::string> names;
    // Cuts by the prefix's length, so "FmMultiplayWorldInfo" becomes "WorldInfo". A name shorter
    // than the prefix would throw.
    for (const LoopbackDevice::sSent& sent : *this)
        names.emplace_back(std::string_view(sent.message->Name()).substr(std::string_view(FmMultiplay::kName).size()));
    return names;
}

NetworkScene::NetworkScene() {
    clock.StartTimers(100ms);
    // The member m_query_port has already saved the old value, which the destructor puts back.
    FcServer::m_query_port = 0;
    if (!ReadFile("ship.ini").empty())  // A fuzz target sets thousands of scenes in one folder.
        return;
    TestSim::WriteTemplate("ship", 100, 1);
    TestSim::WriteTemplate("rock", 100, 1);
    TestSim::WriteTemplate("ghost", 100, 1, "replicated = 0\n");
    WriteFile("world.ini", "[Class]\nname = FcWorld\n");
}

// Runs after a derived game's server, client and devices are gone. Apart from the query port, the
// settings are emptied rather than restored.
NetworkScene::~NetworkScene() {
    FcRegistry::Instance().SetUniqueMachineID(0);
    FcClient::m_password = {};
    FcServer::m_password = {};
    FcServer::m_cycle_packages = {};
    FcServer::m_cycle_maps = {};
    FcServer::m_query_port = m_query_port;
}

void NetworkScene::Advance() {
    // One millisecond over the 100 ms frame, so that the update is due.
    clock.RunFrames(1, 101ms);
}

HostedGame::HostedGame() {
    // Installed before the server starts, so that the server finds this device as the current one.
    FiNetworkDevice::m_p_instance = &device;
    server.Initialise("arena", "TCP/IP", "Test game", 8);
    server.Start();
}

void HostedGame::Notify(FcPtr<FmBase> notice) {
    device.Notify(std::move(notice));
    device.Update();
}

void HostedGame::From(uint8_t player, const FcPtr<FmBase>& message) {
    device.Receive(player, message);
    device.Update();
}

void HostedGame::Update(int count) {
    for (int i = 0; i < count; ++i) {
        Advance();
        server.Tick();
    }
    // Taken once after the loop, so Update(3) keeps the messages of all three rounds, along with
    // those that From or Notify caused earlier. The previous batch is dropped.
    m_sent = device.TakeSent();
}

SentMessages HostedGame::SentTo(uint8_t player) const {
    SentMessages messages;
    std::ranges::copy_if(m_sent, std::back_inserter(messages),
                         [player](const LoopbackDevice::sSent& sent) { return sent.machine == player; });
    return messages;
}

void HostedGame::Connect(uint8_t player) {
    Notify(FMakePtr<FmNetworkClientJoin>(0, player));
    Update();
}

void HostedGame::Admit(uint8_t player) {
    Connect(player);
    // Answers with the server's own version and current password, so a test that sets a password
    // must do so before this.
    From(player, FMakePtr<FmMultiplayClientInfo>(ObjectID(player), server.version, FcServer::m_password, 0));
}

void HostedGame::Join(uint8_t player) {
    Admit(player);
    From(player, FMakePtr<FmMultiplayClientReady>(ObjectID(player)));
    // Discards what admission sent. SentTo still shows the batch from Connect until the next
    // Update.
    device.TakeSent();
}

FiSim& HostedGame::JoinWithShip(uint8_t player, const FcString& name) {
    Join(player);
    // Ships stand 100 apart along y, so player 2 is at y = 200 and clear of player 1.
    From(player, Announcement(ShipID(player), "ini:/ship", name, {0, 100.0 * player, 0}));
    Update();
    server.TakeEvents();
    return *server.Record(player)->PlayerSim();
}

JoinedGame::JoinedGame() {
    // The session has to exist before the client's own device becomes current and joins.
    host.HostSession("Test game", 0, 8);
    FiNetworkDevice::m_p_instance = &device;
    client.InitialiseMultiPlayer(0);
    client.Start();
    client.Tick();
}

void JoinedGame::Notify(FcPtr<FmBase> notice) {
    device.Notify(std::move(notice));
    client.Tick();
}

void JoinedGame::FromServer(const FcPtr<FmBase>& message) {
    device.Receive(FiNetworkDevice::kServerMachine, message);
    client.Tick();
}

SentMessages JoinedGame::Update() {
    Advance();
    client.Tick();
    // Includes whatever earlier Notify and FromServer calls made the client send.
    return {device.TakeSent()};
}

void JoinedGame::SendWorldInfo(const FcString& world_name) {
    FromServer(FMakePtr<FmMultiplayWorldInfo>(kServerID, client.version, world_name, "", "", false));
}

void JoinedGame::Play() {
    SendWorldInfo();
    client.Tick();
    // Drops the handshake's messages, so that the next Update returns only later ones.
    device.TakeSent();
}
