/*
 * Drives the dedicated server application inside the test process, from reading its command line
 * to giving up its singletons. The fixture writes the map and package files and points the
 * application's static settings at a loopback device, and its destructor puts those settings back.
 * A test either calls Start, Serve and Stop itself and moves the clock between calls, or calls
 * Main, which returns only when the run is over, and so has to act from inside the event pump.
 * Several tests then check that nothing global outlives a run or a failed start.
 */
#include <gtest/gtest.h>

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/native/System.h"
#include "game/app/server/Server.h"
#include "game/app/server/ServerApp.h"
#include "game/world/cluster/Cluster.h"
#include "tests/game/support/WorldBuilding.h"
#include "tests/support/LoopbackDevice.h"

namespace {

using namespace std::chrono_literals;

/// The far reach's network cluster, a map "duel" in beta and a package "deathmatch", served over the loopback
/// device.
class ServerAppTest : public FarReachTest {
protected:
    ServerAppTest() {
        WriteFile("geog/multiplayer_clusters.ini",
                  "[farreach]\nsystem[] = map:/geog/farreach/alpha\nsystem[] = map:/geog/farreach/beta\n");
        WriteFile("maps/duel.ini", "[General]\nmap = map:/geog/farreach/beta\n");
        WriteFile("multiplayer/packages/deathmatch.ini", "[Default]\nPackageName = Deathmatch\n");
        WriteFile("multiplayer/packages/sneaky.ini", "[Default]\nPackageName = Probe.Say\n");
        icServerApp::m_network_device = LoopbackDevice::m_static_class_name;
        icServerApp::m_protocol = "TCP/IP";
        FcServer::m_query_port = 0;
        clock.StartTimers(100ms);
    }
    ~ServerAppTest() override {
        // The pumps that tests install capture their locals by reference, so none may stay
        // installed once the test body has returned.
        FnSystem::SetEventPump(nullptr);
        FcRegistry::Instance().SetUniqueMachineID(0);
        FcServer::m_query_port = m_query_port;
        icServerApp::m_network_device = m_network_device;
        icServerApp::m_protocol = m_protocol;
    }

    // Parameters that start successfully; the failure cases copy them and break one field each.
    // The time limit is in minutes.
    static icServerApp::sParameters Duel() {
        icServerApp::sParameters parameters;
        parameters.package = "deathmatch";
        parameters.map = "ini:/maps/duel";
        parameters.name = "Arena";
        parameters.time_limit = 1;
        return parameters;
    }

private:
    // These initialisers run before the constructor's body overwrites the statics, so they hold
    // the values that the destructor must put back.
    uint32_t m_query_port = FcServer::m_query_port;
    FcString m_network_device = icServerApp::m_network_device;
    FcString m_protocol = icServerApp::m_protocol;
};

TEST_F(ServerAppTest, CommandLineGivesTheGameToServe) {
    const icServerApp::sParameters parameters = icServerApp::ParseCommandLine(
        "-ac kavri.icServerApp -server_package deathmatch -server_map ini:/maps/duel -server_name \"The Pit\" "
        "-server_time_limit 15 -server_frag_limit 10 -server_max_players 4 -server_query_port 27015");
    EXPECT_EQ(parameters.package, "deathmatch");
    EXPECT_EQ(parameters.map, "ini:/maps/duel");
    EXPECT_EQ(parameters.name, "The Pit");
    EXPECT_EQ(parameters.time_limit, 15);
    EXPECT_EQ(parameters.frag_limit, 10);
    EXPECT_EQ(parameters.max_players, 4);
    EXPECT_EQ(parameters.query_port, 27015);
    // Without the option, the player limit stays at its default.
    EXPECT_EQ(icServerApp::ParseCommandLine("").max_players, icServerApp::kMaxPlayers);
}

TEST_F(ServerAppTest, PackageIsNamedByItsDescription) {
    struct sCase {
        const char* description;
        const char* package;
    };
    // An empty package name means refusal. The third description would lead back to the existing
    // deathmatch.ini, so it is turned down for its form and not because a file is missing.
    const sCase cases[] = {
        {"deathmatch", "Deathmatch"},
        {"missing", ""},
        {"../packages/deathmatch", ""},
        {"sneaky", ""},  // its name would reach the functions of another package
    };
    for (const sCase& c : cases)
        EXPECT_EQ(icServerApp::ReadPackageName(c.description), c.package) << c.description;
}

TEST_F(ServerAppTest, ServesUntilToldToStopAndEndsGamesAtTheTimeLimit) {
    icServerApp app;
    ASSERT_TRUE(app.Start(Duel()));
    ASSERT_NE(app.Server(), nullptr);
    EXPECT_TRUE(app.Server()->IsRunning());
    EXPECT_EQ(app.Server()->PackageName(), "Deathmatch");
    EXPECT_NE(FiNetworkDevice::Instance(), nullptr);

    // A minute on, the game ends and the next one is built.
    const uint32_t first_world = app.Server()->World()->ID();
    // 605 frames of 100 ms make 60.5 seconds, half a second past the one-minute limit. The clock
    // moves before each Serve, so the last calls see the limit passed.
    for (int frame = 0; frame < 605; ++frame) {
        clock.RunFrames(1, 100ms);
        app.Serve();
    }
    ASSERT_NE(app.Server()->World(), nullptr);
    // The identifier is compared, not the address, since a new world could be built where the old
    // one was freed.
    EXPECT_NE(app.Server()->World()->ID(), first_world);

    app.Stop();
    EXPECT_EQ(app.Server(), nullptr);
    EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
    EXPECT_EQ(icCluster::Instance(), nullptr);
}

TEST_F(ServerAppTest, ShipsBuiltWhileServingCarryTheirGuns) {
    WriteFile("ordnance/bullet.ini", "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\n");
    WriteFile("cannon.ini", "[Class]\nname = icCannon\n[Properties]\nprojectile_template = ini:/ordnance/bullet\n");
    WriteFile("ships/armed.ini",
              "[Class]\nname = icShip\n[Properties]\ntype = T_Fighter\n[Subsims]\ntemplate[0] = ini:/cannon\n");
    // A ship that cannot be created counts as no guns, so the check fails instead of dereferencing
    // null. The ship is freed on return, before the application stops.
    const auto guns = [] {
        const std::unique_ptr<FiSim> ship = FiSim::Create("ini:/ships/armed");
        return ship ? ship->SubsimArray().Count() : 0u;
    };
    icServerApp app;
    ASSERT_TRUE(app.Start(Duel()));
    EXPECT_EQ(guns(), 1u);
    app.Stop();
}

TEST_F(ServerAppTest, StopSignalEndsTheRunCleanly) {
    int ticks = 0;
    // Calls one to three continue and the fourth quits. The count of exactly 4 below shows that
    // Main does not pump again after being told to quit.
    FnSystem::SetEventPump([&] { return ++ticks > 3 ? FnSystem::eTickResult::Quit : FnSystem::eTickResult::Continue; });
    FcApp::SetCommandLine("-server_package deathmatch -server_map ini:/maps/duel");
    icServerApp app;
    EXPECT_EQ(app.Main(0, {}), 0);
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
    EXPECT_EQ(icCluster::Instance(), nullptr);
    FcApp::SetCommandLine({});
}

TEST_F(ServerAppTest, ANextGameThatCannotBeBuiltEndsTheRunWithAFailure) {
    // The cycle supplies the game after the first: the package exists but its map does not, so
    // only building the second game can fail.
    FcServer::m_cycle_packages = {"deathmatch"};
    FcServer::m_cycle_maps = {"ini:/maps/missing"};
    FcApp::SetCommandLine("-server_package deathmatch -server_map ini:/maps/duel");
    icServerApp app;
    int ticks = 0;
    // Main does not return between frames, so the pump is where the test ends the first game and
    // moves the clock.
    FnSystem::SetEventPump([&] {
        // The first game ends at once; the server does not wait for a stop that would never come.
        if (++ticks == 2)
            app.Server()->SetEndGame();
        clock.RunFrames(1, 101ms);
        // A guard against hanging: if the server failed to stop by itself, tick 21 would end the
        // run and the check that ticks stayed below 20 would fail.
        return ticks > 20 ? FnSystem::eTickResult::Quit : FnSystem::eTickResult::Continue;
    });
    testing::internal::CaptureStderr();
    EXPECT_NE(app.Main(0, {}), 0);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_LT(ticks, 20);
    EXPECT_NE(terminal.find("cannot build the next game, \"Deathmatch\" on ini:/maps/missing: there is no map"),
              std::string::npos)
        << terminal;
    EXPECT_NE(terminal.find("Dedicated server stopping: it has no game to serve"), std::string::npos) << terminal;
    EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
    // The fixture's destructor does not reset the cycle or the command line, so the test clears
    // them itself for those that follow.
    FcServer::m_cycle_packages = {};
    FcServer::m_cycle_maps = {};
    FcApp::SetCommandLine({});
}

TEST_F(ServerAppTest, ServerThatCannotStartUndoesWhatItDid) {
    icServerApp::sParameters no_package = Duel();
    no_package.package = "missing";
    icServerApp::sParameters no_map = Duel();
    no_map.map = "ini:/maps/missing";
    for (const icServerApp::sParameters& parameters : {no_package, no_map}) {
        // A new application for each case, so that the second failure owes nothing to the first.
        icServerApp app;
        EXPECT_FALSE(app.Start(parameters));
        EXPECT_EQ(app.Server(), nullptr);
        EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
        EXPECT_EQ(icCluster::Instance(), nullptr);
    }
    // The same failure through Main, which has to turn it into a non-zero exit code; no pump is
    // installed here to end the run.
    FcApp::SetCommandLine("-server_package missing");
    icServerApp app;
    EXPECT_NE(app.Main(0, {}), 0);
    FcApp::SetCommandLine({});
}

}  // namespace
