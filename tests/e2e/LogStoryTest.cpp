// The event log as a player reads it: a warning that the game gives again and again while it holds is one line.

#include <algorithm>
#include <cstdint>
#include <optional>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"

namespace {

class LogStoryTest : public GameTest {
protected:
    /// The lines of the picture that show the text, counted from the top, down to the row given.
    static int32_t Lines(const Picture& screen, const Lettering& text, int32_t bottom = Desktop::kHeight) {
        int32_t count = 0;
        int32_t top = 0;
        while (const auto found = text.Find(screen, {0, top, Desktop::kWidth, bottom})) {
            ++count;
            top = found->top + 1;
        }
        return count;
    }
};

TEST_F(LogStoryTest, AProximityWarningIsLoggedOnceWhileItHolds) {
    SwitchOnDeveloperMode();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    // The station lies nearest the middle of the view as the game starts. The developer's jump puts the ship by it,
    // and the throttle drives it in: the ship warns of the station on every frame on which it is closing on it.
    constexpr int kLooksPerPress = 50;
    const Lettering station = Small("REDOD ANCHORAGE");
    ASSERT_TRUE(PressInFlightUntil(
        "t", [&](const Picture& screen) { return station.IsIn(screen); }, kLooksPerPress))
        << "The station was not targeted";
    m_desktop.Press("ctrl+j");

    // The log page stays open over the flight, and shows each line as the log takes it. A warning that comes back
    // after two seconds without it is a new one to the log, as when the ship bounces off the station and creeps back
    // at it; but from the first frame on which the ship closes on the station to the one on which it hits it, it is
    // warned on frame after frame, and in that time the log takes no second line. The collision's own line ends the
    // watch, so that it covers the whole approach in the game's time, however slowly this machine runs the game.
    const Lettering title = Page("EVENT LOG");
    ASSERT_TRUE(PressInFlightUntil(
        "l", [&](const Picture& screen) { return title.IsIn(screen); }, kLooksPerPress));
    const Lettering line = Page("PROXIMITY WARNING");
    ASSERT_EQ(Lines(m_desktop.Look(), line), 0);
    constexpr int kThrottleUp = 2000;
    Hold("equal", kThrottleUp);
    // A look can miss a line, as where the flight behind the page is bright, so each look counts what it can, and
    // the most that any look saw is what the page holds. The approach is mostly flown while the throttle is held, so
    // the first look may already show the collision; the page keeps the lines above the first collision line, and
    // the watch goes on until a look reads the warning there, counting only what stands above it.
    const Lettering hit = Page("COLLISION DAMAGE");
    int32_t most = 0;
    ASSERT_TRUE(Sees([&](const Picture& screen) {
        const std::optional<FcRect<int32_t>> first_hit = hit.Find(screen);
        const int32_t seen = Lines(screen, line, first_hit ? first_hit->top : Desktop::kHeight);
        most = std::max(most, seen);
        return first_hit && seen > 0;
    })) << "No look read a warning above the line of the ship's collision with the station";
    EXPECT_EQ(most, 1) << "Lines for the one warning of the approach";
    m_desktop.Press("l");
}

}  // namespace
