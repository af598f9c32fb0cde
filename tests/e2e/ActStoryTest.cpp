// The act as a player meets it by keys: docking at the station and leaving it again, the Kestrel's programs, its
// weapon links and decoys, and the end of the act when both waves are destroyed.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;

using ActStoryTest = GameTest;

constexpr int kLooksPerPress = 60;

/// The station's room stacks its buttons from the middle of the display down, Launch and then the PDA. A marked one
/// has a square at the left end of its box, level with its line of text.
enum eRoomRow { kLaunch, kRoomPDA };
bool IsRoomButtonMarked(const Picture& screen, int32_t row) {
    constexpr int32_t kMarkLeft = Desktop::kWidth / 2 - 150 + 12;
    constexpr int32_t kMarkSize = 8;
    constexpr int32_t kLineMiddle = 8;
    constexpr int32_t kRowHeight = 48;
    const int32_t middle = Desktop::kHeight / 2 + row * kRowHeight + kLineMiddle;
    const FcRect<int32_t> mark(kMarkLeft, middle - kMarkSize / 2, kMarkLeft + kMarkSize, middle + kMarkSize / 2);
    return 2 * screen.Count(kVisible, mark) > mark.Width() * mark.Height();
}
bool MarksOnly(const Picture& screen, eRoomRow row) {
    return IsRoomButtonMarked(screen, row) && !IsRoomButtonMarked(screen, row == kLaunch ? kRoomPDA : kLaunch);
}

TEST_F(ActStoryTest, ThePlayerDocksAtTheAnchorageAndLaunchesAgain) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    // The autopilot names the station it docks with, flies to its bay, and the station's screen opens over the
    // flight, with the way back out focused first.
    const Lettering docking = Small("DOCKING WITH");
    const Lettering station = Small("Redod Anchorage");
    ASSERT_TRUE(PressUntil(
        "d", [&](const Picture& screen) { return docking.IsIn(screen) && station.IsIn(screen); }, kLooksPerPress));
    // Its buttons are in the HUD's large lettering.
    constexpr int32_t kLargeKern = -5;
    const Lettering launch("ocrb_18pt", "Launch", kLargeKern);
    const Lettering pda("ocrb_18pt", "PDA", kLargeKern);
    const auto docked = [&](const Picture& screen) { return launch.IsIn(screen) && pda.IsIn(screen); };
    constexpr std::chrono::minutes kUntilDocked(5);
    ASSERT_TRUE(Sees(docked, kUntilDocked)) << "The station's screen never opened";
    EXPECT_FALSE(ShowsReticle(m_desktop.Look()));
    // It names the station, and the bar at its left names the diorama behind it.
    const Lettering name("ocrb_18pt", "Redod Anchorage", kLargeKern);
    const Lettering bay("handelgothicbt_8pt", "MAIN BAY");
    EXPECT_TRUE(Sees([&](const Picture& screen) { return name.IsIn(screen) && bay.IsIn(screen); }));

    // Its PDA offers the options, and going back from it leads to the station's room again, not into the flight.
    const Lettering options("ocrb_18pt", "Options", kLargeKern);
    ASSERT_TRUE(PressUntil(
        "Escape", [&](const Picture& screen) { return options.IsIn(screen) && !launch.IsIn(screen); }, kLooksPerPress));
    ASSERT_TRUE(PressUntil("Escape", docked, kLooksPerPress));

    // Opened by its button, the PDA leaves that button marked as the room comes back; up from it is Launch again.
    ASSERT_TRUE(Sees([](const Picture& screen) { return MarksOnly(screen, kLaunch); }));
    ASSERT_TRUE(PressUntil(
        "Down", [](const Picture& screen) { return MarksOnly(screen, kRoomPDA); }, kLooksPerPress));
    m_desktop.Press("Return");
    ASSERT_TRUE(Sees([&](const Picture& screen) { return options.IsIn(screen) && !launch.IsIn(screen); }));
    ASSERT_TRUE(PressUntil(
        "Escape", [&](const Picture& screen) { return docked(screen) && MarksOnly(screen, kRoomPDA); },
        kLooksPerPress));
    ASSERT_TRUE(PressUntil(
        "Up", [](const Picture& screen) { return MarksOnly(screen, kLaunch); }, kLooksPerPress));

    // Launch, marked again, undocks: the screen goes and the flight comes back.
    ASSERT_TRUE(PressUntil(
        "Return", [&](const Picture& screen) { return !docked(screen) && ShowsFlight(screen); }, kLooksPerPress));
    const Lettering undocking = Small("UNDOCKING");
    EXPECT_TRUE(Sees([&](const Picture& screen) { return undocking.IsIn(screen); }));

    // The act goes on in the flight after the station's screen: docking again opens it again.
    ASSERT_TRUE(PressUntil("d", docked, kLooksPerPress, kUntilDocked)) << "The station's screen did not open again";
}

TEST_F(ActStoryTest, TheUndockKeyLeavesTheStationsScreenForTheFlight) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    constexpr int32_t kLargeKern = -5;
    const Lettering launch("ocrb_18pt", "Launch", kLargeKern);
    ASSERT_TRUE(PressUntil(
        "d", [](const Picture& screen) { return Says(screen, "DOCKING WITH"); }, kLooksPerPress));
    constexpr std::chrono::minutes kUntilDocked(5);
    ASSERT_TRUE(Sees([&](const Picture& screen) { return launch.IsIn(screen); }, kUntilDocked))
        << "The station's screen never opened";

    ASSERT_TRUE(PressUntil(
        "u", [&](const Picture& screen) { return !launch.IsIn(screen) && ShowsFlight(screen); }, kLooksPerPress));
    EXPECT_TRUE(Sees([](const Picture& screen) { return Says(screen, "UNDOCKING"); }));
}

TEST_F(ActStoryTest, ALaunchedShipLeavesNoseFirstAndFullThrottleTakesItAwayUnharmed) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    constexpr int32_t kLargeKern = -5;
    const Lettering launch("ocrb_18pt", "Launch", kLargeKern);
    ASSERT_TRUE(PressUntil(
        "d", [](const Picture& screen) { return Says(screen, "DOCKING WITH"); }, kLooksPerPress));
    constexpr std::chrono::minutes kUntilDocked(5);
    ASSERT_TRUE(Sees([&](const Picture& screen) { return launch.IsIn(screen); }, kUntilDocked))
        << "The station's screen never opened";
    ASSERT_TRUE(PressUntil(
        "Return", [&](const Picture& screen) { return !launch.IsIn(screen) && ShowsFlight(screen); }, kLooksPerPress));

    // Throttle wide open, the ship flies on the way it faces, out of the bay and away from the station: no warning
    // of the station close ahead, and no collision, for ten seconds.
    constexpr int kToFullThrottle = 3000;
    Hold("equal", kToFullThrottle);
    const auto harmed = [](const Picture& screen) {
        return Says(screen, "PROXIMITY WARNING") || Says(screen, "COLLISION DAMAGE");
    };
    constexpr std::chrono::seconds kFullThrottle(10);
    EXPECT_FALSE(Sees(harmed, kFullThrottle)) << "the ship was flown into the station";
    EXPECT_TRUE(m_game->IsRunning());
}

TEST_F(ActStoryTest, ZoomNarrowsTheViewAndMatchVelocityPursuesTheTarget) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    ASSERT_TRUE(Sees(ShowsSun));

    // Zoomed in, the view is too narrow to hold the sun, which lies far off to the left of ahead. The key is a
    // toggle that the HUD answers at once, but the view narrows over half a second of the game's time, which is many
    // looks on a busy machine: the key goes again only until the answer shows, lest it turn the zoom back off.
    ASSERT_TRUE(PressUntil(
        "z", [](const Picture& screen) { return Says(screen, "ZOOM ON"); }, kLooksPerPress));
    ASSERT_TRUE(Sees([](const Picture& screen) { return Says(screen, "ZOOM ON") && !ShowsSun(screen); }));
    ASSERT_TRUE(PressUntil(
        "z", [](const Picture& screen) { return Says(screen, "ZOOM OFF"); }, kLooksPerPress));
    ASSERT_TRUE(Sees([](const Picture& screen) { return Says(screen, "ZOOM OFF") && ShowsSun(screen); }));

    // Matching velocity needs a target; with the nearest hostile targeted the pursuit program takes it on.
    ASSERT_TRUE(PressUntil(
        "r", [](const Picture& screen) { return Small("RAIDER").IsIn(screen); }, kLooksPerPress));
    ASSERT_TRUE(PressUntil(
        "m", [](const Picture& screen) { return Says(screen, "AUTOPILOT: PURSUING"); }, kLooksPerPress));
}

TEST_F(ActStoryTest, TheLinkKeySwitchesFireModesAndTheCountermeasureKeyDropsADecoy) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    // The act links the cannons at the start; the key goes from one mode of the link to the other and back.
    ASSERT_TRUE(PressUntil(
        "b", [](const Picture& screen) { return Says(screen, "SALVO FIRE") || Says(screen, "CHAIN FIRE"); },
        kLooksPerPress));
    const bool salvo = Says(m_desktop.Look(), "SALVO FIRE");
    ASSERT_TRUE(PressUntil(
        "b", [&](const Picture& screen) { return Says(screen, salvo ? "CHAIN FIRE" : "SALVO FIRE"); }, kLooksPerPress));

    ASSERT_TRUE(PressUntil(
        "slash", [](const Picture& screen) { return Says(screen, "COUNTERMEASURE LAUNCHED"); }, kLooksPerPress));
}

TEST_F(ActStoryTest, DestroyingBothWavesClearsTheSystemAndShowsTheScoreSheet) {
    // Developer mode's key destroys the target, so that the story need not fly five fights.
    SwitchOnDeveloperMode();
    if (HasFatalFailure())
        return;

    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    const auto start = std::chrono::steady_clock::now();

    // The HUD says that the system is clear in its event log in the lower left, a few seconds before the score sheet
    // comes, and every look watches for it.
    constexpr FcRect<int32_t> kEventLog(0, Desktop::kHeight - 200, Desktop::kWidth / 2, Desktop::kHeight);
    const Lettering clear_message = Small("VOROVIRIZ IS CLEAR OF RAIDERS");
    const Lettering column = Page("THIS FLIGHT");
    // Where the sheet heads its columns: looking there alone keeps each look short.
    constexpr FcRect<int32_t> kSheetHeading(0, 60, Desktop::kWidth, 110);
    const auto shows_sheet = [&](const Picture& screen) { return column.Find(screen, kSheetHeading).has_value(); };
    bool told = false;
    const auto look = [&] {
        Picture screen = m_desktop.Look();
        told = told || clear_message.Find(screen, kEventLog).has_value();
        return screen;
    };
    // Waits a little for the key's answer, or for the sheet.
    const auto answered = [&](const std::function<bool(const Picture&)>& answer) {
        constexpr std::chrono::seconds kAnswer(5);
        const auto end = std::chrono::steady_clock::now() + kAnswer;
        while (std::chrono::steady_clock::now() < end) {
            const Picture screen = look();
            if (answer(screen) || shows_sheet(screen))
                return;
        }
    };

    // The key of the nearest hostile targets a raider, and the developer's key destroys it; only a target that the
    // target display draws in the red of hostiles is destroyed, never the station. Developer mode lists the screens
    // over the event log's newest lines, so it is on only for each kill: its key turns it on and off, and its red
    // line over the target display shows when it is on. The corvette's wave comes a moment after the first is
    // gone, and the act ends with the score sheet.
    const Lettering developer_mode = Small("NO MISSION TRACKER");
    constexpr std::chrono::minutes kUntilClear(10);
    ASSERT_TRUE(Awaits(
        [&] {
            const Picture screen = look();
            if (shows_sheet(screen))
                return true;
            const bool hostile = ShowsHostileTargeted(screen);
            const bool developer = developer_mode.IsIn(screen);
            if (hostile && developer) {
                m_desktop.Press("ctrl+k");
                answered([](const Picture& later) { return !ShowsHostileTargeted(later); });
                // Off again at once, so that the news of the last kill shows.
                m_desktop.Press("F9");
                answered([&](const Picture& later) { return !developer_mode.IsIn(later); });
            } else if (hostile || developer) {
                m_desktop.Press("F9");
                answered([&](const Picture& later) { return developer_mode.IsIn(later) != developer; });
            } else {
                m_desktop.Press("r");
                answered(ShowsHostileTargeted);
            }
            return false;
        },
        kUntilClear))
        << "The act never ended";
    std::printf("The act was won %.0f s into the flight\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    // The line lasts a few seconds, and may still show beside the sheet.
    constexpr std::chrono::seconds kLineLeft(3);
    if (!told) {
        EXPECT_TRUE(Awaits(
            [&] {
                look();
                return told;
            },
            kLineLeft))
            << "The HUD never said that the system is clear";
    }
    // The sheet counts the five ships of the two waves among the ships shot down.
    EXPECT_EQ(NumberAfter(m_desktop.Look(), "SHIPS"), 5);

    // The objectives page ticks off both waves, and says that the system is clear.
    const std::vector<Lettering> met = {Page("Destroy the two raiders"), Page("Destroy the corvette and its escort"),
                                        Page("Voroviriz is clear of raiders"), Page("SUCCEEDED")};
    const Lettering incomplete = Page("INCOMPLETE");
    ASSERT_TRUE(PressUntil(
        "semicolon",
        [&](const Picture& screen) {
            return std::ranges::all_of(met, [&](const Lettering& line) { return line.IsIn(screen); }) &&
                   !incomplete.IsIn(screen);
        },
        kLooksPerPress));
}

}  // namespace
