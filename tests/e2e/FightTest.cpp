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

TEST_F(FightTest, ThePlayerTargetsTheNearestHostileAndFiresOnIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    // The weapon's display comes a few frames after the first.
    ASSERT_TRUE(Sees(ShowsFullCharge));
    ASSERT_FALSE(ShowsHostileTargeted(m_desktop.Look()));

    // The flight takes commands a little after it first shows, so the key of the nearest hostile is pressed until
    // the target display answers.
    constexpr int kLooksPerPress = 40;
    ASSERT_TRUE(Awaits([&] {
        m_desktop.Press("r");
        for (int look = 0; look < kLooksPerPress; ++look)
            if (ShowsHostileTargeted(m_desktop.Look()))
                return true;
        return false;
    }));

    // Each bolt takes its share of the charge, faster than the cannon recharges while the trigger is held.
    m_desktop.Do({"keydown", "space"});
    EXPECT_TRUE(Sees(ShowsDrainedCharge));
    m_desktop.Do({"keyup", "space"});
    EXPECT_TRUE(Sees(ShowsHostileTargeted));
}

}  // namespace
