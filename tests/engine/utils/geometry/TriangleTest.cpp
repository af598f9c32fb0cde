/*
 * Checks triangles against lines, planes, points and one another, mostly with the shared kFloor.
 * Line tests see only the front face and pass a fraction t in and out, so that successive calls
 * keep the nearest hit. Triangle pairs are tested both by hand-made cases and by random ones,
 * which are compared with piercing edges.
 */
#include "engine/utils/geometry/Transform.h"
#include "engine/utils/geometry/Triangle.h"
#include "engine/utils/maths/Random.h"
#include "tests/support/Maths.h"

namespace {

/// Lies in z = 0 and faces +z.
const FcTriangle kFloor({0, 0, 0}, {4, 0, 0}, {0, 4, 0});

// Line tests are one-sided, so each edge is tried in both directions. A miss leaves t alone, which
// lets the second call reuse the limit of 1, the end of the edge.
bool AnEdgePierces(const FcTriangle& edges, const FcTriangle& face) {
    for (uint32_t corner = 0; corner < 3; ++corner) {
        const FcLine edge = edges.Edge(corner);
        float t = 1;
        if (face.IsIntersecting(edge, t) || face.IsIntersecting({edge.End(), edge.Origin()}, t))
            return true;
    }
    return false;
}

TEST(TriangleTest, MeetsOtherTriangles) {
    // In the case of crossing edges no corner lies inside the other triangle, and in the case
    // inside no edges cross, so coplanar pairs need both checks. The one beside meets the plane at
    // (3, 3), outside because 3 + 3 > 4.
    const struct {
        const char* name;
        FcTriangle other;
        bool meets;
    } cases[] = {
        {"linked", {{1, 1, -1}, {1, 1, 1}, {9, 9, 1}}, true},
        {"standing on a corner", {{1, 1, 0}, {1, 2, 1}, {2, 1, 1}}, true},
        {"through the plane, beside", {{3, 3, -1}, {3, 3, 1}, {9, 9, 1}}, false},
        {"parallel", {{0, 0, 1}, {4, 0, 1}, {0, 4, 1}}, false},
        {"coplanar, edges crossing", {{3, 3, 0}, {-1, 3, 0}, {3, -1, 0}}, true},
        {"coplanar, inside", {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}}, true},
        {"coplanar, apart", {{3, 3, 0}, {5, 3, 0}, {3, 5, 0}}, false},
    };
    for (const auto& [name, other, meets] : cases) {
        EXPECT_EQ(kFloor.IsIntersecting(other), meets) << name;
        EXPECT_EQ(other.IsIntersecting(kFloor), meets) << name;
    }
}

TEST(TriangleTest, TrianglesOfAnySizeMeetWhenAnEdgeOfOnePiercesTheOther) {
    FcRandom random(2);
    // The answer must not depend on a fixed tolerance, nor on long products: five factors of 1e8
    // make 1e40, more than a float can hold.
    for (const float size : {1.0f, 1e8f}) {
        for (int trial = 0; trial < 500; ++trial) {
            std::array<FcVector, 6> points;
            std::ranges::generate(points, [&] { return random.UnitVector() * size; });
            const FcTriangle a(points[0], points[1], points[2]);
            const FcTriangle b(points[3], points[4], points[5]);
            // Two triangles that don't share a plane meet just when an edge of one passes through
            // the other.
            ASSERT_EQ(a.IsIntersecting(b), AnEdgePierces(a, b) || AnEdgePierces(b, a)) << size << ' ' << trial;
        }
    }
}

TEST(TriangleTest, LinesHitOnlyTheFrontFaceAndOnlyNearerThanTheLastHit) {
    float t = 1;
    // These miss in turn because the line comes from behind, passes beside the triangle, and
    // starts below the floor heading away from it.
    EXPECT_FALSE(kFloor.IsIntersecting({{1, 1, -1}, {1, 1, 3}}, t));
    EXPECT_FALSE(kFloor.IsIntersecting({{3, 3, 1}, {3, 3, -3}}, t));
    EXPECT_FALSE(kFloor.IsIntersecting({{1, 1, -1}, {1, 1, -3}}, t));
    EXPECT_EQ(t, 1);

    // The point (2, 2) is on the long edge, which counts as a hit here. The line falls from 1 to
    // -3, so it crosses at 1 / 4.
    EXPECT_TRUE(kFloor.IsIntersecting({{2, 2, 1}, {2, 2, -3}}, t));
    EXPECT_EQ(t, 0.25f);
    // This would hit at 0.5, but t still holds the nearer 0.25.
    EXPECT_FALSE(kFloor.IsIntersecting({{1, 1, 1}, {1, 1, -1}}, t));
}

TEST(TriangleTest, LineThroughAnEdgeHitsByHowTheCrossingIsSplitAlongTheEdges) {
    // Both crossings lie on the edge from (1, 0) to (2, 3), where rounding decides.
    const FcTriangle slanted({0, 0, 0}, {1, 0, 0}, {2, 3, 0});
    // Either row can flip if the arithmetic is rewritten, even in a form that is equal on paper.
    const struct {
        float x, y;
        bool hits;
    } cases[] = {{1.1f, 0.3f, true}, {1.2f, 0.6f, false}};
    for (const auto& [x, y, hits] : cases) {
        float t = 1;
        EXPECT_EQ(slanted.IsIntersecting({{x, y, 1}, {x, y, -1}}, t), hits) << x << ' ' << y;
    }
}

TEST(TriangleTest, PlaneTestReachesBeyondTheEdgesButExcludesItsMaximum) {
    const FcLine landing({9, 9, 2}, {9, 9, 0});
    float t = 0;
    // The line meets the plane exactly at its end, t = 1, which the limit excludes; t is written
    // all the same. A limit of 1.5 lets the same crossing through.
    EXPECT_FALSE(kFloor.IsIntersectingPlane(landing, t));
    EXPECT_EQ(t, 1);
    EXPECT_TRUE(kFloor.LineSegmentPlaneTest(landing, 1.5f, t));
}

TEST(TriangleTest, PlaneFollowsTheVertices) {
    FcTriangle moved = kFloor.Transformed({{1, 2, 3}, FcMatrix3x3::FromAxisAngle({3, 1, 2}, 1)});
    FcTransform first;
    FcTransform second;
    first.SetTranslation({0, 0, 7});
    first.SetNext(&second);
    second.SetScale(3);
    moved.Transform(first);

    const auto expected = FcPlane::FromPoints(moved[0], moved[1], moved[2]);
    // FromPoints gives a unit normal, so the scale of 3 must not remain in the transformed one.
    EXPECT_TRUE(IsNear(moved.Normal(), expected.normal));
    EXPECT_NEAR(moved.PlaneEquation().d, expected.d, 1e-4f);
}

TEST(TriangleTest, DistanceIsToTheNearestFaceEdgeOrCorner) {
    EXPECT_FLOAT_EQ(kFloor.DistanceTo({1, 1, -3}), 9);
    // The nearest point is (2, 2, 0) on the long edge: 1 + 1 + 1 = 3. The next point is nearest to
    // the corner at zero: 9 + 16 = 25.
    EXPECT_FLOAT_EQ(kFloor.DistanceTo({3, 3, 1}), 3);
    EXPECT_FLOAT_EQ(kFloor.DistanceTo({-3, -4, 0}), 25);
}

TEST(TriangleTest, DegenerateTriangleHasACentroid) {
    EXPECT_EQ(FcTriangle::CalculateCentroid({0, 0, 0}, {1, 0, 0}, {5, 0, 0}), FcVector(2, 0, 0));
}

}  // namespace
