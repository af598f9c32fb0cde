// A server and two clients in one process, taking turns at being "this machine", with real ships.

#include <gmock/gmock.h>

#include "game/sims/ship/Ship.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/ScriptedPeers.h"

namespace {

using testing::ElementsAre;

using Player = NetworkPlayer;

/// The peers take a ship by its template's name ending in "ship".
constexpr const char* kShip = "ini:/fightership";

class ShipNetworkTest : public testing::Test {
protected:
    // The ships are spawned each on its owner's turn. The three frames afterwards are enough for
    // the server to have its copies, so tests can use RemoteID() at once.
    ShipNetworkTest() {
        WriteFile("fightership.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\nwidth = 10\n"
                  "height = 5\nlength = 20\nacceleration = (20, 20, 50)\nspeed = (50, 50, 200)\n"
                  "yaw_rate = 90\npitch_rate = 60\nroll_rate = 120\nyaw_accel = 180\n"
                  "pitch_accel = 120\nroll_accel = 240\ntype = T_Fighter\n");
        Run(5);
        ann_ship = FCast<icShip>(&ann.Here().Spawn(kShip, "Ann", {0, 100, 0}));
        bob_ship = FCast<icShip>(&bob.Here().Spawn(kShip, "Bob", {0, 200, 0}));
        Run(3);
    }
    // This body runs before the members are destroyed, so the caches go while the game and both
    // players still exist.
    ~ShipNetworkTest() override {
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
    }

    // Also called for its side effect alone, to make the server the current machine.
    TestServer& Server() {
        BecomeMachine(game.device, nullptr, game.server.World());
        return game.server;
    }

    // Bob is the current machine when this returns, so a test must switch again before it acts for
    // Ann or the server.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Advance();
            Server().Tick();
            ann.Here().Tick();
            bob.Here().Tick();
        }
    }

    // Declared before the players, so it is built first and outlives them.
    HostedGame game;
    Player ann;
    Player bob;
    icShip* ann_ship = nullptr;
    icShip* bob_ship = nullptr;
};

TEST_F(ShipNetworkTest, EveryoneSeesAShipFlyWhereItsPilotTakesIt) {
    ASSERT_NE(ann_ship, nullptr);
    auto* pilot = new TestPilot;
    pilot->yoke.throttle = 0.5f;
    ann.Here();
    ann_ship->AttachPilot(pilot);
    Run(40);
    ann.Here();
    EXPECT_GT(ann_ship->Velocity().Length(), 50);

    // The server flies its copy on the yoke it was sent, and the other player follows the server's.
    const auto* proxy = FFind<icShip>(ann_ship->RemoteID());
    ASSERT_NE(proxy, nullptr);
    EXPECT_FLOAT_EQ(proxy->Yoke().throttle, 0.5f);
    EXPECT_LT(FDistance(proxy->Position(), ann_ship->Position()), 25);
    const FiSim* seen = bob.Find("Ann");
    ASSERT_NE(seen, nullptr);
    // Twice the server's tolerance, as Bob's view is a further hop behind.
    EXPECT_LT(FDistance(seen->Position(), ann_ship->Position()), 50);
    ann.Here();
    ann_ship->DetachPilot();
}

TEST_F(ShipNetworkTest, AShipKilledOnTheServerDiesEverywhere) {
    // The server's identifier finds the server's copy even though Bob is the current machine here.
    auto* proxy = FFind<icShip>(bob_ship->RemoteID());
    ASSERT_NE(proxy, nullptr);
    Server();
    proxy->Kill();
    Run(3);
    // Looked up by name, because bob_ship may no longer point to a live ship.
    EXPECT_EQ(bob.Find("Bob"), nullptr);
    EXPECT_EQ(ann.Find("Bob"), nullptr);
}

}  // namespace
