// A server and two players in one process, taking turns at being "this machine".

#include <gmock/gmock.h>

#include "engine/resources/text/LocalisedText.h"
#include "game/sims/objects/PowerUpBomb.h"
#include "game/sims/ship/Ship.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/ScriptedPeers.h"

namespace {

using testing::AnyOf;
using testing::Contains;
using testing::HasSubstr;

using Player = NetworkPlayer;

/// The peers take a ship by its template's name ending in "ship".
constexpr const char* kShip = "ini:/fightership";

/// Ann and Bob in their ships on a server; "ini:/bomb" is a bomb that goes off 20 s after it is taken.
class PowerUpBombTest : public testing::Test {
protected:
    PowerUpBombTest() {
        WriteFile("fightership.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\nwidth = 10\nheight = 5\nlength = 20\n"
                  "type = T_Fighter\n");
        WriteFile("bomb.ini",
                  "[Class]\nname = icPowerUpBomb\n[Properties]\nhit_points = 10\nfeature_life_time = 20\n"
                  "width = 4\nheight = 4\nlength = 4\n");
        // The text service is shared by the whole process, so the destructor has to take this
        // field out again.
        FcLocalisedText::Instance().AddField("mp_bomb_warning_message", "Bomb armed:");
        // The first frames let both players join before they spawn ships; the later three carry
        // those ships to the server, which gives them the remote IDs the tests look up.
        Run(5);
        ann_ship = &ann.Here().Spawn(kShip, "Ann", {0, 100, 0});
        bob_ship = &bob.Here().Spawn(kShip, "Bob", {0, 200, 0});
        Run(3);
    }
    ~PowerUpBombTest() override {
        FcLocalisedText::Instance().RemoveField("mp_bomb_warning_message");
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
    }

    // Makes the server "this machine" with its world active. Call it before touching server sims,
    // since a player may have had the last turn.
    TestServer& Server() {
        BecomeMachine(game.device, nullptr, game.server.World());
        return game.server;
    }

    // Each frame advances the game once, then ticks the server, Ann and Bob in that order. Bob is
    // therefore left as "this machine" when it returns.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Advance();
            Server().Tick();
            ann.Here().Tick();
            bob.Here().Tick();
        }
    }

    // Leaves the server as "this machine", which the collision that follows relies on for the bomb
    // to be armed. The world owns the bomb.
    icPowerUpBomb& DropOnServer() {
        Server();
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/bomb"));
        auto* bomb = FCast<icPowerUpBomb>(sim.get());
        EXPECT_NE(bomb, nullptr);
        game.server.World()->PlaceSim(sim.release(), {0, 0, 1000});
        return *bomb;
    }

    HostedGame game;
    Player ann;
    Player bob;
    FiSim* ann_ship = nullptr;
    FiSim* bob_ship = nullptr;
};

TEST_F(PowerUpBombTest, TheServerArmsAPlayerTellsEveryoneAndTheCarrierBlowsUpForTheCollectorsFrag) {
    // The remote ID on a player's own ship leads to the server's sim for that ship; the bomb must
    // meet that one, not the player's local ship.
    auto* ann_proxy = FFind<icShip>(ann_ship->RemoteID());
    auto* bob_proxy = FFind<icShip>(bob_ship->RemoteID());
    ASSERT_NE(ann_proxy, nullptr);
    ASSERT_NE(bob_proxy, nullptr);
    icPowerUpBomb& bomb = DropOnServer();
    const uint32_t ann_id = ann_proxy->ID();
    const uint32_t bob_id = bob_proxy->ID();
    bomb.OnCollision(*ann_proxy, {}, {});
    // Either player may end up carrying the bomb, whoever took it, while the applied sim stays the
    // collector, Ann.
    const uint32_t carrier = bomb.Carrier();
    ASSERT_THAT(carrier, AnyOf(ann_id, bob_id));
    EXPECT_EQ(bomb.AppliedSim(), ann_id);
    Run(3);
    // The number is the template's `feature_life_time`, announced to Bob although Ann took the
    // bomb.
    EXPECT_THAT(bob.Here().TakeEvents(), Contains(HasSubstr("Bomb armed: 20")));

    Server();
    // The index is signed and is cast to unsigned below, so a negative one has to stop the test
    // here.
    const int32_t collector = game.server.ClientIndexFromID(ann_id);
    ASSERT_GE(collector, 0);
    const int32_t frags = game.server.ClientFragCount(uint32_t(collector));
    // Ends the effect by hand instead of running out its 20 seconds. Ann gains the frag whichever
    // ship was carrying.
    bomb.ResetPowerUp();
    EXPECT_EQ(game.server.ClientFragCount(uint32_t(collector)), frags + 1);
    // The carrier may already be deleted or just flagged for it, and both count as blown up.
    const FiSim* blown = FFind<FiSim>(carrier);
    EXPECT_TRUE(!blown || blown->IsSimFlagSet(FiSim::kDestroyed));
}

TEST_F(PowerUpBombTest, OutsideASessionNobodyIsArmedAndTheResetHurtsNobody) {
    // Taking Bob's turn first makes his world the active one fetched on the next line.
    bob.Here();
    FcWorld* world = FcWorld::ActiveWorld();
    // A machine that is not the server never arms the bomb, even with players about.
    std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/bomb"));
    auto* bomb = FCast<icPowerUpBomb>(sim.get());
    ASSERT_NE(bomb, nullptr);
    world->PlaceSim(sim.release(), {0, 0, 500});
    auto* own = FCast<icShip>(bob_ship);
    ASSERT_NE(own, nullptr);
    bomb->OnCollision(*own, {}, {});
    EXPECT_EQ(bomb->Carrier(), 0u);
    bomb->ResetPowerUp();
    EXPECT_FALSE(own->IsSimFlagSet(FiSim::kDestroyed));
    EXPECT_FALSE(own->IsKilled());
}

}  // namespace
