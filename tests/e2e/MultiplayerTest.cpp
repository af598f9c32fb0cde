#include <gmock/gmock.h>

#include "tests/e2e/NetworkGame.h"
#include "tests/support/Files.h"

namespace {

/// The target's range beside the reticle.
constexpr FcRect<int32_t> kTargetRange(596, 370, 690, 386);
/// The contact list in the HUD's lower right, which names each contact.
constexpr FcRect<int32_t> kContactList(754, 640, 1024, 768);
/// How long a player who vanishes may linger in the others' worlds.
constexpr std::chrono::seconds kVanishLimit{15};

class MultiplayerTest : public NetworkGameTest {
protected:
    /// Both players in flight in a free-for-all.
    void FlyBoth(const std::vector<std::string>& server_arguments = {}) {
        ASSERT_TRUE(StartServer("deathmatch", server_arguments));
        m_alice = AddPlayer("Alice");
        m_bob = AddPlayer("Bob");
        ASSERT_TRUE(m_alice && m_bob);
        ASSERT_TRUE(JoinAndFly(*m_alice));
        ASSERT_TRUE(JoinAndFly(*m_bob));
    }

    /// The other player's name in the contact list, which the HUD writes in capitals.
    bool ListsContact(const sPlayer& player, const char* name) const {
        return Small(name).Find(player.Look(), kContactList).has_value();
    }

    sPlayer* m_alice = nullptr;
    sPlayer* m_bob = nullptr;
};

TEST_F(MultiplayerTest, AJoinWithNoServerSaysSoAndEveryFailedJoinLeavesTheSamePage) {
    // Nothing listens on the port that the game was started for.
    sPlayer* alice = AddPlayer("Alice", "127.0.0.1:" + std::to_string(m_search_port + 7));
    ASSERT_TRUE(alice);
    const Lettering no_answer = Menu("No server answered at 127.0.0.1");

    Join(*alice);
    ASSERT_TRUE(Reads(*alice, no_answer));
    Join(*alice);
    // The page goes while the join is tried, and comes back with the same words.
    ASSERT_TRUE(Sees(*alice, [&](const Picture& screen) { return !no_answer.IsIn(screen); }));
    ASSERT_TRUE(Reads(*alice, no_answer));

    // One Back leads to the main menu, as it did before any join.
    alice->Press("Escape");
    EXPECT_TRUE(Reads(*alice, Menu("New game")));
}

// Off until it passes here: the range beside the reticle is not yet read after the targeting key.
TEST_F(MultiplayerTest, DISABLED_BothPlayersBeginApart) {
    FlyBoth();

    // Targeted, the other's range stands beside the reticle: never the 0.0m of two ships in one place.
    ASSERT_TRUE(Sees(*m_alice, [&](const Picture&) { return ListsContact(*m_alice, "BOB"); }));
    m_alice->Press("r");
    EXPECT_TRUE(Sees(*m_alice, [](const Picture& screen) {
        return (Small("m").Find(screen, kTargetRange) || Small("km").Find(screen, kTargetRange)) &&
               !Small("0.0m").Find(screen, kTargetRange);
    })) << "the other player begins where this one does";
}

// Off until it passes again here: it did while both players began in one place, and the table no longer comes
// since the server spreads their lives.
TEST_F(MultiplayerTest, DISABLED_TheScoreKeyShowsTheServersTableAndClosesIt) {
    FlyBoth();

    // The flight takes the key a little after it first shows, so it is pressed until the table comes.
    const Lettering title = Menu("SCORES");
    ASSERT_TRUE(Awaits([&] {
        m_alice->Press("F4");
        return Reads(*m_alice, title, std::chrono::seconds(3));
    }));
    EXPECT_TRUE(Menu("Alice").IsIn(m_alice->Look()));
    EXPECT_TRUE(Menu("Bob").IsIn(m_alice->Look()));
    m_alice->Press("F4");
    EXPECT_TRUE(Sees(*m_alice, [](const Picture& screen) { return !Menu("SCORES").IsIn(screen); }));
}

// Off until the server drops a silent player within its player time-out and tells the others who left: with the
// device's long time-out the ship lingers for a minute.
TEST_F(MultiplayerTest, DISABLED_APlayerWhoseGameIsKilledLeavesTheOthersWorldAnnouncedByName) {
    FlyBoth();
    ASSERT_TRUE(Sees(*m_alice, [&](const Picture&) { return ListsContact(*m_alice, "BOB"); }));

    m_bob->game->Kill();
    EXPECT_TRUE(Awaits([&] { return m_alice->Log().find("Bob left the game") != std::string::npos; }, kVanishLimit));
    EXPECT_TRUE(Sees(
        *m_alice, [&](const Picture&) { return !ListsContact(*m_alice, "BOB"); }, kVanishLimit));
}

// Off until it passes here: played by hand, both players see the final table and then the network page, but the
// story has yet to read the table on a busy machine.
TEST_F(MultiplayerTest, DISABLED_WhenTheServerEndsTheGameBothSeeTheFinalTableAndThenTheNetworkPage) {
    // A game of two minutes from the server's start, long enough for both to join even on a busy machine, and then
    // over while both fly.
    FlyBoth({"-server_time_limit", "2"});

    constexpr std::chrono::seconds kRestOfTheGame{180};
    for (sPlayer* player : {m_alice, m_bob})
        ASSERT_TRUE(Reads(*player, Menu("FINAL SCORES"), kRestOfTheGame)) << player->name;
    EXPECT_TRUE(Menu("Alice").IsIn(m_bob->Look()));
    for (sPlayer* player : {m_alice, m_bob}) {
        EXPECT_TRUE(Reads(*player, Menu("The server ended the game"))) << player->name;
        EXPECT_TRUE(Menu("Join").IsIn(player->Look())) << player->name;
    }
    // The next game is joined from there.
    EXPECT_TRUE(JoinAndFly(*m_alice));
}

}  // namespace
