/*
 * Drives a network client through what a server can tell it, with loopback devices for a network,
 * and checks what reaches the player: scores, names, log, comms, camera, HUD and package scripts.
 * The fixture writes the content, hosts a session on one device and gives the other to the client.
 * HearOfWorld brings the client as far as the named world and Join adds a ship for the player. The
 * tests then call the client's handlers directly or queue messages on the device and tick. Script
 * calls leave their texts and numbers in one shared record, in order.
 */
#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/server/Server.h"
#include "game/app/client/Client.h"
#include "game/app/client/NetworkNames.h"
#include "game/career/Comms.h"
#include "game/career/Conversation.h"
#include "game/career/Log.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/Message.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/WorldBuilding.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/Scripts.h"

namespace {

using namespace std::chrono_literals;

// One simulated frame. Time passes only when a test moves the clock, so the frames are followed by
// a client tick where both must advance.
constexpr std::chrono::milliseconds kFrame{16};

/// Every function of the package says its name, then the numbers it was given.
constexpr const char* kDuelPackage = R"(
export ClientMain() ret
export ClientExit() ret
export ClientPlayerKilled() newstr "killed" mark call Probe.Say 1 pop collect ret
export ClientOpponentKilled(id) newstr "opponent" mark call Probe.Say 1 pop load id call Probe.Record 1 pop collect ret
export ClientPlayerEnter(id) newstr "enter" mark call Probe.Say 1 pop load id call Probe.Record 1 pop collect ret
export ClientPlayerLeave(id) newstr "leave" mark call Probe.Say 1 pop load id call Probe.Record 1 pop collect ret
export ClientRespawn(id) newstr "respawn" mark call Probe.Say 1 pop load id call Probe.Record 1 pop collect ret
export ClientEndGame(text, flag) load text call Probe.Say 1 pop load flag call Probe.Record 1 pop ret
export ClientScores(text) load text call Probe.Say 1 pop ret
)";

/// A client that joined a server of the far reach playing the package "duel", as machine 2, with the player
/// flying a fighter among the other players' ships.
class NetworkClientTest : public WorldBuildingTest {
protected:
    NetworkClientTest() {
        WriteFile("geog/multiplayer_clusters.ini",
                  "[farreach]\nsystem[] = map:/geog/farreach/alpha\nsystem[] = map:/geog/farreach/beta\n");
        WriteFile("maps/duel.ini", "[General]\nmap = map:/geog/farreach/alpha\n");
        WriteFile("ships/fighter.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 100\ntype = T_Fighter\n");
        WriteFile("ships/pod.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 10\ntype = T_CargoPod\n");
        WriteFile("ships/gunstar.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 10\ntype = T_Gunstar\n");
        // The size sets how long the wreck burns: half of 200, 200 and 100 is 100, 100 and 50, and
        // the root of 10000 + 10000 + 2500 is a radius of 150.
        WriteFile("ships/cruiser.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 900\nlength = 200\nwidth = 200\nheight = "
                  "100\ntype = T_Cruiser\n");
        WritePackage("duel", kDuelPackage);
        icComms::Create();
        // The session must exist before a client starts, because with no address given the client
        // looks for one nearby. Its name is also the one that the joining text shows.
        host.HostSession("Duel", 0, 8);
        FiNetworkDevice::m_p_instance = &device;
    }
    ~NetworkClientTest() override {
        // The client is a member and would outlive this body, so it is ended here, while the
        // device pointer is still set and the comms still exist. The machine number lies in a
        // registry shared by the whole process and is put back to 0 for the next test.
        client.Terminate();
        FiNetworkDevice::m_p_instance = nullptr;
        FcRegistry::Instance().SetUniqueMachineID(0);
        icComms::Destroy();
    }

    /// Hears of the world that the server names, and builds it.
    void HearOfWorld(const FcString& package, const FcString& map_file) {
        // The message is queued between ticks. The first tick after it leaves the client Ready and
        // the second takes it into play, so both are needed. If the map is refused the world stays
        // null, which callers have to check before they spawn anything.
        client.InitialiseMultiPlayer(0);
        client.Start();
        client.Tick();
        device.Receive(FiNetworkDevice::kServerMachine,
                       FMakePtr<FmMultiplayWorldInfo>(77, icClient::kProtocolVersion, map_file, package, "", false));
        client.Tick();
        client.Tick();
    }

    // The assertion in here only ends this function, so tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The pilot is attached directly and not through
    // SetPlayerShip, which would rename the ship after the player's setting.
    void Join(const FcString& package = "Duel") {
        HearOfWorld(package, "ini:/maps/duel");
        ASSERT_NE(client.World(), nullptr);
        player_ship = &Spawn("ini:/ships/fighter", "MP_NAME_Me");
        player_ship->AttachPilot(icPlayerPilot::Instance());
    }

    // The world takes the ship over from the unique pointer. The reference stays good until the
    // ship is destroyed, so a test that needs the id afterwards must copy it first.
    icShip& Spawn(const char* request, const char* name) {
        std::unique_ptr<FiSim> sim = FiSim::Create(request);
        auto* ship = FCast<icShip>(sim.get());
        EXPECT_NE(ship, nullptr) << request;
        ship->SetName(name);
        client.World()->PlaceSim(sim.release(), {});
        return *ship;
    }

    // Members are destroyed in reverse order, so the client goes before both devices and before
    // the script record that its calls write to.
    ScopedScripts scripts;
    LoopbackDevice host;
    LoopbackDevice device;
    icClient client;
    icShip* player_ship = nullptr;

    /// The player flies another's ship, which the server has let this machine report.
    icShip& LinkToRemoteShip() {
        icPlayerPilot* pilot = icPlayerPilot::Instance();
        icShip& remote = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
        // The protocols and the server's acknowledgement are set before the link is made. The link
        // turns the ship into one that this machine owns, and the tests below expect that role to
        // be given back when the link ends.
        remote.SetRemoteProtocols(true);
        pilot->SetServerAcknowledgedRemoteLink(true);
        EXPECT_TRUE(pilot->RemoteLink(&remote));
        EXPECT_EQ(remote.NetRole(), FiSim::eNetRole::Owned);
        return remote;
    }
};

TEST_F(NetworkClientTest, KillsAreCountedAndToldToThePackage) {
    ASSERT_NO_FATAL_FAILURE(Join());
    icShip& enemy = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    const uint32_t enemy_id = enemy.ID();
    // The second argument is the killer's id. The player's own id earns the point and adds the
    // "opponent" call ahead of "leave"; both calls record the enemy's id, which is why it appears
    // twice.
    client.OnSimDestruction(&enemy, player_ship->ID());
    EXPECT_EQ(client.PlayerScore(), 1u);
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"opponent", "leave"}));
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{static_cast<int32_t>(enemy_id), static_cast<int32_t>(enemy_id)}));
    EXPECT_TRUE(enemy.IsKilled());

    // Another's kill scores nothing for the player.
    scripts.texts.clear();
    icShip& bystander = Spawn("ini:/ships/fighter", "MP_NAME_Bob");
    client.OnSimDestruction(&bystander, enemy_id);
    EXPECT_EQ(client.PlayerScore(), 1u);
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"leave"}));

    scripts.texts.clear();
    // The player's own death raises the killed count and calls only ClientPlayerKilled. There is
    // no "leave", since the player stays in the game.
    client.OnSimDestruction(player_ship, enemy_id);
    EXPECT_EQ(client.KilledCount(), 1u);
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"killed"}));
    EXPECT_TRUE(player_ship->IsKilled());
}

TEST_F(NetworkClientTest, AJoinNamesTheServerItWaitsFor) {
    FcLocalisedText::Instance().AddField("mp_client_joining", "Joining");
    // Started with no address, the game joins the first session found nearby.
    EXPECT_EQ(icClient::JoiningText(), "Joining Duel ...");
}

TEST_F(NetworkClientTest, AServerFoundNearbyThatNeverAnswersIsSaidToWithNoAddressLeftBlank) {
    // Both texts are in the table so that the choice between them is tested. The first ends in
    // "at" and would need an address after it, and here there is none to put there.
    FcLocalisedText::Instance().AddField("mp_no_server_answered", "No server answered at");
    FcLocalisedText::Instance().AddField("mp_no_server_answered_nearby", "No server answered on the local network");
    // Started with no address, the game joined the first session found nearby, which then fell silent.
    client.InitialiseMultiPlayer(0);
    client.Start();
    ASSERT_EQ(client.State(), FcClient::eState::Joining);
    client.OnSessionLost();
    const icClient::sLeavingReason reason = icClient::TakeLeavingReason();
    EXPECT_EQ(reason.text, "No server answered on the local network");
    EXPECT_TRUE(reason.failure);
}

TEST_F(NetworkClientTest, InPlayTheServerIsAPlayersLinkAndTwoSecondsOfItsSilenceInterruptIt) {
    // Before the world is built, a silence is the server's to wait out.
    device.silence = 2500;
    client.InitialiseMultiPlayer(0);
    client.Start();
    client.Tick();
    device.Receive(FiNetworkDevice::kServerMachine,
                   FMakePtr<FmMultiplayWorldInfo>(77, icClient::kProtocolVersion, "ini:/maps/duel", "Duel", "", false));
    client.Tick();
    ASSERT_EQ(client.State(), FcClient::eState::Ready);
    EXPECT_FALSE(client.IsLinkInterrupted());
    EXPECT_TRUE(device.in_game.empty());

    // Hearing of the world and playing in it are one tick apart. Only the second step puts the
    // server on the device's list of links in play, and from then on the 2500 milliseconds count
    // as an interruption.
    client.Tick();
    ASSERT_EQ(client.State(), FcClient::eState::Playing);
    EXPECT_EQ(device.in_game, (std::vector<uint8_t>{FiNetworkDevice::kServerMachine}));
    EXPECT_TRUE(client.IsLinkInterrupted());
    // A silence of exactly the limit is not yet an interruption; only a longer one is.
    device.silence = icClient::kInterruptionMilliseconds;
    EXPECT_FALSE(client.IsLinkInterrupted());
}

TEST_F(NetworkClientTest, TheShipThePackageGivesThePlayerIsThisMachinesAndNamedForThePlayer) {
    // The setting is static and shared by every client in the process, so it is saved here and put
    // back at the end.
    const FcString saved = icClient::m_player_name;
    HearOfWorld("Duel", "ini:/maps/duel");
    ASSERT_NE(client.World(), nullptr);
    struct sCase {
        const char* player;
        const char* ship_name;
    };
    uint32_t previous = 0;
    // The first life uses the player's name and the second an empty one, which falls back to
    // "Player". Index 0 of the list is the player himself. On the second pass the search of the
    // other entries makes sure that the ship of the first life is gone from the list.
    for (const sCase& lives : {sCase{"Ann", "MP_NAME_Ann"}, sCase{"", "MP_NAME_Player"}}) {
        icClient::m_player_name = lives.player;
        icShip& ship = Spawn("ini:/ships/fighter", "spawned");
        client.SetPlayerShip(&ship);
        EXPECT_EQ(ship.Name(), lives.ship_name);
        EXPECT_EQ(ship.NetRole(), FiSim::eNetRole::Owned);
        EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kSendUpdates));
        EXPECT_EQ(icPlayerPilot::Instance()->TrueShip(), &ship);
        // The new life stands in the players list in place of the last.
        EXPECT_EQ(client.PlayerID(0), ship.ID());
        for (uint32_t index = 1; index < client.PlayerCount(); ++index)
            EXPECT_NE(client.PlayerID(index), previous) << lives.player;
        previous = ship.ID();
    }
    icClient::m_player_name = saved;
}

TEST_F(NetworkClientTest, TheNameThatTheServerGivesIsThePlayersForTheRestOfTheGameButNotHisSetting) {
    const FcString saved = icClient::m_player_name;
    icClient::m_player_name = "Alice";
    HearOfWorld("Duel", "ini:/maps/duel");
    ASSERT_NE(client.World(), nullptr);
    icShip& first = Spawn("ini:/ships/fighter", "spawned");
    client.SetPlayerShip(&first);
    ASSERT_EQ(first.Name(), "MP_NAME_Alice");

    FcLocalisedText::Instance().AddField("mp_player_named", "is your name here");
    // The new name reaches the ship already in play and is remembered for the next one, while the
    // static setting stays "Alice".
    client.OnUserMessage(icNetworkNames::kPlayerNamed, 0, 0, "Alice 2");
    EXPECT_EQ(first.Name(), "MP_NAME_Alice 2");
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Alice 2"), "Alice 2");
    // The player reads it.
    std::vector<std::string> lines;
    // GetMessage hands out one waiting line at a time and fails when there are none left, so the
    // loop empties the log. Exactly one line is expected: the name, a blank and the text from the
    // table.
    bool announce = false;
    for (FcString line; icLog::Instance()->GetMessage(line, announce);)
        lines.emplace_back(line.CString());
    EXPECT_EQ(lines, std::vector<std::string>{"Alice 2 is your name here"});
    icShip& next = Spawn("ini:/ships/fighter", "spawned");
    client.SetPlayerShip(&next);
    EXPECT_EQ(next.Name(), "MP_NAME_Alice 2");
    EXPECT_EQ(icClient::m_player_name, "Alice");
    // The package's scripts are not told of the game's own message.
    EXPECT_TRUE(scripts.texts.empty()) << testing::PrintToString(scripts.texts);
    icClient::m_player_name = saved;

    // The given name is the player's in that game only, and its text goes with the game's client.
    {
        icClient next_game;
        next_game.OnUserMessage(icNetworkNames::kPlayerNamed, 0, 0, "Alice 3");
        EXPECT_EQ(FcLocalisedText::String("MP_NAME_Alice 3"), "Alice 3");
    }
    // A key without a text comes back as itself, which is how the tests see that a name has been
    // removed. "Alice 2" belongs to the fixture's client, still alive, so the end of the other
    // client must not take it.
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Alice 3"), "MP_NAME_Alice 3");
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Alice 2"), "Alice 2");
}

TEST_F(NetworkClientTest, ANewShipEndsTheRemoteLinkAndHandsTheRemoteShipBack) {
    ASSERT_NO_FATAL_FAILURE(Join());
    client.Tick();
    ASSERT_EQ(client.State(), FcClient::eState::Playing);
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    icShip& remote = LinkToRemoteShip();
    ASSERT_TRUE(pilot->IsRemotePiloting());

    icShip& next = Spawn("ini:/ships/fighter", "spawned");
    client.SetPlayerShip(&next);
    // The hand-over has to be complete: the link ends, the remote ship and the player's old ship
    // both lose the pilot, and the new ship becomes the true one. The remote ship also stops
    // sending updates, or two machines would report it.
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(remote.Pilot(), nullptr);
    EXPECT_EQ(player_ship->Pilot(), nullptr);
    EXPECT_EQ(next.Pilot(), pilot);
    EXPECT_EQ(pilot->TrueShip(), &next);
    EXPECT_EQ(remote.NetRole(), FiSim::eNetRole::ReportingReplica);
    EXPECT_FALSE(remote.IsSimFlagSet(FiSim::kSendUpdates));
    // The pilot's next frame keeps the player in the new ship.
    clock.Advance(kFrame);
    client.Tick();
    EXPECT_EQ(pilot->Ship(), &next);
    EXPECT_EQ(next.Pilot(), pilot);
    EXPECT_EQ(player_ship->Pilot(), nullptr);
}

TEST_F(NetworkClientTest, TheRemoteShipKeepsTheLinkAndThePlayersOwnShipEndsIt) {
    ASSERT_NO_FATAL_FAILURE(Join());
    client.Tick();
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    icShip& remote = LinkToRemoteShip();
    ASSERT_TRUE(pilot->IsRemotePiloting());
    const uint32_t own_id = client.PlayerID(0);

    // The ship the player flies already is left as it is.
    client.SetPlayerShip(&remote);
    EXPECT_TRUE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &remote);
    // Ship() is what the player flies now and TrueShip() what he owns; during a link they differ.
    // The remote ship keeps the name "MP_NAME_Ann", so the call did not treat it as a new life.
    EXPECT_EQ(pilot->TrueShip(), player_ship);
    EXPECT_EQ(remote.Name(), "MP_NAME_Ann");
    EXPECT_EQ(remote.NetRole(), FiSim::eNetRole::Owned);

    // Sent home, the player flies the own ship again, which stays the player's.
    client.SetPlayerShip(player_ship);
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), player_ship);
    EXPECT_EQ(player_ship->Pilot(), pilot);
    EXPECT_EQ(remote.Pilot(), nullptr);
    EXPECT_EQ(remote.NetRole(), FiSim::eNetRole::ReportingReplica);
    // Going home is no new life, so the id in the players list is the same as before the link.
    EXPECT_EQ(client.PlayerID(0), own_id);
    clock.Advance(kFrame);
    client.Tick();
    EXPECT_EQ(pilot->Ship(), player_ship);
    EXPECT_EQ(remote.Pilot(), nullptr);
}

TEST_F(NetworkClientTest, OnlyShipsThatPlayersFlyArePlayerSims) {
    ASSERT_NO_FATAL_FAILURE(Join());
    EXPECT_TRUE(client.IsPlayerSim(player_ship));
    // All of these are icShip objects, so the class alone does not decide; the type property in
    // the ini file does. Null is a legal argument and gives false.
    EXPECT_FALSE(client.IsPlayerSim(&Spawn("ini:/ships/pod", "pod")));
    EXPECT_FALSE(client.IsPlayerSim(&Spawn("ini:/ships/gunstar", "gunstar")));
    EXPECT_FALSE(client.IsPlayerSim(nullptr));
}

TEST_F(NetworkClientTest, PlayersNamesAreShownWhileTheyPlayAndNoOtherTextIsTouched) {
    ASSERT_NO_FATAL_FAILURE(Join());
    FcLocalisedText& text = FcLocalisedText::Instance();
    text.AddField("gui_title", "Kavri");
    // Three kinds of name: one with the prefix and a player's name, one that is the key of an
    // existing text, and the bare prefix. Only the first may write to the text table. If the
    // second did, a player could replace a title of the game by choosing a ship name.
    icShip& ann = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    icShip& impostor = Spawn("ini:/ships/fighter", "gui_title");
    icShip& nameless = Spawn("ini:/ships/fighter", "MP_NAME_");
    for (icShip* ship : {&ann, &impostor, &nameless})
        client.OnNewPlayer(ship);
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Ann"), "Ann");
    EXPECT_EQ(FcLocalisedText::String("gui_title"), "Kavri");
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_"), "MP_NAME_");
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"enter", "enter", "enter"}));

    // The name outlives the player's stay for as long as the ship does, which the HUD names while it explodes.
    for (icShip* ship : {&ann, &impostor, &nameless})
        client.OnPlayerLeave(ship);
    client.Tick();
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Ann"), "Ann");
    for (icShip* ship : {&ann, &impostor, &nameless}) {
        // The ship is taken out of the world first and then deleted by the caller. The client's
        // next tick then finds the ship gone, and with it the reason to keep the name.
        client.World()->RemoveSim(ship);
        FiSim::Delete(ship);
    }
    client.Tick();
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Ann"), "MP_NAME_Ann");
    EXPECT_EQ(FcLocalisedText::String("gui_title"), "Kavri");
    EXPECT_EQ(client.PlayerNameCount(), 0u);
    // The text table is shared by the whole process, so the entry made for this test is removed
    // again.
    text.RemoveField("gui_title");
}

TEST_F(NetworkClientTest, APlayerBackInANewShipKeepsTheNameAfterTheWreckGoesAndTheWorldTakesItWith) {
    ASSERT_NO_FATAL_FAILURE(Join());
    icShip& wreck = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    client.OnNewPlayer(&wreck);
    // The two names differ only in case and meet in one key, so the later text, "ann", replaces
    // the first. The key now serves two ships, and the end of the wreck must not take it from the
    // other.
    icShip& back = Spawn("ini:/ships/fighter", "MP_NAME_ann");
    client.OnNewPlayer(&back);
    client.World()->RemoveSim(&wreck);
    FiSim::Delete(&wreck);
    client.Tick();
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Ann"), "ann");

    // The second ship is never removed here, so ending the client has to clear its name.
    client.Terminate();
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Ann"), "MP_NAME_Ann");
    EXPECT_EQ(client.PlayerNameCount(), 0u);
}

TEST_F(NetworkClientTest, ThousandsOfLinesNamesAndLeavingsTakeNoMoreThanAFixedMost) {
    ASSERT_NO_FATAL_FAILURE(Join());
    client.Tick();
    ASSERT_EQ(client.State(), FcClient::eState::Playing);
    FcLocalisedText& texts = FcLocalisedText::Instance();
    const uint32_t texts_before = texts.TotalMemory();
    ASSERT_GT(texts_before, 0u);
    // What the texts take for one player's name, at the most.
    const uint32_t name_bytes = 2 * (FcClient::kMaxReplicaNameLength + 16);
    const std::string long_text(64 * 1024, 'x');

    const uint32_t kRounds = 3000;
    for (uint32_t i = 0; i < kRounds; ++i) {
        // Short lines and 64 KiB ones, to the comms, the log and the prompt.
        const FcString line = FcString::Formatted("%u ", i) + FcString(i % 2 ? long_text : std::string("gg"));
        for (const auto type : {eBcastMessageType::CommsLine, eBcastMessageType::LogEntry, eBcastMessageType::Prompt})
            client.ForwardBroadcastMessage(line, 0, type);

        // A new player, each with a name of its own, comes and leaves; word of a ship that is not here is not kept.
        icShip& ship = Spawn("ini:/ships/fighter", FcString::Formatted("MP_NAME_Player%u", i).CString());
        const uint32_t id = ship.ID();
        client.OnNewPlayer(&ship);
        client.OnUserMessage(icNetworkNames::kPlayerLeft, id, 0, "");
        // This id belongs to no ship here. If it were stored, nothing would ever come to remove
        // it, and the count would grow with each round.
        client.OnUserMessage(icNetworkNames::kPlayerLeft, id + 0x10000, 0, "");
        // Players who leave with no ship, and a server that keeps renaming this player, each add no lasting text.
        client.OnUserMessage(icNetworkNames::kPlayerLeft, 0, 0, FcString::Formatted("Gone%u", i));
        client.OnUserMessage(icNetworkNames::kPlayerNamed, 0, 0, FcString::Formatted("Me%u", i));
        // The last ship's word, and that of the one before while the world has yet to delete it.
        EXPECT_LE(client.LeftShipCount(), 2u) << i;
        // Odd rounds end the ship through the client's handler and even ones destroy it directly,
        // so neither way may leave a name or a note of leaving behind. The ship is looked up again
        // by its id.
        if (i % 2)
            client.OnSimDestruction(&ship, 0);
        else
            FFind<icShip>(id)->Destroy();
        clock.RunFrames(1, kFrame);
        client.Tick();
        EXPECT_LE(client.PlayerNameCount(), 2u) << i;
        // Checked at rounds 0, 500 and so on up to 2500, so that growth shows up on the way and
        // not only in the total at the end.
        if (i % 500 == 0) {
            EXPECT_LE(texts.TotalMemory(), texts_before + name_bytes) << i;
        }
    }
    client.Tick();
    // This player's own name, as the server gave it, is not in this count, although its text is
    // still in the table.
    EXPECT_EQ(client.PlayerNameCount(), 0u);
    EXPECT_EQ(client.LeftShipCount(), 0u);
    // Only this player's name, as the server gave it last, is left.
    EXPECT_EQ(FcLocalisedText::String(FcString::Formatted("MP_NAME_Me%u", kRounds - 1)),
              FcString::Formatted("Me%u", kRounds - 1));
    EXPECT_EQ(FcLocalisedText::String("MP_NAME_Me0"), "MP_NAME_Me0");
    EXPECT_LE(texts.TotalMemory(), texts_before + name_bytes);

    const icConversation* chat = icComms::Instance()->CurrentConversation();
    ASSERT_NE(chat, nullptr);
    EXPECT_LE(chat->Lines().Count(), icConversation::kMaxLines);
    EXPECT_LE(chat->Bytes(), icConversation::kMaxBytes);
    // The last round is 2999, so "2999 " is exactly the five characters compared. Another number
    // of rounds may need another length here. That round is odd, so its line was one of the 64 KiB
    // ones and only its start is certain to be kept.
    EXPECT_EQ(chat->Lines().Last().text.Left(5), FcString::Formatted("%u ", kRounds - 1));
    const icLog& log = *icLog::Instance();
    uint64_t log_bytes = 0;
    for (uint32_t entry = 0; entry < log.HistoryCount(); ++entry)
        log_bytes += log.HistoryEntry(entry).text.Length();
    // One factor is widened first so that the product is formed in 64 bits and cannot wrap.
    EXPECT_LE(log_bytes, uint64_t{icLog::kMaxHistory} * icLog::kMaxLineLength);
}

// A wreck burns for a thirtieth of a second for each metre of its radius, and only then leaves the world: this one,
// of 150 metres, for five seconds.
TEST_F(NetworkClientTest, AServersShipShotDownKeepsItsRoomAmongTheReplicasUntilItsWreckHasBurntOut) {
    ASSERT_NO_FATAL_FAILURE(Join());
    constexpr uint32_t kCruiser = 0x01000100;
    // The model never enters a world. It only supplies the state for the announcement, from which
    // the client builds a ship of its own.
    std::unique_ptr<FiSim> model = FiSim::Create("ini:/ships/cruiser");
    ASSERT_NE(model, nullptr);
    FcPtr<FmBase> announcement = FAnnounceSim(*model, *model->CreateMemento(), false);
    // The sender is the id by which the server knows the ship. The client gives its copy another,
    // local id, and ResolveProxyID leads from the one to the other.
    announcement->SetSender(kCruiser);
    device.Receive(FiNetworkDevice::kServerMachine, announcement);
    client.Tick();
    const uint32_t id = client.ResolveProxyID(kCruiser);
    ASSERT_NE(FFind<icShip>(id), nullptr);
    EXPECT_EQ(client.ReplicaCount(), 1u);

    device.Receive(FiNetworkDevice::kServerMachine, FMakePtr<FmMultiplayDestroyPlayer>(kCruiser, 0.f, 0));
    const auto burn = [&](std::chrono::milliseconds length) {
        for (auto burnt = std::chrono::milliseconds(0); burnt < length; burnt += kFrame) {
            clock.RunFrames(1, kFrame);
            client.Tick();
        }
    };
    // 300 frames of 16 milliseconds, 200 short of the five seconds. The further 25 frames below
    // end 200 past them, so neither check depends on the exact frame in which the wreck goes.
    burn(4800ms);
    ASSERT_NE(FFind<icShip>(id), nullptr);
    EXPECT_TRUE(FFind<icShip>(id)->IsKilled());
    // The server's id stops leading to the ship at once, while the local id still finds the wreck
    // and it still counts as a replica. Both halves matter: later messages must not reach the
    // wreck, yet its room is not free.
    EXPECT_EQ(client.ResolveProxyID(kCruiser), 0u);
    EXPECT_EQ(client.ReplicaCount(), 1u);
    burn(400ms);
    EXPECT_EQ(FFind<icShip>(id), nullptr);
    EXPECT_EQ(client.ReplicaCount(), 0u);
}

TEST_F(NetworkClientTest, APlayerWhoLeftIsAnnouncedByNameAndNotShotDown) {
    ASSERT_NO_FATAL_FAILURE(Join());
    icShip& ann = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    icShip& bob = Spawn("ini:/ships/fighter", "MP_NAME_Bob");
    client.OnNewPlayer(&ann);
    client.OnNewPlayer(&bob);
    // The game's text table says it so.
    FcLocalisedText::Instance().AddField("mp_player_left", "has left the game");
    const uint32_t ann_id = ann.ID();
    // Drops the two "enter" calls, so that the list below holds only what the departures cause.
    scripts.texts.clear();

    // The server's word comes before the ship goes; Bob, of whom it says nothing, was shot down.
    client.OnUserMessage(icNetworkNames::kPlayerLeft, ann_id, 0, "Ann");
    client.OnSimDestruction(&ann, 0);
    // Ann's ship is flagged as destroyed without having been killed, so nobody gets a point and
    // the package hears "leave" without "opponent". Bob takes the ordinary way and gives all of
    // these.
    EXPECT_FALSE(ann.IsKilled());
    EXPECT_TRUE(ann.IsSimFlagSet(FiSim::kDestroyed));
    client.OnSimDestruction(&bob, player_ship->ID());
    EXPECT_TRUE(bob.IsKilled());
    EXPECT_EQ(client.PlayerScore(), 1u);
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"leave", "opponent", "leave"}));

    std::vector<std::string> lines;
    bool announce = false;
    for (FcString line; icLog::Instance()->GetMessage(line, announce);)
        lines.emplace_back(line.CString());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Ann has left the game"), lines.end())
        << testing::PrintToString(lines);

    // One who leaves while waiting for his next life has no ship to go, and is named by the server's word alone.
    client.OnUserMessage(icNetworkNames::kPlayerLeft, 0, 0, "Cy");
    // Adds to the lines already read, so the last check covers the whole of the log: a name must
    // never be shown as its raw key.
    for (FcString line; icLog::Instance()->GetMessage(line, announce);)
        lines.emplace_back(line.CString());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Cy has left the game"), lines.end())
        << testing::PrintToString(lines);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("MP_NAME_"), std::string::npos) << line;
}

TEST_F(NetworkClientTest, APlayersLeavingIsAPromptThatGoesLikeAnyOther) {
    ASSERT_NO_FATAL_FAILURE(Join());
    icHUD* hud = icHUD::Instance();
    ASSERT_NE(hud, nullptr);
    auto* message = FCast<icHUDMessage>(hud->FindElement(icHUDMessage::StaticClassID()));
    // The HUD may or may not have this element already. A new one passes into the HUD's ownership,
    // so the pointer is fetched again by looking it up.
    if (!message) {
        hud->AddElement(std::make_unique<icHUDMessage>());
        message = FCast<icHUDMessage>(hud->FindElement(icHUDMessage::StaticClassID()));
    }
    ASSERT_NE(message, nullptr);
    FcLocalisedText::Instance().AddField("mp_player_left", "has left the game");
    icShip& ann = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    client.OnNewPlayer(&ann);
    client.OnUserMessage(icNetworkNames::kPlayerLeft, ann.ID(), 0, "Ann");
    client.OnSimDestruction(&ann, 0);
    EXPECT_STREQ(message->PromptLine2().CString(), "has left the game");
    EXPECT_FALSE(message->IsPromptImportant());
    // 110 frames of 0.1 seconds are 11 seconds on the screen, after which an ordinary prompt has
    // to be gone.
    for (int frame = 0; frame < 110; ++frame)
        message->DrawFor(640, 480, 100, 0.1f);
    EXPECT_TRUE(message->PromptLine2().IsEmpty()) << "the news of a leaving stays on the screen";
}

TEST_F(NetworkClientTest, APlayerShotDownWatchesWhoeverDidItNamedUntilHisNextLife) {
    FcLocalisedText& text = FcLocalisedText::Instance();
    text.AddField("mp_shot_down_by", "Shot down by");
    text.AddField("mp_ship_lost", "Your ship was destroyed");
    text.AddField("cam_next_life_in", "Next life in");
    text.AddField("cam_seconds", "s");
    ASSERT_NO_FATAL_FAILURE(Join());
    icDirector* director = icDirector::Instance();
    ASSERT_NE(director, nullptr);
    icShip& ann = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    client.OnNewPlayer(&ann);

    client.OnSimDestruction(player_ship, ann.ID());
    ASSERT_TRUE(director->IsDeathViewShown());
    EXPECT_EQ(director->Mode(), icDirector::MODE_DIRECTOR);
    EXPECT_EQ(director->DeathViewFocus(), ann.ID());
    EXPECT_STREQ(director->DeathViewLine().CString(), "Shot down by Ann");
    EXPECT_TRUE(director->NextLifeLine().IsEmpty()) << "a wait that nobody gave is counted";
    // Two and a half seconds are shown as 3, not cut to 2. Until this call the line stays empty,
    // because the client does not know how long the wait is.
    director->SetNextLifeIn(2.5f);
    EXPECT_STREQ(director->NextLifeLine().CString(), "Next life in 3 s");

    // The camera goes to the killer, and a shot about someone else does not take it away.
    director->Tick();
    EXPECT_EQ(director->Focus(), ann.ID());
    icShip& bob = Spawn("ini:/ships/fighter", "MP_NAME_Bob");
    // A kill is something the director would otherwise cut to. While the death view is up it must
    // leave the focus on the killer.
    director->Cue(icDirector::EV_KILLED, bob, nullptr);
    EXPECT_EQ(director->Focus(), ann.ID());
    // Nor do the camera keys, as at the end of play: the wait and who did it stay on the screen.
    for (const uint32_t camera_key : {0u, 1u, 2u, 3u, 4u, 16u}) {
        // The key is only a message until the tick, so each one is followed by a tick before the
        // view is checked.
        director->OnMessage(FMakePtr<FmInputButton>(camera_key, FcInputMapper::PRESSED));
        director->Tick();
        EXPECT_TRUE(director->IsDeathViewShown()) << camera_key;
        EXPECT_EQ(director->Mode(), icDirector::MODE_DIRECTOR) << camera_key;
        EXPECT_EQ(director->Focus(), ann.ID()) << camera_key;
    }

    // The next life takes the player back to his own camera.
    icShip& next = Spawn("ini:/ships/fighter", "MP_NAME_Me");
    // The wait given above has not run out. The new ship alone ends the view, gives the player's
    // camera back and clears the countdown.
    client.SetPlayerShip(&next);
    director->Tick();
    EXPECT_FALSE(director->IsDeathViewShown());
    EXPECT_EQ(director->Mode(), icDirector::MODE_PLAYER);
    EXPECT_TRUE(director->NextLifeLine().IsEmpty());
}

TEST_F(NetworkClientTest, TheLineOfADeathNamesTheKillerAsTheHUDDoes) {
    ASSERT_NO_FATAL_FAILURE(Join());
    FcLocalisedText& text = FcLocalisedText::Instance();
    text.AddField("mp_shot_down_by", "Shot down by");
    text.AddField("mp_ship_lost", "Your ship was destroyed");
    text.AddField("raider", "Raider");
    text.AddField("blue fleet", "Blue Fleet");
    // The factions may exist already. They are created, and later destroyed, only if this test was
    // the one that needed them.
    const bool own_factions = icFactions::Instance() == nullptr;
    if (own_factions)
        icFactions::Create();
    icShip& ann = Spawn("ini:/ships/fighter", "MP_NAME_Ann");
    icShip& raider = Spawn("ini:/ships/fighter", "raider");
    raider.SetFaction(icFactions::Instance()->CreateFaction("Blue Fleet", 1));
    struct sCase {
        const iiSim* killer;
        const char* line;
    };
    // A player is named by his name alone. Another ship gets its name in capitals and its faction
    // in brackets, both taken from the text table. With no killer, or with the player's own ship
    // as the killer, the line speaks only of the loss.
    for (const sCase& c : {sCase{&ann, "Shot down by Ann"}, sCase{&raider, "Shot down by RAIDER (Blue Fleet)"},
                           sCase{nullptr, "Your ship was destroyed"}, sCase{player_ship, "Your ship was destroyed"}})
        EXPECT_STREQ(icClient::ShotDownLine(c.killer, *player_ship).CString(), c.line);
    // The ship outlives the factions here, so it must let go of its faction before they are
    // destroyed.
    raider.SetFaction(nullptr);
    if (own_factions)
        icFactions::Destroy();
}

TEST_F(NetworkClientTest, RespawnOfThePlayersShipStopsItsDriftAndTellsThePackage) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // Set first, so that the respawn has a drift to stop.
    player_ship->EnableDrift(true);
    client.OnRespawn(player_ship->ID());
    EXPECT_FALSE(player_ship->IsDrifting());
    client.OnEndGame({}, "red", true);
    client.OnScores({}, "blue");
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"respawn", "red", "blue"}));
    // Only two of the three calls record a number: the respawn gives the ship's id, and the end of
    // the game its flag, true, as 1.
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{static_cast<int32_t>(player_ship->ID()), 1}));
}

TEST_F(NetworkClientTest, TheScorePageHasARowForEveryPlayerOfAFullServerAndBothFleets) {
    ASSERT_NO_FATAL_FAILURE(Join());
    FtScoreTable table;
    // Eight players and two fleets make ten rows. They appear in the order of the table and are
    // not sorted: Player1 has the lowest figure and still comes first.
    for (int16_t player = 1; player <= 8; ++player)
        table.AddTail({FcString::Formatted("MP_NAME_Player%d", player), "none", player, 0, 0});
    table.AddTail({"Blue Fleet", "Blue Fleet", 5, 0, 3});
    table.AddTail({"Red Fleet", "Red Fleet", 3, 0, 5});
    client.OnEndGame(table, "", false);
    const auto row = [](uint32_t number) {
        return std::string(FcLocalisedText::String(FcString::Formatted(icClient::kScoreRowKey, number)).CString());
    };
    // Position 0 means that the row begins with the name, and the blank after it keeps a longer
    // name from matching.
    EXPECT_EQ(row(1).find("Player1 "), 0u) << row(1);
    EXPECT_EQ(row(8).find("Player8 "), 0u) << row(8);
    EXPECT_EQ(row(10).find("Red Fleet "), 0u) << row(10);
}

TEST_F(NetworkClientTest, PackageNamesThatCouldReachOtherFunctionsCallNothing) {
    // A name that is a path would find a package in another folder.
    WritePackage("extra/duel", kDuelPackage);
    ASSERT_NO_FATAL_FAILURE(Join("extra/duel"));
    // The package really lies at that path with the same functions, so empty lists show that the
    // name was refused and not that nothing was found. The join itself still succeeds.
    client.OnRespawn(player_ship->ID());
    client.OnScores({}, "blue");
    EXPECT_TRUE(scripts.texts.empty());
    EXPECT_TRUE(scripts.values.empty());
}

TEST_F(NetworkClientTest, MapFileThatClimbsOutOfTheContentIsNotOpened) {
    // Followed to its end, this path names the same map file that the other tests open. It is
    // therefore refused for the dots in it and not because the file is missing.
    HearOfWorld("Duel", "ini:/maps/../maps/duel");
    EXPECT_EQ(client.State(), FcClient::eState::Rejected);
    EXPECT_EQ(client.World(), nullptr);
}

TEST_F(NetworkClientTest, BroadcastsReachCommsTheLogThePromptAndTheSpeechStream) {
    ASSERT_NO_FATAL_FAILURE(Join());
    // The server's own lines come from no sim.
    client.ForwardBroadcastMessage("hello", 0, eBcastMessageType::CommsLine);
    const icConversation* chat = icComms::Instance()->CurrentConversation();
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->Lines().Count(), 1u);
    EXPECT_EQ(chat->Lines()[0].name, "***");
    EXPECT_EQ(chat->Lines()[0].text, "hello");
    // The longest line that the server passes on from a player is shown whole.
    const FcString longest(std::string(FcServer::kMaxPlayerBroadcastLength, 'x'));
    client.ForwardBroadcastMessage(longest, 0, eBcastMessageType::CommsLine);
    EXPECT_EQ(chat->Lines().Last().text, longest);

    const uint32_t logged = icLog::Instance()->HistoryCount();
    client.ForwardBroadcastMessage("gg", 0, eBcastMessageType::LogEntry);
    EXPECT_EQ(icLog::Instance()->HistoryCount(), logged + 1);

    struct sCase {
        const char* request;
        bool played;
    };
    const sCase cases[] = {
        {"sound:/audio/taunts/ha", true},
        {"texture:/images/gui/gui", false},
        {"sound:/../../secret", false},
        {"", false},
    };
    // Without a stream manager nothing plays, and nothing breaks.
    client.ForwardBroadcastMessage(cases[0].request, 0, eBcastMessageType::SoundStream);
    FcSoundStreamManager::Create();
    // Only a request for a sound inside the content may play. The others are a request of another
    // kind, one that climbs out, and an empty one. Stopping everything after each case keeps one
    // sound from running on into the next.
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.request);
        client.ForwardBroadcastMessage(c.request, 0, eBcastMessageType::SoundStream);
        EXPECT_EQ(FcSoundStreamManager::Instance()->IsPlaying(FcSoundStreamManager::kSpeech, c.request), c.played);
        FcSoundStreamManager::Instance()->StopAll();
    }
    FcSoundStreamManager::Destroy();
}

}  // namespace
