/*
 * Checks colours as packed integers, as hue, saturation and value, and as ramps between keys.
 * Components are floats that are not held to the range 0 to 1, so several tests fix what becomes
 * of values outside it.
 */
#include "engine/utils/maths/Colour.h"
#include "tests/support/Maths.h"

TEST(ColourTest, EveryByteSurvivesPacking) {
    for (uint32_t level = 0; level < 256; ++level) {
        const auto byte = static_cast<uint8_t>(level);
        // Packing truncates, so a byte stored as a float slightly too small would come back one
        // lower.
        ASSERT_EQ(FcColour(byte, uint8_t{0}, byte).Pack(1), 0xFF000000 | level << 16 | level);
    }
}

TEST(ColourTest, PackTruncatesAndCarriesOverflow) {
    // Alpha takes the top byte, then red, green and blue. Half of 255 is 127.5, cut to 0x7F, and a
    // quarter is 63.75, cut to 0x3F.
    EXPECT_EQ(FcColour(1, 0.5f, 0.25f).Pack(0.5f), 0x7FFF7F3Fu);
    // Red becomes 257, or 0x101, whose upper bit is added to the alpha of 0x7F and makes it 0x80.
    // Below, blue becomes -1 and borrows from green.
    EXPECT_EQ(FcColour::Pack(1.01f, 0, 0, 0.5f), 0x80010000u);
    EXPECT_EQ(FcColour::Pack(0, 1, -0.005f, 0), 0x0000FEFFu);
}

TEST(ColourTest, ConvertsToAndFromHSVInEverySector) {
    // Hue is in radians, with -1 for greys, which have none. For (0.8, 0.5, 0.4) the spread is
    // 0.4, so saturation is 0.4 / 0.8 and hue is 60 * 0.1 / 0.4 = 15 degrees.
    const std::pair<FcColour, FcVector> cases[] = {
        {FcColour::Black(), {-1, 0, 0}},
        {FcColour::Grey(), {-1, 0, 0.5f}},
        {FcColour::Red(), {0, 1, 1}},
        {{0.8f, 0.5f, 0.4f}, {FDegreesToRadians(15), 0.5f, 0.8f}},
        {{0.7f, 0.8f, 0.4f}, {FDegreesToRadians(75), 0.5f, 0.8f}},
        {{0.4f, 0.8f, 0.5f}, {FDegreesToRadians(135), 0.5f, 0.8f}},
        {{0.4f, 0.7f, 0.8f}, {FDegreesToRadians(195), 0.5f, 0.8f}},
        {{0.5f, 0.4f, 0.8f}, {FDegreesToRadians(255), 0.5f, 0.8f}},
        {{0.8f, 0.4f, 0.7f}, {FDegreesToRadians(315), 0.5f, 0.8f}},
    };
    for (const auto& [rgb, hsv] : cases) {
        EXPECT_TRUE(IsNear(rgb.GetHSV(), hsv));
        FcColour colour = FcColour::White();
        colour.SetHSV(hsv);
        EXPECT_TRUE(IsNear(colour, rgb));
    }
}

TEST(ColourTest, SetHSVTakesAFullTurnButIgnoresOtherOddHues) {
    FcColour colour;
    colour.SetHSV({kTwoPi, 1, 1});
    EXPECT_EQ(colour, FcColour::Red());
    // The last value has no saturation but a real hue, and is ignored too; the greys accepted
    // above came with a hue of -1.
    for (const FcVector hsv :
         {FcVector(7, 1, 1), FcVector(-0.5f, 1, 0.5f), FcVector(NAN, 1, 1), FcVector(1, 0, 0.25f)}) {
        colour.SetHSV(hsv);
        EXPECT_EQ(colour, FcColour::Red()) << hsv;
    }
}

TEST(ColourTest, RampExtrapolatesBelowItsKeysAndHoldsAbove) {
    const FcColour colours[] = {FcColour::Black(), FcColour::White(), FcColour::Red()};
    const float keys[] = {0, 1, 3};
    EXPECT_EQ(FcColour::TableLERP(colours, keys, -0.5f), FcColour(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(FcColour::TableLERP(colours, keys, 0.5f), FcColour::Grey());
    // From key 1 to key 3, 2.5 is 0.75 of the way, which leaves 0.25 of white's green and blue.
    EXPECT_EQ(FcColour::TableLERP(colours, keys, 2.5f), FcColour(1, 0.25f, 0.25f));
    EXPECT_EQ(FcColour::TableLERP(colours, keys, 9), FcColour::Red());
}

TEST(ColourTest, MalformedRampsStillGiveAColour) {
    const std::vector colours{FcColour::Red(), FcColour::Green()};
    // Equal keys leave no span to blend over, and the later colour is given. With lists of unequal
    // length only the complete pairs count, and with none the result is black.
    EXPECT_EQ(FcColour::TableLERP(colours, std::vector{1.0f, 1.0f}, 0), FcColour::Green());
    EXPECT_EQ(FcColour::TableLERP(colours, std::vector{0.0f}, 5), FcColour::Red());
    EXPECT_EQ(FcColour::TableLERP(colours, std::vector{0.0f, 1.0f, 9.0f}, 5), FcColour::Green());
    EXPECT_EQ(FcColour::TableLERP(colours, {}, 0), FcColour::Black());
}
