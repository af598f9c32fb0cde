// The event log as a player reads it: a warning that the game gives again and again while it holds is one line.

#include <cstdint>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"

namespace {

class LogStoryTest : public GameTest {
protected:
    /// The lines of the picture that show the text, counted from the top.
    static int32_t Lines(const Picture& screen, const Lettering& text) {
        int32_t count = 0;
        int32_t top = 0;
        while (const auto found = text.Find(screen, {0, top, Desktop::kWidth, Desktop::kHeight})) {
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
    constexpr int kThrottleUp = 2000;
    Hold("equal", kThrottleUp);
    const Lettering caution{"ocrb_18pt", "PROXIMITY WARNING", -5};
    ASSERT_TRUE(Sees([&](const Picture& screen) { return caution.IsIn(screen); })) << "The ship gave no warning";

    // The caution shows for as long as the warning holds; the log has a line for it once. The ship may bounce off
    // the station and close on it again, which is a new warning, but a line for every report filled the page.
    const Lettering title = Page("EVENT LOG");
    ASSERT_TRUE(PressInFlightUntil(
        "l", [&](const Picture& screen) { return title.IsIn(screen); }, kLooksPerPress));
    const int32_t lines = Lines(m_desktop.Look(), Page("PROXIMITY WARNING"));
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 2);
    m_desktop.Press("l");
}

}  // namespace
