/*
 * Takes a client through single-player setup, the joining handshake, loading, play, rejection and
 * the end of a game. The joined tests hand it scripted messages through FromServer or Notify, let
 * it tick, then compare its state, its recorded events and the messages returned by Update. Order
 * matters throughout: a world info message brings the client to Ready, and a later update brings
 * it to Playing. The password and the record of rejections are static members of FcClient, so they
 * belong to no single client and the tests compare counts rather than totals.
 */
#include <filesystem>

#include <gmock/gmock.h>

#include "engine/utils/native/System.h"
#include "engine/utils/streams/File.h"
#include "tests/support/ScriptedPeers.h"
#include "tests/support/Scripts.h"
#include "tests/support/TestSim.h"

namespace {

using namespace std::chrono_literals;
using eState = FcClient::eState;
using testing::ElementsAre;
using testing::IsEmpty;

// Each test of this fixture starts with a client that has already joined, in the Connected state.
// Tests that need a fresh game for every case build a JoinedGame themselves instead.
class ClientTest : public testing::Test, public JoinedGame {};

TEST(SinglePlayerTest, BuildsItsWorldAndCanBePausedAndTerminated) {
    NetworkScene scene;
    TestClient client;
    // The failed multiplayer attempt must leave the client able to start a single-player game, and
    // a second initialisation on top of a successful one is refused.
    EXPECT_FALSE(client.InitialiseMultiPlayer(0));
    ASSERT_TRUE(client.InitialiseSinglePlayer());
    EXPECT_FALSE(client.InitialiseSinglePlayer());
    client.Start();
    client.Tick();
    client.Tick();
    ASSERT_EQ(client.State(), eState::Playing);

    FiSim& rock = client.Spawn("ini:/rock", "rock");
    rock.SetVelocity({10, 0, 0});
    scene.Advance();
    client.Tick();
    // The tick after Stop adds no movement: at 10 units a second, x = 1 is a tenth of a second of
    // travel.
    client.Stop();
    client.Tick();
    EXPECT_NEAR(rock.Position().x, 1, 1e-4);

    // Started again first, so that it is Terminate which ends the running state and drops the
    // world.
    client.Start();
    client.Terminate();
    EXPECT_FALSE(client.IsRunning());
    EXPECT_EQ(client.World(), nullptr);
}

TEST(SinglePlayerTest, TheBareClientHasNoWorldAndIsRememberedAsRejected) {
    FcClient::Create();
    FcClient::Instance()->InitialiseSinglePlayer();
    FcClient::Instance()->Start();
    FcClient::Instance()->Tick();
    FcClient::Destroy();

    EXPECT_EQ(FcClient::Instance(), nullptr);
    // The rejection outlives the destroyed client, and asking about it clears it, hence true and
    // then false.
    EXPECT_TRUE(FcClient::WasRejected());
    EXPECT_FALSE(FcClient::WasRejected());
}

TEST_F(ClientTest, GoesThroughTheHandshake) {
    FcClient::m_password = "sesame";
    EXPECT_EQ(client.State(), eState::Connected);
    EXPECT_EQ(client.ClientUID(), 2);
    EXPECT_EQ(FcRegistry::Instance().UniqueMachineID(), 2);

    FromServer(FMakePtr<FmMultiplaySendClientInfo>(kServerID));
    // This runs in the middle of the load, inside the handling of the world info. The nested Tick
    // must still send, which is why "User" leaves before "ClientReply" in the list below.
    client.while_loading = [this] {
        EXPECT_TRUE(FnSystem::m_tick_recursion_enabled);
        client.AddUserMessage(1, 0, 0, "loading");
        client.Tick();
    };
    FromServer(FMakePtr<FmMultiplayWorldInfo>(kServerID + 1, client.version, "arena", "Duel", "duel", true));
    EXPECT_EQ(client.State(), eState::Ready);
    EXPECT_FALSE(FnSystem::m_tick_recursion_enabled);
    EXPECT_TRUE(client.ArcadeMode());

    const SentMessages sent = Update();
    EXPECT_EQ(client.State(), eState::Playing);
    ASSERT_THAT(sent.Names(), ElementsAre("ClientInfo", "User", "ClientReply", "ClientReady"));
    EXPECT_EQ(sent.First<FmMultiplayClientInfo>().Player(), "sesame");
    EXPECT_EQ(sent.First<FmMultiplayClientInfo>().Version(), client.version);
    EXPECT_EQ(sent[1].target, kServerID);
    EXPECT_EQ(sent.First<FmMultiplayClientReady>().Sender(), client.ID());

    // A joined game keeps running through Stop, unlike the single-player game, which pauses.
    client.Stop();
    EXPECT_TRUE(client.IsRunning());
}

// Each case drives a fresh game into rejection. A rejection sent by the server also ends the
// session, whereas one that the client decides on itself leaves it in the session.
TEST(ClientRejectionTest, GivesItsReasonAndLeavesOnlyWhenTheServerSaidSo) {
    const auto rejection = [](JoinedGame& game) { game.FromServer(FMakePtr<FmMultiplayRejected>(0, "go")); };
    // The name is captured by value because the returned function outlives this call. The count of
    // 0 shows that a refused announcement adds nothing to the world.
    const auto announce = [](const char* name) {
        return [name](JoinedGame& game) {
            game.Play();
            game.FromServer(Announcement(5, name, "x"));
            EXPECT_EQ(game.client.World()->SimCount(), 0u);
        };
    };
    const struct {
        std::function<void(JoinedGame&)> act;
        const char* reason;
        bool stays;
    } cases[] = {
        {rejection, "go", false},
        {[&](JoinedGame& game) { game.SendWorldInfo(), rejection(game); }, "go", false},
        {[&](JoinedGame& game) { game.Play(), rejection(game); }, "go", false},
        {[](JoinedGame& game) { game.FromServer(FMakePtr<FmMultiplayWorldInfo>(1, 23, "arena", "", "", false)); },
         "mp_reject_client_wrong_version", true},
        {[](JoinedGame& game) { game.SendWorldInfo(kMissingWorld); }, "mp_reject_client_bad_world+ \"missing\"", true},
        {announce("ini:/nothing"), "mp_reject_client_bad_sim+ \"ini:/nothing\"", true},
        {announce("ini:/ghost"), "mp_reject_client_bad_sim+ \"ini:/ghost\"", true},
        {announce("ini:/world"), "mp_reject_client_not_a_sim+ \"ini:/world\" - not of class FiSim", true},
    };
    for (const auto& [act, reason, stays] : cases) {
        SCOPED_TRACE(reason);
        JoinedGame game;
        // The counter runs on from case to case, so only its growth by one is checked.
        const uint32_t count = FcClient::RejectedCount();
        act(game);
        EXPECT_EQ(game.client.State(), eState::Rejected);
        EXPECT_EQ(FcClient::RejectedReason(), reason);
        EXPECT_EQ(FcClient::RejectedCount(), count + 1);
        EXPECT_EQ(game.device.IsInSession(), stays);
        // False means that there was no sim without a world to delete, so a refused one is not
        // left behind.
        EXPECT_FALSE(FcWorld::DeleteWorldlessSims());
    }
}

TEST(ClientLoadingTest, TheEndOfTheSessionCountsOnceTheWorldIsBuilt) {
    const std::pair<FcPtr<FmBase>, eState> cases[] = {
        {FMakePtr<FmNetworkClientLeave>(0, 2), eState::Disconnected},
        {FMakePtr<FmNetworkSessionLost>(0), eState::Disconnected},
        {FMakePtr<FmMultiplayRejected>(0, "go"), eState::Rejected},
    };
    for (const auto& [message, outcome] : cases) {
        SCOPED_TRACE(message->Name());
        JoinedGame game;
        // The message is copied into the callback under a new name. Rejections arrive as control
        // messages from the server, the other two as notices from the network, so each takes its
        // own route in.
        game.client.while_loading = [&game, news = message] {
            if (news->IsKindOf(FmMultiplayControl::kID))
                game.FromServer(news);
            else
                game.Notify(news);
            // News that arrives during the load is held back: the state changes only when the load
            // is over, with the world built and no reply sent.
            EXPECT_EQ(game.client.State(), eState::Loading);
        };
        game.SendWorldInfo();
        EXPECT_EQ(game.client.State(), outcome);
        EXPECT_TRUE(game.client.World());
        EXPECT_THAT(game.Update(), IsEmpty());
    }
}

TEST(ClientLoadingTest, NamesFromTheServerFindNothingOutsideTheGamesFolder) {
    const ScopedScripts scripts;
    const std::filesystem::path outside = std::filesystem::current_path() / "secret";
    const ScratchFolder game_folder;
    // The relative path is measured from the current folder at this moment. Taken before the
    // scratch folder was made, it would be plain "secret" and would not climb out of anything.
    const std::string escape = std::filesystem::relative(outside);
    // Both files really exist at the far end of the path, so a failed search below means that the
    // path was refused and not that nothing was there.
    TestSim::WriteTemplate(escape.c_str());
    WriteFile(escape + ".pkg", FcPackageWriter{"../" + escape}.Bytes());

    JoinedGame game;
    game.FromServer(FMakePtr<FmMultiplayWorldInfo>(1, game.client.version, ("ini:/" + escape).c_str(),
                                                   ("../" + escape).c_str(), "", false));
    EXPECT_FALSE(FcResourceManager::Instance().FindFile(game.client.WorldName()));
    EXPECT_FALSE(FcPackage::Load(game.client.PackageName()));

    game.client.Tick();
    game.FromServer(Announcement(5, game.client.WorldName(), "x"));
    EXPECT_EQ(game.client.State(), eState::Rejected);
}

TEST_F(ClientTest, HearsNobodyButTheServer) {
    Play();
    device.Receive(3, FMakePtr<FmMultiplayRejected>(0, "go"));
    device.Receive(3, FMakePtr<FmMultiplayEndGame>(0, FtScoreTable(), "", "", ""));
    device.Receive(3, Announcement(5, "ini:/rock", "rock"));
    // Loss of the session counts only as a notice from the network; as a message, even one from
    // the server, it changes nothing.
    FromServer(FMakePtr<FmNetworkSessionLost>(0));

    EXPECT_EQ(client.State(), eState::Playing);
    EXPECT_FALSE(client.IsGameEnded());
    EXPECT_EQ(client.World()->SimCount(), 0u);
}

// Before play the result is dropped: the table with Ann in it is neither kept nor reported, and
// the client asks to disconnect.
TEST_F(ClientTest, AGameThatEndsBeforePlayAsksItToLeave) {
    FromServer(FMakePtr<FmMultiplayEndGame>(0, FtScoreTable{{"Ann", "", 1, 0, 0}}, "", "Duel", "belt"));

    EXPECT_TRUE(client.RequestedDisconnect());
    EXPECT_TRUE(client.IsGameEnded());
    EXPECT_TRUE(client.EndGameInfo().IsEmpty());
    EXPECT_THAT(client.TakeEvents(), IsEmpty());
}

TEST_F(ClientTest, EachScoreTableReplacesTheLast) {
    Play();
    FromServer(FMakePtr<FmMultiplayScores>(0, 0.f, FtScoreTable{{"Ann", "", 1, 0, 0}}, "red"));
    FromServer(FMakePtr<FmMultiplayEndGame>(0, FtScoreTable{{"Bob", "", 2, 0, 0}}, "blue", "", ""));

    EXPECT_THAT(client.TakeEvents(), ElementsAre("scores led by red: Ann=1", "game won by blue: Bob=2"));
    EXPECT_EQ(client.EndGameInfo().Count(), 1u);
    EXPECT_TRUE(client.IsGameEnded());
    EXPECT_FALSE(client.RequestedDisconnect());
}

TEST_F(ClientTest, AnswersOnlyTheServersPings) {
    Play();
    // The kind is also passed as the last argument, so the sequence number of 1 in the single
    // reply tells which of the three was answered.
    for (const uint8_t kind : {0, 1, 2})
        FromServer(FMakePtr<FmMultiplayControlPing>(kind, 500, 0, kind));

    const SentMessages sent = Update();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.First<FmMultiplayControlPing>().SequenceNumber(), 1);
}

TEST_F(ClientTest, ResendsItsLastControlMessageFourTimes) {
    FromServer(FMakePtr<FmMultiplaySendClientInfo>(kServerID));
    while (client.ResendControlMessage()) {
    }
    // One original and four repeats make 5.
    EXPECT_EQ(Update().All<FmMultiplayClientInfo>().size(), 5u);
}

TEST_F(ClientTest, UpdatesSlowDownWithABacklogAndRecover) {
    Play();
    // Measures five gaps between sends. Each round queues a message, then moves the clock on by 1
    // ms per tick until something leaves, so a gap is the number of ticks it took.
    const auto intervals = [this](uint32_t backlog) {
        device.backlog = backlog;
        std::vector<int> milliseconds(5);
        for (int& interval : milliseconds) {
            client.AddUserMessage(0, 0, 0, "");
            for (; device.TakeSent().empty(); ++interval) {
                clock.Advance(1ms);
                client.Tick();
            }
        }
        return milliseconds;
    };
    // A send happens on the first tick past the interval, so 100 ms reads as 101. With a backlog
    // of 6 the interval climbs through 200 and 500 to 1000 and stays there. With 5 it starts from
    // that 1000 and halves: 500, 250, 125, then 100 as the floor, since half of 125 would be less.
    EXPECT_THAT(intervals(6), ElementsAre(101, 201, 501, 1001, 1001));
    EXPECT_THAT(intervals(5), ElementsAre(1001, 501, 251, 126, 101));
}

}  // namespace
