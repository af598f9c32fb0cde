/*
 * Bounds the error of the approximate sine, cosine and square root against the standard library,
 * and pins which table entry an angle falls in.
 */
#include <gtest/gtest.h>

#include "engine/utils/maths/Approximate.h"
#include "engine/utils/maths/Scalar.h"

TEST(ApproximateTest, SineAndCosineStayCloseOverSeveralTurns) {
    EXPECT_EQ(FApproxSin(0), 0);
    EXPECT_EQ(FApproxCos(0), 1);
    for (float angle = -20; angle < 20; angle += 0.0137f) {
        // One table step is about 0.0031. The sine of a negative angle can come from an entry
        // nearly two steps away, so the tolerance has to exceed 0.0061.
        ASSERT_NEAR(FApproxSin(angle), std::sin(angle), 0.007f) << angle;
        ASSERT_NEAR(FApproxCos(angle), std::cos(angle), 0.007f) << angle;
    }
}

TEST(ApproximateTest, TablesSpanATurnIn2047Steps) {
    // An angle of 3 falls in entry 977, and -3 in entry -977, whose mirror is 976.
    EXPECT_NEAR(FApproxSin(3), std::sin(977 * kTwoPi / 2047), 1e-5f);
    EXPECT_NEAR(FApproxSin(-3), -std::sin(976 * kTwoPi / 2047), 1e-5f);
}

TEST(ApproximateTest, SquareRootIsCloseAtEveryScale) {
    EXPECT_EQ(FApproxSqrt(0), 0);
    EXPECT_EQ(FApproxSqrt(1), 1);
    EXPECT_EQ(FApproxSqrt(4), 2);
    // The error is taken as a ratio, since a fixed tolerance would mean nothing over forty powers
    // of ten.
    for (float value = 1e-20f; value < 1e20f; value *= 1.37f)
        ASSERT_NEAR(FApproxSqrt(value) / std::sqrt(value), 1, 1e-5f) << value;
}
