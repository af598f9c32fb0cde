// The LDS drive as a player meets it by keys: refused with the station close ahead, flown by hand at the giant
// beside it, and flown by the autopilot to the giant's Lagrange point.

#include <chrono>
#include <functional>
#include <optional>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"

namespace {

class LdsStoryTest : public GameTest {
protected:
    /// Damage from a body: a collision, or the heat of a planet or a sun.
    static bool Hurt(const Picture& screen) { return Says(screen, "COLLISION DAMAGE") || Says(screen, "HEAT DAMAGE"); }
    /// The ship's speed beside the reticle, which gives way to the LDS gauge while the drive runs.
    static bool ShowsSpeedReadout(const Picture& screen) {
        constexpr FcRect<int32_t> kReadout(340, 374, 420, 394);
        return Small("m/s").Find(screen, kReadout).has_value();
    }
    /// The keys move the throttle a third of the way a second; the drive's speed follows it, steeply at the top.
    void OpenTheThrottle() const {
        constexpr int kWholeWay = 5000;
        Hold("equal", kWholeWay);
    }
    /// Waits for the condition, and answers whether the screen showed damage from a body meanwhile.
    bool HurtUntil(const std::function<bool(const Picture&)>& condition, std::chrono::seconds limit) {
        bool hurt = false;
        const bool met = Sees(
            [&](const Picture& screen) {
                hurt = hurt || Hurt(screen);
                return hurt || condition(screen);
            },
            limit);
        EXPECT_TRUE(met || hurt) << "waited in vain";
        return hurt;
    }
};

constexpr int kLooksPerPress = 60;

TEST_F(LdsStoryTest, TheDriveWillNotCarryTheShipIntoTheStationAhead) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    // A new game begins 4 km short of the Anchorage, facing it: the warm-up alone would reach the station.
    ASSERT_TRUE(PressUntil(
        "j", [](const Picture& screen) { return Says(screen, "LDS INHIBITED"); }, kLooksPerPress));
    constexpr std::chrono::seconds kLongerThanTheWarmUp(12);
    EXPECT_FALSE(Awaits([&] { return Hurt(m_desktop.Look()); }, kLongerThanTheWarmUp));
    ASSERT_TRUE(m_game->IsRunning());
    // Still where it was, as the speed beside the reticle says between the flickers of the raiders' hits, which
    // nudge the ship a metre a second or so.
    constexpr std::chrono::seconds kAFewLooks(10);
    EXPECT_TRUE(Sees([](const Picture& screen) { return Says(screen, "+00") || Says(screen, "-00"); }, kAFewLooks));
}

TEST_F(LdsStoryTest, ByHandTheDriveRunsAtTheGiantAtSpeedAndDropsOutShortOfIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    // The giant lies a third of a turn to the right of the station; a little to the right of it, the station is
    // off the nose and the heat of the giant still on the way.
    constexpr int kTurn = 300;
    Hold("Right", kTurn);
    OpenTheThrottle();
    m_desktop.Press("j");
    ASSERT_TRUE(Sees([](const Picture& screen) { return !ShowsSpeedReadout(screen); })) << "The drive never ran";
    // Tens of thousands of kilometres away: at the drive's least speed the run would take most of a day.
    constexpr std::chrono::minutes kLongRun(4);
    EXPECT_FALSE(HurtUntil([](const Picture& screen) { return Says(screen, "LDS DISENGAGED"); }, kLongRun));
    // Out of LDS short of the giant, the ship brakes well before it.
    constexpr std::chrono::seconds kBraking(15);
    EXPECT_FALSE(Awaits([&] { return Hurt(m_desktop.Look()); }, kBraking));
    ASSERT_TRUE(m_game->IsRunning());
    EXPECT_TRUE(Sees(ShowsSpeedReadout));
}

TEST_F(LdsStoryTest, TheAutopilotsDriveCarriesTheShipToTheLagrangePoint) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    // The star map lists the bodies round the giant; the menu keys step to its Lagrange point, and choosing it
    // makes it the way point.
    ASSERT_TRUE(PressUntil(
        "Tab", [](const Picture& screen) { return Page("SYSTEM:").IsIn(screen); }, kLooksPerPress));
    const Lettering point = Page("SELECTED:Redod II L-Point");
    ASSERT_TRUE(PressUntil(
        "shift+Right", [&](const Picture& screen) { return point.IsIn(screen); }, kLooksPerPress));
    ASSERT_TRUE(PressUntil(
        "h", [&](const Picture& screen) { return !point.IsIn(screen); }, kLooksPerPress));

    // The contact list gives its range in megametres from here, and in thousands of metres once the run nears its
    // end.
    const auto range_in = [](const Picture& screen, const char* unit) {
        const std::optional<FcRect<int32_t>> row = Small("LPNT").Find(screen);
        if (!row)
            return false;
        constexpr int32_t kRangeColumn = 120;
        constexpr int32_t kSlack = 3;
        const FcRect<int32_t> range(row->right, row->top - kSlack, row->right + kRangeColumn, row->top + kSlack);
        return Small(unit).Find(screen, range).has_value();
    };
    ASSERT_TRUE(PressUntil(
        "a", [&](const Picture& screen) { return Says(screen, "AUTOPILOT: APPROACHING") && range_in(screen, "Mm"); },
        kLooksPerPress));
    ASSERT_TRUE(Sees([](const Picture& screen) { return !ShowsSpeedReadout(screen); })) << "The drive never ran";
    // Some 900,000 km, which the drive covers in about a minute.
    constexpr std::chrono::minutes kLongRun(5);
    EXPECT_FALSE(HurtUntil([&](const Picture& screen) { return range_in(screen, "k"); }, kLongRun));
}

}  // namespace
