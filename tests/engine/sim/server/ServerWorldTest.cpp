/*
 * Plays a hosted game with two clients through scripted messages and checks what the server
 * accepts, what it passes on and under which identifiers. A test changes a sim on the server or
 * feeds in a client's message with From, runs Update, then reads what was sent to a machine with
 * SentTo or what the game noted with TakeEvents. A player's ship has two identifiers, the client's
 * ShipID and the server's ID(), and many checks are about which of them a message carries. The
 * limits on talk and fire are tested by moving the game's clock.
 */
#include <algorithm>
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/sim/collision/SphereCollider.h"
#include "tests/support/ScriptedPeers.h"
#include "tests/support/TestSim.h"
#include "tests/support/TraceCapture.h"

namespace {

using eNetRole = FiSim::eNetRole;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto kComms = eBcastMessageType::CommsLine;

/// Ann plays on machine 2 and Bob on machine 3, and both know a rock of the server's.
class ServerWorldTest : public testing::Test, public HostedGame {
protected:
    /// The server lets the player fly one of its sims, as it does when it grants him a remote link.
    void HandOver(const FiSim& player, const FiSim& sim) { ASSERT_TRUE(server.HandOver(player.ID(), sim.ID())); }

    /// The texts of the broadcasts in the last update.
    std::vector<std::string> HeardBy(uint8_t player) const {
        std::vector<std::string> texts;
        for (const auto* broadcast : SentTo(player).All<FmMultiplayBroadcastPlayer>())
            texts.emplace_back(broadcast->BcastMessage().View());
        return texts;
    }

    // The order of these three members matters, as they are built in it: Ann joins, the rock
    // appears, then Bob joins and has both announced to him. It also makes Ann client 0 and Bob
    // client 1 where the server counts by index.
    FiSim& ann = JoinWithShip(2, "Ann");
    FiSim& rock = server.Spawn("ini:/rock", "rock");
    FiSim& bob = JoinWithShip(3, "Bob");
};

TEST_F(ServerWorldTest, AClientsShipBecomesAProxyThatOnlyTheOthersAreToldOf) {
    EXPECT_EQ(bob.NetRole(), eNetRole::Proxy);
    EXPECT_EQ(bob.Position().y, 300);
    EXPECT_EQ(server.ResolveProxyID(ShipID(3)), bob.ID());
    EXPECT_EQ(server.ResolveProxyID(bob.ID()), ShipID(3));
    EXPECT_EQ(server.ResolveProxyID(rock.ID()), 0u);

    // Bob's own machine gets the server's identifier for his ship in a message of its own, not as
    // a sim to create, so his ship is absent from the list below.
    EXPECT_EQ(SentTo(2).First<FmMultiplayCreateSim>().Sender(), bob.ID());
    EXPECT_EQ(SentTo(3).First<FmMultiplayServerPlayerID>().Sender(), bob.ID());
    std::vector<uint32_t> announced;
    for (const auto* create : SentTo(3).All<FmMultiplayCreateSim>())
        announced.push_back(create->Sender());
    EXPECT_THAT(announced, ElementsAre(ann.ID(), rock.ID()));
}

TEST_F(ServerWorldTest, SendsWhatHasChangedUnderEachClientsIdentifier) {
    // Three things that must not be sent: Ann's change, with her updates switched off, and two new
    // sims, one kept back by its missing flag and one by its template. Bob's velocity is the one
    // change that Ann hears of.
    ann.ClearSimFlag(FiSim::kSendUpdates);
    ann.SetVelocity({1, 0, 0});
    server.Spawn("ini:/rock", "hidden", {500, 0, 0}).ClearSimFlag(FiSim::kCreateOnServer);
    server.Spawn("ini:/ghost", "ghost", {600, 0, 0});
    From(3, VelocityUpdate(ShipID(3), 1, {5, 0, 0}));
    Update();

    ASSERT_THAT(SentTo(2).Names(), ElementsAre("UpdateSim"));
    EXPECT_EQ(SentTo(2)[0].message->Sender(), bob.ID());
    EXPECT_TRUE(SentTo(2).First<FmMultiplayUpdateSim>().IsPlayerSim());
    EXPECT_EQ(SentTo(3).First<FmMultiplayUpdateSim>().Sender(), ShipID(3));
}

TEST_F(ServerWorldTest, ReportsACollisionOnceToEveryClient) {
    server.OnCollision(rock, ann, {}, {1, 0, 0});
    // Two updates, so that a collision still noted after the first would be counted twice.
    Update(2);
    EXPECT_EQ(SentTo(2).All<FmMultiplayCollisionSim>().size(), 1u);
    EXPECT_EQ(SentTo(3).All<FmMultiplayCollisionSim>().size(), 1u);
}

// A collision is noted by the sim's identifier; the memento under it may be gone, or new, by the update.
TEST_F(ServerWorldTest, ACollisionOfASimThatLeavesBeforeTheUpdateDiesWithIt) {
    server.OnCollision(rock, ann, {}, {1, 0, 0});
    server.OnCollision(rock, bob, {}, {0, 1, 0});
    server.World()->RemoveSim(&rock);
    Update();
    EXPECT_EQ(SentTo(2).All<FmMultiplayDestroySim>().size(), 1u);
    EXPECT_THAT(SentTo(2).All<FmMultiplayCollisionSim>(), IsEmpty());

    // Back in the world, the rock is announced anew under its old identifier, with a fresh memento
    // where the old one was. The new collision must be sent from that one, and once.
    server.World()->AddSim(&rock);
    Update();
    EXPECT_EQ(SentTo(2).First<FmMultiplayCreateSim>().Sender(), rock.ID());
    server.OnCollision(rock, ann, {}, {1, 0, 0});
    rock.SetVelocity({1, 0, 0});
    Update();
    EXPECT_EQ(SentTo(2).All<FmMultiplayCollisionSim>().size(), 1u);
    rock.SetVelocity({2, 0, 0});
    Update();
    EXPECT_THAT(SentTo(2).All<FmMultiplayCollisionSim>(), IsEmpty());
    std::vector<uint32_t> updated;
    for (const auto* update : SentTo(2).All<FmMultiplayUpdateSim>())
        updated.push_back(update->Sender());
    EXPECT_THAT(updated, Contains(rock.ID()));
}

TEST_F(ServerWorldTest, ABacklogHoldsBackUpdates) {
    // Made once, before the update that is held back: the next update still sends it, so holding
    // back loses no change.
    rock.SetVelocity({1, 0, 0});
    device.backlog = 6;
    Update();
    EXPECT_THAT(SentTo(2), IsEmpty());

    device.backlog = 5;
    Update();
    EXPECT_THAT(SentTo(2).Names(), ElementsAre("UpdateSim"));
}

TEST_F(ServerWorldTest, ARespawnOverridesTheClientAndEndsItsPass) {
    // This would give Ann an UpdateSim, so its absence below shows that nothing follows the
    // respawn in the same pass.
    rock.SetVelocity({1, 0, 0});
    ann.SetPosition({7, 8, 9});
    ann.SetSimFlag(FiSim::kIgnoreClientUpdates);
    From(2, VelocityUpdate(ShipID(2), 1, {5, 0, 0}));
    Update();

    ASSERT_THAT(SentTo(2).Names(), ElementsAre("RespawnSim"));
    EXPECT_EQ(SentTo(2)[0].message->Sender(), ShipID(2));
    EXPECT_EQ(SentTo(2).First<FmMultiplayRespawnSim>().Position().x, 7);
    EXPECT_FALSE(ann.IsSimFlagSet(FiSim::kIgnoreClientUpdates));
}

// The client heard of the move only a round trip after the server made it; what it sent before then is stale.
TEST_F(ServerWorldTest, UpdatesSentBeforeTheClientHeardOfItsRespawnDoNotPutTheShipBack) {
    ann.SetSimFlag(FiSim::kIgnoreClientUpdates);
    Update();
    ASSERT_THAT(SentTo(2).Names(), ElementsAre("RespawnSim"));

    // Sending the respawn has already cleared the flag, so the wait for the round trip is what
    // drops this update. The times of Ann's updates, 1, 2 and 3, rise, so none of them is dropped
    // for its age.
    From(2, VelocityUpdate(ShipID(2), 1, {5, 0, 0}));
    EXPECT_EQ(ann.Velocity().x, 0);
    Advance();
    From(2, VelocityUpdate(ShipID(2), 2, {6, 0, 0}));
    EXPECT_EQ(ann.Velocity().x, 0);
    // Bob's ship was not moved, so his updates count as ever.
    From(3, VelocityUpdate(ShipID(3), 2, {7, 0, 0}));
    EXPECT_EQ(bob.Velocity().x, 7);

    // With the one above, five advances since the respawn outlast the round trip, and Ann's
    // updates count again.
    for (int i = 0; i < 4; ++i)
        Advance();
    From(2, VelocityUpdate(ShipID(2), 3, {8, 0, 0}));
    EXPECT_EQ(ann.Velocity().x, 8);
}

TEST_F(ServerWorldTest, DropsUpdatesOlderThanTheLastApplied) {
    // An equal time still counts and a lower one does not: times 2, 2 and 1 bring velocities 1, 2
    // and 3, and 2 remains.
    From(2, VelocityUpdate(ShipID(2), 2, {1, 0, 0}));
    From(2, VelocityUpdate(ShipID(2), 2, {2, 0, 0}));
    From(2, VelocityUpdate(ShipID(2), 1, {3, 0, 0}));
    HandOver(ann, rock);
    // The first update of the rock, at 9, sets no limit for those that follow: 3 is still applied
    // after it, then 1 is dropped, so 5 remains.
    From(2, VelocityUpdate(rock.ID(), 9, {4, 0, 0}));
    From(2, VelocityUpdate(rock.ID(), 3, {5, 0, 0}));
    From(2, VelocityUpdate(rock.ID(), 1, {6, 0, 0}));
    EXPECT_EQ(ann.Velocity().x, 2);
    EXPECT_EQ(rock.Velocity().x, 5);
}

TEST_F(ServerWorldTest, AShipDeletedWithoutAWordIsMissedAndNeverTouchedAgain) {
    // From here on the reference to Ann's ship must not be used, so the test goes by her machine's
    // number and her client's identifier.
    FiSim::Delete(&ann);
    From(2, VelocityUpdate(ShipID(2), 1, {1, 0, 0}));
    EXPECT_THAT(server.PlayerList(), ElementsAre(bob.ID()));
    // The update is where the loss is noticed: Ann is told that her player is gone, Bob that a sim
    // is.
    Update();
    EXPECT_EQ(SentTo(2).First<FmMultiplayDestroyPlayer>().Sender(), ShipID(2));
    EXPECT_EQ(SentTo(3).All<FmMultiplayDestroySim>().size(), 1u);

    FiSim::Delete(&bob);
    Notify(FMakePtr<FmNetworkClientLeave>(0, 3));
    EXPECT_THAT(server.TakeEvents(), IsEmpty());
}

TEST_F(ServerWorldTest, AnIdentifierMayBeUsedAgainOnceItsSimIsDestroyed) {
    ann.Destroy();
    // The client takes the same identifier for its new ship, and the server must resolve it to
    // that one rather than to the ship just destroyed.
    From(2, Announcement(ShipID(2), "ini:/ship", "Ann"));
    Update();
    EXPECT_EQ(server.ResolveProxyID(ShipID(2)), server.ClientID(0));

    From(2, FMakePtr<FmMultiplayDestroySim>(ShipID(2), 0.f));
    Update();
    EXPECT_EQ(server.World()->SimCount(), 2u);
    EXPECT_EQ(server.ClientID(0), 0u);
    EXPECT_THAT(SentTo(2).All<FmMultiplayDestroyPlayer>(), IsEmpty());
}

// The sims a client knows are kept in order of identifier, so taking some from the middle and putting one back
// must leave every other memento where its sim finds it.
TEST_F(ServerWorldTest, SimsThatLeaveTheWorldAreDestroyedInOrderAndAnnouncedAgainOnTheirReturn) {
    FiSim& near = server.Spawn("ini:/rock", "near", {100, 0, 0});
    FiSim& far = server.Spawn("ini:/rock", "far", {200, 0, 0});
    Update();
    const std::vector<uint32_t> ids = {rock.ID(), near.ID(), far.ID()};
    ASSERT_TRUE(std::ranges::is_sorted(ids));

    server.World()->RemoveSim(&near);
    server.World()->RemoveSim(&rock);
    Update();
    std::vector<uint32_t> destroyed;
    for (const LoopbackDevice::sSent& sent : SentTo(2)) {
        if (const auto* destroy = FCast<FmMultiplayDestroySim>(sent.message)) {
            destroyed.push_back(destroy->Sender());
            // A client that missed it would keep the sim for good.
            EXPECT_TRUE(sent.delivery && sent.delivery->essential);
        }
    }
    EXPECT_THAT(destroyed, ElementsAre(rock.ID(), near.ID()));
    EXPECT_EQ(server.Record(2)->known_sims.Count(), 3u);  // Ann, Bob and the far rock.

    server.World()->AddSim(&near);
    far.SetVelocity({1, 0, 0});
    Update();
    EXPECT_EQ(SentTo(2).First<FmMultiplayCreateSim>().Sender(), near.ID());
    EXPECT_EQ(SentTo(2).First<FmMultiplayUpdateSim>().Sender(), far.ID());
    // After two removals and one insertion, each identifier must still lead to the memento of its
    // own sim; one place out, and near would answer for far.
    EXPECT_EQ(server.MementoFromSim(near.ID())->Sim(), &near);
    EXPECT_EQ(server.MementoFromSim(far.ID())->Sim(), &far);
    // The rock was not put back in the world, so the test has to delete it itself.
    FiSim::Delete(&rock);
}

TEST_F(ServerWorldTest, ResendsAKnownSimOnceAndForgetsOtherRequests) {
    for (const uint32_t id : {rock.ID(), rock.ID(), 12345u})
        From(2, FMakePtr<FmMultiplayResendRequest>(0, 0.f, id));
    const FiSimMemento* memento = server.MementoFromSim(rock.ID());
    Update(2);

    EXPECT_EQ(SentTo(2).All<FmMultiplayCreateSim>().size(), 1u);
    // The sim is sent again from the memento that is already there; the same pointer shows that it
    // was not replaced.
    EXPECT_EQ(server.MementoFromSim(rock.ID()), memento);
    EXPECT_TRUE(server.Record(2)->resend_requests.IsEmpty());
}

TEST_F(ServerWorldTest, ATeamMessageReachesTheOtherTeams) {
    // Client 4 joins without a ship, as index 2 after Ann and Bob. It hears the team message and
    // what goes to clients, but not what goes to players.
    Join(4);
    server.SetClientTeamName(0, "red");
    server.SetClientTeamName(2, "");
    // The team named is the one left out: Ann, in red, does not hear this, while Bob and client 4
    // do.
    From(2, FMakePtr<FmMultiplayBroadcastTeam>(ShipID(2), 0.f, "team", "red", kComms));
    // A first argument of 0 means everybody: BroadcastMessage then reaches the clients with a
    // ship, and SendClientMessage those without one as well. The 1 of the last call reaches
    // nobody.
    server.BroadcastMessage(0, "all", kComms);
    server.SendClientMessage(0, "each", kComms);
    server.SendClientMessage(1, "none", kComms);
    Update(2);

    EXPECT_THAT(HeardBy(2), ElementsAre("all", "each"));
    EXPECT_THAT(HeardBy(3), ElementsAre("team", "all", "each"));
    EXPECT_THAT(HeardBy(4), ElementsAre("team", "each"));
    EXPECT_EQ(SentTo(3).First<FmMultiplayBroadcastPlayer>().Sender(), ann.ID());
}

TEST_F(ServerWorldTest, RelaysOnlyWhatAPlayerCouldHaveSaid) {
    using enum eBcastMessageType;
    const std::string longest(FcServer::kMaxPlayerBroadcastLength, 'x');
    // Of these nine the first three pass, the third at exactly the greatest length. The rest fail
    // by one character too many, by their kind, or by a sender that is not Ann's ship; both of her
    // identifiers count as hers.
    const struct {
        uint32_t sender;
        std::string text;
        eBcastMessageType type;
    } cases[] = {
        {ShipID(2), "a line", CommsLine},
        {ann.ID(), "in the log", LogEntry},
        {ShipID(2), longest, CommsLine},
        {ShipID(2), longest + "x", CommsLine},
        {ShipID(2), "a prompt over the HUD", Prompt},
        {ShipID(2), "sound:/loud", SoundStream},
        {ShipID(2), "of no kind", static_cast<eBcastMessageType>(99)},
        {rock.ID(), "as the rock", CommsLine},
        {0, "as the server", CommsLine},
    };
    for (const auto& [sender, text, type] : cases)
        From(2, FMakePtr<FmMultiplayBroadcastPlayer>(sender, 0.f, FcString(text), type));
    From(2, FMakePtr<FmMultiplayBroadcastTeam>(ShipID(2), 0.f, "to the team", "red", CommsLine));
    From(2, FMakePtr<FmMultiplayBroadcastTeam>(ShipID(2), 0.f, "prompt to the team", "red", Prompt));
    Update();

    EXPECT_THAT(HeardBy(3), ElementsAre("a line", "in the log", longest, "to the team"));
    for (const auto* broadcast : SentTo(3).All<FmMultiplayBroadcastPlayer>())
        EXPECT_EQ(broadcast->Sender(), ann.ID());
}

TEST_F(ServerWorldTest, APlayersWordsReachTheTraceWithNothingInThemThatActs) {
    const TraceCapture trace(kTraceWarning);
    const FcString forged("gg\r\nZELK:     [unknown] forged\x1b[2J\x85");
    From(2, FMakePtr<FmMultiplayBroadcastPlayer>(ShipID(2), 0.f, forged, kComms));
    From(2, FMakePtr<FmMultiplayBroadcastTeam>(ShipID(2), 0.f, forged, "red", kComms));
    From(2, FMakePtr<FmMultiplayUser>(ShipID(2), 0.f, 0, 1, forged));
    Update();

    const std::string shown = "gg??ZELK:     [unknown] forged?[2J?";
    EXPECT_THAT(trace.Text(), HasSubstr("Bcast Message \"" + shown + "\"\n"));
    EXPECT_THAT(trace.Text(), HasSubstr("Team Message \"" + shown + "\"\n"));
    EXPECT_THAT(trace.Text(), HasSubstr("data=\"" + shown + "\"\n"));
    EXPECT_EQ(std::ranges::count(trace.Text(), '\r'), 0) << trace.Text();
    EXPECT_EQ(trace.Text().find("\nZELK:     [unknown] forged"), std::string::npos) << trace.Text();
    // What the other players are sent is the player's own words.
    EXPECT_THAT(HeardBy(3), ElementsAre(std::string(forged.View()), std::string(forged.View())));
}

TEST_F(ServerWorldTest, RelaysAPlayersBroadcastsNoOftenerThanAnybodyTalks) {
    // Twenty lines at one instant: the first five pass and the other fifteen are dropped, not
    // queued, since none of them turns up a second later. Bob's line passes because his allowance
    // is separate.
    for (int line = 0; line < 20; ++line)
        From(2, FMakePtr<FmMultiplayBroadcastPlayer>(ShipID(2), 0.f, FcString::Formatted("%d", line), kComms));
    From(3, FMakePtr<FmMultiplayBroadcastPlayer>(ShipID(3), 0.f, "Bob too", kComms));
    Update();
    EXPECT_THAT(HeardBy(3), ElementsAre("0", "1", "2", "3", "4", "Bob too"));

    // A second earns Ann one more line, not five, so the latter of these two is dropped.
    clock.Advance(std::chrono::seconds(1));
    for (const char* text : {"a second later", "too soon"})
        From(2, FMakePtr<FmMultiplayBroadcastPlayer>(ShipID(2), 0.f, text, kComms));
    Update();
    EXPECT_THAT(HeardBy(3), ElementsAre("a second later"));
}

TEST_F(ServerWorldTest, RelaysFireToTheOtherPlayers) {
    Join(4);
    HandOver(ann, rock);
    for (const uint32_t firer : {ann.ID(), rock.ID()})
        From(2, FMakePtr<FmMultiplayFire>(firer, 0.f, "gun", bob.ID(), "Bob"));
    Update(2);

    EXPECT_THAT(server.TakeEvents(), ElementsAre("Ann fires gun at Bob", "rock fires gun at Bob"));
    // Of the two shots Ann gets one back: her own ship's is kept from her, the rock's is not. Bob
    // gets both.
    EXPECT_EQ(SentTo(2).All<FmMultiplayFire>().size(), 1u);
    EXPECT_EQ(SentTo(3).All<FmMultiplayFire>().size(), 2u);
    EXPECT_THAT(SentTo(4).All<FmMultiplayFire>(), IsEmpty());
}

// Each shot that goes on is made by every other client, and may be aimed at anybody.
TEST_F(ServerWorldTest, RelaysOnlyShotsFromSimsThatThePlayerFlies) {
    FiSim& drone = server.Spawn("ini:/rock", "drone");
    FiSim& buoy = server.Spawn("ini:/rock", "buoy");
    // The clients must have been told of the new sims before one of these can be handed over.
    Update();
    HandOver(bob, drone);
    From(2, VelocityUpdate(buoy.ID(), 1, {1, 0, 0}));  // Sending its updates does not make it his.
    HandOver(ann, rock);
    HandOver(bob, rock);  // One pilot at a time: the last that the server chose.
    const std::string longest(FcServer::kMaxFireNameLength, 'x');
    // All sent by Ann. The first two pass, under either of her identifiers and with names of
    // exactly the greatest length. One character more in either name drops the shot, and so does a
    // firer that she does not fly, such as the rock, which has gone to Bob.
    const struct {
        uint32_t firer;
        std::string weapon;
        std::string part;
    } cases[] = {
        {ann.ID(), "gun", ""},
        {ShipID(2), longest, longest},
        {ann.ID(), longest + "x", ""},
        {ann.ID(), "gun", longest + "x"},
        {drone.ID(), "gun", ""},
        {buoy.ID(), "gun", ""},
        {rock.ID(), "gun", ""},
        {0, "gun", ""},
        {12345, "gun", ""},
    };
    for (const auto& [firer, weapon, part] : cases)
        From(2, FMakePtr<FmMultiplayFire>(firer, 0.f, FcString(weapon), 0, FcString(part)));
    From(3, FMakePtr<FmMultiplayFire>(rock.ID(), 0.f, "gun", 0, ""));
    Update();

    std::vector<FcString> heard;
    for (const auto* fire : SentTo(3).All<FmMultiplayFire>())
        heard.push_back(FFind<FiSim>(fire->Sender())->Name() + " " + fire->WeaponName().Left(3));
    EXPECT_THAT(heard, ElementsAre("Ann gun", "Ann xxx", "rock gun"));
    ASSERT_EQ(SentTo(2).All<FmMultiplayFire>().size(), 1u);
    EXPECT_EQ(SentTo(2).First<FmMultiplayFire>().Sender(), rock.ID());
}

// Reading a player's update of a ship of the server's makes the ship his (it becomes his proxy), so a player moves
// no sim but his own until the server hands him one.
TEST_F(ServerWorldTest, TakesAPlayersUpdatesOfAServerSimOnlyWhileTheServerLetsHimFlyIt) {
    From(3, Announcement(ShipID(3) + 1, "ini:/rock", "Bob's rock"));
    Update();
    FiSim& bobs_rock = *FFind<FiSim>(server.ResolveProxyID(ShipID(3) + 1));
    FiSim& unknown = server.Spawn("ini:/rock", "unknown", {500, 0, 0});
    float time = 1;
    // Stops the sim, sends an update that would give it a velocity of 1 and tells whether that
    // took. The time rises with each call, so no update is refused for its age.
    const auto moved_by = [&](uint8_t player, FiSim& sim) {
        sim.SetVelocity({});
        From(player, VelocityUpdate(sim.ID(), ++time, {1, 0, 0}));
        return sim.Velocity().x == 1;
    };

    EXPECT_FALSE(moved_by(2, rock));
    EXPECT_FALSE(moved_by(2, bobs_rock));
    // Refused in turn: no pilot, a pilot that is not a player, another client's sim, another
    // player's ship, a sim that Ann has not been told of, and an identifier without a sim.
    for (const auto& [pilot, sim] :
         {std::pair{0u, rock.ID()}, std::pair{rock.ID(), rock.ID()}, std::pair{ann.ID(), bobs_rock.ID()},
          std::pair{ann.ID(), bob.ID()}, std::pair{ann.ID(), unknown.ID()}, std::pair{ann.ID(), 12345u}})
        EXPECT_FALSE(server.HandOver(pilot, sim)) << pilot << " " << sim;
    EXPECT_FALSE(moved_by(2, bobs_rock));

    HandOver(ann, rock);
    EXPECT_TRUE(moved_by(2, rock));
    EXPECT_FALSE(moved_by(3, rock));
    server.TakeBack(rock.ID());
    EXPECT_FALSE(moved_by(2, rock));

    // A player who leaves takes nothing with him: the server may hand the sim to another.
    HandOver(ann, rock);
    Notify(FMakePtr<FmNetworkClientLeave>(0, 2));
    // Ann's leaving frees the rock but gives it to nobody: Bob moves it only after a handover of
    // his own.
    EXPECT_FALSE(moved_by(3, rock));
    HandOver(bob, rock);
    EXPECT_TRUE(moved_by(3, rock));
}

TEST_F(ServerWorldTest, AFloodOfFireIsCutToWhatTheFastestShipFiresWhileTheOthersShotsAllGoOn) {
    using Client = FcServer::Client;
    const auto fire = [this](uint8_t player, uint32_t shots) {
        for (uint32_t shot = 0; shot < shots; ++shot)
            From(player, FMakePtr<FmMultiplayFire>(ShipID(player), 0.f, "gun", 0, ""));
    };
    const auto relayed = [this](uint8_t to, const FiSim& firer) {
        return static_cast<uint32_t>(
            std::ranges::count_if(SentTo(to).All<FmMultiplayFire>(),
                                  [&](const FmMultiplayFire* shot) { return shot->Sender() == firer.ID(); }));
    };
    // The Update before this accounts for 101 ms, just over the server's limit of 100, so another
    // 899 ms complete the second.
    const auto next_second = [this] { clock.Advance(std::chrono::seconds(1) - std::chrono::milliseconds(101)); };

    // Ann floods; Bob fires as fast as any ship can, and once his line has been silent for as long as it may be.
    constexpr uint32_t kFastestShotsASecond = 26;
    constexpr uint32_t kLongestStall = 10;
    // Ann sends twice the burst each time. The first pass lets a full burst through and empties
    // her allowance; a second later it holds what kFireRate has earned, so that many pass. Bob's
    // shots are counted apart from hers.
    for (const uint32_t allowed : {Client::kFireBurst, Client::kFireRate}) {
        fire(2, 2 * Client::kFireBurst);
        fire(3, kFastestShotsASecond);
        Update();
        EXPECT_EQ(relayed(3, ann), allowed);
        EXPECT_EQ(relayed(2, bob), kFastestShotsASecond);
        next_second();
    }
    // The stall brings 260 shots in one update although the clock has moved a single second, so
    // they must come out of saved allowance: the burst has to hold at least 260. The 26 a second
    // that follow show that the rate keeps up even then.
    for (const uint32_t seconds : {1u, 1u, kLongestStall, 1u, 1u}) {
        fire(3, kFastestShotsASecond * seconds);
        Update();
        EXPECT_EQ(relayed(2, bob), kFastestShotsASecond * seconds);
        next_second();
    }
}

TEST_F(ServerWorldTest, AShotUnderTheClientsIdentifierGoesOnUnderTheServers) {
    // So a ship fires that has respawned and not yet heard what the server calls it.
    From(2, FMakePtr<FmMultiplayFire>(ShipID(2), 0.f, "gun", bob.ID(), "Bob"));
    Update();

    EXPECT_THAT(server.TakeEvents(), ElementsAre("Ann fires gun at Bob"));
    EXPECT_THAT(SentTo(2).All<FmMultiplayFire>(), IsEmpty());
    ASSERT_EQ(SentTo(3).All<FmMultiplayFire>().size(), 1u);
    EXPECT_EQ(SentTo(3).First<FmMultiplayFire>().Sender(), ann.ID());
    EXPECT_EQ(SentTo(3).First<FmMultiplayFire>().TargetID(), bob.ID());
}

TEST_F(ServerWorldTest, TranslatesTheIdentifiersInUserMessages) {
    From(2, FMakePtr<FmMultiplayUser>(ShipID(2), 0.f, bob.ID(), 7, "hello"));
    EXPECT_THAT(server.TakeEvents(), ElementsAre("user 7 from Ann to Bob: hello"));

    // Names Ann twice to show which of the two is translated: for her own client the sender
    // becomes ShipID(2), while the second identifier stays the server's. Bob gets the sender as
    // the server knows it.
    server.AddUserMessage(8, ann.ID(), ann.ID(), "");
    Update();
    EXPECT_EQ(SentTo(2).First<FmMultiplayUser>().Sender(), ShipID(2));
    EXPECT_EQ(SentTo(2).First<FmMultiplayUser>().SecondID(), ann.ID());
    EXPECT_EQ(SentTo(3).First<FmMultiplayUser>().Sender(), ann.ID());
}

TEST_F(ServerWorldTest, ObeysOnlyAdmittedClients) {
    // Client 4 has connected and no more, 5 was rejected after joining, and 0 and 7 are not set up
    // here at all. Client 6 is the one that the server must obey.
    Connect(4);
    Join(5);
    server.RejectClient(5, "go");
    Admit(6);
    for (const uint8_t player : {0, 4, 5, 6, 7}) {
        From(player, Announcement(ShipID(player), "ini:/ship", FcString::Formatted("P%d", player)));
        From(player, FMakePtr<FmMultiplayUser>(0, 0.f, 0, player, ""));
    }
    EXPECT_THAT(server.TakeEvents(), ElementsAre("P6 joined", "user 6 from nobody to nobody: "));
}

TEST_F(ServerWorldTest, NoClientActsAsAnotherPlayer) {
    for (const uint32_t id : {bob.ID(), ShipID(3)}) {
        From(2, VelocityUpdate(id, 1, {1, 0, 0}));
        From(2, CollisionReport(id, {1, 0, 0}));
        From(2, FMakePtr<FmMultiplayRespawnSim>(id, 0.f, FcDoubleVector()));
        From(2, FMakePtr<FmMultiplayDestroySim>(id, 0.f));
        From(2, FMakePtr<FmMultiplayFire>(id, 0.f, "gun", 0, ""));
        From(2, FMakePtr<FmMultiplayBroadcastPlayer>(id, 0.f, "I give up", kComms));
        From(2, FMakePtr<FmMultiplayBroadcastTeam>(id, 0.f, "I give up", "red", kComms));
        From(2, Announcement(id, "ini:/ship", "Impostor"));
    }
    // Ann's identifier already stands for a living ship, so a second ship under it is dropped; it
    // would be free again once the first was destroyed. A respawn of the rock, which she does not
    // fly, is dropped too.
    From(2, Announcement(ShipID(2), "ini:/ship", "Twin"));
    From(2, FMakePtr<FmMultiplayRespawnSim>(rock.ID(), 0.f, FcDoubleVector(1, 0, 0)));
    Update();

    EXPECT_THAT(SentTo(2), IsEmpty());
    EXPECT_THAT(SentTo(3), IsEmpty());
    EXPECT_THAT(server.TakeEvents(), IsEmpty());
}

TEST_F(ServerWorldTest, AShipWithAnAbsurdSpinDoesNotWreckWhatItTouches) {
    for (FiSim* ship : {&ann, &bob})
        ship->AttachCollider(std::make_unique<FcSphereCollider>(1));
    Update();
    const FcDoubleVector berth = bob.Position();

    // A separate sim writes the update that Ann's client would send. One unit from Bob, with
    // colliders of 1 each, it overlaps him, and its spin is the largest float, so arithmetic on it
    // can overflow to infinity.
    TestSim model(1, 1);
    model.SetPosition(berth + FcDoubleVector(1, 0, 0));
    model.SetAngularVelocity({0, 0, kLargestFloat});
    FcBitArchive packet(FcArchive::eMode::Store);
    bool complete = true;
    model.WriteUpdatePacket(packet, *model.CreateMemento(), complete);
    ann.SetPosition(model.Position());
    From(2, FMakePtr<FmMultiplayUpdateSim>(ShipID(2), 1.f, 0.f, false, packet));
    Update();

    ASSERT_FALSE(SentTo(3).All<FmMultiplayCollisionSim>().empty());
    // A further update would carry Bob off if the blow had given him a wild velocity; a position
    // that is not a number would compare unequal as well.
    Update();
    EXPECT_EQ(bob.Position(), berth);
}

TEST_F(ServerWorldTest, TakesCollisionsOnlyForSimsThatTheClientMayReport) {
    // No Update follows, so Ann has not been told of this sim and her report of it is dropped. The
    // rock she knows, and Bob's ship gets a role below that lets her report on it; as a plain
    // proxy it is refused, as NoClientActsAsAnotherPlayer shows.
    FiSim& unknown = server.Spawn("ini:/rock", "unknown", {500, 0, 0});
    bob.SetNetRole(eNetRole::ReportingReplica);
    for (const FiSim* sim : {&unknown, &rock, &bob})
        From(2, CollisionReport(sim->ID(), {1, 0, 0}));

    EXPECT_EQ(unknown.Velocity().x, 0);
    EXPECT_EQ(rock.Velocity().x, 1);
    EXPECT_EQ(bob.Velocity().x, 1);
}

TEST(ServerTemplateTest, RejectsAClientWhoseTemplateMakesNoReplicableSim) {
    TestSim::WriteTemplate("secret");
    // Order matters: absolute and relative both work from the current folder, so the full path is
    // taken before the scratch folder is set up and the relative one after. The template thus
    // exists, but outside the game's folder.
    const std::string secret = std::filesystem::absolute("secret");
    const ScratchFolder game_folder;
    HostedGame game;
    const std::string escape = std::filesystem::relative(secret);

    uint8_t player = 2;
    // Each name is tried by a new client, from 3 on, as the one before has been rejected.
    const auto reason_for = [&](const std::string& name) {
        game.Join(++player);
        game.From(player, Announcement(HostedGame::ShipID(player), name.c_str(), "x"));
        game.Update();
        return std::string(game.SentTo(player).First<FmMultiplayRejected>().Reason().View());
    };
    const std::string bad_names[] = {"ini:/nothing", "ini:/ghost", "", "ini:/%s%n", "ini:/" + escape, "ini:" + secret};
    // The reason quotes the name as it came, so %s and %n must not be read as a format.
    for (const std::string& name : bad_names)
        EXPECT_EQ(reason_for(name), "mp_reject_server_bad_sim+ \"" + name + "\"");
    EXPECT_EQ(reason_for("ini:/world"), "mp_reject_server_not_a_sim+ \"ini:/world\" - not of class FiSim");
    EXPECT_EQ(game.server.World()->SimCount(), 0u);
    EXPECT_FALSE(FcWorld::DeleteWorldlessSims());
}

TEST(ServerTemplateTest, ATemplateNameThatAClientForgesIsTracedAsOneLineAndGoesBackAsItCame) {
    const ScratchFolder game_folder;
    HostedGame game;
    const TraceCapture trace(kTraceWarning);
    const std::string forged = "ini:/x\r\nZELK:     [unknown] forged\x1b[2J";
    game.Join(2);
    game.From(2, Announcement(HostedGame::ShipID(2), forged.c_str(), "x"));
    game.Update();

    // The request is normalised, as a resource's name, before it is looked for.
    EXPECT_THAT(trace.Text(), HasSubstr("Template \"ini:/x??zelk\" not found"));
    EXPECT_THAT(trace.Text(), HasSubstr("Rejected Client 2 reason: mp_reject_server_bad_sim+ \"ini:/x??ZELK:     "
                                        "[unknown] forged?[2J\"\n"));
    EXPECT_EQ(trace.Text().find("\nZELK:     [unknown] forged"), std::string::npos) << trace.Text();
    EXPECT_EQ(std::ranges::count(trace.Text(), '\r'), 0) << trace.Text();
    // The client gets its own bytes back, control characters included; the question marks are for
    // the trace.
    EXPECT_EQ(game.SentTo(2).First<FmMultiplayRejected>().Reason().View(),
              "mp_reject_server_bad_sim+ \"" + forged + "\"");
}

}  // namespace
