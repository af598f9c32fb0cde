/*
 * Starts a server on a loopback network device and checks how it comes up, where it fails and how
 * often it sends. The start-up tests build a server of their own on a device that the fixture
 * installs as the global one, and script that device to refuse a step or to have a lobby. The
 * later tests run on a game that is already hosted and move its clock by hand, so that an update
 * falls due exactly when they say.
 */
#include <gmock/gmock.h>

#include "engine/sim/server/ServerResolver.h"
#include "tests/support/ScriptedPeers.h"
#include "tests/support/TraceCapture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class ServerStartTest : public testing::Test, public NetworkScene {
protected:
    // Initialise finds the device through this global pointer, so it must be set before a test
    // starts a server; the member is already built when the body runs.
    ServerStartTest() { FiNetworkDevice::m_p_instance = &device; }

    LoopbackDevice device;
};

class ServerTest : public testing::Test, public HostedGame {};

TEST_F(ServerStartTest, HostsWithDefaultsUntilTerminated) {
    auto server = std::make_unique<TestServer>();
    ASSERT_TRUE(server->Initialise("arena", "TCP", "", 0));
    EXPECT_EQ(FcServerResolver::Instance()->Server(), server.get());
    EXPECT_EQ(device.protocol, 1u);
    EXPECT_THAT(device.Sessions(), ElementsAre("Kavrinor II game"));
    EXPECT_EQ(device.SessionMaxPlayers(0), 8u);
    EXPECT_EQ(server->World()->Name(), "arena");
    EXPECT_EQ(FcRegistry::MachineOf(server->World()->ID()), 1);

    server->Start();
    server->Terminate();
    EXPECT_FALSE(server->IsRunning());
    EXPECT_EQ(server->World(), nullptr);
    EXPECT_FALSE(device.IsInSession());

    server.reset();
    EXPECT_EQ(FcServerResolver::Instance(), nullptr);
}

TEST_F(ServerStartTest, TakesALobbysSessionWhateverTheProtocol) {
    // Without a lobby the same protocol is refused, as the first case of the next test shows.
    device.lobby = true;
    EXPECT_TRUE(TestServer().Initialise("arena", "IPX", "", 0));
}

TEST_F(ServerStartTest, SaysWhichStepFailed) {
    const struct {
        const char* refusing;
        const char* protocol;
        const char* world;
        const char* trace;
    } cases[] = {
        {"", "IPX", "arena", "No protocol specified in server INI file."},
        {"SetProtocol", "TCP", "arena", "Failed to set protocol with network device."},
        {"ConnectHost", "TCP", "arena", "Failed to connect to protocol."},
        {"HostSession", "TCP", "arena", "Failed to begin network session"},
        {"", "TCP", kMissingWorld, "Server failed to create world \"missing\""},
    };
    for (const auto& [refusing, protocol, world, trace] : cases) {
        const TraceCapture log;
        TestServer server;
        // One device serves all the cases, so each overwrites the refusal of the one before.
        device.refusing = refusing;
        EXPECT_FALSE(server.Initialise(world, protocol, "", 0));
        EXPECT_THAT(log.Text(), HasSubstr(trace));
        EXPECT_FALSE(device.IsInSession());
    }

    FiNetworkDevice::m_p_instance = nullptr;
    EXPECT_FALSE(TestServer().Initialise("arena", "TCP", "", 0));
}

TEST_F(ServerTest, UpdatesAfterMoreThan100Milliseconds) {
    Notify(FMakePtr<FmNetworkClientJoin>(0, 2));
    clock.Advance(100ms);
    server.Tick();
    EXPECT_THAT(device.TakeSent(), IsEmpty());

    clock.Advance(1ms);
    server.Tick();
    EXPECT_EQ(device.TakeSent().size(), 1u);
}

TEST_F(ServerTest, IndexesCountClientsWithoutAShipButThePlayerListDoesNot) {
    Join(2);
    const uint32_t bob = JoinWithShip(3, "Bob").ID();
    const uint32_t cy = JoinWithShip(4, "Cy").ID();

    EXPECT_EQ(server.ClientCount(), 2u);
    EXPECT_THAT(server.PlayerList(), ElementsAre(cy, bob));
    // Client 2 has no ship, so index 0 gives 0; Bob and Cy follow at 1 and 2, and index 3, past
    // the end, gives 0 too.
    EXPECT_THAT((std::array{server.ClientID(0), server.ClientID(1), server.ClientID(2), server.ClientID(3)}),
                ElementsAre(0, bob, cy, 0));
    EXPECT_EQ(server.ClientIndexFromID(cy), 2);
    // 0 stands for having no ship, so it must not be found at index 0.
    EXPECT_EQ(server.ClientIndexFromID(0), -1);
}

}  // namespace
