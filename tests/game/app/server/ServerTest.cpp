#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/sim/body/Subsim.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/NetworkMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/utils/config/Config.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/server/Server.h"
#include "game/app/server/ServerFleets.h"
#include "game/app/server/SpawnPoints.h"
#include "game/app/skin/Version.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Weapon.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Faction.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/WorldBuilding.h"
#include "tests/support/LoopbackDevice.h"

namespace {

using namespace std::chrono_literals;

/// A server of the far reach's network cluster on the map "duel", which names the system beta.
class ServerTest : public FarReachTest {
protected:
    static constexpr uint32_t ShipID(uint8_t player) { return uint32_t{player} << FcRegistry::kSerialBits | 1; }
    static constexpr uint32_t ObjectID(uint8_t player) { return 100 + player; }

    ServerTest() {
        WriteFile("geog/multiplayer_clusters.ini",
                  "[farreach]\nsystem[] = map:/geog/farreach/alpha\nsystem[] = map:/geog/farreach/beta\n");
        WriteFile("maps/duel.ini", "[General]\nmap = map:/geog/farreach/beta\n");
        WriteFile("maps/nowhere.ini", "[General]\nmap = map:/geog/farreach/gamma\n");
        WriteFile("ships/fighter.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 100\ntype = T_Fighter\n");
        WriteFile("ships/pod.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 10\ntype = T_CargoPod\n");
        FcServer::m_query_port = 0;
        FiNetworkDevice::m_p_instance = &device;
        clock.StartTimers(100ms);
        server.SetPackage("Duel");
    }
    ~ServerTest() override {
        server.Terminate();
        FiNetworkDevice::m_p_instance = nullptr;
        FcRegistry::Instance().SetUniqueMachineID(0);
        FcServer::m_query_port = m_query_port;
        FcServer::m_cycle_packages = {};
        FcServer::m_cycle_maps = {};
        FcConfig::Instance().SetValue("icServer", "query_key", FcString());
    }

    bool Host(const FcString& map = "ini:/maps/duel") {
        if (!server.Initialise(map, "TCP/IP", "Arena", 8))
            return false;
        server.Start();
        return true;
    }

    void From(uint8_t player, const FcPtr<FmBase>& message) {
        device.Receive(player, message);
        device.Update();
    }
    void Update() {
        clock.RunFrames(1, 101ms);
        server.Tick();
        device.TakeSent();
    }
    /// The same, keeping the first message of that class that the update sent; none where it sent none.
    template <typename Message>
    FcPtr<Message> FirstSentByUpdate() {
        clock.RunFrames(1, 101ms);
        server.Tick();
        for (const LoopbackDevice::sSent& sent : device.TakeSent())
            if (Message* message = FCast<Message>(sent.message))
                return message;
        return {};
    }

    /// A client machine joins and announces its ship; answers the server's proxy of it.
    icShip& JoinWithShip(uint8_t player, const char* name, const char* request = "ini:/ships/fighter") {
        device.Notify(FMakePtr<FmNetworkClientJoin>(0, player));
        device.Update();
        Update();
        From(player, FMakePtr<FmMultiplayClientInfo>(ObjectID(player), ProtocolVersion(), FcString(), 0));
        From(player, FMakePtr<FmMultiplayClientReady>(ObjectID(player)));
        return Announce(player, ShipID(player), name, request);
    }

    /// The player's machine announces a ship of its own, as for each life; answers the server's proxy of it.
    icShip& Announce(uint8_t player, uint32_t client_id, const char* name, const char* request = "ini:/ships/fighter") {
        std::unique_ptr<FiSim> model = FiSim::Create(request);
        model->SetName(name);
        FcPtr<FmBase> announcement = FAnnounceSim(*model, *model->CreateMemento(), false);
        announcement->SetSender(client_id);
        model.reset();
        From(player, announcement);
        Update();
        icShip* proxy = ProxyOf(client_id);
        EXPECT_NE(proxy, nullptr) << name;
        return *proxy;
    }

    /// The server's ship of the one that a client knows by that identifier; the server may have named it otherwise.
    icShip* ProxyOf(uint32_t client_id) const {
        for (FiSim* sim : server.World()->Sims())
            if (auto* ship = FCast<icShip>(sim);
                ship && ship->RemoteID() == client_id && !ship->IsSimFlagSet(FiSim::kDestroyed))
                return ship;
        return nullptr;
    }

    /// The systems that the server is not playing in; its own is named after the map.
    static std::string SystemsAside() {
        std::string names;
        for (const icSolarSystem* system : icCluster::Instance()->InactiveSystems())
            names += std::string(system->Name().CString()) + ' ';
        return names;
    }

    LoopbackDevice device;
    icServer server;

private:
    uint32_t m_query_port = FcServer::m_query_port;
};

TEST_F(ServerTest, HostsTheSystemThatTheMapNamesAndTellsBrowsersTheGame) {
    ASSERT_TRUE(Host());
    ASSERT_NE(server.ActiveSystem(), nullptr);
    EXPECT_EQ(server.World(), server.ActiveSystem());
    EXPECT_EQ(server.World()->Name(), "ini:/maps/duel");
    EXPECT_NE(SystemsAside().find("map:/geog/farreach/alpha"), std::string::npos) << SystemsAside();
    EXPECT_EQ(SystemsAside().find("map:/geog/farreach/beta"), std::string::npos) << SystemsAside();
    EXPECT_EQ(server.PackageName(), "Duel");

    std::array<char, 512> answer{};
    server.QueryBasic(answer.data(), answer.size());
    EXPECT_NE(std::string(answer.data()).find("\\gamename\\kavri\\gamever\\24"), std::string::npos) << answer.data();
    server.Terminate();
    EXPECT_EQ(icCluster::Instance(), nullptr);
}

TEST_F(ServerTest, MapThatCannotBePlayedHostsNothingAndSaysWhy) {
    const std::pair<const char*, const char*> cases[] = {
        {"ini:/maps/nowhere",
         "the star system \"map:/geog/farreach/gamma\" of the map \"ini:/maps/nowhere\" is not in"},
        {"ini:/maps/missing", "there is no map \"ini:/maps/missing\""},
        {"ini:/maps/../maps/duel", "is not a name that can be served"},
    };
    for (const auto& [map, reason] : cases) {
        SCOPED_TRACE(map);
        EXPECT_FALSE(Host(map));
        EXPECT_EQ(server.World(), nullptr);
        EXPECT_EQ(icCluster::Instance(), nullptr);
        EXPECT_NE(server.FailureReason().View().find(reason), std::string_view::npos) << server.FailureReason().View();
        server.Terminate();
    }
    ASSERT_TRUE(Host());
    EXPECT_EQ(server.FailureReason(), "");
}

TEST_F(ServerTest, QueryKeyIsTheSetting) {
    EXPECT_EQ(server.QueryKey(), "");
    FcConfig::Instance().SetValue("icServer", "query_key", FcString("sekrit"));
    EXPECT_EQ(server.QueryKey(), "sekrit");
}

TEST_F(ServerTest, PlayersShipsAreAdoptedAndAKillScoresAFragAndADeath) {
    ASSERT_TRUE(Host());
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    ASSERT_EQ(server.ClientCount(), 2u);
    const int32_t anns = server.ClientIndexFromID(ann.ID());
    const int32_t bobs = server.ClientIndexFromID(bob.ID());
    ASSERT_GE(anns, 0);
    ASSERT_GE(bobs, 0);
    EXPECT_TRUE(server.IsOpponentSim(&ann, &bob));
    EXPECT_FALSE(server.IsOpponentSim(&ann, &ann));

    bob.SetLastAggressor(ann.ID());
    server.OnSimDestruction(&bob);
    EXPECT_EQ(server.ClientFragCount(anns), 1);
    EXPECT_EQ(server.ClientKilledCount(bobs), 1u);
    EXPECT_EQ(server.ClientFragCount(bobs), 0);

    // Dying by one's own hand costs a frag.
    ann.SetLastAggressor(ann.ID());
    server.OnSimDestruction(&ann);
    EXPECT_EQ(server.ClientFragCount(anns), 0);
    EXPECT_EQ(server.ClientKilledCount(anns), 1u);
}

TEST_F(ServerTest, EachLifeBeginsOnTheRingApartFromTheOthersAndAfterADeathAwayFromTheKiller) {
    ASSERT_TRUE(Host());
    const auto distance = [](const FiSim& a, const FcDoubleVector& b) {
        return std::sqrt((a.Position() - b).MagnitudeSquared());
    };
    // Both clients made their ships at the map's start; the server has moved each, and told its owner.
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    EXPECT_NEAR(distance(ann, {}), icSpawnPoints::kRingRadius, 1e-6);
    EXPECT_NEAR(distance(bob, {}), icSpawnPoints::kRingRadius, 1e-6);
    EXPECT_GE(distance(ann, bob.Position()), icSpawnPoints::kClearance);
    EXPECT_FALSE(ann.IsSimFlagSet(FiSim::kIgnoreClientUpdates));

    // Ann shoots Bob down where he began; his next life begins as far from her as the rings allow.
    ann.SetPosition(bob.Position());
    bob.SetLastAggressor(ann.ID());
    bob.Destroy();
    Update();
    const FcDoubleVector killer = ann.Position();
    icShip& next = Announce(3, ShipID(3) + 1, "MP_NAME_Bob");
    EXPECT_GT(distance(next, killer), 2 * icSpawnPoints::kRingRadius);

    // What the owner hears: its own ship, by its own identifier, placed there.
    const FcDoubleVector placed = next.Position();
    next.SetSimFlag(FiSim::kIgnoreClientUpdates);
    clock.RunFrames(1, 101ms);
    server.Tick();
    const std::vector<LoopbackDevice::sSent> sent = device.TakeSent();
    const auto respawn = std::ranges::find_if(sent, [](const LoopbackDevice::sSent& message) {
        return message.machine == 3 && FCast<FmMultiplayRespawnSim>(message.message);
    });
    ASSERT_NE(respawn, sent.end());
    EXPECT_EQ(respawn->message->Sender(), ShipID(3) + 1);
    EXPECT_EQ(FCast<FmMultiplayRespawnSim>(respawn->message)->Position(), placed);
}

TEST_F(ServerTest, APlayerWhoLeavesIsNamedToTheOthersBeforeHisShipGoes) {
    ASSERT_TRUE(Host());
    JoinWithShip(2, "MP_NAME_Ann");
    const uint32_t bobs_ship = JoinWithShip(3, "MP_NAME_Bob").ID();
    Update();  // Ann has been sent Bob's ship

    device.Notify(FMakePtr<FmNetworkClientLeave>(0, 3));
    device.Update();
    clock.RunFrames(1, 101ms);
    server.Tick();
    std::vector<std::string> to_ann;
    const std::vector<LoopbackDevice::sSent> sent = device.TakeSent();
    for (const LoopbackDevice::sSent& message : sent) {
        if (message.machine != 2)
            continue;
        if (const auto* user = FCast<FmMultiplayUser>(message.message); user && user->Sender() == bobs_ship)
            to_ann.push_back(FcString::Formatted("user %x %s", user->UserType(), user->UserData().CString()).CString());
        else if (FCast<FmMultiplayDestroySim>(message.message) && message.message->Sender() == bobs_ship)
            to_ann.push_back("gone");
    }
    EXPECT_EQ(to_ann, (std::vector<std::string>{
                          FcString::Formatted("user %x Bob", icNetworkNames::kPlayerLeft).CString(), "gone"}));
    EXPECT_FALSE(FObjectExists(bobs_ship));
}

TEST_F(ServerTest, APlayerWhoLeavesWhileWaitingForHisNextLifeIsNamedToTheOthers) {
    ASSERT_TRUE(Host());
    JoinWithShip(2, "MP_NAME_Ann");
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    bob.Destroy();
    Update();

    device.Notify(FMakePtr<FmNetworkClientLeave>(0, 3));
    device.Update();
    std::vector<std::string> to_ann;
    for (const LoopbackDevice::sSent& message : device.TakeSent())
        if (const auto* user = FCast<FmMultiplayUser>(message.message); user && message.machine == 2)
            to_ann.push_back(
                FcString::Formatted("%u %x %s", user->Sender(), user->UserType(), user->UserData().CString())
                    .CString());
    EXPECT_EQ(to_ann,
              (std::vector<std::string>{FcString::Formatted("0 %x Bob", icNetworkNames::kPlayerLeft).CString()}));
}

TEST_F(ServerTest, EachPlayerIsAdmittedUnderANameNoOtherHasAndIsToldSo) {
    ASSERT_TRUE(Host());
    struct sCase {
        uint8_t player;
        const char* ship_name;
        const char* given;
    };
    const sCase cases[] = {
        {2, "MP_NAME_Alice", "Alice"},
        {3, "MP_NAME_Alice", "Alice 2"},
        // Names that read alike in capitals are one name.
        {4, "MP_NAME_ALICE", "ALICE 3"},
        {5, "MP_NAME_Player", "Player"},
        // The number shows within the part of a name that a score table shows.
        {6, "MP_NAME_Player", "Player 2"},
        {7, "MP_NAME_ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {8, "MP_NAME_ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQR 2"},
        {9, "MP_NAME_ABCDEFGHIJKLMNOPQRSTUVWXY!", "ABCDEFGHIJKLMNOPQR 3"},
        // What cannot be shown as itself, on a terminal or through the text tables, is replaced; blanks round go.
        {10, "MP_NAME_\x1b[2J Eve\r\n", "?[2J Eve??"},
        {11, "MP_NAME_  C++  ", "C??"},
        {12, "MP_NAME_Zo\xeb\x9b", "Zo\xeb?"},
        {13, "\aBell", "?Bell"},
        // Where nothing is left, the default name; where far too much, it is cut.
        {14, "MP_NAME_   ", "Player 3"},
        {15, "MP_NAME_xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
        // A name cut short to make room for the number leaves no blank before it.
        {16, "MP_NAME_ABCDEFGHIJKLMNOPQ RSTU", "ABCDEFGHIJKLMNOPQ RSTU"},
        {17, "MP_NAME_abcdefghijklmnopq rstu", "abcdefghijklmnopq 2"},
    };
    testing::internal::CaptureStderr();
    for (const auto& [player, ship_name, given] : cases) {
        SCOPED_TRACE(given);
        device.Notify(FMakePtr<FmNetworkClientJoin>(0, player));
        device.Update();
        Update();
        From(player, FMakePtr<FmMultiplayClientInfo>(ObjectID(player), ProtocolVersion(), FcString(), 0));
        From(player, FMakePtr<FmMultiplayClientReady>(ObjectID(player)));
        // Announced as Announce does, keeping what the server sent at once.
        std::unique_ptr<FiSim> model = FiSim::Create("ini:/ships/fighter");
        model->SetName(ship_name);
        FcPtr<FmBase> announcement = FAnnounceSim(*model, *model->CreateMemento(), false);
        announcement->SetSender(ShipID(player));
        model.reset();
        device.Receive(player, announcement);
        device.Update();
        std::vector<std::string> named;
        for (const LoopbackDevice::sSent& sent : device.TakeSent())
            if (const auto* user = FCast<FmMultiplayUser>(sent.message);
                user && user->UserType() == icNetworkNames::kPlayerNamed)
                named.push_back(FcString::Formatted("%u %s", sent.machine, user->UserData().CString()).CString());
        const bool renamed = std::string(ship_name) != std::string("MP_NAME_") + given;
        EXPECT_EQ(named, renamed ? std::vector<std::string>{std::to_string(player) + " " + given}
                                 : std::vector<std::string>{});
        EXPECT_EQ(server.PlayerName(player), given);
        // What the other players are sent of the ship, and what the score table says.
        const icShip* proxy = ProxyOf(ShipID(player));
        ASSERT_NE(proxy, nullptr);
        EXPECT_EQ(proxy->Name(), FcString("MP_NAME_") + given);
    }
    // Whoever runs the server reads every arrival, and nothing that acts on his terminal.
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_NE(terminal.find("Player 3 joined, as player 14, since another player is called Player"), std::string::npos)
        << terminal;
    EXPECT_EQ(std::ranges::count_if(terminal, [](unsigned char c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }),
              std::ranges::count(terminal, '\n'))
        << terminal;

    // A next life keeps the name, whatever its ship brings.
    ProxyOf(ShipID(3))->Destroy();
    Update();
    EXPECT_EQ(Announce(3, ShipID(3) + 1, "MP_NAME_Alice").Name(), "MP_NAME_Alice 2");
    EXPECT_EQ(server.PlayerName(3), "Alice 2");

    // A name is free again once its player has gone.
    device.Notify(FMakePtr<FmNetworkClientLeave>(0, 2));
    device.Update();
    EXPECT_EQ(JoinWithShip(18, "MP_NAME_Alice").Name(), "MP_NAME_Alice");
}

TEST_F(ServerTest, NothingIsAnsweredToAMachineThatHasNotBeenLetIn) {
    const FcString password = FcServer::m_password;
    FcServer::m_password = "sekrit";
    ASSERT_TRUE(Host());
    // One brings the wrong password and is turned away; the other is asked for its information and never gives it.
    for (const uint8_t stranger : {uint8_t{2}, uint8_t{3}}) {
        device.Notify(FMakePtr<FmNetworkClientJoin>(0, stranger));
        device.Update();
    }
    Update();
    From(2, FMakePtr<FmMultiplayClientInfo>(ObjectID(2), ProtocolVersion(), FcString("guess"), 0));
    for (const uint8_t stranger : {uint8_t{2}, uint8_t{3}}) {
        From(stranger, FMakePtr<FmMultiplayUser>(ShipID(stranger), 0.f, 0, icNetworkNames::kScoresRequest, FcString()));
        server.AddSendScores(server.ClientCount());
    }
    clock.RunFrames(1, 101ms);
    server.Tick();
    for (const LoopbackDevice::sSent& sent : device.TakeSent())
        EXPECT_TRUE(FCast<FmMultiplayRejected>(sent.message) || FCast<FmMultiplaySendClientInfo>(sent.message))
            << sent.message->Name() << " to " << int{sent.machine};
    EXPECT_EQ(server.ClientCount(), 0u);
    FcServer::m_password = password;
}

TEST_F(ServerTest, AJoinTurnedAwayForAFullServerIsOnTheTerminal) {
    ASSERT_TRUE(Host());
    testing::internal::CaptureStderr();
    device.Notify(FMakePtr<FmNetworkClientRefused>(0, "127.0.0.1:5555"));
    device.Update();
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "turned away a join from 127.0.0.1:5555: every one of its 8 places is taken"),
              std::string::npos);
}

TEST_F(ServerTest, ReportedShotFiresTheShootersWeaponAtThatPartOfTheTarget) {
    WriteFile("cannon.ini",
              "[Class]\nname = icCannon\n[Properties]\nhit_points = 100\nprojectile_template = ini:/ordnance/bullet\n"
              "horizontal_fire_arc = 30\nvertical_fire_arc = 30\n");
    WriteFile("ordnance/bullet.ini", "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\n");
    WriteFile("cpu.ini", "[Class]\nname = icCPU\n[Properties]\nhit_points = 100\n");
    FiSim::CreateCache();
    std::unique_ptr<FcSubsim> cannon = FcSubsim::Create(FcString("ini:/cannon"));
    std::unique_ptr<FcSubsim> bridge = FcSubsim::Create(FcString("ini:/cpu"));
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(bridge, nullptr);
    cannon->SetName(FcString("cannon"));
    bridge->SetName(FcString("bridge"));
    auto* gun = FCast<iiWeapon>(cannon.get());
    ASSERT_NE(gun, nullptr);

    ASSERT_TRUE(Host());
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    ann.AddSubsim(cannon.release());
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    const uint32_t bobs_bridge = bridge->ID();
    bob.AddSubsim(bridge.release());
    // Ann's ship has a part of that name too, which is not what she aims at.
    std::unique_ptr<FcSubsim> own_bridge = FcSubsim::Create(FcString("ini:/cpu"));
    own_bridge->SetName(FcString("bridge"));
    ann.AddSubsim(own_bridge.release());

    // Ann's client names her ship by its own identifier, and Bob's by the server's.
    From(2, FMakePtr<FmMultiplayFire>(ShipID(2), 0.f, "cannon", bob.ID(), "bridge"));
    EXPECT_TRUE(gun->ExplicitNetworkFiring());
    Update();
    EXPECT_FALSE(gun->ExplicitNetworkFiring());
    EXPECT_EQ(ann.LastFireTarget(false), bobs_bridge);
    server.Terminate();
    FiSim::DestroyCache();
}

TEST_F(ServerTest, APlayerWhoAsksForTheScoresIsSentTheTableAlsoWhileWaitingForHisNextLife) {
    ASSERT_TRUE(Host());
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    const auto ask = [&](uint8_t player) {
        From(player, FMakePtr<FmMultiplayUser>(ShipID(player), 0.f, 0, icNetworkNames::kScoresRequest, FcString()));
        clock.RunFrames(1, 101ms);
        server.Tick();
        std::vector<std::pair<uint8_t, int16_t>> tables;  // Each table's machine, and the first line's frags.
        for (const LoopbackDevice::sSent& sent : device.TakeSent())
            if (const auto* scores = FCast<FmMultiplayScores>(sent.message); scores && !scores->Info().IsEmpty())
                tables.emplace_back(sent.machine, scores->Info().Head().Score());
        return tables;
    };
    EXPECT_EQ(ask(2), (std::vector<std::pair<uint8_t, int16_t>>{{2, 0}}));

    // Bob has been shot down, and his next ship is not there yet: the table that he asks for has Ann's frag.
    bob.SetLastAggressor(ann.ID());
    bob.Destroy();
    Update();
    EXPECT_EQ(ask(3), (std::vector<std::pair<uint8_t, int16_t>>{{3, 1}}));
}

TEST_F(ServerTest, CargoPodsAreNoPlayersShips) {
    ASSERT_TRUE(Host());
    JoinWithShip(2, "pod", "ini:/ships/pod");
    EXPECT_EQ(server.ClientCount(), 0u);
}

TEST_F(ServerTest, FragLimitEndsTheGameAndTheCycleBuildsTheNextMap) {
    WriteFile("maps/other.ini", "[General]\nmap = map:/geog/farreach/alpha\n");
    WriteFile("multiplayer/packages/ctf.ini", "[Default]\nPackageName = Flags\n");
    FcServer::m_cycle_packages = {"ctf"};
    FcServer::m_cycle_maps = {"ini:/maps/other"};
    server.SetQueryFragLimit(1);
    ASSERT_TRUE(Host());
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    bob.SetLastAggressor(ann.ID());
    server.OnSimDestruction(&bob);
    Update();
    EXPECT_EQ(server.ClientCount(), 0u);
    ASSERT_NE(server.ActiveSystem(), nullptr);
    EXPECT_EQ(server.World()->Name(), "ini:/maps/other");
    EXPECT_NE(SystemsAside().find("map:/geog/farreach/beta"), std::string::npos) << SystemsAside();
    EXPECT_EQ(server.PackageName(), "Flags");
    EXPECT_TRUE(server.IsRunning());
}

TEST_F(ServerTest, WithoutACycleTheEndOfAGameAnnouncesThisServersPackageAndMapAgain) {
    server.SetPackage("iSkirmish", "skirmish");
    ASSERT_TRUE(Host());
    JoinWithShip(2, "MP_NAME_Ann");
    std::array<char, 512> info{};
    server.QueryInfo(info.data(), info.size());
    EXPECT_NE(std::string(info.data()).find("\\gametype\\skirmish\\"), std::string::npos) << info.data();

    server.SetEndGame();
    const FcPtr<FmMultiplayEndGame> end = FirstSentByUpdate<FmMultiplayEndGame>();
    ASSERT_TRUE(end);
    EXPECT_EQ(end->NextPackage(), "iSkirmish");
    EXPECT_EQ(end->NextMap(), "ini:/maps/duel");
    EXPECT_EQ(server.World()->Name(), "ini:/maps/duel");
    EXPECT_EQ(server.PackageName(), "iSkirmish");
}

/// A skirmish whose description asks the server for two pairs of raiders, back three seconds after a loss. A raider
/// is the fighter with a sensor.
class ServerFleetsTest : public ServerTest {
protected:
    ServerFleetsTest() {
        WriteFile("systems/sensor.ini", "[Class]\nname = icSensor\n[Properties]\nhit_points = 100\nrange = 30000\n");
        WriteFile("ships/raider.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\nthreat = 1\n"
                  "type = T_Fighter\n[Subsims]\ntemplate[0] = ini:/systems/sensor\n");
        WriteFile("multiplayer/packages/skirmish.ini",
                  "[Default]\nPackageName = iSkirmish\n[Raiders]\ntemplate = ini:/ships/raider\npairs = 2\n"
                  "blue_line = 3000\nred_line = 4500\npair_spacing = 600\nrespawn_delay = 3\n");
        server.SetPackage("iSkirmish", "skirmish");
    }

    /// Whom the raider is going for now.
    static uint32_t TargetOf(const icShip& raider) { return raider.AIPilot()->Target().Data().m_target_sim; }
    static bool IsAnswering(const icShip& raider) { return raider.AIPilot()->CurrentSlot() == icAIPilot::ReactiveSlot; }

    std::vector<icShip*> Raiders() const {
        std::vector<icShip*> raiders;
        for (const uint32_t id : server.Fleets()->Raiders())
            raiders.push_back(FFind<icShip>(id));
        return raiders;
    }

    /// Whole updates of the server, a tenth of a second apart.
    void Play(int updates) {
        for (int update = 0; update < updates; ++update)
            Update();
    }
};

TEST_F(ServerFleetsTest, TheServerFliesPairsOfHostileRaidersWithNoPlayerThere) {
    ASSERT_TRUE(Host());
    ASSERT_NE(server.Fleets(), nullptr);
    Play(1);
    const std::vector<icShip*> raiders = Raiders();
    ASSERT_EQ(raiders.size(), 4u);
    for (const icShip* raider : raiders) {
        // The server's own AI ship, which every client is sent.
        EXPECT_EQ(raider->NetRole(), FiSim::eNetRole::ReportingReplica);
        EXPECT_TRUE(raider->IsSimFlagSet(FiSim::kCreateOnServer));
        const icAIPilot* pilot = raider->AIPilot();
        ASSERT_NE(pilot, nullptr);
        ASSERT_NE(pilot->CurrentOrder(), nullptr);
        EXPECT_EQ(pilot->CurrentOrder()->Agent(), icAIOrder::Attack);
    }
    // Each pair is one of each side, and the sides hate each other.
    ASSERT_NE(raiders[0]->Faction(), nullptr);
    ASSERT_NE(raiders[1]->Faction(), nullptr);
    EXPECT_NE(raiders[0]->Faction(), raiders[1]->Faction());
    EXPECT_EQ(raiders[0]->Faction(), raiders[2]->Faction());
    EXPECT_LT(raiders[0]->Faction()->Feeling(raiders[1]->Faction()->FactionID()), 0.f);
    // Across the lines, ahead of the map's start.
    EXPECT_EQ(raiders[0]->Position(), FcDoubleVector(-300, 0, 3000));
    EXPECT_EQ(raiders[1]->Position(), FcDoubleVector(-300, 0, 4500));
    EXPECT_EQ(raiders[3]->Position(), FcDoubleVector(300, 0, 4500));
}

TEST_F(ServerFleetsTest, ARaiderLostComesBackAfterTheDelayAndTheKillIsScoredForItsSide) {
    ASSERT_TRUE(Host());
    Play(1);
    icShip& lost = *Raiders()[0];
    const uint32_t lost_id = lost.ID();
    lost.SetLastAggressor(Raiders()[1]->ID());
    lost.Destroy();
    Play(20);  // two seconds: its opponent waits
    EXPECT_EQ(Raiders().size(), 3u);
    Play(15);
    const std::vector<icShip*> raiders = Raiders();
    ASSERT_EQ(raiders.size(), 4u);
    for (const icShip* raider : raiders) {
        EXPECT_NE(raider->ID(), lost_id);
        ASSERT_NE(raider->AIPilot()->CurrentOrder(), nullptr);
        EXPECT_EQ(raider->AIPilot()->CurrentOrder()->Agent(), icAIOrder::Attack);
    }

    // A player who asks for the scores sees both sides' lines beside the players'.
    JoinWithShip(2, "MP_NAME_Ann");
    server.AddSendScores(0);
    const FcPtr<FmMultiplayScores> scores = FirstSentByUpdate<FmMultiplayScores>();
    ASSERT_TRUE(scores);
    std::string table;
    for (const FcMultiplayGameInfo& line : scores->Info())
        table += FcString::Formatted("%s %d %d; ", line.Name().CString(), line.Score(), line.Died()).CString();
    EXPECT_EQ(table, "Red Fleet 1 0; Blue Fleet 0 1; MP_NAME_Ann 0 0; ");
}

TEST_F(ServerFleetsTest, ARaiderFiredOnByAPlayerTurnsOnHimAndOnTheNextOnceHeIsGone) {
    ASSERT_TRUE(Host());
    Play(1);
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    icShip& raider = *Raiders()[0];
    const uint32_t opposite = Raiders()[1]->ID();

    // The other side's fire is the fight the raider is in already.
    raider.ApplyDamage(1, iiSim::DS_Weapon, opposite);
    EXPECT_FALSE(IsAnswering(raider));

    // Ann's is answered: the raider goes for her, and Bob's shots meanwhile do not turn it from her.
    raider.ApplyDamage(1, iiSim::DS_Weapon, ann.ID());
    ASSERT_TRUE(IsAnswering(raider));
    EXPECT_EQ(TargetOf(raider), ann.ID());
    Play(5);
    raider.ApplyDamage(1, iiSim::DS_Weapon, bob.ID());
    EXPECT_EQ(TargetOf(raider), ann.ID());

    // Once she is shot down it fights on with its fleet, and the next player to fire on it has it on him.
    ann.Destroy();
    Play(2);
    ASSERT_FALSE(IsAnswering(raider));
    ASSERT_NE(raider.AIPilot()->CurrentOrder(), nullptr);
    EXPECT_EQ(raider.AIPilot()->CurrentOrder()->Agent(), icAIOrder::Attack);
    raider.ApplyDamage(1, iiSim::DS_Weapon, bob.ID());
    EXPECT_TRUE(IsAnswering(raider));
    EXPECT_EQ(TargetOf(raider), bob.ID());
}

TEST_F(ServerFleetsTest, ARaiderGoesForAPlayerWhoIsTheNearestEnemyItsSensorsHold) {
    ASSERT_TRUE(Host());
    Play(1);
    icShip& raider = *Raiders()[0];
    EXPECT_EQ(TargetOf(raider), Raiders()[1]->ID());
    // Ann's life begins a little behind the raider, far nearer it than its opposite, 1.5 km ahead.
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    ann.SetPosition(raider.Position() + FcDoubleVector(0, 0, -100));
    bool turned = false;
    // It looks round every few seconds.
    for (int update = 0; update < 60 && !turned; ++update) {
        Update();
        turned = TargetOf(raider) == ann.ID();
    }
    EXPECT_TRUE(turned) << "it still goes for " << TargetOf(raider);
    EXPECT_FALSE(IsAnswering(raider)) << "she never fired";
}

TEST_F(ServerFleetsTest, ARaiderWhoseTargetIsGoneWithNoEnemyInReachTakesTheNextThatComes) {
    ASSERT_TRUE(Host());
    Play(1);
    icShip& raider = *Raiders()[0];
    // Far off from every other raider, beyond its sensors' reach, it turns on Ann, who fired on it, and she is shot
    // down: no enemy is left within its reach.
    raider.SetPosition(FcDoubleVector(0, 0, -60000));
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    ann.SetPosition(raider.Position() + FcDoubleVector(0, 0, -300));
    raider.ApplyDamage(1, iiSim::DS_Weapon, ann.ID());
    ASSERT_TRUE(IsAnswering(raider));
    Play(5);
    ann.Destroy();
    Play(50);
    ASSERT_NE(raider.AIPilot()->CurrentOrder(), nullptr);

    // It goes on looking round: a player whose life begins beside it is the next enemy it goes for.
    icShip& bob = JoinWithShip(3, "MP_NAME_Bob");
    bob.SetPosition(raider.Position() + FcDoubleVector(0, 0, -300));
    bool turned = false;
    for (int update = 0; update < 100 && !turned; ++update) {
        Update();
        turned = TargetOf(raider) == bob.ID();
    }
    EXPECT_TRUE(turned) << "it still goes for " << TargetOf(raider);
}

TEST_F(ServerFleetsTest, WhatAPlayersShipLetGoIsNoPlayerToTheRaiders) {
    WriteFile("objects/pod.ini", "[Class]\nname = icCargoPod\n[Properties]\nhit_points = 10\n");
    ASSERT_TRUE(Host());
    Play(1);
    icShip& raider = *Raiders()[0];
    icShip& ann = JoinWithShip(2, "MP_NAME_Ann");
    ann.SetPosition(raider.Position() + FcDoubleVector(0, 0, -900));
    // Her client makes the pod on the server as it makes her ship, and sets it down right behind the raider.
    icShip& pod = Announce(2, ShipID(2) + 1, "MP_NAME_Ann", "ini:/objects/pod");
    pod.SetPosition(raider.Position() + FcDoubleVector(0, 0, -50));
    EXPECT_TRUE(icAIPilot::IsPlayersShip(ann));
    EXPECT_FALSE(icAIPilot::IsPlayersShip(pod));
    EXPECT_FALSE(icAIPilot::IsPlayersShip(raider));

    // Its blows are not hers, and she, not the nearer pod, is whom the raider looks round for.
    raider.ApplyDamage(1, iiSim::DS_Weapon, pod.ID());
    EXPECT_FALSE(IsAnswering(raider));
    bool turned = false;
    for (int update = 0; update < 60 && !turned; ++update) {
        Update();
        ASSERT_NE(TargetOf(raider), pod.ID());
        turned = TargetOf(raider) == ann.ID();
    }
    EXPECT_TRUE(turned) << "it still goes for " << TargetOf(raider);
}

TEST_F(ServerFleetsTest, AClientThatJoinsIsSentEveryRaider) {
    ASSERT_TRUE(Host());
    Play(1);
    device.Notify(FMakePtr<FmNetworkClientJoin>(0, 2));
    device.Update();
    Update();
    From(2, FMakePtr<FmMultiplayClientInfo>(ObjectID(2), ProtocolVersion(), FcString(), 0));
    From(2, FMakePtr<FmMultiplayClientReady>(ObjectID(2)));
    clock.RunFrames(1, 101ms);
    server.Tick();
    std::set<uint32_t> created;
    for (const LoopbackDevice::sSent& sent : device.TakeSent())
        if (const auto* create = FCast<FmMultiplayCreateSim>(sent.message); create && sent.machine == 2)
            created.insert(create->Sender());
    for (const icShip* raider : Raiders())
        EXPECT_TRUE(created.contains(raider->ID())) << raider->ID();
}

TEST_F(ServerFleetsTest, ARaiderMadeAtTheMapsStartFliesThereAndIsSentToAClientThatJoins) {
    // One pair, the red raider at the very start of the map, where a sim new-made already stands, and the blue one
    // far behind: the red one is flown and sent like any other.
    WriteFile("multiplayer/packages/skirmish.ini",
              "[Default]\nPackageName = iSkirmish\n[Raiders]\ntemplate = ini:/ships/raider\npairs = 1\n"
              "blue_line = -25000\nred_line = 0\n");
    ASSERT_TRUE(Host());
    Play(30);
    const std::vector<icShip*> raiders = Raiders();
    ASSERT_EQ(raiders.size(), 2u);
    const icShip& red = *raiders[1];
    EXPECT_TRUE(std::isfinite(red.Position().Length())) << red.Position().x;
    EXPECT_LT(red.Position().Length(), 1000.0);
    device.Notify(FMakePtr<FmNetworkClientJoin>(0, 2));
    device.Update();
    Update();
    From(2, FMakePtr<FmMultiplayClientInfo>(ObjectID(2), ProtocolVersion(), FcString(), 0));
    From(2, FMakePtr<FmMultiplayClientReady>(ObjectID(2)));
    clock.RunFrames(1, 101ms);
    server.Tick();
    bool sent = false;
    for (const LoopbackDevice::sSent& sent_message : device.TakeSent())
        if (const auto* create = FCast<FmMultiplayCreateSim>(sent_message.message); create && sent_message.machine == 2)
            sent = sent || create->Sender() == red.ID();
    EXPECT_TRUE(sent);
}

TEST_F(ServerFleetsTest, ARaidersSectionThatCannotBeReadIsOnTheTerminalWithItsReason) {
    struct sCase {
        const char* section;
        const char* reason;
        bool flown;
    };
    const sCase cases[] = {
        {"pairs = 2\n", "it names no \"template\"; the game has no raiders", false},
        {"template = ini:/../ships/fighter\n", "is not a name that can be served; the game has no raiders", false},
        {"template = ini:/ships/missing\n", "there is no template \"ini:/ships/missing\"; the game has no raiders",
         false},
        {"template = ini:/ships/fighter\npairs = lots\n", "its pairs \"lots\" is not a number; the usual one is used",
         true},
    };
    for (const auto& [section, reason, flown] : cases) {
        SCOPED_TRACE(section);
        WriteFile("multiplayer/packages/skirmish.ini",
                  std::string("[Default]\nPackageName = iSkirmish\n[Raiders]\n") + section);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Host());
        const std::string terminal = testing::internal::GetCapturedStderr();
        EXPECT_NE(terminal.find("the raiders of \"iSkirmish\" cannot be read from "
                                "ini:/multiplayer/packages/skirmish: "),
                  std::string::npos)
            << terminal;
        EXPECT_NE(terminal.find(reason), std::string::npos) << terminal;
        EXPECT_EQ(server.Fleets() != nullptr, flown);
        server.Terminate();
    }
    // A package that asks for none says nothing of them.
    server.SetPackage("Duel");
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Host());
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("raiders"), std::string::npos);
}

TEST_F(ServerFleetsTest, APackageThatAsksForNoRaidersGetsNone) {
    server.SetPackage("Duel");
    ASSERT_TRUE(Host());
    EXPECT_EQ(server.Fleets(), nullptr);
    EXPECT_FALSE(icServerFleets::Read("ini:/multiplayer/packages/../skirmish"));
}

}  // namespace
