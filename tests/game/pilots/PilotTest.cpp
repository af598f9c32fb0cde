/*
 * Checks the resting state of a newly made pilot and the text that panel numbers are turned into.
 */
#include <gtest/gtest.h>

#include "game/pilots/Pilot.h"
#include "game/pilots/steering/AITarget.h"
#include "tests/game/support/YokePilot.h"

namespace {

TEST(PilotTest, ANewPilotAsksNothingAndFliesNoShip) {
    YokePilot pilot;
    const iiPilot::sYoke& yoke = pilot.Yoke();
    EXPECT_EQ(yoke.angular, icEuler{});
    EXPECT_EQ(yoke.lateral, FcGenericVector<float>());
    EXPECT_EQ(yoke.throttle, 0);
    EXPECT_EQ(yoke.mode, iiPilot::sYoke::Throttle);
    EXPECT_FALSE(yoke.undock);
    EXPECT_FALSE(yoke.autopilot_off);
    EXPECT_EQ(pilot.Ship(), nullptr);
    EXPECT_FALSE(pilot.OnAttack(nullptr));
    EXPECT_FALSE(pilot.OnDamage(nullptr));
}

// A label goes in front as "X : ", and label 0 leaves the prefix out altogether. The sample values
// are exact as floats, so the expected decimals hold no rounding noise.
TEST(PilotTest, PanelNumbersHaveFiveDecimalsAndAnExponentWhenHuge) {
    const struct {
        float value;
        char label;
        const char* text;
    } cases[] = {
        {1234.5f, 'X', "X : 1234.50000"},
        {-0.25f, 'P', "P : -0.25000"},
        {2500000, 0, "2.50000e+06"},
        {-1000000, 0, "-1.00000e+06"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(icAITarget::FloatToString(c.value, c.label).CString(), c.text) << c.value;
}

}  // namespace
