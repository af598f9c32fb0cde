/*
 * Checks how the server keeps scores, sends them on request, closes a game and picks the next map
 * and package. Scores are set by client index and asked for with AddSendScores; the table goes out
 * in the following Update, and SentTo reads it by machine number. The last tests look at what a
 * finished game leaves behind and at how the package cycle advances.
 */
#include <gmock/gmock.h>

#include "tests/support/ScriptedPeers.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ServerScoresTest : public testing::Test, public HostedGame {
protected:
    /// The names in the table that the first client, on machine 2, gets on asking.
    std::string Ranking() {
        // This 0 is a client index, whereas SentTo below takes the machine number. Machine 2 must
        // have joined first, or First has no table to return.
        server.AddSendScores(0);
        Update();
        std::string names;
        for (const FcMultiplayGameInfo& line : SentTo(2).First<FmMultiplayScores>().Info())
            names += line.Name().View();
        return names;
    }

    std::array<FcString, 3> NextCycleInfo() {
        // The filler tells a value that was left alone from one that was set to empty.
        std::array<FcString, 3> info{"old", "old", "old"};
        server.GetNextCycleInfo(info[0], info[1], info[2]);
        return info;
    }
};

TEST_F(ServerScoresTest, SendsTheNamedPlayersLinesToWhoeverAsked) {
    JoinWithShip(2, "Ann");
    // This client has no ship and so no name, which keeps it out of the table although it may ask
    // for one.
    Join(3);
    // Scores travel in 16 bits, so this arrives as 70000 - 65536 = 4464.
    server.SetClientFragCount(0, 70000);
    server.SetClientFlagsCount(0, 2);
    server.SetClientKilledCount(0, 3);
    server.SetClientTeamName(0, "red");
    // There is no client at index 2: setting does nothing, asking sends nothing, and reading gives
    // 0 or an empty name.
    server.SetClientFragCount(2, 9);
    server.AddSendScores(1);
    server.AddSendScores(2);
    Update(2);

    EXPECT_THAT(SentTo(2).All<FmMultiplayScores>(), IsEmpty());
    ASSERT_EQ(SentTo(3).All<FmMultiplayScores>().size(), 1u);
    EXPECT_THAT(SentTo(3).First<FmMultiplayScores>().Info(),
                ElementsAre(FcMultiplayGameInfo("Ann", "red", 4464, 2, 3)));
    EXPECT_EQ(server.ClientFragCount(2), 0);
    EXPECT_EQ(server.ClientTeamName(2), "");

    server.ResetClientScores();
    EXPECT_EQ(server.ClientFragCount(0) + server.ClientFlagsCount(0) + server.ClientKilledCount(0), 0u);
    EXPECT_EQ(server.ClientTeamName(0), "red");
}

TEST_F(ServerScoresTest, SortsByTheModeWithTiesReversed) {
    Join(2);
    // Mode 0 goes by the first number: B has 9, A and C tie on 5 and come out reversed, and D has
    // -1. Mode 1 goes by the second, where A and D tie on 2. Mode 2 gives the order of adding.
    const std::pair<uint32_t, const char*> rankings[] = {{0, "BCAD"}, {1, "DACB"}, {2, "ABCD"}};
    for (const auto& [mode, ranking] : rankings) {
        server.SetSortMode(static_cast<FcServer::eSortMode>(mode));
        server.AddBotEndGameInfo({"A", "", 5, 2, 0});
        server.AddBotEndGameInfo({"B", "", 9, 0, 0});
        server.AddBotEndGameInfo({"C", "", 5, 1, 0});
        server.AddBotEndGameInfo({"D", "", -1, 2, 0});
        EXPECT_EQ(Ranking(), ranking);
    }
    // Bot lines last for one table only.
    EXPECT_EQ(Ranking(), "");
}

TEST_F(ServerScoresTest, TheEndOfAGameTellsEveryClientForgetsThemAndClosesTheirLinks) {
    const uint32_t ship = JoinWithShip(2, "Ann").ID();
    const uint32_t old_world = server.World()->ID();
    // Still loading, but it must be told and let go like the player.
    Admit(3);
    server.SetEndGame();
    Update();

    EXPECT_EQ(SentTo(2).First<FmMultiplayEndGame>().Info().Count(), 1u);
    EXPECT_EQ(SentTo(3).First<FmMultiplayEndGame>().NextMap(), "");
    EXPECT_FALSE(server.Record(2) || server.Record(3) || FObjectExists(ship) || FObjectExists(old_world));
    // Told first and then let go, so that none of them stays linked to a game that no longer updates it.
    EXPECT_THAT(device.disconnected, ElementsAre(2, 3));
    EXPECT_THAT(server.TakeEvents(), IsEmpty());
}

TEST_F(ServerScoresTest, SurvivesANextMapThatCannotBeBuilt) {
    server.SetNextMap(kMissingWorld);
    server.SetEndGame();
    Update();
    // The server now has no world, and must get through a join and an announcement without one.
    Join(2);
    From(2, Announcement(ShipID(2), "ini:/ship", "Ann"));
    Update();

    EXPECT_EQ(server.World(), nullptr);
    EXPECT_EQ(server.ClientCount(), 0u);
}

TEST_F(ServerScoresTest, CyclesThroughThePackages) {
    EXPECT_THAT(NextCycleInfo(), ElementsAre("", "", "old"));

    WriteFile("multiplayer/packages/duel.ini", "[Default]\nPackageName = Duel\n");
    WriteFile("multiplayer/packages/blank.ini", "[Default]\n");
    FcServer::m_cycle_packages = {"duel", "blank", "absent"};
    FcServer::m_cycle_maps = {"belt", "moon"};
    // One position steps through both lists and wraps after the third package. "blank" has no
    // PackageName, so its name is empty; "absent" has no file, so name and file keep their old
    // values, and there is no third map.
    const std::array<FcString, 3> entries[] = {
        {"Duel", "belt", "duel"}, {"", "moon", "blank"}, {"old", "", "old"}, {"Duel", "belt", "duel"}};
    for (const auto& entry : entries) {
        EXPECT_EQ(NextCycleInfo(), entry);
        server.SetNextCycle();
    }

    server.SetNextMap("ring");
    server.SetNextCycle();
    EXPECT_THAT(NextCycleInfo(), ElementsAre("Duel", "ring", "duel"));
}

}  // namespace
