/*
 * Checks vector products, normalising and positions in float and double, and then the scalar
 * clamp. Several results depend on the precision of the type or on the order in which limits are
 * applied.
 */
#include "engine/utils/maths/Vector.h"
#include "tests/support/Maths.h"

TEST(VectorTest, ProductsFollowTheAxes) {
    EXPECT_EQ(FCrossProduct(FcVector::AxisX(), FcVector::AxisY()), FcVector::AxisZ());
    EXPECT_EQ(FCrossProduct<float>({1, 2, 3}, {4, 5, 7}), FcVector(-1, 5, -3));
    EXPECT_EQ(FDotProduct<float>({1, 2, 3}, {4, 5, 7}), 35);
}

TEST(VectorTest, NormaliseLeavesAVectorTooShortForItsPrecision) {
    EXPECT_TRUE(IsNear(FcVector(0, 3, -4).Normalised(), {0, 0.6f, -0.8f}));
    // Very short vectors come back unchanged, so the result isn't sure to have unit length. The
    // limit is lower for doubles: 1e-10 is still normalised, 1e-15 is not.
    EXPECT_EQ(FcVector().Normalised(), FcVector());
    EXPECT_EQ(FcVector(1e-7f, 0, 0).Normalised(), FcVector(1e-7f, 0, 0));
    EXPECT_EQ(FcDoubleVector(1e-10, 0, 0).Normalised(), FcDoubleVector(1, 0, 0));
    EXPECT_EQ(FcDoubleVector(1e-15, 0, 0).Normalised(), FcDoubleVector(1e-15, 0, 0));
}

TEST(VectorTest, ApproxMagnitudeWeighsTheLesserOfYAndZMost) {
    // The largest component counts in full, the lesser of y and z by 11/32, and the remaining one
    // by a quarter: 8 * 11 / 32 = 2.75 and 32 / 4 = 8.
    EXPECT_EQ(FcVector(-100, 32, -8).ApproxMagnitude(), 100 + 2.75f + 8);
    EXPECT_EQ(FcVector(8, -32, 100).ApproxMagnitude(), 100 + 11 + 2);
}

TEST(VectorTest, DistantPositionsKeepSmallOffsets) {
    const FcDoubleVector station(1e12, 1e9, 0);
    FcDoubleVector ship = station;
    // Floats near 1e12 lie 65536 apart, so the sum and the difference must be formed in double;
    // only the small result may become a float.
    FPositionAdd(ship, {0.5f, 0.25f, 0});
    EXPECT_EQ(FPositionSubtract(ship, station), FcVector(0.5f, 0.25f, 0));
}

TEST(VectorTest, OneBadComponentIsNotFinite) {
    EXPECT_TRUE(FFinite(FcVector(kLargestFloat, 0, 0)));
    EXPECT_FALSE(FFinite(FcVector(0, 0, NAN)));
    EXPECT_FALSE(FFinite(FcDoubleVector(0, INFINITY, 0)));
    EXPECT_FALSE(FFinite(FcQuaternion(NAN, 0, 0, 0)));
}

TEST(ScalarTest, ClampCopesWithNaNAndCrossedLimits) {
    EXPECT_EQ(FClamped(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(FClamped(7, 0, 1), 1);
    // Comparisons with NaN are false, and here that leads to the lower limit. When the limits
    // cross, the upper one wins.
    EXPECT_EQ(FClamped(NAN, -2, 1), -2);
    EXPECT_EQ(FClamped(0, 5, 3), 3);
}
