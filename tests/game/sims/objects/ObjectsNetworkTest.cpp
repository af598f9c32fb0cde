// A server and a client in one process, taking turns at being "this machine": the small sims that a server lays
// in its world reach the client, and those that each machine makes for itself stay at home.

#include "game/sims/objects/CargoPod.h"
#include "game/sims/objects/PowerUp.h"
#include "game/sims/objects/PowerUpBomb.h"
#include "game/sims/objects/Waypoints.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/ScriptedPeers.h"

namespace {

class ObjectsNetworkTest : public testing::Test {
protected:
    ObjectsNetworkTest() {
        WriteFile("objects/pickup.ini",
                  "[Class]\nname = icPowerUp\n[Properties]\nwidth = 4\nheight = 4\nlength = 4\nlife_time = 30\n"
                  "fly_through = 0\n");
        WriteFile("objects/bomb.ini",
                  "[Class]\nname = icPowerUpBomb\n[Properties]\nwidth = 4\nheight = 4\nlength = 4\nlife_time = 30\n");
        WriteFile("objects/pod.ini",
                  "[Class]\nname = icCargoPod\n[Properties]\nhit_points = 10\nwidth = 2\nheight = 2\nlength = 3\n"
                  "cargo = 7\n");
        WriteFile("objects/mark.ini", "[Class]\nname = icTimedWaypoint\n");
        WriteFile("objects/dolly.ini", "[Class]\nname = icDolly\n");
        Client().InitialiseMultiPlayer(0);
        client.Start();
        Run(5);
    }
    ~ObjectsNetworkTest() override {
        Client().Terminate();
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
    }

    TestServer& Server() {
        BecomeMachine(game.device, nullptr, game.server.World());
        return game.server;
    }
    TestClient& Client() {
        BecomeMachine(device, &client, client.World());
        return client;
    }
    FiSim* Seen(const char* name) { return Client().World()->FindFirstSimWithNameAndClass(FcString(name), 0); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Advance();
            Server().Tick();
            Client().Tick();
        }
    }

    HostedGame game;
    LoopbackDevice device;
    TestClient client;
};

TEST_F(ObjectsNetworkTest, PowerUpsABombPodsAndWaypointsReachTheClientButADollyStaysWhereItWasMade) {
    Server().Spawn("ini:/objects/pickup", "pickup", {0, 0, 500});
    Server().Spawn("ini:/objects/bomb", "bomb", {0, 0, 600});
    Server().Spawn("ini:/objects/pod", "pod", {0, 0, 700});
    auto* mark = FCast<icTimedWaypoint>(&Server().Spawn("ini:/objects/mark", "mark", {0, 0, 800}));
    ASSERT_NE(mark, nullptr);
    mark->SetLifetime(60);
    Server().Spawn("ini:/objects/dolly", "dolly", {0, 0, 900});
    Run(5);

    const auto* pickup = FCast<icPowerUp>(Seen("pickup"));
    ASSERT_NE(pickup, nullptr);
    EXPECT_FALSE(pickup->IsFlyThrough());
    EXPECT_GT(pickup->Lifetime(), 29);
    EXPECT_LT(FDistance(pickup->Position(), FcDoubleVector(0, 0, 500)), 1);
    EXPECT_NE(FCast<icPowerUpBomb>(Seen("bomb")), nullptr);
    const auto* pod = FCast<icCargoPod>(Seen("pod"));
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->CargoType(), 7);
    // The mark lasts on the client as long as it was given on the server.
    const auto* seen_mark = FCast<icTimedWaypoint>(Seen("mark"));
    ASSERT_NE(seen_mark, nullptr);
    EXPECT_FLOAT_EQ(seen_mark->Lifetime(), 60);
    // A dolly moves a camera, which is each machine's own.
    EXPECT_EQ(Seen("dolly"), nullptr);
}

}  // namespace
