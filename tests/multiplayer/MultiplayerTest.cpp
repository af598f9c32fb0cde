/*
 * Plays whole multiplayer games between a server and two clients in processes of their own, and
 * checks that they agree on what happens. The fixture writes the game's files, starts the three
 * processes and steers them with text commands, whose answers and events the tests compare.
 * StartPlaying brings both players into the world with their ships, and the later steps build on
 * those ships. Some tests put a bad line in between, and others add a Station, a peer inside the
 * test process that says just what the test wants.
 */
#include <gmock/gmock.h>

#include "engine/sim/browser/Discovery.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/SimMessages.h"
#include "tests/multiplayer/LossyRelay.h"
#include "tests/multiplayer/PeerProcess.h"
#include "tests/support/Files.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/Station.h"
#include "tests/support/Strangers.h"
#include "tests/support/TestPeers.h"
#include "tests/support/TestSim.h"

namespace {

using testing::ContainsRegex;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kPassword = "sesame";

/// A server on the map "belt", and two machines for Ann and Bob to play on. The test plays the master server.
class MultiplayerTest : public testing::Test {
protected:
    explicit MultiplayerTest(const std::string& device_settings = {}) : m_folder(WriteGame(device_settings)) {}

    std::string WriteGame(const std::string& device_settings) const {
        TestSim::WriteTemplate("game/ship");
        TestSim::WriteTemplate("game/drone");
        // The device settings come last so that they fall into the network device's section, and
        // they must end their own lines. A port of 0 lets the system choose a free one, which the
        // server reports when it starts to host.
        WriteFile("game/zelk.ini", std::string("[FcServer]\npassword = ") + kPassword +
                                       "\ncycle_packages[0] = duel\ncycle_maps[0] = nebula\n"
                                       "[FcDiscovery]\nmaster_server = \"" +
                                       m_master.Endpoint().Text() +
                                       "\"\n[fcNetworkDeviceENet]\nport = 0\nsearch_port = 0\n" + device_settings);
        WriteFile("game/multiplayer/packages/duel.ini", "[Default]\nPackageName = Duel\n");
        return "game";
    }

    static void Join(PeerProcess& client, uint32_t port, const std::string& password = kPassword,
                     uint32_t version = kTestProtocolVersion) {
        // Sends the command without looking at the outcome. Callers ask for the state afterwards,
        // which may be playing or rejected.
        client.Do("join " + std::to_string(port) + ' ' + password + ' ' + std::to_string(version));
    }

    /// Takes both players as far as seeing each other's ships.
    void StartPlaying(uint32_t anns_port, uint32_t bobs_port, const std::string& world = "belt") {
        // Both joins go out before either is checked, and both players must be in the world before
        // ships are made. An ASSERT in here ends just this helper, which is why the tests wrap the
        // call in ASSERT_NO_FATAL_FAILURE.
        Join(m_ann, anns_port);
        Join(m_bob, bobs_port);
        ASSERT_TRUE(m_ann.Answers("state", "playing " + world));
        ASSERT_TRUE(m_bob.Answers("state", "playing " + world));
        m_ann.Do("spawn ship Ann 0 0 0");
        m_bob.Do("spawn ship Bob 0 0 100");
        ASSERT_TRUE(Everybody("where Ann", "0 0 0"));
        ASSERT_TRUE(Everybody("where Bob", "0 0 100"));
    }
    void StartPlaying() { StartPlaying(m_port, m_port); }

    testing::AssertionResult Everybody(const std::string& command, const std::string& expected) {
        for (const auto& [name, peer] : {std::pair("server", &m_server), {"Ann", &m_ann}, {"Bob", &m_bob}}) {
            // The first peer that disagrees ends the round, and its name is added to the message.
            if (testing::AssertionResult result = peer->Answers(command, expected); !result)
                return result << " (" << name << ')';
        }
        return testing::AssertionSuccess();
    }

    /// Sharp turns leave anybody who only follows the velocities metres out.
    void ExpectManoeuvresToConverge() {
        m_server.Do("spawn drone Drone 0 0 -100");
        // The numbers are points in threes, and the last one is where the ship comes to rest. The
        // drone ends at -10 20 -100, which the server and both clients must then report.
        m_server.Do("fly Drone -80 0 -100 -80 80 -100 -10 20 -100");
        m_ann.Do("fly Ann 100 0 0 100 80 0 30 40 0");
        m_bob.Do("fly Bob 0 -90 100 70 -90 100 50 -10 100");
        ASSERT_TRUE(Everybody("where Drone", "-10 20 -100"));
        ASSERT_TRUE(Everybody("where Ann", "30 40 0"));
        ASSERT_TRUE(Everybody("where Bob", "50 -10 100"));
    }

    void ExpectChatAndFireToGetThrough() {
        // Needs the ships of both players in the world. Ann's words have to reach Bob, and Bob's
        // shot has to reach the server as well as its target.
        m_ann.Do("say Ann hello");
        ASSERT_TRUE(m_bob.Answers("fire Bob laser Ann", "fired"));
        EXPECT_TRUE(m_bob.Notes("Ann says hello"));
        EXPECT_TRUE(m_server.Notes("Bob fires laser at Ann"));
        EXPECT_TRUE(m_ann.Notes("Bob fires laser at Ann"));
    }

    /// A machine of the test's own joins the game, and the server lets it in to play.
    void ExpectANewcomerToBeLetIn(const std::function<void()>& meanwhile = [] {}) const {
        Station newcomer;
        // Calls meanwhile just before the device is updated, so traffic made by the test runs
        // alongside the newcomer's handshake.
        newcomer.pump = [&] {
            meanwhile();
            newcomer.Device().Update();
        };
        ASSERT_TRUE(newcomer.Join(m_port));
        // The order is the handshake's: the server asks who is there, the station answers with
        // version and password, and the world's details show that it was let in.
        newcomer.Await<FmMultiplaySendClientInfo>();
        newcomer.Say<FmMultiplayClientInfo>(0, kTestProtocolVersion, kPassword, 0);
        newcomer.Await<FmMultiplayWorldInfo>();
    }

    // The order of these members matters, because later ones are made from earlier ones. The
    // game's file names the endpoint of m_master, the processes need the folder already written,
    // and m_port is the server's answer to the host command. Moving one up would use a member that
    // is not built yet.
    TestSocket m_master;
    const std::string m_folder;
    /// Servers of other tests may be running on this machine.
    const std::string m_session_name = "Arena" + std::to_string(m_master.Port());
    PeerProcess m_server{m_folder};
    PeerProcess m_ann{m_folder};
    PeerProcess m_bob{m_folder};
    const uint32_t m_port = std::stoul(m_server.Do("host belt " + m_session_name));
};

TEST_F(MultiplayerTest, PlayersManoeuvreChatFireAndLeave) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ASSERT_NO_FATAL_FAILURE(ExpectManoeuvresToConverge());
    ExpectChatAndFireToGetThrough();

    m_bob.Do("leave");
    EXPECT_TRUE(m_server.Notes("Bob left"));
    EXPECT_TRUE(m_ann.Answers("where Bob", "nowhere"));
}

TEST_F(MultiplayerTest, PlayersConvergeOverLinesThatLoseAndDelay) {
    // A relay keeps the address of one client, so each player needs a line of his own.
    const LossyRelay anns_line(m_port);
    const LossyRelay bobs_line(m_port);
    ASSERT_NO_FATAL_FAILURE(StartPlaying(anns_line.Port(), bobs_line.Port()));
    ASSERT_NO_FATAL_FAILURE(ExpectManoeuvresToConverge());
    ExpectChatAndFireToGetThrough();
    // Shows that the line really was bad. One in ten is dropped, so a relay must have seen at
    // least ten datagrams for this to be above 0.
    EXPECT_GT(anns_line.SpoiltCount(), 0u);
    EXPECT_GT(bobs_line.SpoiltCount(), 0u);
}

// A damaged datagram is dropped, and what it carried comes again whole: nobody sees a ship where it never was.
TEST_F(MultiplayerTest, PlayersConvergeOverALineThatDamagesAFifthOfWhatItCarries) {
    const LossyRelay anns_line(m_port, LossyRelay::eFault::Damage);
    // Bob joins the server directly, so the damage is confined to Ann's line, and Bob sees of it
    // only what the server might pass on.
    ASSERT_NO_FATAL_FAILURE(StartPlaying(anns_line.Port(), m_port));
    ASSERT_NO_FATAL_FAILURE(ExpectManoeuvresToConverge());
    ExpectChatAndFireToGetThrough();
    EXPECT_GT(anns_line.SpoiltCount(), 0u);
}

TEST_F(MultiplayerTest, GameEndsAndThePlayersJoinTheNextMap) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    m_server.Do("end-game");
    for (PeerProcess* client : {&m_ann, &m_bob}) {
        std::string event;
        // The event is stored inside the condition, so the first answer with any text ends the
        // wait and stays for the check below.
        ASSERT_TRUE(Eventually([&] { return !(event = client->Do("event")).empty(); }));
        // Both players have a score of 0, so either may be listed first.
        EXPECT_THAT(event, testing::AnyOf("round won by red: Ann=0 Bob=0", "round won by red: Bob=0 Ann=0"));
    }
    EXPECT_EQ(m_server.Do("where Ann"), "nowhere");

    // The same processes go on without a restart. The next map is the nebula that WriteGame put
    // into the cycle.
    ASSERT_NO_FATAL_FAILURE(StartPlaying(m_port, m_port, "nebula"));
    ExpectChatAndFireToGetThrough();
}

TEST_F(MultiplayerTest, ClientFliesAndFiresFromASimOfTheServer) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    m_server.Do("spawn drone Drone 0 0 -100");
    ASSERT_TRUE(Everybody("where Drone", "0 0 -100"));

    // The server has to hand the drone over before Ann may move it or fire from it. A later test
    // shows that updates from a client without that right change nothing.
    EXPECT_EQ(m_server.Do("hand Drone Ann"), "handed");
    m_ann.Do("fly Drone 60 0 -100 60 50 -100");
    EXPECT_TRUE(Everybody("where Drone", "60 50 -100"));
    EXPECT_EQ(m_ann.Do("fire Drone missile Bob"), "fired");
    EXPECT_TRUE(m_server.Notes("Drone fires missile at Bob"));
    EXPECT_TRUE(m_bob.Notes("Drone fires missile at Bob"));
}

TEST_F(MultiplayerTest, ScanFindsTheServer) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    // The scan address is static and so shared with the other tests of this process. It is pointed
    // at this machine for now and put back at the end.
    const FcString scan_address = std::exchange(FcDiscovery::m_scan_address, "127.0.0.1");
    FcServerBrowser browser;
    ASSERT_TRUE(browser.Initialise("kavri", "", FcString::Formatted("%u", kTestProtocolVersion)));

    FcServerBrowser::sServerEntry entry;
    EXPECT_TRUE(Eventually([&] {
        // The list is built anew at each try. Other servers on this machine may answer too, so the
        // loop goes through the entries until one has this server's port.
        browser.ResetServerList();
        browser.UpdateServerList(FcServerBrowser::eNetworkMode::LocalNetwork, false);
        for (uint32_t index = 0; index < browser.ServerListCount() && entry.port != m_port; ++index) {
            browser.GetServerInfoAtIndex(index, entry.address, entry.port, entry.host_name, entry.map_name,
                                         entry.players, entry.max_players, entry.game_type, entry.ping, entry.version);
        }
        return entry.port == m_port;
    }));
    EXPECT_THAT(entry,
                testing::FieldsAre("127.0.0.1", m_session_name.c_str(), "DM", "belt", "24", 2, 8, testing::_, m_port));
    FcDiscovery::m_scan_address = scan_address;
}

TEST_F(MultiplayerTest, PublicServerBrowserShowsTheNameTheMapAndThePlayers) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    // The test's own socket plays the master server, and the heartbeat that arrives there tells on
    // which port the game server answers queries.
    const std::string query_port(FcStatusPairs(m_master.Await().text).Text("heartbeat"));

    const std::string shown = RunTool("quakestat -raw , -R -P -retry 60 -gps 127.0.0.1:" + query_port);
    // The 8 is the limit on players and the 2 the number playing, in the same order as the tool
    // prints them.
    EXPECT_THAT(shown, HasSubstr(',' + m_session_name + ",belt,8,2,"));
    EXPECT_THAT(shown, HasSubstr("gametype=DM"));
    EXPECT_THAT(shown, ContainsRegex("\nAnn,0,"));
    EXPECT_THAT(shown, ContainsRegex("\nBob,0,"));
}

TEST_F(MultiplayerTest, WrongPasswordAndWrongVersionGiveTheirReasons) {
    // The password differs from the right one just in its capital letter, so the comparison has to
    // mind the case.
    Join(m_ann, m_port, "Sesame");
    Join(m_bob, m_port, kPassword, kTestProtocolVersion + 1);
    EXPECT_TRUE(m_ann.Answers("state", "rejected mp_reject_server_player_invalid"));
    EXPECT_TRUE(m_bob.Answers("state", "rejected mp_reject_server_wrong_version"));
    // The refused clients now join properly, which shows that a refusal spoils neither them nor
    // the server.
    StartPlaying();
}

TEST_F(MultiplayerTest, SilenceInTheHandshakeIsRejectedAndThenDisconnected) {
    Station silent;
    int requests = 0;
    // Set before the station joins, so that the very first request is counted too.
    silent.on_message = [&](const FcPtr<FmBase>& message) {
        requests += message->ID() == FmMultiplaySendClientInfo::kID;
    };
    ASSERT_TRUE(silent.Join(m_port));
    m_server.Do("hurry");

    EXPECT_EQ(silent.Await<FmMultiplayRejected>()->Reason(), "Control connection timed out");
    // The station never answers, so the server has asked four times in all before it gives up.
    EXPECT_EQ(requests, 4);
    silent.Await<FmNetworkClientLeave>();
}

TEST_F(MultiplayerTest, ConnectsFloodedFromOneAddressKeepNoPlayerOut) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    ConnectFlood flood(m_port);
    // KeepUp runs throughout the newcomer's handshake, so he has to get in while the flood goes on
    // and not after it.
    ExpectANewcomerToBeLetIn([&] { flood.KeepUp(); });
    EXPECT_TRUE(Everybody("where Ann", "0 0 0"));
    ExpectChatAndFireToGetThrough();
}

/// Lurkers hold links open without a word. They all come from this machine's one address, as the players do, so the
/// limit on links per address is set out of their way.
class LurkerTest : public MultiplayerTest {
protected:
    // With two players and the newcomer that makes ten links from one address, which stays under
    // the 16 set below.
    static constexpr int kLurkers = 7;

    LurkerTest() : MultiplayerTest("links_per_address = 16\n") {}
};

TEST_F(LurkerTest, LinksHeldOpenWithoutAWordKeepNoPlayerOut) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    std::vector<std::unique_ptr<Lurker>> lurkers;
    // The vector keeps the lurkers alive, and with them their links, until the test ends.
    for (int count = 0; count < kLurkers; ++count)
        lurkers.push_back(std::make_unique<Lurker>(m_port, [] {}));
    ExpectANewcomerToBeLetIn();
    EXPECT_TRUE(Everybody("where Ann", "0 0 0"));
    ExpectChatAndFireToGetThrough();
}

class ImpatientMultiplayerTest : public MultiplayerTest {
protected:
    // A killed client says no goodbye, so the server learns of it from silence alone. This setting
    // bounds how long that takes.
    ImpatientMultiplayerTest() : MultiplayerTest("timeout = 5000\n") {}
};

TEST_F(ImpatientMultiplayerTest, KilledClientsShipGoes) {
    ASSERT_NO_FATAL_FAILURE(StartPlaying());
    m_bob.Kill();
    EXPECT_TRUE(m_server.Notes("Bob left"));
    EXPECT_TRUE(m_ann.Answers("where Bob", "nowhere"));
    EXPECT_EQ(m_ann.Do("state"), "playing belt");
}

/// Eve, a station in the test's own process, joins Ann and Bob's game and does her worst.
class HostilePeerTest : public MultiplayerTest {
protected:
    static constexpr float kLate = 1e6;  ///< A time stamp that is never too old.

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartPlaying());
        ASSERT_TRUE(m_eve.Join(m_port));
        // The client's number sits above the serial bits of an id, so raising m_next_id before
        // each use gives ids in Eve's own range, starting with serial 1.
        m_next_id = m_eve.Await<FmNetworkClientJoin>()->ClientUID() << FcRegistry::kSerialBits;
        // The request is awaited but left unanswered. Eve starts each test linked to the server
        // and not yet let in, until GivePassword is called.
        m_eve.Await<FmMultiplaySendClientInfo>();
    }

    void GivePassword(const char* password) { m_eve.Say<FmMultiplayClientInfo>(0, kTestProtocolVersion, password, 0); }

    /// A create packet, if the sim has a name, and a complete update packet. A sim without one is on the move.
    static FcBitArchive Packet(const FcString& name, const FcDoubleVector& position) {
        return Packet(name, position, {0, 0, name.IsEmpty() ? 500.0f : 0});
    }
    static FcBitArchive Packet(const FcString& name, const FcDoubleVector& position, const FcVector& velocity) {
        // The packets come from a real sim, so their layout is right and just the values in them
        // are unusual.
        TestSim sim(100, 5);
        sim.SetName(name);
        sim.SetPosition(position);
        sim.SetVelocity(velocity);
        FcBitArchive packet(FcArchive::eMode::Store);
        if (!name.IsEmpty())
            sim.WriteCreatePacket(packet);
        bool complete = true;
        sim.WriteUpdatePacket(packet, *sim.CreateMemento(), complete);
        return packet;
    }

    void Create(uint32_t id, const char* template_name, const char* name) {
        // Tests that send bad updates expect Eve's ship to be at this 300 0 0 still.
        m_eve.Say<FmMultiplayCreateSim>(id, 0.0f, template_name, false, Packet(name, {300, 0, 0}));
    }

    /// Returns once the server has dealt with all that Eve has said: it answers a ping whoever asks.
    void Synchronise() {
        m_eve.Say<FmMultiplayControlPing>(FmMultiplayControlPing::kFromClient, 0, 0, 1);
        m_eve.Await<FmMultiplayControlPing>();
    }

    void ExpectTheOthersToPlayOn() {
        EXPECT_TRUE(Everybody("where Ann", "0 0 0"));
        ExpectChatAndFireToGetThrough();
        // Eve puts the word forged into her messages, and the other words belong to events that
        // would follow if one of her notices were believed. Call Synchronise first, or a clean log
        // may just mean that nothing has arrived yet. Ann must not have flown anywhere either, as
        // she is expected at 0 0 0.
        for (const PeerProcess* peer : {&m_server, &m_ann, &m_bob})
            EXPECT_THAT(peer->Events(), Each(Not(ContainsRegex("forged|left|destroyed|respawned"))));
    }

    Station m_eve;
    uint32_t m_next_id = 0;
};

TEST_F(HostilePeerTest, GetsNowhereWithoutThePassword) {
    const auto try_everything = [this] {
        m_eve.Say<FmMultiplayClientReady>(0);
        Create(++m_next_id, "ini:/ship", "Eve");
        m_eve.Say<FmMultiplayBroadcastPlayer>(0, 0.0f, "forged", eBcastMessageType::LogEntry);
        m_eve.Say<FmMultiplayUser>(0, 0.0f, 0, 1, "forged");
        // Without this wait the ship could be nowhere simply because the messages had not arrived.
        Synchronise();
        EXPECT_EQ(m_server.Do("where Eve"), "nowhere");
    };
    try_everything();
    GivePassword("guess");
    EXPECT_EQ(m_eve.Await<FmMultiplayRejected>()->Reason(), "mp_reject_server_player_invalid");
    // Even the right password comes too late after a rejection, so the second round has to end
    // like the first, with no ship for Eve.
    GivePassword(kPassword);
    try_everything();
    ExpectTheOthersToPlayOn();
}

TEST_F(HostilePeerTest, CannotForgeNoticesOrUpsetTheDecoder) {
    GivePassword(kPassword);
    m_eve.Say<FmMultiplayClientReady>(0);

    // These notices speak for the network or for the server and not for a player, so coming from
    // Eve they must have no effect. Several machine numbers are tried for the players who might be
    // thrown out.
    m_eve.Say<FmNetworkSessionLost>(0);
    for (const uint8_t machine : {1, 2, 3})
        m_eve.Say<FmNetworkClientLeave>(0, machine);
    m_eve.Say<FmMultiplayEndGame>(0, FtScoreTable{}, "forged", "", "");

    // After the header of nine bytes comes the count of a string, 8-bit or wide, or of an array.
    for (const uint32_t id :
         {FmMultiplayCreateSim::kID, FmMultiplayUpdateSim::kID, FmMultiplayScores::kID, 0x000F0777u}) {
        // The four bytes after the header give a count of 0x7FFFFFFF or 0xFFFFFFFF, with a single
        // byte behind it. A decoder that trusted the count would reserve or read far beyond the
        // message.
        for (const uint8_t top : {0x7F, 0xFF})
            m_eve.Say<ForgedMessage>(id, std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, top, 'x'});
    }

    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Create(++m_next_id, "ini:/ship", "Eve");
    for (int update = 0; update < 3; ++update) {
        // NaN goes into the time, then the number after it, then the position. An ordered
        // comparison with NaN is false, so a check that looks for values too old or too large does
        // not catch it.
        m_eve.Say<FmMultiplayUpdateSim>(m_next_id, kNaN, 0.0f, false, Packet("", {}));
        m_eve.Say<FmMultiplayUpdateSim>(m_next_id, kLate, kNaN, false, Packet("", {}));
        m_eve.Say<FmMultiplayUpdateSim>(m_next_id, kLate, 0.0f, false, Packet("", {kNaN, 0, 0}));
    }
    Synchronise();

    TestSocket stranger;
    // This datagram comes from a socket that never joined, so it belongs to no link.
    stranger.Send(Loopback(m_port), std::string(1000, '\xFF'));
    ExpectTheOthersToPlayOn();
    // Eve has been let in and her ship exists, so this shows that the updates were refused and not
    // that she was shut out.
    EXPECT_TRUE(Everybody("where Eve", "300 0 0"));
}

TEST_F(HostilePeerTest, CannotThrowItsShipBeyondTheWorld) {
    GivePassword(kPassword);
    Create(++m_next_id, "ini:/ship", "Eve");
    // The times rise, so an update is not passed over for being older than the last. 1e300 is
    // finite and gets past a check for NaN or infinity, yet its square already overflows a double.
    for (const auto& [x, time] : {std::pair(0., 0.f), {1e300, 1.f}, {2e300, 2.f}})
        m_eve.Say<FmMultiplayUpdateSim>(m_next_id, kLate + time, 0.0f, false, Packet("", {x, 0, 0}, {}));
    Synchronise();

    ExpectTheOthersToPlayOn();
    EXPECT_TRUE(Everybody("where Eve", "300 0 0"));
}

TEST_F(HostilePeerTest, CannotActAsAnotherPlayer) {
    GivePassword(kPassword);
    m_eve.Say<FmMultiplayClientReady>(0);
    Synchronise();
    // Waits until Eve has been told of a sim, as an honest client would be, before she starts to
    // name the ships of others.
    m_eve.Await<FmMultiplayCreateSim>();

    // The server and Ann may know the ship under different ids, so Eve tries the id that each of
    // them gives.
    for (PeerProcess* namer : {&m_server, &m_ann}) {
        const auto ann = static_cast<uint32_t>(std::stoul(namer->Do("id Ann")));
        m_eve.Say<FmMultiplayUpdateSim>(ann, kLate, 0.0f, true, Packet("", {0, 900, 0}));
        m_eve.Say<FmMultiplayRespawnSim>(ann, kLate, FcDoubleVector(0, 900, 0));
        m_eve.Say<FmMultiplayFire>(ann, kLate, "forged", 0, "Bob");
        m_eve.Say<FmMultiplayBroadcastPlayer>(ann, kLate, "forged", eBcastMessageType::LogEntry);
        m_eve.Say<FmMultiplayDestroySim>(ann, kLate);
        // Reuses an id that is taken, which must neither replace Ann's ship nor make a second one.
        Create(ann, "ini:/ship", "Twin");
    }
    Synchronise();
    EXPECT_EQ(m_server.Do("where Ann"), "0 0 0");
    EXPECT_EQ(m_server.Do("where Twin"), "nowhere");
    ExpectTheOthersToPlayOn();
}

// Every other client makes each shot that the server passes on.
TEST_F(HostilePeerTest, CannotFloodTheOthersWithShotsOrFireFromTheirShips) {
    GivePassword(kPassword);
    m_eve.Say<FmMultiplayClientReady>(0);
    Synchronise();
    m_eve.Await<FmMultiplayCreateSim>();
    m_server.Do("spawn drone Drone 0 0 -100");
    Create(++m_next_id, "ini:/ship", "Eve");
    Synchronise();
    // Ann has to know Eve's ship before the flood, since the shots are counted by what Ann hears
    // of that ship.
    ASSERT_TRUE(m_ann.Answers("where Eve", "300 0 0"));

    // Eve's updates of the drone, which the server has let nobody fly, neither move it nor let her fire from it.
    const auto drone = static_cast<uint32_t>(std::stoul(m_server.Do("id Drone")));
    m_eve.Say<FmMultiplayUpdateSim>(drone, kLate, 0.0f, false, Packet("", {0, 900, 0}));
    for (const char* other : {"Ann", "Drone"})
        m_eve.Say<FmMultiplayFire>(std::stoul(m_server.Do(std::string("id ") + other)), kLate, "forged", 0, "Bob");
    // Five times the burst, so most of the shots have to be held back unless the flood takes long
    // enough to earn more.
    constexpr uint32_t kFlood = 5 * FcServer::Client::kFireBurst;
    // The clock runs until the server has dealt with the last shot, because the allowance grows
    // with time.
    const auto start = std::chrono::steady_clock::now();
    for (uint32_t shot = 0; shot < kFlood; ++shot)
        m_eve.Say<FmMultiplayFire>(m_next_id, kLate, "flood", 0, "Bob");
    Synchronise();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ExpectTheOthersToPlayOn();
    EXPECT_EQ(m_server.Do("where Drone"), "0 0 -100");
    // Counted after ExpectTheOthersToPlayOn, which waits for a later shot of Bob's to reach Ann,
    // so the flood has had its time to arrive.
    const auto heard = static_cast<uint32_t>(std::ranges::count(m_ann.Events(), "Eve fires flood at Bob"));
    EXPECT_GE(heard, FcServer::Client::kFireBurst);
    // The burst may pass at once, and more is earned at the fire rate, with one second to spare. A
    // flood that took half a second, for example, may bring the burst and one and a half seconds'
    // worth of shots.
    EXPECT_LE(heard, FcServer::Client::kFireBurst + FcServer::Client::kFireRate * (seconds + 1));
}

TEST_F(HostilePeerTest, CannotNameATemplateOutsideTheGame) {
    // The template really exists beside the game's folder, so a refusal cannot be put down to a
    // missing file.
    TestSim::WriteTemplate("secret");
    GivePassword(kPassword);
    // The two dots lead out of the game's folder to the template written above.
    Create(++m_next_id, "ini:/../secret", "Secret");

    EXPECT_EQ(m_eve.Await<FmMultiplayRejected>()->Reason(), "mp_reject_server_bad_sim+ \"ini:/../secret\"");
    EXPECT_EQ(m_server.Do("where Secret"), "nowhere");
    ExpectTheOthersToPlayOn();
}

}  // namespace
