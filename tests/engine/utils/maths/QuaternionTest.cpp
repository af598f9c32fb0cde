/*
 * Checks quaternion products, Euler angles, rotation between directions and spherical
 * interpolation. Components are given with the scalar first, and a quaternion and its negative
 * stand for the same orientation, which matters most to FSlerp. Heading builds the turns about y
 * that several tests share.
 */
#include "engine/utils/maths/Quaternion.h"
#include "tests/support/Maths.h"

namespace {

FcUnitQuaternion Heading(float angle) {
    return FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), angle);
}

TEST(QuaternionTest, ProductIsHamiltons) {
    // The scalar part shows the order of components: 1 * 5 - 2 * 6 - 3 * 7 - 4 * 8 = -60.
    EXPECT_EQ(FcQuaternion(1, 2, 3, 4) * FcQuaternion(5, 6, 7, 8), FcQuaternion(-60, 12, 30, 24));
    EXPECT_TRUE(IsNear(Heading(1) * FInverse(Heading(1)), FcUnitQuaternion()));
}

TEST(QuaternionTest, EulerAnglesAreHeadingTimesPitchTimesBank) {
    const auto pitch = FcUnitQuaternion::FromAxisAngle(FcVector::AxisX(), -0.8f);
    const auto bank = FcUnitQuaternion::FromAxisAngle(FcVector::AxisZ(), 2.1f);
    EXPECT_TRUE(IsNear(FcUnitQuaternion::FromEulerAngles(0.3f, -0.8f, 2.1f), Heading(0.3f) * pitch * bank));
}

TEST(QuaternionTest, NormaliseLeavesZeroAlone) {
    FcQuaternion q(3, 0, 4, 0);
    q.Normalise();
    EXPECT_TRUE(IsNear(q, {0.6f, 0, 0.8f, 0}));

    // There is no length to divide by, so zero must stay as it is and not become NaN.
    FcQuaternion zero;
    zero.Normalise();
    EXPECT_EQ(zero, FcQuaternion());
}

TEST(QuaternionTest, RotationBetweenTakesOneDirectionToTheOther) {
    const FcVector from = FcVector(1, 2, 3).Normalised();
    const FcVector to = FcVector(-2, 0, 1).Normalised();
    EXPECT_TRUE(IsNear(FRotationBetween(from, to).Rotate(from), to));
    EXPECT_EQ(FRotationBetween(from, from), FcUnitQuaternion());
    EXPECT_TRUE(IsNear(FRotationBetween(from, -from), {0, 0, 1, 0}));
}

TEST(QuaternionTest, SlerpTurnsSteadilyAlongTheArcItIsGiven) {
    EXPECT_TRUE(IsNear(FSlerp(Heading(0), Heading(2), 0.25f), Heading(0.5f)));
    // The turn of 5 radians is followed the long way round, through 2.5. Callers who want the
    // shorter arc must negate one end themselves.
    EXPECT_TRUE(IsNear(FSlerp(Heading(0), Heading(5), 0.5f), Heading(2.5f)));
}

TEST(QuaternionTest, SlerpBetweenTwoFormsOfOneOrientationStaysPut) {
    const auto q = FcUnitQuaternion::FromEulerAngles(0.3f, -0.8f, 2.1f);
    for (const float t : {0.0f, 0.5f, 1.0f}) {
        EXPECT_TRUE(IsNear(FSlerp(q, q, t), q));
        // The two ends are opposite as quaternions, so the arc between them has no definite
        // direction. The first is returned for these values of t, even at 1, where -q might be
        // expected.
        EXPECT_EQ(FSlerp(q, FcUnitQuaternion(-q), t), q);
    }
}

}  // namespace
