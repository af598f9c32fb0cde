/*
 * Checks overlap, containment and conversion of rectangles, given as their two x and y minima
 * followed by the maxima. Edges count for points but not for overlap, which needs an area.
 */
#include <gtest/gtest.h>

#include "engine/utils/maths/Rect.h"

namespace {

constexpr FcRect<int> kWindow(10, 20, 30, 60);

TEST(RectTest, OverlapNeedsSharedArea) {
    EXPECT_EQ(kWindow.Intersection({25, 0, 40, 21}), FcRect(25, 20, 30, 21));
    // The first two only touch the window along an edge; the others lie inside it but have no
    // width or no height.
    const FcRect<int> misses[] = {{30, 20, 40, 60}, {10, 0, 30, 20}, {15, 25, 15, 50}, {15, 25, 20, 25}};
    for (const FcRect<int>& other : misses) {
        EXPECT_FALSE(kWindow.Overlaps(other));
        EXPECT_FALSE(other.Overlaps(kWindow));
        EXPECT_EQ(kWindow.Intersection(other), FcRect<int>());
    }
}

TEST(RectTest, ContainsItsEdges) {
    EXPECT_TRUE(kWindow.Contains({10, 20}));
    EXPECT_TRUE(kWindow.Contains({30, 60}));
    EXPECT_FALSE(kWindow.Contains({31, 60}));
    EXPECT_FALSE(kWindow.Contains({10, 19}));
}

TEST(RectTest, ConversionTruncatesTowardZero) {
    FcRect<int> pixels;
    // Truncation takes -1.7 to -1, where rounding down would give -2.
    FConvert({-1.7f, 2.7f, 3.2f, 4.9f}, pixels);
    EXPECT_EQ(pixels, FcRect(-1, 2, 3, 4));
    EXPECT_EQ(FToFloat(kWindow), FcRect<float>(10, 20, 30, 60));
}

}  // namespace
