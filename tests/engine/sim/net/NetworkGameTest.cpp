// A server and its clients together in one process, taking turns at being "this machine".

#include <gmock/gmock.h>

#include "tests/support/ScriptedPeers.h"

namespace {

using testing::ElementsAre;

using Player = NetworkPlayer;

// The peers share the process's globals, so a test has to take its turn as a peer through Server()
// or Here() before acting for it.
class NetworkGameTest : public testing::Test {
protected:
    // Five rounds are enough for a client to get from connecting to playing, and the ships are
    // spawned only after that. Three more let the other machines learn of them.
    NetworkGameTest() {
        Run(5);
        ann_ship = &ann.Here().Spawn("ini:/ship", "Ann", {0, 100, 0});
        bob_ship = &bob->Here().Spawn("ini:/ship", "Bob", {0, 200, 0});
        Run(3);
    }

    // Call this again after a client has had its turn; a kept reference would not switch the
    // globals back.
    TestServer& Server() {
        BecomeMachine(game.device, nullptr, game.server.World());
        return game.server;
    }

    // The clock moves once a round, then each peer ticks once with the server first.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Advance();
            Server().Tick();
            ann.Here().Tick();
            if (bob)
                bob->Here().Tick();
        }
    }

    HostedGame game;
    Player ann;
    // Optional so that a test can drop Bob in mid-game or build him afresh. Being declared after
    // the game, both players are destroyed before it.
    std::optional<Player> bob{std::in_place};
    FiSim* ann_ship = nullptr;
    // Not to be used once bob has been reset.
    FiSim* bob_ship = nullptr;
};

TEST_F(NetworkGameTest, PlayersSeeEachOtherManoeuvre) {
    EXPECT_THAT(Server().TakeEvents(), ElementsAre("Ann joined", "Bob joined"));
    EXPECT_EQ(ann.Here().PlayerCount(), 2u);

    ann_ship->SetVelocity({20, 0, 0});
    Run(20);
    ann_ship->SetVelocity({0, 0, -30});
    Run(20);
    ann_ship->SetVelocity({});
    // Standing still lets Bob's copy settle, hence the limit of 1 below. The ship itself flew 20
    // rounds at 20 and 20 at 30; ending near 40 and -60 means a round is a tenth of a second.
    Run(100);

    ASSERT_TRUE(bob->Find("Ann"));
    EXPECT_LT(FDistance(ann_ship->Position(), FcDoubleVector(40, 100, -60)), 10);
    EXPECT_LT(FDistance(bob->Find("Ann")->Position(), ann_ship->Position()), 1);
}

TEST_F(NetworkGameTest, PlayersChatFireAndLeave) {
    bob->Here().AddBroadcastMessage("hello", bob_ship->ID(), eBcastMessageType::CommsLine);
    bob->Here().AddFireMessage(bob_ship->RemoteID(), "cannon", 0, "Ann");
    Run(2);
    EXPECT_THAT(ann.Here().TakeEvents(), ElementsAre("Bob fires cannon at Ann", "Bob says hello"));
    EXPECT_THAT(bob->Here().TakeEvents(), ElementsAre("Bob says hello"));

    bob.reset();
    Run(2);
    // The ship is gone before the goodbye is shown, so there is no name left to put to it.
    EXPECT_THAT(ann.Here().TakeEvents(), ElementsAre("Bob destroyed by nobody", "nobody says goodbye"));
    EXPECT_EQ(ann.Find("Bob"), nullptr);
    EXPECT_EQ(Server().ClientCount(), 1u);
}

TEST_F(NetworkGameTest, AKillReachesEverybody) {
    Server().last_attacker = ann_ship->RemoteID();
    // The Server() call above makes this lookup find the server's own copy of Bob's ship.
    FFind<FiSim>(bob_ship->RemoteID())->Destroy();
    Run(2);

    EXPECT_THAT(bob->Here().TakeEvents(), ElementsAre("Bob destroyed by Ann"));
    EXPECT_THAT(ann.Here().TakeEvents(), ElementsAre("Bob destroyed by nobody"));
    EXPECT_EQ(bob->Find("Bob"), nullptr);
}

// As when the server grants a remote link: until then the drone's updates and shots from Ann's machine count for
// nothing.
TEST_F(NetworkGameTest, APlayerFliesAndFiresFromAServerSimOnceTheServerHandsItToHim) {
    FiSim& drone = Server().Spawn("ini:/rock", "drone");
    drone.SetNetRole(FiSim::eNetRole::ReportingReplica);
    // Ann's machine must have its copy of the drone before Find is dereferenced.
    Run(2);
    ann.Find("drone")->SetNetRole(FiSim::eNetRole::Owned);
    ann.Find("drone")->SetVelocity({5, 0, 0});
    drone.SetNetRole(FiSim::eNetRole::Proxy);
    drone.ClearSimFlag(FiSim::kSendUpdates);

    ann.Here().AddFireMessage(drone.ID(), "cannon", 0, "Bob");
    Run(40);
    EXPECT_EQ(drone.Position().x, 0);
    EXPECT_THAT(bob->Here().TakeEvents(), testing::IsEmpty());

    ASSERT_TRUE(Server().HandOver(ann_ship->RemoteID(), drone.ID()));
    ann.Here().AddFireMessage(drone.ID(), "cannon", 0, "Bob");
    Run(40);
    // Forty rounds at 5 a second cover about 20, so 15 leaves room for the delay on the way.
    EXPECT_GT(drone.Position().x, 15);
    EXPECT_THAT(bob->Here().TakeEvents(), ElementsAre("drone fires cannon at Bob"));
}

TEST_F(NetworkGameTest, AfterTheGameEndsAPlayerJoinsTheNextMap) {
    WriteFile("multiplayer/packages/duel.ini", "[Default]\nPackageName = Duel\n");
    Server().SetNextPackage("duel");
    Server().SetNextMap("belt");
    Server().SetClientFragCount(Server().ClientIndexFromID(bob_ship->RemoteID()), 3);
    Server().SetWinningTeamName("blue");
    Server().SetEndGame();
    Run(1);
    EXPECT_THAT(bob->Here().TakeEvents(), ElementsAre("round won by blue: Bob=3 Ann=0"));
    EXPECT_TRUE(Server().PlayerList().IsEmpty());

    // The server has forgotten its players, so Bob has to join again from the first step.
    bob.emplace();
    Run(5);
    EXPECT_EQ(bob->Here().State(), FcClient::eState::Playing);
    EXPECT_EQ(bob->Here().WorldName(), "belt");
    EXPECT_EQ(bob->Here().PackageName(), "Duel");
    EXPECT_EQ(bob->Here().PackageINI(), "duel");
}

}  // namespace
