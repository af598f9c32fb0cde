/*
 * Checks how a box grows, when it is valid, what it touches and how it is transformed. A default
 * box is invalid and contains nothing, and the other operations must respect that.
 */
#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Bounds.h"
#include "engine/utils/geometry/Transform.h"
#include "tests/support/Maths.h"

TEST(BoundsTest, GrowsFromItsFirstPointAndIgnoresInvalidBoxes) {
    FcBounds box;
    // The first point becomes both limits; the origin is not drawn in.
    box.AddPoint(5, 6, 7);
    box += FcBounds();
    EXPECT_TRUE(box.IsValid());
    EXPECT_EQ(box.Middle(), FcVector(5, 6, 7));
    EXPECT_EQ(box.Size(), FcVector());

    box += FcBounds(6, 1, 7, 9, 2, 8);
    EXPECT_EQ(box.Min(), FcVector(5, 1, 7));
    EXPECT_EQ(box.Max(), FcVector(9, 6, 8));
}

TEST(BoundsTest, CrossedLimitsMakeItInvalid) {
    FcBounds box(1, 1, 1, 1, 1, 1);
    EXPECT_TRUE(box.IsValid());
    // The lower z of 1 is above the upper z of 0.
    box.Set(0, 0, 1, 0, 0, 0);
    EXPECT_FALSE(box.IsValid());
    // Taking new limits from the moved corners would uncross them, so an invalid box must be left
    // invalid.
    box.Transform(FcMatrix4x4::FromTranslation({1, 2, 3}));
    EXPECT_FALSE(box.IsValid());
}

TEST(BoundsTest, TouchingIntersects) {
    const FcBounds box(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(box.IsIntersecting(FcVector(1, 0.5f, 0)));
    EXPECT_FALSE(box.IsIntersecting(FcVector(1, 0.5f, -0.1f)));
    EXPECT_TRUE(box.IsIntersecting(FcBounds(1, 0, 0, 2, 1, 1)));
    EXPECT_FALSE(box.IsIntersecting(FcBounds(0, -2, 0, 1, -1, 1)));
    // The nearest point of the box is (1, 0, 0.5), 3 and 4 away along x and y, so the distance is
    // exactly 5.
    EXPECT_TRUE(box.IsIntersecting(FcBoundingSphere({4, -4, 0.5f}, 5)));
    EXPECT_FALSE(box.IsIntersecting(FcBoundingSphere({4, -4, 0.5f}, 4.9f)));
}

TEST(BoundsTest, TransformedBoxIsTheBoxOfTheTransformedCorners) {
    FcTransform transform;
    transform.SetRotation(FcMatrix3x3::FromAxisAngle({1, 2, 3}, 2));
    transform.SetScale(2);
    transform.SetTranslation({1, -2, 3});

    FcBounds box(-1, 2, 0, 1, 3, 4);
    FcBounds expected;
    for (const FcVector& corner : box.Corners())
        expected.AddPoint(transform.Transformed(corner));

    // Compared with a tolerance, since the two ways of computing the limits may round differently.
    box.Transform(transform);
    EXPECT_TRUE(IsNear(box.Min(), expected.Min()));
    EXPECT_TRUE(IsNear(box.Max(), expected.Max()));
}
