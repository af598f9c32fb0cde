/*
 * Checks rotations, affine and projective matrices, planes and polygons, including their change
 * between float and double. Vectors stand to the left of a matrix, so in a product the left factor
 * acts first; nearly every expected value here rests on that order. Whole-number inputs allow
 * exact comparison in most places.
 */
#include "engine/utils/maths/Polygon.h"
#include "tests/support/Maths.h"

namespace {

/// Takes x to y.
constexpr FcMatrix3x3 kQuarterTurnAboutZ(0, 1, 0, -1, 0, 0, 0, 0, 1);

TEST(MatrixTest, AxisAngleAndQuaternionGiveTheSameRotation) {
    // The axis has length 5, so FromAxisAngle must normalise it or the result would not be a
    // rotation.
    EXPECT_TRUE(IsNear(FcVector::AxisX() * FcMatrix3x3::FromAxisAngle({0, 0, 5}, kHalfPi), {0, 1, 0}));

    const FcVector axis(1, -2, 3);
    const auto rotation = FcUnitQuaternion::FromAxisAngle(axis, 0.7f);
    const auto matrix = FcMatrix3x3::FromAxisAngle(axis, 0.7f);
    for (size_t row = 0; row < 3; ++row)
        EXPECT_TRUE(IsNear(FcMatrix3x3(rotation).Row(row), matrix.Row(row)));
    EXPECT_TRUE(IsNear(rotation.Rotate({3, 1, 2}), FcVector(3, 1, 2) * matrix));
}

TEST(MatrixTest, ProductAppliesTheLeftFactorFirst) {
    const FcMatrix3x3 stretch(2, 0, 0, 0, 1, 0, 0, 0, 1);
    // The stretch doubles x before the turn takes it to y. In the other order the stretch would
    // find nothing along x and give (0, 1, 0).
    EXPECT_EQ(FcVector::AxisX() * (stretch * kQuarterTurnAboutZ), FcVector(0, 2, 0));

    const auto move = FcMatrix4x4::FromTranslation({1, 0, 0});
    const FcMatrix4x4 turn({}, kQuarterTurnAboutZ);
    EXPECT_EQ(FcVector() * (move * turn), FcVector(0, 1, 0));
    EXPECT_EQ(FcVector() * (turn * move), FcVector(1, 0, 0));
}

TEST(MatrixTest, AffineTransformScalesThenRotatesThenTranslates) {
    const FcMatrix4x4 matrix({10, 20, 30}, kQuarterTurnAboutZ, {2, 3, 4});
    // Scaling gives (2, 3, 4), the turn (-3, 2, 4), and the translation (7, 22, 34).
    // TransformVector stops before the translation.
    EXPECT_EQ(FcVector(1, 1, 1) * matrix, FcVector(7, 22, 34));
    EXPECT_EQ(matrix.TransformVector({1, 1, 1}), FcVector(-3, 2, 4));
    EXPECT_TRUE(IsNear(FcVector(7, 22, 34) * matrix.Inverse(), {1, 1, 1}));
}

TEST(MatrixTest, InverseUndoesAShear) {
    // The determinant is -24 + 40 - 15 = 1, so the inverse has whole entries and can be compared
    // exactly.
    const FcMatrix3x3 shear(1, 2, 3, 0, 1, 4, 5, 6, 0);
    EXPECT_EQ(shear.Inverse(), FcMatrix3x3(-24, 18, 5, 20, -15, -4, -5, 4, 1));
    EXPECT_EQ(kQuarterTurnAboutZ.Transposed(), kQuarterTurnAboutZ.Inverse());
}

TEST(MatrixTest, OnlyTheFullProductKeepsAProjectiveColumn) {
    FcMatrix4x4 projection;
    projection(2, 3) = 1;
    projection(3, 3) = 0;
    // The operator takes the last column as that of an affine matrix and so loses the projection.
    // Use FullProduct wherever a factor may be projective.
    EXPECT_EQ(FcMatrix4x4() * projection, FcMatrix4x4());
    EXPECT_EQ(FcMatrix4x4().FullProduct(projection), projection);
}

TEST(MatrixTest, ChangeOfPrecisionKeepsTheTranslation) {
    const FcMatrix4x4 matrix({1, 2, 3}, kQuarterTurnAboutZ);
    FcGenericMatrix4x4<double> precise;
    FMathChangePrecision(matrix, precise);
    EXPECT_EQ(precise.Translation(), FcDoubleVector(1, 2, 3));
    EXPECT_EQ(FcMatrix4x4(precise), matrix);
}

TEST(PlaneTest, MovesWithItsPoints) {
    const auto plane = FcPlane::FromPoints({2, 0, 0}, {2, 1, 0}, {2, 0, 1});
    EXPECT_EQ(plane, FcPlane(1, 0, 0, -2));
    // The turn makes x = 2 into y = 2, and the move by 10 makes it y = 12, hence d = -12. The 7
    // along x slides the plane within itself.
    EXPECT_EQ(plane * FcMatrix4x4({7, 10, 0}, kQuarterTurnAboutZ), FcPlane(0, 1, 0, -12));
}

TEST(PolygonTest, ChangeOfPrecisionFindsThePlaneAnew) {
    // Too small to have a normal in single precision.
    const FcPolygon speck({{0, 0, 1}, {1e-4f, 0, 1}, {0, 1e-4f, 1}});
    FcGenericPolygon<double> precise;
    FMathChangePrecision(speck, precise);
    EXPECT_EQ(precise.Points().size(), 3u);
    EXPECT_EQ(precise.Plane(), FcGenericPlane<double>(0, 0, 1, -1));

    // The target still holds the triangle from before; two points define no plane, so its old
    // plane must be cleared and not kept.
    FMathChangePrecision(FcPolygon({{0, 0, 1}, {1, 0, 1}}), precise);
    EXPECT_EQ(precise.Points().size(), 2u);
    EXPECT_EQ(precise.Plane(), FcGenericPlane<double>());
}

}  // namespace
