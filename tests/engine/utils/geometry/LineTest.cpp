/*
 * Checks the distance and intersection queries of lines, which treat an FcLine as endless, as a
 * ray or as a segment. Distances come back squared, and a place along a line is given as a
 * fraction of its length, 0 at the origin and 1 at the end. Tests measure against the shared
 * kAlongX, ten units along x, where answers can be worked out by hand, or compare random pairs
 * with dense sampling.
 */
#include "engine/utils/geometry/Line.h"
#include "engine/utils/maths/Random.h"
#include "tests/support/Maths.h"

namespace {

const FcLine kAlongX({0, 0, 0}, {10, 0, 0});

TEST(LineTest, NormalFormKeepsTheEnds) {
    FcLine line = kAlongX;
    // The negative length puts the end at (-2, 0, 0), behind the origin, so NormalForm has to swap
    // the ends to make the line run along +x again.
    line.SetLength(-2);
    line.NormalForm();
    EXPECT_EQ(line, FcLine({-2, 0, 0}, {0, 0, 0}));
}

TEST(LineTest, DistanceToAPointAsLineRayAndSegment) {
    // The ray gives kLargestFloat for a point behind its origin and also for one level with it (t
    // = 0). The segment measures to its nearer end instead: (14, 3, 0) lies 4 beyond and 3 beside,
    // so 16 + 9 = 25.
    const struct {
        FcVector point;
        float t, line, ray, segment;
    } cases[] = {
        {{5, 3, 0}, 0.5f, 9, 9, 9},
        {{14, 3, 0}, 1.4f, 9, 9, 25},
        {{-4, 3, 0}, -0.4f, 9, kLargestFloat, 25},
        {{0, 0, 0}, 0, 0, kLargestFloat, 0},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.point);
        float t = 0;
        EXPECT_FLOAT_EQ(kAlongX.LineDistanceToPoint(expected.point, t), expected.line);
        EXPECT_FLOAT_EQ(t, expected.t);
        EXPECT_FLOAT_EQ(kAlongX.RayDistanceToPoint(expected.point), expected.ray);
        EXPECT_FLOAT_EQ(kAlongX.SegmentDistanceToPoint(expected.point), expected.segment);
    }
}

TEST(LineTest, SegmentDistanceBeyondTheEndIsToTheEndPoint) {
    const FcLine slanted({0.3f, 1.7f, -2.1f}, {0.1f, 14 * 0.3f, 0.7f});
    const FcVector beyond = slanted.End() + FcVector(0.37f, 14 * 0.11f, 3.3f);
    // Exact equality holds only if the distance is taken to the very point End() returns; an end
    // rebuilt by other arithmetic could differ in the last bit.
    EXPECT_EQ(slanted.SegmentDistanceToPoint(beyond), FDistanceSquared(beyond, slanted.End()));
}

TEST(LineTest, LineOfNoLengthActsAsAPoint) {
    const FcLine dot({1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(dot.Point(7), FcVector(1, 2, 3));
    EXPECT_EQ(dot.SegmentDistanceToPoint({1, 2, 5}), 4);
    // The x axis passes the point 2 away in y and 3 in z: 4 + 9 = 13.
    EXPECT_EQ(dot.LineDistanceToLine(kAlongX), 13);
}

TEST(LineTest, IntersectionIsMeasuredInSegmentLengths) {
    // The lines cross at x = 3, which is 3 / 10 of kAlongX. Crossings outside either segment count
    // too, and parallel lines give 0, the same value as a crossing at the origin.
    EXPECT_NEAR(kAlongX.LineIntersection({{2, -1, 0}, {3, 0, 0}}), 0.3f, 1e-6f);
    EXPECT_NEAR(kAlongX.LineIntersection({{-20, 1, 0}, {-20, 2, 0}}), -2, 1e-6f);
    EXPECT_EQ(kAlongX.LineIntersection({{0, 1, 0}, {1, 1, 0}}), 0);
}

TEST(LineTest, DistanceBetweenCrossingSkewAndParallelLines) {
    EXPECT_NEAR(kAlongX.LineDistanceToLine({{40, 5, 0}, {41, 6, 0}}), 0, 1e-5f);
    EXPECT_NEAR(kAlongX.LineDistanceToLine({{40, 5, 3}, {41, 6, 3}}), 9, 1e-5f);
    EXPECT_NEAR(kAlongX.LineDistanceToLine({{40, 1, 0}, {30, 1, 0}}), 1, 1e-5f);
    // Lines this close to parallel count as parallel, though they meet some 2000 units along.
    FcLine converging;
    converging.SetOrigin({0, 1, 0});
    converging.SetDirection(FcVector(std::cos(5e-4f), -std::sin(5e-4f), 0));
    EXPECT_EQ(kAlongX.LineDistanceToLine(converging), 1);
}

TEST(LineTest, SegmentDistanceIgnoresTheLengths) {
    float s = 0;
    float t = 0;
    EXPECT_EQ(kAlongX.SegmentDistanceToSegment({{0, 5, 0}, {10, 5, 0}}), 25);
    // Both lines are followed for one unit only: s = 1 is (1, 0, 0) and t = 1 is (4, 0, 0), 3
    // apart, hence 9.
    EXPECT_EQ(kAlongX.SegmentDistanceToSegment({{5, 0, 0}, {-5, 0, 0}}, s, t), 9);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(t, 1);
}

TEST(LineTest, SegmentDistanceFindsTheClosestPair) {
    FcRandom random(1);
    const auto random_line = [&] {
        const FcVector start = random.UnitVector();
        // The unit offset makes each line one unit long, the length that SegmentDistanceToSegment
        // assumes.
        return FcLine(start, start + random.UnitVector());
    };
    for (int trial = 0; trial < 300; ++trial) {
        const FcLine a = random_line();
        const FcLine b = random_line();
        float sampled = kLargestFloat;
        for (int step = 0; step <= 200; ++step)
            sampled = std::min(sampled, b.SegmentDistanceToPoint(a.Point(step / 200.0f)));

        float s = 0;
        float t = 0;
        // The nearest sample is at most 1/400 from the best point, which adds no more than about
        // 6e-6 to the squared distance, well inside the tolerance.
        ASSERT_NEAR(a.SegmentDistanceToSegment(b, s, t), sampled, 1e-4f);
        ASSERT_NEAR(FDistanceSquared(a.Point(s), b.Point(t)), sampled, 1e-4f);
    }
}

}  // namespace
