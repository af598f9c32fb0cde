/*
 * Checks spheres and cylinders against points, lines, triangles and each other, mostly with pairs
 * of cases just inside and just outside the limit. Touching counts as intersecting. Most shapes
 * lie along an axis so that the distances are easy to work out by hand. The cylinder tests also
 * fix how radii and lengths are combined, which is not by plain addition.
 */
#include "engine/utils/geometry/BoundingCylinder.h"
#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Transform.h"
#include "engine/utils/geometry/Triangle.h"
#include "tests/support/Maths.h"

namespace {

FcBoundingSphere OnXAxis(float x, float radius) {
    return {{x, 0, 0}, radius};
}

TEST(BoundingSphereTest, GrowsToAPointWithoutMoving) {
    FcBoundingSphere sphere = OnXAxis(1, 2);
    // This point is 1 from the centre, within the radius of 2, so nothing changes. The next one is
    // 5 away and becomes the new radius.
    sphere.Add(FcVector(2, 0, 0));
    EXPECT_EQ(sphere.Radius(), 2);
    sphere.Add(FcVector(1, 3, 4));
    EXPECT_EQ(sphere, OnXAxis(1, 5));
    EXPECT_EQ(sphere.Radius(), 5);
}

TEST(BoundingSphereTest, UnionIsTheSmallestSphereRoundEachPair) {
    // In the three-sphere case the first two span 9 to 15 on the axis and the third 3 to 7.
    // Together they span 3 to 15: centre 9, radius 6.
    const std::pair<std::vector<FcBoundingSphere>, FcBoundingSphere> cases[] = {
        {{}, {}},
        {{OnXAxis(0, 5), OnXAxis(2, 1)}, OnXAxis(0, 5)},
        {{OnXAxis(2, 1), OnXAxis(0, 5)}, OnXAxis(0, 5)},
        {{OnXAxis(3, 1), OnXAxis(3, 2)}, OnXAxis(3, 2)},
        {{OnXAxis(10, 1), OnXAxis(14, 1), OnXAxis(5, 2)}, OnXAxis(9, 6)},
        // The span rounds to no wider than either sphere, so it is taken as the union, about the first centre.
        {{OnXAxis(0, 4096), OnXAxis(1e-4f, std::nextafter(4096.0f, 5000.0f))}, OnXAxis(0, 4096)},
    };
    for (const auto& [spheres, expected] : cases) {
        // The union replaces this sphere instead of extending it, and an empty list leaves the
        // default sphere.
        FcBoundingSphere all = OnXAxis(-100, 1);
        all.Union(spheres);
        EXPECT_EQ(all, expected) << all.Position() << ' ' << all.Radius();
    }
}

TEST(BoundingSphereTest, ScaleMovesItButKeepsItsRadius) {
    FcTransform transform;
    transform.SetScale(3);
    FcBoundingSphere sphere = OnXAxis(1, 2);
    sphere.Transform(transform);
    EXPECT_EQ(sphere, OnXAxis(3, 2));
}

TEST(BoundingSphereTest, TouchingIntersects) {
    const FcBoundingSphere sphere = OnXAxis(0, 5);
    // The point is exactly 5 away, by the 3-4-5 triangle; one more unit along x puts it outside.
    EXPECT_TRUE(sphere.IsIntersecting(FcVector(0, 3, 4)));
    EXPECT_FALSE(sphere.IsIntersecting(FcVector(1, 3, 4)));
    EXPECT_TRUE(sphere.IsIntersecting(OnXAxis(7, 2)));
    EXPECT_FALSE(sphere.IsIntersecting(OnXAxis(7.1f, 2)));
    EXPECT_TRUE(sphere.IsIntersecting(FcLine({-8, 5, 0}, {8, 5, 0})));
    // The line ends count: extended, this one would pass through the sphere, but its nearest end
    // is 6 from the centre.
    EXPECT_FALSE(sphere.IsIntersecting(FcLine({6, 0, 0}, {8, 0, 0})));
}

TEST(BoundingSphereTest, LooseAndTightTriangleTests) {
    // The right angle is at the origin and the long side runs along x + y = 10. The centre {9, 9,
    // 0} lies far beyond that side, yet in the plane, and the loose test accepts it.
    const FcTriangle floor({0, 0, 0}, {10, 0, 0}, {0, 10, 0});
    const struct {
        FcVector centre;
        bool loose, tight;
    } cases[] = {
        {{3, 3, 0.5f}, true, true},   {{3, 3, -0.5f}, true, true}, {{-0.5f, -0.5f, 0}, true, true},
        {{3, 3, 1.5f}, false, false}, {{9, 9, 0}, true, false},    {{5, -0.5f, 0}, true, false},
    };
    for (const auto& [centre, loose, tight] : cases) {
        EXPECT_EQ(FcBoundingSphere(centre, 1).IsIntersecting(floor), loose) << centre;
        EXPECT_EQ(FcBoundingSphere(centre, 1).IsIntersecting2(floor), tight) << centre;
    }
}

TEST(BoundingCylinderTest, ReachesASphereByTheSumOfTheSquaredRadii) {
    const FcBoundingCylinder cylinder({{0, 0, 0}, {0, 0, 8}}, 3);
    // The point is 3 beyond the end of the axis, equal to the radius, so the reach goes past the
    // ends as well as sideways.
    EXPECT_TRUE(cylinder.IsIntersecting(FcVector(0, 0, 11)));
    EXPECT_FALSE(cylinder.IsIntersecting(FcVector(1, 0, 11)));
    // The squares are 5 * 5 = 25 and 4 * 4 + 3 * 3 = 25, so they just touch. At 5.1 the square is
    // 26.01 and they do not, though the plain sum of the radii is 7.
    EXPECT_TRUE(FcBoundingSphere({5, 0, 4}, 4).IsIntersecting(cylinder));
    EXPECT_FALSE(FcBoundingSphere({5.1f, 0, 4}, 4).IsIntersecting(cylinder));
}

TEST(BoundingCylinderTest, SphereIsMeasuredToTheNearestPointOfTheAxis) {
    // The sphere's surface passes through that point exactly, as the distance to it rounds.
    const FcLine axis({0.3f, 1.7f, -2.1f}, {0.1f, 9 * 0.3f, 0.7f});
    const FcBoundingCylinder thread(axis, 0);
    // The offset has a squared length of 1.0325, but it is not quite square to the axis. Taking
    // off the part along it, about 0.0016, leaves 1.0309, whose root is the radius given.
    const FcBoundingSphere sphere(axis.Point(0.37f) + FcVector(0.9f, -0.4f, 0.25f), 1.01532173f);
    EXPECT_TRUE(thread.IsIntersecting(sphere));
    // Asked from either side, the answer must be the same even at exact contact, so both must
    // round the distance alike.
    EXPECT_TRUE(sphere.IsIntersecting(thread));
}

TEST(BoundingCylinderTest, LengthsWidenTheReachToLinesAndCylinders) {
    const auto upright = [](float x, float length) { return FcLine({x, 0, 0}, {x, 0, length}); };
    const FcBoundingCylinder cylinder(upright(0, 2), 3);
    // The numbers agree with sums of squares: 5 * 5 = 3 * 3 + 4 * 4 for the line. For the
    // cylinders 5.4 squared is 29.16, below 9 + 1 + 4 + 16 = 30, and 5.5 squared is 30.25, above
    // it.
    EXPECT_TRUE(cylinder.IsIntersecting(upright(5, 4)));
    EXPECT_FALSE(cylinder.IsIntersecting(upright(5.1f, 4)));
    EXPECT_TRUE(cylinder.IsIntersecting(FcBoundingCylinder(upright(5.4f, 4), 1)));
    EXPECT_FALSE(cylinder.IsIntersecting(FcBoundingCylinder(upright(5.5f, 4), 1)));
}

}  // namespace
