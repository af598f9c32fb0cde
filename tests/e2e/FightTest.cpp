#include <algorithm>
#include <chrono>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;

/// The target display, in the HUD's upper left: empty but for its caption until a ship is targeted, when it draws
/// the ship's model in the red of hostiles.
constexpr FcRect<int32_t> kTargetDisplay(16, 84, 140, 200);
/// The right end of the current weapon's charge bar, beside the weapon's name: full before the first shot, drained
/// while the trigger is held.
constexpr FcRect<int32_t> kChargeBarEnd(110, 26, 122, 38);
/// The target's hull bar, under its model: green while the hull is whole, turning amber and then red as it is
/// damaged.
constexpr FcRect<int32_t> kTargetHullBar(16, 210, 42, 224);
/// The orange and yellow of the HUD.
constexpr uint8_t kBright = 150;

bool ShowsHostileTargeted(const Picture& picture) {
    constexpr int32_t kFewestModelPixels = 15;
    const auto hostile_red = [](Picture::sColour c) {
        constexpr int kDimmest = 100;
        return c.red >= kDimmest && 2 * c.green < c.red && 2 * c.blue < c.red;
    };
    return picture.Count(hostile_red, kTargetDisplay) > kFewestModelPixels;
}

/// The lit part of the hull bar has turned from green towards amber: its red is near its green.
bool ShowsHostileDamaged(const Picture& picture) {
    constexpr uint8_t kLit = 60;
    int32_t red = 0;
    int32_t green = 0;
    for (int32_t y = kTargetHullBar.top; y < kTargetHullBar.bottom; ++y) {
        for (int32_t x = kTargetHullBar.left; x < kTargetHullBar.right; ++x) {
            const Picture::sColour c = picture.Colour(x, y);
            if (std::max(c.red, c.green) >= kLit) {
                red += c.red;
                green += c.green;
            }
        }
    }
    return green > 0 && 5 * red >= 4 * green;
}

/// Most of that end of the bar lit, or most of it dark.
bool ShowsFullCharge(const Picture& picture) {
    return 4 * picture.Count(kBright, kChargeBarEnd) > 3 * kChargeBarEnd.Width() * kChargeBarEnd.Height();
}
bool ShowsDrainedCharge(const Picture& picture) {
    return 4 * picture.Count(kBright, kChargeBarEnd) < kChargeBarEnd.Width() * kChargeBarEnd.Height();
}

class FightTest : public GameTest {};

TEST_F(FightTest, ANewGameShowsTheHUDTheSunAPlanetAndTheStars) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    EXPECT_TRUE(
        Sees([](const Picture& screen) { return ShowsFlight(screen) && ShowsSun(screen) && ShowsPlanet(screen); }));
}

TEST_F(FightTest, ThePlayerTargetsTheNearestHostileClosesOnItAndDamagesIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    // The weapon's display comes a few frames after the first.
    ASSERT_TRUE(Sees(ShowsFullCharge));
    ASSERT_FALSE(ShowsHostileTargeted(m_desktop.Look()));

    // The key of the nearest hostile.
    constexpr int kLooksPerPress = 40;
    ASSERT_TRUE(PressUntil("r", ShowsHostileTargeted, kLooksPerPress));
    ASSERT_FALSE(ShowsHostileDamaged(m_desktop.Look()));

    // Each bolt takes its share of the charge, faster than the cannon recharges while the trigger is held.
    m_desktop.Do({"keydown", "space"});
    EXPECT_TRUE(Sees(ShowsDrainedCharge));

    // The autopilot's approach closes on the target while the trigger stays held, and the aim assist turns the
    // bolts onto it once it is near the nose. The key goes again until the hits show, which a second press of an
    // engaged approach leaves alone. The raiders dodge, and the sanitizers slow each frame.
    constexpr std::chrono::minutes kUntilHit(6);
    EXPECT_TRUE(PressUntil("a", ShowsHostileDamaged, kLooksPerPress, kUntilHit));
    m_desktop.Do({"keyup", "space"});
    EXPECT_TRUE(Sees(ShowsHostileTargeted));
}

TEST_F(FightTest, APlayerWhoDoesNothingIsKilledAndTheScoreSheetLeadsBackToTheMenu) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    // The raiders need some minutes of game time to wear the fighter down, and the sanitizers slow each frame.
    constexpr std::chrono::minutes kUntilKilled(12);
    ASSERT_TRUE(Sees([](const Picture& screen) { return !ShowsHUD(screen); }, kUntilKilled))
        << "The player is still alive";
    m_flying = false;

    // The director's end view takes the skip key to the score sheet, and again to the main menu. A press that comes
    // before the end view listens is lost, so the key goes again, after time enough for a slow frame.
    constexpr int kLooksPerPress = 120;
    const Lettering column = Page("THIS FLIGHT");
    const Lettering press_space = Page("PRESS SPACE TO CONTINUE");
    ASSERT_TRUE(PressUntil(
        "space", [&](const Picture& screen) { return column.IsIn(screen) && press_space.IsIn(screen); },
        kLooksPerPress));
    // A player who never fired has nothing counted.
    EXPECT_EQ(NumberAfter(m_desktop.Look(), "KILLS"), 0);
    const Lettering new_game = Menu("New game");
    ASSERT_TRUE(PressUntil(
        "space", [&](const Picture& screen) { return new_game.IsIn(screen); }, kLooksPerPress));

    // The menu takes the pointer and the keys again, and Quit ends the game cleanly.
    QuitFromMenu();
}

}  // namespace
