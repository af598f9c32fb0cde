/*
 * Checks the clock's text for chosen millisecond counts, and that its panel is wide enough for the
 * widest text and made of whole 16-pixel cells.
 */
#include <gtest/gtest.h>

#include "game/presentation/hud/elements/Clock.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"

namespace {

TEST(ClockTest, ReadsHoursMinutesSecondsAndHundredthsAndWrapsAtAHundredHours) {
    // Fractions of a hundredth are dropped, not rounded: 3723456 is 1 h, 2 min and 3.456 s, shown
    // as 03.45. Hours keep their last two digits, so the largest 32-bit count, 1193 hours and
    // some, reads 93.
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "00:00:00.00"},         {9, "00:00:00.00"},            // whole hundredths only
        {59990, "00:00:59.99"},     {60000, "00:01:00.00"},        // the minute rolls over
        {3599999, "00:59:59.99"},   {3723456, "01:02:03.45"},      // past the hour
        {359999999, "99:59:59.99"}, {360000000, "00:00:00.00"},    // a hundred hours
        {363723456, "01:02:03.45"}, {4294967295u, "93:02:47.29"},  // the last millisecond the game counts
    };
    for (const auto& [milliseconds, reading] : cases)
        EXPECT_EQ(icHUDClock::Reading(milliseconds), FcString(reading)) << milliseconds;
}

using ClockPanelTest = ElementFixture;

TEST_F(ClockPanelTest, ThePanelFitsTheWidestReadingOnItsGrid) {
    // The width is measured from the template in the panel's font, so a change of either is
    // followed here.
    icHUDClock& panel = Add<icHUDClock>();
    float width = 0;
    float height = 0;
    iiHUDElement::MeasureText(iiHUDElement::F_Small, icHUDClock::kTemplate, width, height);
    EXPECT_GE(panel.Width(), width + icHUDClock::kPadding);
    EXPECT_EQ(std::fmod(panel.Width(), 16.0f), 0);
    EXPECT_EQ(std::fmod(panel.Height(), 16.0f), 0);
    EXPECT_EQ(panel.Corner(), iiHUDBlockElement::C_TopRight);
}

}  // namespace
