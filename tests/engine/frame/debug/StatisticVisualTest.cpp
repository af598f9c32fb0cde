/*
 * Checks where the statistic visuals put their text and bars by comparing pictures of what they
 * drew. The fixture owns one layout and one group; a test hangs counters under the group, draws a
 * visual through the layout and reads the device back. The layout moves down with each use, so the
 * vertical positions expected later in a test depend on the draws before them.
 */
#include <gmock/gmock.h>

#include "engine/frame/debug/StatisticLayout.h"
#include "engine/frame/debug/StatisticVisual.h"
#include "engine/graphics/font/Font.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "tests/engine/frame/debug/Picture.h"
#include "tests/support/Graphics.h"

namespace {

// Joins its parent on construction and has its value at once. The tests declare counters as
// locals, which end before the fixture's group does.
struct Counter : FcStatistic {
    Counter(const char* name, int32_t value, FcStatistic* parent) : FcStatistic(name, parent) { SetValue(value); }
};

/// The layout's boxes start at 0, 102 and 114, and the last ends at 300. The font's ink is 8 high.
class StatisticVisualTest : public GraphicsTest {
protected:
    StatisticVisualTest() {
        WriteFile("fonts/test.zrf", TestFont().Bytes());
        // The font file has to be written before this load, and the layout needs the font before a
        // test draws text.
        layout.SetFont(Resources().Load<FcFont>("font:/fonts/test"));
        layout.SetRect({0, 0, 300, 400});
    }

    FtPicture Draw(FcStatisticVisual&& visual, const FcStatistic* statistic) {
        layout.Draw(visual, statistic);
        return TakePicture(Device());
    }

    FcStatisticLayoutList layout;
    FcStatisticComposite group{"Group"};
};

TEST_F(StatisticVisualTest, LayoutSplitsItsWidthAndMovesDown) {
    // A line of 10 moves the boxes to 12, because a gap of 2 is added below it.
    layout.Used(10);
    EXPECT_EQ(layout.TextBox(), FcRect<float>(0, 12, 100, 400));
    EXPECT_EQ(layout.KeyBox(), FcRect<float>(102, 12, 112, 400));
    EXPECT_EQ(layout.ValueBox(), FcRect<float>(114, 12, 300, 400));
    FcStatisticLayoutList narrow;
    narrow.SetRect({0, 0, 10, 400});
    // The width is multiplied by a rounded third instead of being divided by three, and the two
    // results differ as floats.
    EXPECT_EQ(narrow.TextBox().right, 10 * 0.33333334f);
    EXPECT_NE(narrow.TextBox().right, 10 / 3.0f);

    layout.SetTextBoxWidth(50);
    layout.SetKeyBoxWidth(4);
    layout.SetValueBoxWidth(500);
    layout.SetRect({10, 20, 300, 400});
    // The left edge is 10 + 50 + 2 + 4 + 2 = 68. A width that was set explicitly is not cut to the
    // rectangle, so the right edge is 568, beyond 300.
    EXPECT_EQ(layout.ValueBox(), FcRect<float>(68, 20, 568, 400));

    layout.SetJustification(FcStatisticLayout::eJustification::Right);
    // The text box spans 10 to 60 and "Hi" is 14 wide: 60 - 14 = 46 here, and 35 - 7 = 28 when
    // centred.
    EXPECT_EQ(Draw(FcStatisticVisualText("Hi"), nullptr), FtPicture{"white 46,20 Hi"});
    layout.SetJustification(FcStatisticLayout::eJustification::Centre);
    EXPECT_EQ(Draw(FcStatisticVisualText("Hi"), nullptr), FtPicture{"white 28,27 Hi"});
}

TEST_F(StatisticVisualTest, ValueListIndentsGroupsAndShortensLargeNumbers) {
    const Counter plain("a", 1024, &group);
    FcStatisticComposite inner("Inner", &group);
    const Counter kilo("b", 2048, &inner);
    const Counter mega("c", 3145728, &group);
    // Names of groups stay at the left, while values are indented by 16 for each level. Numbers
    // are divided by 1024, so 2048 is 2.00K and 3145728 is 3.00M, but 1024 itself is still written
    // out.
    EXPECT_EQ(Draw(FcStatisticVisualValueList(), &group),
              (FtPicture{"white 0,0 Group", "white 16,7 a=", "white 114,7 1024", "white 0,14 Inner",
                         "white 32,20 b=", "white 114,20 2.00K", "white 16,27 c=", "white 114,27 3.00M"}));

    // The line is as high as the name, without the " =" that follows it.
    const Counter unnamed("", 1, nullptr);
    const float top = layout.TextBox().top;
    EXPECT_EQ(Draw(FcStatisticVisualValueList(), &unnamed).back(), "white 114,34 1");
    // An empty name has no height, which leaves only the gap of 2.
    EXPECT_EQ(layout.TextBox().top, top + 2);
}

TEST_F(StatisticVisualTest, ListBarGivesEachTimerAKeyABarAndItsTime) {
    const Counter quick("quick", 5000, &group);
    const Counter slow("slow", 30000, &group);
    const Counter fair("fair", 15000, &group);
    FtPicture picture = Draw(FcStatisticVisualListBar(), &group);

    constexpr int kTicks = 10;
    // Three shares, their ticks, four draws for each timer and the ticks of the list. Both sets of
    // ticks are cut out below, the first from the front, so that only the telling draws are
    // compared.
    ASSERT_EQ(picture.size(), 3u + kTicks + 3 * 4 + kTicks);
    EXPECT_EQ(picture[3 + kTicks - 1], "white 294,10-295,12");
    picture.erase(picture.begin() + 3, picture.begin() + 3 + kTicks);
    picture.resize(picture.size() - kTicks);
    // The top bar shares 200 units among 50000: 5000 gets 20, 30000 gets 120 and 15000 gets 60.
    // Below it a bar is one unit long for every 1000, and its time follows 3 units after its end,
    // as in 114 + 5 + 3 = 122.
    EXPECT_EQ(picture,
              (FtPicture{"white 114,0-134,8", "red 134,0-254,8", "green 254,0-314,8",                           //
                         "white 0,14 quick", "white 102,14-112,22", "green 114,14-119,22", "white 122,14 5ms",  //
                         "white 0,24 slow", "red 102,24-112,32", "red 114,24-144,32", "white 147,24 30ms",      //
                         "white 0,34 fair", "green 102,34-112,42", "yellow 114,34-129,42", "white 132,34 15ms"}));
}

TEST_F(StatisticVisualTest, OnlyChildHasNoKeyAndLoadingTimesAreInSeconds) {
    const Counter idle("idle", 0, &group);
    // A bar of no length is not drawn, but its time still stands 3 units after where it would end.
    EXPECT_EQ(Draw(FcStatisticVisualListBar(), &group), (FtPicture{"white 0,0 idle", "white 117,0 0ms"}));

    const Counter loading("load", 2000, FcStatisticRegistry::Instance().LoadTimer());
    EXPECT_EQ(Draw(FcStatisticVisualListBar(), &loading).back(), "white 119,10 2s");
}

TEST_F(StatisticVisualTest, SplitBarsCopeWithChildrenThatCancelOut) {
    Counter first("first", -3, &group);
    const Counter second("second", 3, &group);
    // The values add up to zero, so there is no total to divide by. The two empty bars still take
    // up room, as the next one is drawn at 10.
    EXPECT_EQ(Draw(FcStatisticVisualPercentBar(), &group), FtPicture{});
    EXPECT_EQ(Draw(FcStatisticVisualShareBar(), &group), FtPicture{});

    first.SetValue(0);
    EXPECT_EQ(Draw(FcStatisticVisualShareBar(), &group), FtPicture{"red 114,10-314,18"});
    first.SetValue(6);
    // This bar fills the value box, 186 wide, and not 200: 6 of 9 is 124, which ends at 238.
    EXPECT_EQ(Draw(FcStatisticVisualPercentBar(), &group), (FtPicture{"white 114,20-238,28", "red 238,20-300,28"}));
}

}  // namespace
