#include <chrono>
#include <cstdio>
#include <optional>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"

namespace {

using namespace screens;

/// A newcomer's fight against the first wave: the key of the nearest hostile, the autopilot's approach and the
/// trigger held, and nothing else. The missiles, the power keys and the shields are left alone.
class FirstWaveTest : public GameTest {
protected:
    enum eOutcome { kWon, kLost, kStalled };

    /// One new game, to the end of the first wave or of the player's ship. The trigger stays held; the key of the
    /// nearest hostile targets a raider, and the approach key goes again until the target display lets go of it when
    /// it breaks up, which a second press of an engaged approach leaves alone. The second wave comes the moment the
    /// first is gone, a corvette and two raiders that add three contacts to the station. A win is counted only when
    /// the score sheet, called up by its key, counts both raiders of the first wave.
    /// A lost ship leaves the director's end view, which the score sheet follows by itself; the skip key goes on
    /// from the sheet to the main menu, whose Quit ends the game.
    void LeaveTheEndView() {
        m_flying = false;
        constexpr int kLooksPerPress = 120;
        const Lettering press_space = Page("PRESS SPACE TO CONTINUE");
        constexpr std::chrono::seconds kUntilTheSheet(15);
        ASSERT_TRUE(Sees([&](const Picture& screen) { return press_space.IsIn(screen); }, kUntilTheSheet));
        const Lettering new_game = Menu("New game");
        ASSERT_TRUE(PressUntil(
            "space", [&](const Picture& screen) { return new_game.IsIn(screen); }, kLooksPerPress));
        QuitFromMenu();
    }

    eOutcome FightTheFirstWave() {
        constexpr int kLooksPerPress = 40;
        const Lettering three_contacts = Small("3 CONTACTS");
        EXPECT_TRUE(Sees([&](const Picture& screen) { return three_contacts.IsIn(screen); }));
        const Lettering four_contacts = Small("4 CONTACTS");
        const auto lost = [](const Picture& screen) { return !ShowsHUD(screen); };
        const auto over = [&](const Picture& screen) { return four_contacts.IsIn(screen) || lost(screen); };
        m_desktop.Do({"keydown", "space"});
        // Two raiders, and a target that breaks off the approach may need it again.
        constexpr int kRuns = 6;
        // The raiders dodge, and the sanitizers slow each frame.
        constexpr std::chrono::minutes kUntilKilled(6);
        bool ended = false;
        for (int run = 0; run < kRuns && !ended; ++run) {
            if (!PressUntil(
                    "r", [&](const Picture& screen) { return ShowsHostileTargeted(screen) || over(screen); },
                    kLooksPerPress))
                break;
            ended = over(m_desktop.Look());
            if (!ended)
                ended = !PressUntil(
                    "a", [&](const Picture& screen) { return !ShowsHostileTargeted(screen) || over(screen); },
                    kLooksPerPress, kUntilKilled);
            ended = ended || over(m_desktop.Look());
        }
        m_desktop.Do({"keyup", "space"});
        if (lost(m_desktop.Look()))
            return kLost;
        if (!four_contacts.IsIn(m_desktop.Look()))
            return kStalled;
        const std::optional<int64_t> ships = ShipsShotDown(kLooksPerPress);
        EXPECT_EQ(ships, 2);
        return ships == 2 ? kWon : kStalled;
    }
};

TEST_F(FirstWaveTest, ANewcomerWhoTargetsApproachesAndFiresWinsTheFirstWaveMostTimes) {
    // Up to three new games, until most of them are won or can no longer be.
    constexpr int kGames = 3;
    constexpr int kMost = kGames / 2 + 1;
    int won = 0;
    int played = 0;
    while (played < kGames && won < kMost && played - won <= kGames - kMost && !HasFatalFailure()) {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Fly());
        const eOutcome outcome = FightTheFirstWave();
        ++played;
        if (outcome == kWon)
            ++won;
        std::printf("Game %d: %s\n", played, outcome == kWon ? "won" : outcome == kLost ? "lost" : "stalled");
        if (outcome == kLost)
            LeaveTheEndView();
        else
            QuitFromFlight();
    }
    EXPECT_GE(won, kMost) << "won " << won << " of " << played;
}

}  // namespace
