#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>

#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/sim/net/ControlMessages.h"
#include "engine/utils/streams/TextFile.h"
#include "game/app/session/Game.h"
#include "game/app/skin/Version.h"
#include "tests/game/support/StarSystems.h"
#include "tests/plugins/ContentPackages.h"
#include "tests/support/Datagrams.h"
#include "tests/support/Eventually.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/Process.h"
#include "tests/support/Station.h"

namespace {

using testing::HasSubstr;

/// A player's machine: a running game_peer, whose commands are listed in GamePeerMain.cpp. It has to leave cleanly.
class GamePeer {
public:
    explicit GamePeer(const std::string& folder) {
        std::array<int, 2> ends{};
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()), 0);
        m_socket = ends[0];
        m_process.emplace(std::vector{BesideProgram("game_peer"), folder}, "", ends[1]);
        close(ends[1]);
    }
    ~GamePeer() {
        close(m_socket);
        if (!m_killed) {
            EXPECT_EQ(m_process->Wait(), 0) << "A player's machine did not end cleanly";
        }
    }
    GamePeer(const GamePeer&) = delete;
    GamePeer& operator=(const GamePeer&) = delete;

    std::string Do(const std::string& command) {
        std::array<char, 1024> answer{};
        const bool gone = send(m_socket, command.data(), command.size(), MSG_NOSIGNAL) < 0 ||
                          recv(m_socket, answer.data(), answer.size() - 1, 0) <= 0;
        EXPECT_FALSE(gone) << command;
        return answer.data();
    }
    /// The machine stops at once, as when it crashes or its player pulls the plug: its link just goes quiet.
    void Kill() {
        m_process->Kill();
        m_killed = true;
    }
    /// Repeats a command until its answer, read as a number, passes the test.
    template <typename Test>
    [[nodiscard]] testing::AssertionResult Counts(const std::string& command, Test test) {
        std::string answer;
        if (Eventually([&] { return test(std::atol((answer = Do(command)).c_str())); }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << command << ": the last answer was " << answer;
    }
    /// Where that player's ship is once the server has placed it, away from the given spot where the player's
    /// package made it; empty when it never moves from there.
    [[nodiscard]] std::optional<FcDoubleVector> Placed(const std::string& player, const std::string& made_at) {
        std::string answer;
        if (!Eventually([&] { return (answer = Do("where " + player)) != made_at && answer != "nowhere"; }))
            return std::nullopt;
        std::istringstream words(answer);
        FcDoubleVector at;
        words >> at.x >> at.y >> at.z;
        return at;
    }
    /// Repeats a command until it gets that answer.
    [[nodiscard]] testing::AssertionResult Answers(const std::string& command, const std::string& expected) {
        std::string answer;
        if (Eventually([&] { return (answer = Do(command)) == expected; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << command << ": the last answer was " << answer;
    }

private:
    int m_socket = -1;
    std::optional<Process> m_process;
    bool m_killed = false;
};

/// The dedicated server as players start it, the host program beside the tests, in a folder of the far reach's
/// network cluster with the map "duel" and the package "deathmatch", in which every player flies a fighter of 100
/// hit points with a gun whose rounds do 10. Nothing it sends leaves this machine: the test plays its master server.
class DedicatedServerTest : public StarSystemTest {
protected:
    DedicatedServerTest() {
        WriteSystem("geog/farreach/alpha");
        WriteSystem("geog/farreach/beta");
        WriteFile("geog/multiplayer_clusters.ini",
                  "[farreach]\nsystem[] = map:/geog/farreach/alpha\nsystem[] = map:/geog/farreach/beta\n");
        WriteFile("multiplayer/maps/duel.ini", "[General]\nmap = map:/geog/farreach/beta\n");
        WriteFile("multiplayer/packages/deathmatch.ini", "[Default]\nPackageName = iDeathmatch\n");
        WriteFile("sims/ships/multiplayer/grey_skua.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\ntype = T_Fighter\nwidth = 20\n"
                  "height = 20\nlength = 20\n[Subsims]\ntemplate[0] = ini:/sims/weapons/cannon\n");
        WriteFile("sims/weapons/cannon.ini",
                  "[Class]\nname = icCannon\n[Properties]\nname = cannon\nhit_points = 100\n"
                  "projectile_template = ini:/ordnance/bullet\nhorizontal_fire_arc = 30\nvertical_fire_arc = 30\n"
                  "refire_delay = 0.1\n");
        WriteFile("ordnance/bullet.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\ndamage = 10\nlength = 5\n");
        WriteContentPackage("iDeathmatch");
        WriteFile("zelk.ini",
                  "[FcResourceManager]\nsearch_paths[] = .\n[fcNetworkDeviceENet]\nport = 0\n"
                  "search_port = 0\n[FcDiscovery]\nmaster_server = \"" +
                      m_master.Endpoint().Text() +
                      "\"\n[icServer]\nquery_key = sekrit\n[Debug]\ntrace_to_log = 1\ntrace_level = 2\n");
    }

    static std::string Loader() {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "loader").string();
    }

    /// The server of the duel, named "Arena", with its status answers on that port.
    static Process StartArena(uint32_t query_port) {
        return Process(
            {Loader(), "-ac", "kavri.icServerApp", "-server_package", "deathmatch", "-server_map",
             "ini:/multiplayer/maps/duel", "-server_name", "Arena", "-server_query_port", std::to_string(query_port)},
            "server.txt");
    }

    /// The duel's server and, once it says its port, Ann and Bob, each on a machine of their own that plays from
    /// the test's folder. The players go before the server.
    struct sDuel {
        explicit sDuel(uint32_t query_port) : server(StartArena(query_port)) {}

        /// Both join the server; true once both are playing.
        [[nodiscard]] testing::AssertionResult Join() {
            if (port == 0)
                return testing::AssertionFailure() << "The server says no port";
            ann.Do("join " + std::to_string(port) + " Ann");
            bob.Do("join " + std::to_string(port) + " Bob");
            testing::AssertionResult playing = ann.Answers("state", "playing");
            return playing ? bob.Answers("state", "playing") : playing;
        }

        Process server;
        uint32_t port = HostPort();
        GamePeer ann{std::filesystem::current_path().string()};
        GamePeer bob{std::filesystem::current_path().string()};
    };

    /// What the server has written to its trace log.
    static std::string Log() { return ReadFile("zelk.log"); }

    /// The port that the server says it hosts on, once it says so.
    static uint32_t HostPort() {
        std::smatch match;
        std::string output;
        const bool said = Eventually([&] {
            output = Log();
            return std::regex_search(output, match, std::regex("Dedicated server playing .* port ([0-9]+)"));
        });
        EXPECT_TRUE(said) << output;
        return said ? std::stoul(match[1]) : 0;
    }

    TestSocket m_master;
    /// A port of the system's choosing, given to the server for its status answers.
    const uint32_t m_query_port = TestSocket().Port();
};

TEST_F(DedicatedServerTest, ServesTheMapAnswersQueriesLetsAPlayerInAndStopsOnASignal) {
    Process server = StartArena(m_query_port);
    const uint32_t port = HostPort();
    ASSERT_NE(port, 0u);

    // A player's machine joins, and is told the world and the package to play.
    Station player;
    // A machine of the game, as the server lets in no other.
    player.Device().SetApplicationGUID(icGame::kApplicationGUID);
    ASSERT_TRUE(player.Join(port));
    player.Await<FmMultiplaySendClientInfo>();
    player.Say<FmMultiplayClientInfo>(0, ProtocolVersion(), FcString(), 0);
    const FcPtr<FmMultiplayWorldInfo> world = player.Await<FmMultiplayWorldInfo>();
    EXPECT_EQ(world->WorldName(), "ini:/multiplayer/maps/duel");
    EXPECT_EQ(world->PackageName(), "iDeathmatch");
    EXPECT_EQ(world->ProtocolVersion(), ProtocolVersion());

    const std::string shown =
        RunTool("quakestat -raw , -R -P -retry 60 -gps 127.0.0.1:" + std::to_string(m_query_port));
    EXPECT_THAT(shown, HasSubstr(",Arena,ini:/multiplayer/maps/duel,8,"));
    EXPECT_THAT(shown, HasSubstr("gamename=kavri"));

    EXPECT_EQ(server.Terminate(), 0) << server.Output();
    EXPECT_THAT(Log(), HasSubstr("Dedicated server stopping"));
    // The player is told that the server stopped, not left to guess that the link broke.
    player.Await<FmNetworkSessionLost>();
    EXPECT_EQ(player.Device().JoinRefusal(), FiNetworkDevice::eRefusal::ShutDown);
    // Whoever started it sees the same on the terminal.
    EXPECT_THAT(server.Output(), HasSubstr("Dedicated server playing \"iDeathmatch\" on ini:/multiplayer/maps/duel as "
                                           "\"Arena\", status answers on port " +
                                           std::to_string(m_query_port) + ", game on port " + std::to_string(port)));
    EXPECT_THAT(server.Output(), HasSubstr("Dedicated server stopping"));
}

TEST_F(DedicatedServerTest, AnswersFromTheNextPortWhenItsQueryPortIsTakenAndSaysWhich) {
    const TestSocket taken;
    Process server = StartArena(taken.Port());
    ASSERT_NE(HostPort(), 0u);
    std::smatch match;
    const std::string output = server.Output();
    ASSERT_TRUE(std::regex_search(output, match, std::regex("status answers on port ([0-9]+)"))) << output;
    const std::string answering = match[1];
    EXPECT_NE(answering, std::to_string(taken.Port()));
    EXPECT_THAT(RunTool("quakestat -raw , -R -P -retry 60 -gps 127.0.0.1:" + answering), HasSubstr(",Arena,"));
    EXPECT_EQ(server.Terminate(), 0) << server.Output();
}

TEST_F(DedicatedServerTest, TwoPlayersSeeEachOtherFlyAndOneLeaves) {
    sDuel duel(m_query_port);
    ASSERT_TRUE(duel.Join());
    // Both packages make a first life at the map's start; the server puts each elsewhere, and apart.
    const std::optional<FcDoubleVector> anns_start = duel.ann.Placed("Ann", "0 0 0");
    const std::optional<FcDoubleVector> bobs_start = duel.bob.Placed("Bob", "0 0 0");
    ASSERT_TRUE(anns_start && bobs_start);
    EXPECT_GE(std::sqrt((*anns_start - *bobs_start).MagnitudeSquared()), 200.0);
    ASSERT_EQ(duel.ann.Do("move 100 0 0"), "moved");
    ASSERT_EQ(duel.bob.Do("move 0 0 400"), "moved");
    EXPECT_TRUE(duel.ann.Answers("where Bob", "0 0 400"));
    EXPECT_TRUE(duel.bob.Answers("where Ann", "100 0 0"));

    const std::string shown =
        RunTool("quakestat -raw , -R -P -retry 60 -gps 127.0.0.1:" + std::to_string(m_query_port));
    EXPECT_THAT(shown, HasSubstr(",Arena,ini:/multiplayer/maps/duel,8,2,"));
    EXPECT_THAT(shown, HasSubstr("\nAnn,0,"));
    EXPECT_THAT(shown, HasSubstr("\nBob,0,"));

    EXPECT_EQ(duel.bob.Do("leave"), "left");
    EXPECT_TRUE(duel.ann.Answers("where Bob", "nowhere"));
    EXPECT_EQ(duel.ann.Do("leave"), "left");
    EXPECT_TRUE(Eventually([&] { return duel.server.Output().find("Ann left") != std::string::npos; }));
    EXPECT_EQ(duel.server.Terminate(), 0) << duel.server.Output();
    // Each arrival once, however many lives it flies, and each departure by the name the players know.
    for (const char* line : {"Ann joined, as player", "Bob joined, as player", "Bob left\n", "Ann left\n"})
        EXPECT_THAT(duel.server.Output(), HasSubstr(line));
    EXPECT_THAT(duel.server.Output(), testing::Not(HasSubstr("MP_NAME_")));
}

TEST_F(DedicatedServerTest, APlayerWhoseMachineStopsAnsweringIsDroppedWithinSeconds) {
    // The time-out for machines in play is a setting; a short one keeps a loaded machine well inside the bound.
    WriteFile("zelk.ini",
              FcTextFile::WithStoredLineEnds(ReadFile("zelk.ini")) + "[fcNetworkDeviceENet]\nplayer_timeout = 3000\n");
    sDuel duel(m_query_port);
    ASSERT_TRUE(duel.Join());
    ASSERT_TRUE(duel.ann.Placed("Bob", "0 0 0"));

    duel.bob.Kill();
    const auto killed = std::chrono::steady_clock::now();
    // Ann's world loses his ship once the server has given up on him, which takes its players' time-out.
    EXPECT_TRUE(Eventually([&] { return duel.ann.Do("where Bob") == "nowhere"; }));
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(15));
    EXPECT_THAT(duel.server.Output(), HasSubstr("Bob left\n"));
    EXPECT_EQ(duel.ann.Do("leave"), "left");
    EXPECT_EQ(duel.server.Terminate(), 0) << duel.server.Output();
}

TEST_F(DedicatedServerTest, APlayerShootsAnotherDownTheKillIsScoredAndTheOtherFliesAgain) {
    sDuel duel(m_query_port);
    ASSERT_TRUE(duel.Join());
    ASSERT_TRUE(duel.ann.Placed("Ann", "0 0 0"));
    ASSERT_TRUE(duel.bob.Placed("Bob", "0 0 0"));
    ASSERT_EQ(duel.ann.Do("move 0 0 0"), "moved");
    ASSERT_EQ(duel.bob.Do("move 0 0 400"), "moved");
    ASSERT_TRUE(duel.ann.Answers("where Bob", "0 0 400"));
    ASSERT_TRUE(duel.bob.Answers("where Ann", "0 0 0"));

    // Ann opens fire; Bob sees her shots come and his ship wear down until it goes.
    ASSERT_EQ(duel.ann.Do("fire Bob"), "firing");
    EXPECT_TRUE(duel.bob.Counts("shots Ann", [](long shots) { return shots > 0; }));
    EXPECT_TRUE(duel.bob.Counts("hp Bob", [](long hit_points) { return hit_points < 100; }));
    EXPECT_TRUE(duel.bob.Answers("score", "0 1"));
    EXPECT_TRUE(duel.ann.Answers("score", "1 0"));
    EXPECT_EQ(duel.ann.Do("hold"), "holding");

    // The server counts Ann's frag.
    const std::string shown =
        RunTool("quakestat -raw , -R -P -retry 60 -gps 127.0.0.1:" + std::to_string(m_query_port));
    EXPECT_THAT(shown, HasSubstr("\nAnn,1,"));
    EXPECT_THAT(shown, HasSubstr("\nBob,0,"));

    // Bob's next life begins whole, away from Ann who shot him down, and Ann sees it there. His package made it
    // further out than the last, where the server does not leave it.
    ASSERT_TRUE(duel.bob.Answers("hp Bob", "100"));
    const std::optional<FcDoubleVector> next_life = duel.bob.Placed("Bob", "1500 0 0");
    ASSERT_TRUE(next_life);
    EXPECT_GE(std::sqrt(next_life->MagnitudeSquared()), 1900.0);
    const auto metres = [](double value) { return std::to_string(std::lround(value)); };
    EXPECT_TRUE(
        duel.ann.Answers("where Bob", metres(next_life->x) + ' ' + metres(next_life->y) + ' ' + metres(next_life->z)));

    // Bob fires back, and Ann sees it.
    ASSERT_EQ(duel.bob.Do("move 1500 0 0"), "moved");
    ASSERT_EQ(duel.ann.Do("move 1500 0 400"), "moved");
    ASSERT_TRUE(duel.bob.Answers("where Ann", "1500 0 400"));
    ASSERT_EQ(duel.bob.Do("fire Ann"), "firing");
    EXPECT_TRUE(duel.ann.Counts("shots Bob", [](long shots) { return shots > 0; }));
    EXPECT_EQ(duel.bob.Do("hold"), "holding");

    EXPECT_EQ(duel.bob.Do("leave"), "left");
    EXPECT_EQ(duel.ann.Do("leave"), "left");
    EXPECT_EQ(duel.server.Terminate(), 0) << duel.server.Output();
}

TEST_F(DedicatedServerTest, ServerWithoutItsPackageEndsAtOnceAndSaysWhy) {
    Process server({Loader(), "-ac", "kavri.icServerApp", "-server_package", "missing", "-server_map",
                    "ini:/multiplayer/maps/duel"},
                   "server.txt");
    EXPECT_EQ(server.Wait(), 1);
    EXPECT_THAT(Log(), HasSubstr("no package \"missing\""));
    EXPECT_THAT(server.Output(), HasSubstr("cannot start: no package \"missing\" under ini:/multiplayer/packages/"));
}

TEST_F(DedicatedServerTest, ServerWithoutItsMapEndsAtOnceAndSaysWhyOnItsTerminal) {
    Process server({Loader(), "-ac", "kavri.icServerApp", "-server_package", "deathmatch", "-server_map",
                    "ini:/multiplayer/maps/missing", "-server_query_port", std::to_string(m_query_port)},
                   "server.txt");
    EXPECT_NE(server.Wait(), 0);
    EXPECT_THAT(server.Output(), HasSubstr("cannot start: cannot host \"ini:/multiplayer/maps/missing\": there is no "
                                           "map \"ini:/multiplayer/maps/missing\""));
}

TEST_F(DedicatedServerTest, HostsOnThePortAddedToItsSettingsWithLineFeedsAlone) {
    // The settings as the engine writes them, with a line added as `printf ... >> zelk.ini` adds it.
    const uint32_t chosen = TestSocket().Port();
    WriteFile("zelk.ini", FcTextFile::WithStoredLineEnds(ReadFile("zelk.ini")) +
                              "[fcNetworkDeviceENet]\nport = " + std::to_string(chosen) + "\n");
    Process server({Loader(), "-ac", "kavri.icServerApp", "-server_package", "deathmatch", "-server_map",
                    "ini:/multiplayer/maps/duel", "-server_query_port", std::to_string(m_query_port)},
                   "server.txt");
    EXPECT_EQ(HostPort(), chosen);
    EXPECT_EQ(server.Terminate(), 0) << server.Output();
}

}  // namespace
