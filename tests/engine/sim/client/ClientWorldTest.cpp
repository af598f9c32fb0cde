/*
 * Checks how a client in play keeps its world in step with the server's. Announcements become
 * replicas, whose server identifiers are mapped to local ones and back by ResolveProxyID, and
 * later messages find their sim through that mapping. In the other direction, sims that the client
 * owns and replicas that report are turned into outgoing messages by Update. Nearly every test
 * therefore announces or spawns its sims first, sends news about them, and reads the result from
 * the sims, the events or the sent messages.
 */
#include <string>

#include <gmock/gmock.h>

#include "tests/support/ScriptedPeers.h"
#include "tests/support/TraceCapture.h"

namespace {

using eNetRole = FiSim::eNetRole;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kRockID = 0x01000010;
constexpr uint32_t kShipID = 0x01000011;

class ClientWorldTest : public testing::Test, public JoinedGame {
protected:
    // Every test starts in the Playing state, since announcements are handled in a world that is
    // already built.
    ClientWorldTest() { Play(); }

    // Announces a sim and returns the local replica. The last two decimal digits of the identifier
    // set its place: kRockID is 16777232, so the rock lands at x = 320 and the ship at 330. The
    // lookup is dereferenced directly, so use this only where the client accepts the announcement.
    FiSim& Replica(uint32_t server_id, const FcString& name, bool server_sim = false) {
        FromServer(Announcement(server_id, "ini:/" + name, name, {server_id % 100 * 10.0, 0, 0}, server_sim));
        return *FFind<FiSim>(client.ResolveProxyID(server_id));
    }
};

TEST_F(ClientWorldTest, MakesOneReplicaOfEachSimAnnounced) {
    FiSim& rock = Replica(kRockID, "rock", true);
    FiSim& ship = Replica(kShipID, "ship");
    // The same identifier again must not make a second ship, so the count stays at 2.
    Replica(kShipID, "ship");

    EXPECT_EQ(client.World()->SimCount(), 2u);
    EXPECT_EQ(rock.NetRole(), eNetRole::ReportingReplica);
    EXPECT_FALSE(rock.IsAnySimFlagSet({FiSim::kCreateOnServer, FiSim::kSendUpdates}));
    EXPECT_EQ(ship.NetRole(), eNetRole::Replica);
    EXPECT_EQ(ship.Position().x, kShipID % 100 * 10);
    EXPECT_EQ(ship.RemoteID(), kShipID);
    // The lookup works in both directions: a server identifier gives the local one and a local one
    // gives the server's. An identifier of 0 gives 0.
    EXPECT_EQ(client.ResolveProxyID(ship.ID()), kShipID);
    EXPECT_EQ(client.ResolveProxyID(0), 0u);
    EXPECT_EQ(client.PlayerID(0), ship.ID());
    EXPECT_EQ(client.PlayerID(1), 0u);
    // Making replicas sends nothing back, not even for the one with the reporting role.
    EXPECT_THAT(Update(), IsEmpty());
}

TEST_F(ClientWorldTest, RefusesReplicasPastItsLimitWrecksAmongThemOnceTracedAndCutsTheirNames) {
    TraceCapture trace(kTraceAlways);
    const FcString long_name(std::string(4096, 'n'));
    const uint32_t kFirstID = 0x01001000;
    // All announcements are queued first and handled by the one tick below. The ten past the limit
    // are the ones to be refused.
    for (uint32_t i = 0; i < FcClient::kMaxReplicas + 10; ++i)
        device.Receive(FiNetworkDevice::kServerMachine, Announcement(kFirstID + i, "ini:/rock", long_name));
    client.Tick();
    EXPECT_EQ(client.ReplicaCount(), FcClient::kMaxReplicas);
    EXPECT_EQ(client.World()->SimCount(), FcClient::kMaxReplicas);
    // Identifiers count up from kFirstID, so this is the first one past the limit.
    EXPECT_EQ(client.ResolveProxyID(kFirstID + FcClient::kMaxReplicas), 0u);
    const FiSim* first = FFind<FiSim>(client.ResolveProxyID(kFirstID));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), long_name.Left(FcClient::kMaxReplicaNameLength));
    const std::string refusal = "refuses the sim \"ini:/rock\"";
    // The first and the last occurrence are the same, so ten refusals leave one line at most. The
    // next check rules out that there is none, where both searches would also agree.
    EXPECT_EQ(trace.Text().find(refusal), trace.Text().rfind(refusal)) << trace.Text();
    EXPECT_NE(trace.Text().find(refusal), std::string::npos) << trace.Text();

    // One that the server destroys keeps its room for as long as it is still there, as a wreck burns out, and makes
    // room for the next once it has gone.
    FiSim* wreck = FFind<FiSim>(client.ResolveProxyID(kFirstID));
    // The qualified name calls the base class version directly, past any override in the test
    // client.
    client.FcClient::OnSimDestruction(wreck, 0);
    // The run above ended at kMaxReplicas + 9, so this identifier has not been announced before.
    const uint32_t next_id = kFirstID + FcClient::kMaxReplicas + 20;
    FromServer(Announcement(next_id, "ini:/rock", "rock"));
    EXPECT_EQ(client.ResolveProxyID(next_id), 0u);
    EXPECT_EQ(client.World()->SimCount(), FcClient::kMaxReplicas);
    client.World()->RemoveSim(wreck);
    FiSim::Delete(wreck);
    // The room is free once the wreck has been removed and deleted; the same announcement that
    // failed above now succeeds, and the count is back at the limit.
    client.Tick();
    FromServer(Announcement(next_id, "ini:/rock", "rock"));
    EXPECT_NE(client.ResolveProxyID(next_id), 0u);
    EXPECT_EQ(client.ReplicaCount(), FcClient::kMaxReplicas);
    EXPECT_EQ(client.World()->SimCount(), FcClient::kMaxReplicas);
}

TEST_F(ClientWorldTest, ASimAnnouncedAgainOutlivesItsOldReplica) {
    FiSim& old_rock = Replica(kRockID, "rock");
    client.FcClient::OnSimDestruction(&old_rock, 0);
    const FiSim& new_rock = Replica(kRockID, "rock");
    // The identifier already belongs to the new rock here. Deleting the old one must not take that
    // entry with it.
    FiSim::Delete(&old_rock);

    EXPECT_EQ(client.ResolveProxyID(kRockID), new_rock.ID());
}

TEST_F(ClientWorldTest, AppliesUpdatesInOrderAndCollisionsAtOnce) {
    FiSim& rock = Replica(kRockID, "rock");
    FromServer(VelocityUpdate(kRockID, 2, {1, 0, 0}));
    FromServer(VelocityUpdate(kRockID, 2, {2, 0, 0}));
    // The second argument orders the updates. An equal one still applies, so the second update
    // replaces 1 with 2, but the older 1 is dropped and its speed of 3 never shows.
    FromServer(VelocityUpdate(kRockID, 1, {3, 0, 0}));
    EXPECT_EQ(rock.Velocity().x, 2);

    // A collision carries no such number and takes effect whatever came before.
    FromServer(CollisionReport(kRockID, {4, 0, 0}));
    EXPECT_EQ(rock.Velocity().x, 4);
}

TEST_F(ClientWorldTest, ARespawnedReplicaIsNotSteeredBack) {
    FiSim& ship = Replica(kShipID, "ship");
    // Leaves a recent history at the origin. If the respawn kept it, the next update would pull
    // the ship back from y = 5000 towards it.
    for (const float time : {1.f, 2.f, 3.f})
        client.MementoFromSim(ship.ID())->AddRecentPacketDetails({}, time);

    FromServer(FMakePtr<FmMultiplayRespawnSim>(kShipID, 4.f, FcDoubleVector(0, 5000, 0)));
    Update();

    EXPECT_NEAR(ship.Position().y, 5000, 1e-3);
    EXPECT_THAT(client.TakeEvents(), ElementsAre("ship respawned"));
}

TEST_F(ClientWorldTest, IgnoresNewsOfSimsThatItDoesNotKnow) {
    FiSim& rock = Replica(kRockID, "rock");
    // One identifier was never announced, one is the rock's local identifier instead of the
    // server's, and one is zero. None may reach the rock.
    for (const uint32_t id : {kShipID, rock.ID(), 0u}) {
        FromServer(VelocityUpdate(id, 1, {1, 0, 0}));
        FromServer(CollisionReport(id, {1, 0, 0}));
        FromServer(FMakePtr<FmMultiplayRespawnSim>(id, 0.f, FcDoubleVector()));
        FromServer(FMakePtr<FmMultiplayDestroySim>(id, 0.f));
        FromServer(FMakePtr<FmMultiplayDestroyPlayer>(id, 0.f, 0));
    }
    EXPECT_EQ(rock.Velocity().x, 0);
    EXPECT_THAT(client.TakeEvents(), IsEmpty());
}

TEST_F(ClientWorldTest, KnowsItsOwnShipByTheServersIdentifierToo) {
    FiSim& ship = client.Spawn("ini:/ship", "Ann");
    Replica(kRockID, "rock");
    // Must come before the user message, which names its target by kShipID and could not be traced
    // to Ann otherwise.
    FromServer(FMakePtr<FmMultiplayServerPlayerID>(kShipID, 0.f));
    FromServer(FMakePtr<FmMultiplayUser>(kRockID, 0.f, kShipID, 7, "hello"));

    EXPECT_EQ(ship.RemoteID(), kShipID);
    EXPECT_THAT(client.TakeEvents(), ElementsAre("user 7 from rock to Ann: hello"));

    client.AddOwnPlayer(42, ship.ID());
    EXPECT_THAT(client.PlayerList(), ElementsAre(42));
    // The ship knows its remote identifier, yet as an owned sim it is not listed among the
    // proxies.
    EXPECT_EQ(client.ResolveProxyID(kShipID), 0u);
}

TEST_F(ClientWorldTest, ReportsAnOwnedSimFromItsArrivalToItsDeparture) {
    FiSim& ship = client.Spawn("ini:/ship", "Ann");
    // Neither this sim, with its flag cleared, nor the ghost is reported, so one CreateSim is
    // expected from three spawns.
    client.Spawn("ini:/rock", "private", {100, 0, 0}).ClearSimFlag(FiSim::kCreateOnServer);
    client.Spawn("ini:/ghost", "ghost", {200, 0, 0});

    const SentMessages arrival = Update();
    ASSERT_THAT(arrival.Names(), ElementsAre("CreateSim"));
    EXPECT_EQ(arrival.First<FmMultiplayCreateSim>().Sender(), ship.ID());
    EXPECT_EQ(arrival.First<FmMultiplayCreateSim>().TemplateName(), "ini:/ship");
    EXPECT_TRUE(arrival[0].delivery->essential);
    // An unmoved sim is not reported again.
    EXPECT_THAT(Update(), IsEmpty());

    ship.SetVelocity({1, 0, 0});
    EXPECT_NEAR(Update().First<FmMultiplayUpdateSim>().Delta(), 0.1, 1e-4);

    client.World()->RemoveSim(&ship);
    EXPECT_THAT(Update().Names(), ElementsAre("DestroySim"));
    EXPECT_THAT(Update(), IsEmpty());
    EXPECT_EQ(client.ResolveProxyID(ship.ID()), 0u);
    // RemoveSim does not delete the ship, which is why its identifier can still be read above and
    // the test deletes it here.
    FiSim::Delete(&ship);
}

TEST_F(ClientWorldTest, ReportsReplicasUnderTheServersIdentifiers) {
    FiSim& rock = Replica(kRockID, "rock", true);
    FiSim& ship = Replica(kShipID, "ship");
    // The rock is a reporting replica and the ship is not. Only the collision that has the rock as
    // its first sim is sent, so two calls give one message.
    client.OnCollision(rock, ship, {}, {1, 0, 0});
    client.OnCollision(ship, rock, {}, {1, 0, 0});

    const SentMessages collisions = Update();
    ASSERT_THAT(collisions.Names(), ElementsAre("CollisionSim"));
    EXPECT_EQ(collisions[0].message->Sender(), kRockID);

    // Even when owned, the rock keeps reporting under the identifier that the server gave it.
    rock.SetNetRole(eNetRole::Owned);
    const SentMessages updates = Update();
    ASSERT_THAT(updates.Names(), ElementsAre("UpdateSim"));
    EXPECT_EQ(updates[0].message->Sender(), kRockID);
}

TEST_F(ClientWorldTest, EmptiesItsQueuesInOrder) {
    // The resend request is queued first and leaves last, while the shot is queued last and leaves
    // first: the order of sending depends on the kind of message, not on when it was added.
    client.m_resend_requests.AddTail(kRockID);
    client.AddUserMessage(1, 2, 3, "data");
    client.AddBroadcastTeamMessage("red", "attack", 2, eBcastMessageType::CommsLine);
    client.AddBroadcastMessage("hello", 2, eBcastMessageType::CommsLine);
    client.AddFireMessage(2, "cannon", 3, "Bob");

    const SentMessages sent = Update();
    ASSERT_THAT(sent.Names(), ElementsAre("Fire", "BroadcastTeam", "BroadcastPlayer", "User", "ResendRequest"));
    EXPECT_EQ(sent.First<FmMultiplayBroadcastTeam>().Team(), "red");
    EXPECT_EQ(sent.First<FmMultiplayUser>().UserType(), 1u);
    EXPECT_EQ(sent.First<FmMultiplayUser>().SecondID(), 3u);
    EXPECT_THAT(Update(), IsEmpty());
}

}  // namespace
