/*
 * Plays the clients of a server by script and follows a connection from handshake to
 * disconnection, then the pings and the latency worked out from them. From delivers a message as a
 * given machine, Notify delivers one as the network device, Update runs the server, and SentTo
 * shows what it sent to a machine. Connect, Admit, Join and JoinWithShip take a client
 * progressively further, so each test starts at the stage it needs.
 */
#include <gmock/gmock.h>

#include "tests/support/ScriptedPeers.h"
#include "tests/support/TraceCapture.h"

namespace {

using eControlState = FcServer::Client::eControlState;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// The updates in the 15 seconds that a client has to answer.
constexpr int kTimeoutUpdates = 150;

class ServerConnectionsTest : public testing::Test, public HostedGame {
protected:
    /// Has machine 2 answer its last ping, which it claims to have been sent that long ago.
    void AnswerPing(int32_t round_trip, uint32_t handling_delay = 0) {
        // The send time is set back from the server's present time, so a negative round trip
        // claims a ping from the future. The sequence number comes from the record, since an
        // answer has to match the last ping.
        From(2, FMakePtr<FmMultiplayControlPing>(FmMultiplayControlPing::kAnswer, server.PingTime() - round_trip,
                                                 handling_delay, server.Record(2)->ping_sequence));
    }
};

TEST_F(ServerConnectionsTest, TakesAClientThroughTheHandshakeOneStepAtATime) {
    Connect(2);
    EXPECT_EQ(SentTo(2).First<FmMultiplaySendClientInfo>().Sender(), server.ID());
    // Neither a repeated join notice nor a ready message sent too early may move the client on.
    Notify(FMakePtr<FmNetworkClientJoin>(0, 2));
    From(2, FMakePtr<FmMultiplayClientReady>(ObjectID(2)));
    EXPECT_EQ(server.Record(2)->state, eControlState::InfoAsked);

    // The information comes twice with different addresses. Only the first counts: one WorldInfo
    // goes out and the first address stays.
    for (const uint32_t address : {0x0100007Fu, 5u})
        From(2, FMakePtr<FmMultiplayClientInfo>(ObjectID(2), server.version, "any password", address));
    Update();
    ASSERT_THAT(SentTo(2).Names(), ElementsAre("WorldInfo"));
    EXPECT_EQ(SentTo(2).First<FmMultiplayWorldInfo>().WorldName(), "arena");
    EXPECT_EQ(server.ClientIPAddress(0), 0x0100007Fu);

    From(2, FMakePtr<FmMultiplayClientReady>(ObjectID(2)));
    server.Spawn("ini:/rock", "rock");
    Update();
    EXPECT_EQ(SentTo(2).at(0).target, ObjectID(2));
}

TEST_F(ServerConnectionsTest, TurnsAwayTheWrongVersionOrPasswordAndLogsNoPassword) {
    const TraceCapture log;
    FcServer::m_password = "sesame";
    const struct {
        uint8_t player;
        uint32_t version;
        const char* password;
        const char* reason;
    } cases[] = {
        {2, kTestProtocolVersion - 1, "sesame", "mp_reject_server_wrong_version"},
        {3, kTestProtocolVersion, "Sesame", "mp_reject_server_player_invalid"},
        {4, kTestProtocolVersion, "", "mp_reject_server_player_invalid"},
    };
    for (const auto& [player, version, password, reason] : cases) {
        Connect(player);
        From(player, FMakePtr<FmMultiplayClientInfo>(0, version, password, 0));
        // Correct details sent straight after a refusal must not let the client in, so the
        // rejection stays the only message.
        From(player, FMakePtr<FmMultiplayClientInfo>(0, kTestProtocolVersion, "sesame", 0));
        Update();
        ASSERT_THAT(SentTo(player).Names(), ElementsAre("Rejected"));
        EXPECT_EQ(SentTo(player).First<FmMultiplayRejected>().Reason(), reason);
    }

    Admit(5);
    EXPECT_EQ(server.Record(5)->state, eControlState::Loading);
    // The missing first letter makes this catch both "sesame" and the mistyped "Sesame".
    EXPECT_THAT(log.Text(), Not(HasSubstr("esame")));
}

TEST_F(ServerConnectionsTest, ASilentClientIsAskedAgainThenRejectedThenDisconnected) {
    // Twenty seconds before the 32-bit millisecond counter wraps. One wait takes 15.1 seconds, so
    // the wrap falls within the second, where comparing plain times instead of differences would
    // go wrong.
    FnTimeWin32::m_app_time = UINT32_MAX - 20'000;
    Connect(2);
    // Connecting sent the first request, so these are three repeats. The step is due on update
    // 151, not on update 150.
    for (const char* expected : {"SendClientInfo", "SendClientInfo", "SendClientInfo", "Rejected"}) {
        Update(kTimeoutUpdates);
        EXPECT_THAT(SentTo(2), IsEmpty());
        Update();
        ASSERT_THAT(SentTo(2).Names(), ElementsAre(expected));
    }
    EXPECT_EQ(SentTo(2).First<FmMultiplayRejected>().Reason(), "Control connection timed out");

    // The rejected client gets one more full wait before its link is closed.
    Update(kTimeoutUpdates);
    EXPECT_THAT(device.disconnected, IsEmpty());
    Update();
    EXPECT_THAT(device.disconnected, ElementsAre(2));
}

TEST_F(ServerConnectionsTest, ALoadingClientThatRepliesIsWaitedFor) {
    Admit(2);
    Update();
    // Each reply starts the wait again, so three rounds go well past a single time limit. Once the
    // replies stop, the world information is sent again rather than the first request.
    for (int i = 0; i < 3; ++i) {
        From(2, FMakePtr<FmMultiplayClientReply>(0));
        Update(kTimeoutUpdates);
        EXPECT_THAT(SentTo(2), IsEmpty());
    }
    Update();
    EXPECT_THAT(SentTo(2).Names(), ElementsAre("WorldInfo"));
}

TEST_F(ServerConnectionsTest, AKickedClientTakesItsSimsAlong) {
    JoinWithShip(3, "Bob");
    JoinWithShip(2, "Ann");
    // A second sim of the same client, which must go along with its ship and leave only Bob's in
    // the world.
    From(2, Announcement(ShipID(2) + 1, "ini:/rock", "mine"));

    server.RejectClient(2, "cheating");
    Update();
    EXPECT_THAT(SentTo(2).Names(), ElementsAre("Rejected"));
    // A second kick while the first is under way must not disconnect the machine twice.
    server.RejectClient(2, "cheating");
    Update(2);

    EXPECT_THAT(device.disconnected, ElementsAre(2));
    EXPECT_EQ(server.Record(2), nullptr);
    EXPECT_EQ(server.World()->SimCount(), 1u);
    EXPECT_THAT(server.TakeEvents(), ElementsAre("Ann left"));
    EXPECT_EQ(SentTo(3).First<FmMultiplayBroadcastPlayer>().BcastMessage(), "goodbye");
}

TEST_F(ServerConnectionsTest, OnlyTheDeviceDropsAPlayerOrEndsTheSession) {
    Join(2);
    Join(3);
    // The same notices that Notify delivers below count for nothing when a peer sends them.
    From(3, FMakePtr<FmNetworkClientLeave>(0, 2));
    From(3, FMakePtr<FmNetworkSessionLost>(0));
    EXPECT_TRUE(server.Record(2));
    EXPECT_TRUE(device.IsInSession());

    // No client has this number, so nothing may change.
    Notify(FMakePtr<FmNetworkClientLeave>(0, 9));
    Notify(FMakePtr<FmNetworkClientLeave>(0, 2));
    Notify(FMakePtr<FmNetworkSessionLost>(0));
    EXPECT_FALSE(server.Record(2));
    EXPECT_FALSE(device.IsInSession());
}

TEST_F(ServerConnectionsTest, PingsAPlayerEveryEleventhUpdateWithAWrappingSequence) {
    JoinWithShip(2, "Ann");
    server.Record(2)->ping_sequence = 254;
    // From 254 the sequence goes to 255 and then to 1, passing over 0.
    for (const int sequence : {255, 1}) {
        Update(9);
        EXPECT_THAT(SentTo(2).All<FmMultiplayControlPing>(), IsEmpty());
        Update(2);
        EXPECT_EQ(SentTo(2).First<FmMultiplayControlPing>().SequenceNumber(), sequence);
    }

    server.SetClientPinging(false);
    Update(11);
    EXPECT_THAT(SentTo(2).All<FmMultiplayControlPing>(), IsEmpty());
}

TEST_F(ServerConnectionsTest, LatencyIsTheMeanOfTheLastFiveSoundSamples) {
    JoinWithShip(2, "Ann");
    // Too long a round trip to be believed, so the mean does not move.
    AnswerPing(3000);
    EXPECT_EQ(server.Record(2)->mean_latency, 0);
    AnswerPing(30, 4);
    // The figures fit half the round trip after the handling delay, less 10 ms: (30 - 4) / 2 - 10
    // = 3.
    EXPECT_EQ(server.ClientPingTime(0), 3u);

    // By the same sum 220 gives 100 ms, while 2 and -5000 count as 0. With the 3 ms sample pushed
    // out, the mean is (3 * 0.1 + 0 + 0) / 5 = 0.06 seconds.
    for (const int32_t round_trip : {220, 220, 220, 2, -5000})
        AnswerPing(round_trip);
    // The wrong sequence number keeps this out of the mean, though it is still counted as the
    // eighth echo.
    From(2, FMakePtr<FmMultiplayControlPing>(FmMultiplayControlPing::kAnswer, server.PingTime() - 900, 0, 99));
    EXPECT_NEAR(server.Record(2)->mean_latency, 0.06, 1e-6);
    EXPECT_EQ(server.Record(2)->ping_echoes, 8u);
}

TEST_F(ServerConnectionsTest, AResetRecordStartsAgainButKeepsItsLatencySamples) {
    JoinWithShip(2, "Ann");
    AnswerPing(30, 4);
    FcServer::Client& record = *server.Record(2);
    server.SetClientDefaults(record);

    EXPECT_EQ(record.state, eControlState::Connected);
    EXPECT_EQ(record.player_sim_id, 0u);
    EXPECT_TRUE(record.known_sims.IsEmpty() && record.proxies.IsEmpty());
    EXPECT_EQ(record.mean_latency, 0);
    EXPECT_EQ(record.team_name, "none");
    EXPECT_THAT(record.latency_samples, ElementsAre(testing::FloatNear(0.003f, 1e-6f)));
}

TEST_F(ServerConnectionsTest, ADeviceThatMeasuresLatencyReplacesThePings) {
    device.latency = 80;
    JoinWithShip(2, "Ann");
    From(2, FMakePtr<FmMultiplayControlPing>(FmMultiplayControlPing::kFromClient, 0, 0, 7));
    Update(30);

    // Half of the device's 80 ms, in seconds, while the ping time below reports all 80.
    EXPECT_FLOAT_EQ(SentTo(2).First<FmMultiplayUpdateSim>().Delta(), 0.04f);
    EXPECT_EQ(server.ClientPingTime(0), 80u);
    const SentMessages sent = SentTo(2);
    // Thirty updates would have been enough for pings of the server's own; the one message here
    // answers the client's.
    ASSERT_EQ(sent.All<FmMultiplayControlPing>().size(), 1u);
    EXPECT_EQ(sent.First<FmMultiplayControlPing>().Sender(), FmMultiplayControlPing::kAnswer);
}

}  // namespace
