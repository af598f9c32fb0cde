#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <gmock/gmock.h>

#include "tests/e2e/NetworkGame.h"
#include "tests/support/Files.h"

namespace {

/// The contact list in the HUD's lower right, which names each contact.
constexpr FcRect<int32_t> kContactList(754, 640, 1024, 768);
/// How long a player who vanishes may linger in the others' worlds.
constexpr std::chrono::seconds kVanishLimit{15};
/// The least distance between two lives as they begin, in metres.
constexpr double kApart = 200;
/// The contact list's range column: its width, and how many characters it starts before the name.
constexpr int32_t kRangeCells = 5;
constexpr int32_t kRangeToName = 6;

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
        // A game flies its ship a moment before the server has it, and only then is its player in the server's game.
        for (const char* name : {"Alice", "Bob"})
            ASSERT_TRUE(
                Awaits([&] { return m_server->Output().find(std::string(name) + " joined") != std::string::npos; }));
    }

    /// One of the game's words about its link to the server: in the HUD's spacing while the world stands, in the
    /// font's own once it has gone.
    static bool ShowsMessage(const Picture& screen, const char* text) {
        constexpr int32_t kHUDSpacing = -5;
        return Menu(text).IsIn(screen) || Lettering("ocrb_18pt", text, kHUDSpacing).IsIn(screen);
    }
    static bool ShowsNotConnected(const Picture& screen) { return ShowsMessage(screen, "Not connected"); }

    /// Whether the network page gives way to the line straight away, with nothing between: until the line shows,
    /// every look still finds the page, whose menu and glare light much of the display, where the line alone on
    /// black lights a thousand pixels or so. A look at a busy machine's screen may take most of a second, so what
    /// shows meanwhile tells "at once", not a clock.
    [[nodiscard]] bool SaysStraightAway(sPlayer& player, const Lettering& line) {
        constexpr uint8_t kVisible = 24;
        constexpr int32_t kFewestPagePixels = 10000;
        bool between = false;
        const bool said = Sees(player, [&](const Picture& screen) {
            if (line.IsIn(screen))
                return true;
            between = screen.Count(kVisible) < kFewestPagePixels;
            return between;
        });
        return said && !between;
    }

    /// How often the text stands in the picture, each place below the last.
    static int Count(const Picture& screen, const Lettering& text) {
        int count = 0;
        FcRect<int32_t> rest(0, 0, screen.Width(), screen.Height());
        while (const std::optional<FcRect<int32_t>> found = text.Find(screen, rest)) {
            ++count;
            rest = FcRect<int32_t>(0, found->top + 1, screen.Width(), screen.Height());
        }
        return count;
    }

    /// The other player's name in the contact list, which the HUD writes in capitals.
    bool ListsContact(const sPlayer& player, const char* name) const {
        return Small(name).Find(player.Look(), kContactList).has_value();
    }

    /// The range that the contact list gives on the named contact's row, in metres; none where the row or its
    /// range cannot be read.
    static std::optional<double> ListedRange(const Picture& screen, const char* name) {
        const std::optional<FcRect<int32_t>> row = Small(name).Find(screen, kContactList);
        if (!row)
            return std::nullopt;
        // The list's lettering has a fixed pitch, which the name's width gives, and its range column stands a
        // fixed count of characters left of the name.
        const FcRect<int32_t> name_start(row->left, row->top, row->left + 1, row->top + 1);
        const std::optional<FcRect<int32_t>> first = Small(std::string(1, name[0]).c_str()).Find(screen, name_start);
        const int32_t length = static_cast<int32_t>(std::strlen(name));
        if (!first || length < 2)
            return std::nullopt;
        const int32_t pitch = (row->right - first->right) / (length - 1);
        return ParseRange(ReadCells(screen, row->left - kRangeToName * pitch, row->top, pitch, kRangeCells));
    }

    /// The digits and units of the small lettering in `count` cells of that pitch from (left, top), up to the first
    /// cell that holds none of them.
    static std::string ReadCells(const Picture& screen, int32_t left, int32_t top, int32_t pitch, int32_t count) {
        static const std::string kAlphabet = "0123456789.km";
        static const std::vector<Lettering> glyphs = [] {
            std::vector<Lettering> all;
            for (const char c : kAlphabet)
                all.push_back(Small(std::string(1, c).c_str()));
            return all;
        }();
        std::string text;
        for (int32_t cell = 0; cell < count; ++cell) {
            const int32_t x = left + cell * pitch;
            const FcRect<int32_t> pen(x, top - 1, x + 1, top + 2);
            // A stroke of one glyph can match inside another, so the fullest that matches is the one drawn.
            std::optional<size_t> best;
            for (size_t i = 0; i < glyphs.size(); ++i) {
                if (glyphs[i].Find(screen, pen) && (!best || glyphs[i].Ink() > glyphs[*best].Ink()))
                    best = i;
            }
            if (!best)
                break;
            text += kAlphabet[*best];
        }
        return text;
    }

    /// Whether the word is on the screen in the menu's lettering, each glyph where the last one leaves the pen give
    /// or take a pixel: the score page places its glyphs on a grid of its own, whose rounding the word's lettering as
    /// a whole does not follow.
    static bool ShowsWord(const Picture& screen, const std::string& word) {
        std::vector<Lettering> glyphs;
        for (const char c : word)
            glyphs.push_back(Menu(std::string(1, c).c_str()));
        FcRect<int32_t> rest(0, 0, screen.Width(), screen.Height());
        while (const std::optional<FcRect<int32_t>> first = glyphs.front().Find(screen, rest)) {
            if (FollowsOn(screen, glyphs, *first))
                return true;
            // The next place to try lies right of this one on its row, or below it.
            const FcRect<int32_t> row(first->left + 1, first->top, screen.Width(), first->top + 1);
            if (const auto along = glyphs.front().Find(screen, row); along && FollowsOn(screen, glyphs, *along))
                return true;
            rest = FcRect<int32_t>(0, first->top + 1, screen.Width(), screen.Height());
        }
        return false;
    }

    static bool FollowsOn(const Picture& screen, const std::vector<Lettering>& glyphs, FcRect<int32_t> at) {
        constexpr int32_t kSlack = 2;
        for (size_t i = 1; i < glyphs.size(); ++i) {
            const int32_t width = at.right - at.left;
            const FcRect<int32_t> next(at.left + width / 2, at.top - kSlack, at.right + width, at.top + kSlack + 1);
            const std::optional<FcRect<int32_t>> found = glyphs[i].Find(screen, next);
            if (!found)
                return false;
            at = *found;
        }
        return true;
    }

    /// A range as the HUD writes it: whole metres with "m", or kilometres with "k".
    static std::optional<double> ParseRange(const std::string& text) {
        if (text.size() < 2 || !std::isdigit(static_cast<unsigned char>(text.front())))
            return std::nullopt;
        const char unit = text.back();
        const std::string number = text.substr(0, text.size() - 1);
        if (unit != 'm' && unit != 'k')
            return std::nullopt;
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        if (end != number.c_str() + number.size())
            return std::nullopt;
        return unit == 'k' ? value * 1000 : value;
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

TEST_F(MultiplayerTest, AJoinSaysAtOnceWhatItJoinsAndEscapeGivesItUpWithNoWordOfFailure) {
    const std::string address = "127.0.0.1:" + std::to_string(m_search_port + 7);
    sPlayer* alice = AddPlayer("Alice", address);
    ASSERT_TRUE(alice);
    const Lettering joining = Menu(("Joining " + address + " ...").c_str());

    Join(*alice);
    ASSERT_TRUE(SaysStraightAway(*alice, joining));
    alice->Press("Escape");
    ASSERT_TRUE(Sees(*alice, AtNetworkPage));
    EXPECT_FALSE(Menu("No server answered").IsIn(alice->Look()));
    EXPECT_FALSE(joining.IsIn(alice->Look()));

    // Left alone, the join is given up after the handshake time of five seconds, not the twenty it used to take.
    Join(*alice);
    ASSERT_TRUE(SaysStraightAway(*alice, joining));
    constexpr std::chrono::seconds kHandshakeAndSome{12};
    EXPECT_TRUE(Reads(*alice, Menu(("No server answered at " + address).c_str()), kHandshakeAndSome));
}

TEST_F(MultiplayerTest, AJoinToAFullServerSaysThatNoPlaceIsLeft) {
    ASSERT_TRUE(StartServer("deathmatch", {"-server_max_players", "1"}));
    m_alice = AddPlayer("Alice");
    m_bob = AddPlayer("Bob");
    ASSERT_TRUE(m_alice && m_bob);
    ASSERT_TRUE(JoinAndFly(*m_alice));
    ASSERT_TRUE(Awaits([&] { return m_server->Output().find("Alice joined") != std::string::npos; }));

    // The server answers, and turns the second away: that is no silence.
    Join(*m_bob);
    ASSERT_TRUE(Reads(*m_bob, Menu("No place is left on the server at 127.0.0.1")));
    EXPECT_FALSE(Menu("No server answered").IsIn(m_bob->Look()));
    // And whoever runs the server reads it on its terminal.
    EXPECT_TRUE(
        Awaits([&] { return m_server->Output().find("turned away a join from 127.0.0.1:") != std::string::npos; }));
}

TEST_F(MultiplayerTest, ASecondPlayerOfTheSameNameIsGivenAnotherAndBothAreToldApart) {
    ASSERT_TRUE(StartServer("deathmatch"));
    m_alice = AddPlayer("Alice");
    sPlayer* other_alice = AddPlayer("Alice2", ServerAddress(), "Alice");
    ASSERT_TRUE(m_alice && other_alice);
    ASSERT_TRUE(JoinAndFly(*m_alice));
    ASSERT_TRUE(Awaits([&] { return m_server->Output().find("Alice joined") != std::string::npos; }));
    ASSERT_TRUE(JoinAndFly(*other_alice));
    ASSERT_TRUE(Awaits([&] { return m_server->Output().find("Alice 2 joined") != std::string::npos; }));
    // The second reads it on her own screen.
    EXPECT_TRUE(Reads(*other_alice, Small("is your name in this game")));

    // Each sees the other by the name the server gave.
    EXPECT_TRUE(Sees(*m_alice, [&](const Picture&) { return ListsContact(*m_alice, "ALICE 2"); }));
    EXPECT_TRUE(Sees(*other_alice, [&](const Picture&) { return ListsContact(*other_alice, "ALICE"); }));
    EXPECT_TRUE(
        Awaits([&] { return other_alice->Log().find("admitted this player as Alice 2") != std::string::npos; }));

    // When the second leaves, the first reads that it was the other who left.
    other_alice->game->Kill();
    EXPECT_TRUE(
        Awaits([&] { return m_alice->Log().find("Alice 2 left the game") != std::string::npos; }, kVanishLimit));
}

TEST_F(MultiplayerTest, AServerThatIsStoppedSaysSoToItsPlayers) {
    ASSERT_TRUE(StartServer("deathmatch"));
    m_alice = AddPlayer("Alice");
    ASSERT_TRUE(m_alice);
    ASSERT_TRUE(JoinAndFly(*m_alice));
    ASSERT_TRUE(Awaits([&] { return m_server->Output().find("Alice joined") != std::string::npos; }));

    EXPECT_EQ(m_server->Terminate(), 0) << m_server->Output();
    EXPECT_TRUE(Reads(*m_alice, Menu("The server was shut down")));
    EXPECT_FALSE(Menu("The link to the server was lost").IsIn(m_alice->Look()));
}

TEST_F(MultiplayerTest, BothPlayersBeginApart) {
    FlyBoth();

    // The contact list gives the other's range on its row; the first that can be read is the one of the start.
    std::optional<double> range;
    ASSERT_TRUE(
        Sees(*m_alice, [&](const Picture& screen) { return (range = ListedRange(screen, "BOB")).has_value(); }));
    EXPECT_GE(*range, kApart) << "the other player begins this close";
}

TEST_F(MultiplayerTest, TheScoreKeyShowsTheServersTableAndClosesIt) {
    FlyBoth();

    // The flight takes the key a little after it first shows, so it is pressed until the table comes.
    ASSERT_TRUE(PressScoreKeyUntil(*m_alice, [](const Picture& screen) { return ShowsWord(screen, "SCORES"); }));
    const Picture table = m_alice->Look();
    EXPECT_TRUE(ShowsWord(table, "Alice"));
    EXPECT_TRUE(ShowsWord(table, "Bob"));
    m_alice->Press("F4");
    EXPECT_TRUE(Sees(*m_alice, [](const Picture& screen) { return !ShowsWord(screen, "SCORES"); }));
}

TEST_F(MultiplayerTest, APlayerWhoseGameIsKilledLeavesTheOthersWorldAnnouncedByName) {
    FlyBoth();
    ASSERT_TRUE(Sees(*m_alice, [&](const Picture&) { return ListsContact(*m_alice, "BOB"); }));

    m_bob->game->Kill();
    EXPECT_TRUE(Awaits([&] { return m_alice->Log().find("Bob left the game") != std::string::npos; }, kVanishLimit));
    EXPECT_TRUE(Sees(
        *m_alice, [&](const Picture&) { return !ListsContact(*m_alice, "BOB"); }, kVanishLimit));
}

TEST_F(MultiplayerTest, WhenTheServerEndsTheGameBothSeeTheFinalTableAndThenTheNetworkPage) {
    // A game of two minutes from the server's start, long enough for both to join even on a busy machine, and then
    // over while both fly.
    FlyBoth({"-server_time_limit", "2"});

    constexpr std::chrono::seconds kRestOfTheGame{180};
    for (sPlayer* player : {m_alice, m_bob})
        ASSERT_TRUE(Sees(
            *player, [](const Picture& screen) { return ShowsWord(screen, "FINAL"); }, kRestOfTheGame))
            << player->name;
    EXPECT_TRUE(ShowsWord(m_bob->Look(), "Alice"));
    // The server lets both go once it has told them, and the table stays up a while longer: nothing under it says
    // that a link was lost, before each is at the network page.
    bool not_connected = false;
    EXPECT_TRUE(Awaits([&] {
        bool both_back = true;
        for (sPlayer* player : {m_alice, m_bob}) {
            const Picture screen = player->Look();
            not_connected = not_connected || ShowsNotConnected(screen);
            both_back = both_back && Menu("Join").IsIn(screen);
        }
        return both_back;
    }));
    EXPECT_FALSE(not_connected);
    for (sPlayer* player : {m_alice, m_bob}) {
        EXPECT_TRUE(Reads(*player, Menu("The server ended the game"))) << player->name;
        EXPECT_TRUE(Menu("Join").IsIn(player->Look())) << player->name;
    }
    // The next game is joined from there.
    EXPECT_TRUE(JoinAndFly(*m_alice));
}

TEST_F(MultiplayerTest, LeavingTheFlightThreeTimesLeavesOneNetworkPageOnTheStack) {
    // Developer mode lists the stack of screens in the lower left.
    m_developer_mode = true;
    ASSERT_TRUE(StartServer("deathmatch"));
    m_alice = AddPlayer("Alice");
    ASSERT_TRUE(m_alice);
    // Once from flight, and then twice while the world of the game is still being built, by the flight's key and by
    // the PDA's: either is kept until the world stands, and then the flight leaves. The bar takes a second and a half
    // to fill, so a look falls on the loading screen.
    struct sRound {
        const char* key;
        bool while_loading;
    };
    for (const sRound round : {sRound{"F10", false}, sRound{"F10", true}, sRound{"Escape", true}}) {
        SCOPED_TRACE(testing::Message() << round.key << (round.while_loading ? " while loading" : " in flight"));
        if (round.while_loading) {
            ASSERT_NO_FATAL_FAILURE(Join(*m_alice));
            ASSERT_TRUE(Sees(*m_alice, ShowsLoadingScreen));
        } else {
            ASSERT_TRUE(JoinAndFly(*m_alice));
        }
        m_alice->Press(round.key);
        ASSERT_TRUE(Sees(*m_alice, AtNetworkPage));
    }
    // A look may fall on a frame where the page's glare crosses the list: the most that any of a few looks reads.
    const Lettering page("ocrb_8pt", "icNetworkScreen");
    const Lettering pda("ocrb_8pt", "icPDAOverlayManager");
    ASSERT_TRUE(Sees(*m_alice, [&](const Picture& screen) { return page.IsIn(screen) && pda.IsIn(screen); }));
    int32_t pages = 0;
    int32_t pdas = 0;
    for (int look = 0; look < 10; ++look) {
        const Picture screen = m_alice->Look();
        pages = std::max(pages, Count(screen, page));
        pdas = std::max(pdas, Count(screen, pda));
    }
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(pdas, 1);
}

TEST_F(MultiplayerTest, AServerThatFallsSilentIsReportedAndLeftWithinThePlayersTimeOut) {
    ASSERT_TRUE(StartServer("deathmatch"));
    m_alice = AddPlayer("Alice");
    ASSERT_TRUE(m_alice);
    ASSERT_TRUE(JoinAndFly(*m_alice));
    ASSERT_TRUE(Awaits([&] { return m_server->Output().find("Alice joined") != std::string::npos; }));

    m_server->Kill();
    // Two seconds of silence, and a little for the frame that tells.
    EXPECT_TRUE(Sees(
        *m_alice, [](const Picture& screen) { return ShowsMessage(screen, "The link to the server is interrupted"); },
        std::chrono::seconds(6)));
    // The players' time-out is ten seconds; the world does not stand frozen for a minute.
    ASSERT_TRUE(Reads(*m_alice, Menu("The link to the server was lost"), std::chrono::seconds(20)));
    EXPECT_TRUE(Menu("Join").IsIn(m_alice->Look()));
}

}  // namespace
