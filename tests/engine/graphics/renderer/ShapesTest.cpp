/*
 * Checks the vertices that the engine makes for lines, polylines, rectangles, ellipses and arcs.
 * Shapes go through the same drawing path as other primitives, and the recording device keeps one
 * draw for each band or outline. Line width, fade width and chord tolerance are engine settings
 * that last until changed, so the order of calls within a test matters. Most positions are
 * compared roughly, but band edges and closing points must match to the last bit.
 */
#include <cmath>

#include "engine/utils/maths/Approximate.h"
#include "tests/engine/graphics/renderer/Vertices.h"

namespace {

using testing::Each;
using testing::IsEmpty;
using GE = FcGraphicsEngine;
using ShapesTest = GraphicsTest;

// A width of 4 puts the edges 2 from the line. DrawLine spreads the fade width over both sides, so
// a fade of 2 adds 1 to each and the outer edges lie at 3. The last argument of 1 leaves the start
// at half the end's alpha, 0.25 against 0.5 under the global alpha.
TEST_F(ShapesTest, ALineIsThinWideOrSoftEdged) {
    Engine().DrawLine(0, 0, 16, 0, 0.5f, 0);
    Engine().SetLineWidth(4);
    Engine().DrawLine(0, 0, 16, 0, 0.5f, 0);
    Engine().SetLineFadeWidth(2);
    Engine().SetGlobalAlpha(0.5f);
    Engine().DrawLine(0, 0, 16, 0, 0.5f, 1);
    ASSERT_EQ(Draws().size(), 3u);

    EXPECT_EQ(Draws()[0].type, GE::PT_Lines);
    EXPECT_THAT(Alphas(Draws()[0]), Near({1, 1}));
    EXPECT_EQ(Draws()[0].vertices[0].z, 0.5f);
    EXPECT_EQ(Draws()[1].type, GE::PT_TriangleStrip);
    EXPECT_THAT(XY(Draws()[1]), Near({0, 2, 0, -2, 16, 2, 16, -2}));
    EXPECT_THAT(XY(Draws()[2]), Near({16, 3, 0, 3, 16, 2, 0, 2, 16, -2, 0, -2, 16, -3, 0, -3}));
    EXPECT_THAT(Alphas(Draws()[2]), Near({0, 0, 0.5f, 0.25f, 0.5f, 0.25f, 0, 0}));
    EXPECT_EQ(Engine().VertexState().alpha, 0.5f);
}

TEST_F(ShapesTest, AWidePolylineIsMitredAndPassesOverRepeatedPoints) {
    // A closed path is mitred at its first point too, so the strip ends on the pair it began with.
    const std::vector<float> square = {1, 1, -1, -1, 9, 1, 11, -1, 9, 9, 11, 11, 1, 9, -1, 11, 1, 1, -1, -1};
    // At the right angle in (10, 0), a width of 2 gives the mitred pair (9, 1) and (11, -1).
    // Repeated points add no pair of their own. On the path that turns straight back, both
    // reversals take the sides of the segment that follows, which swaps the pair at (10, 0) and
    // again at the closing point.
    const std::pair<std::vector<float>, std::vector<float>> cases[] = {
        {{0, 0, 10, 0, 10, 10}, {0, 1, 0, -1, 9, 1, 11, -1, 9, 10, 11, 10}},
        {{0, 0, 0, 0, 10, 0, 10, 0, 10, 10, 10, 10}, {0, 1, 0, -1, 9, 1, 11, -1, 9, 10, 11, 10}},
        {{0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, square},
        {{0, 0, 0, 0, 10, 0, 10, 10, 0, 10, 0, 0, 0, 0}, square},
        // Straight back on itself, where no mitre exists.
        {{0, 0, 10, 0, 0, 0}, {0, 1, 0, -1, 10, -1, 10, 1, 0, 1, 0, -1}},
    };
    Engine().SetLineWidth(2);
    for (const auto& [points, strip] : cases) {
        Device().Clear();
        Engine().DrawLines(points.data(), uint32_t(points.size() / 2 - 1));
        EXPECT_THAT(XY(Draws().at(0)), Near(strip));
    }
}

// Offsets are built in a fixed order, so that a band's edges land on the same floats wherever it is drawn. The
// points are chosen so that another order rounds differently.
TEST_F(ShapesTest, BandEdgesAreSteppedOutInTheirOwnOrder) {
    using FtPoint = FcPoint<float>;
    const auto vertex = [](size_t draw, size_t index) {
        const auto& v = Draws().at(draw).vertices.at(index);
        return FtPoint(v.x, v.y);
    };

    // A soft line's outer edge is its core edge moved out again by the fade.
    const FtPoint from(0.1f, 0.3f), to(7.3f, 2.9f);
    Engine().SetLineWidth(3);
    Engine().SetLineFadeWidth(2);
    Engine().DrawLine(from.x, from.y, to.x, to.y);
    const FtPoint normal(to.y - from.y, from.x - to.x);
    // Soft lines use the approximate root and joints the exact one. The comparisons below are
    // exact, so each expected value has to use the matching root.
    const float length = FApproxSqrt(normal.x * normal.x + normal.y * normal.y);
    const FtPoint core = normal * (3 * 0.5f / length);
    const FtPoint fade = normal * (2 * 0.5f / length);
    EXPECT_EQ(vertex(0, 0), to - core - fade);
    EXPECT_EQ(vertex(0, 1), from - core - fade);
    EXPECT_EQ(vertex(0, 6), to + core + fade);
    EXPECT_EQ(vertex(0, 7), from + core + fade);

    // A joint's half mitre m / (m . m) is scaled by the band's width, and twice it by the band's offset.
    const float corner[] = {0.4f, 3.3f, 2.0f, 0.7f, 10.6f, 8.1f};
    const auto unit_normal = [](const FtPoint& a, const FtPoint& b) {
        const FtPoint along = b - a;
        const float size = std::sqrt(along.x * along.x + along.y * along.y);
        return FtPoint(along.y / size, -along.x / size);
    };
    const FtPoint joint(corner[2], corner[3]);
    const FtPoint mitre = unit_normal({corner[0], corner[1]}, joint) + unit_normal(joint, {corner[4], corner[5]});
    const float mitre_squared = mitre.x * mitre.x + mitre.y * mitre.y;
    // For a right angle the two unit normals add up to a vector such as (1, 1), whose square is 2,
    // so half is (0.5, 0.5). Times a width of 2 this gives the offset (1, 1).
    const FtPoint half(mitre.x / mitre_squared, mitre.y / mitre_squared);
    Engine().DrawLines(corner, 2);
    // Draws 1 and 3 are the fade bands and draw 2 is the core. A band's centre lies 3 / 2 + 2 / 2
    // = 2.5 from the line, and vertices 2 and 3 are the pair at the joint.
    for (const auto& [draw, offset] : {std::pair(1, 2.5f), std::pair(3, -2.5f)}) {
        const FtPoint centre = joint + half * 2 * offset;
        EXPECT_EQ(vertex(draw, 2), centre - half * 2);
        EXPECT_EQ(vertex(draw, 3), centre + half * 2);
    }
    EXPECT_EQ(vertex(2, 2), joint - half * 3);
    EXPECT_EQ(vertex(2, 3), joint + half * 3);
}

// Here each side gets the whole fade width, unlike in DrawLine: the core ends at 0.5 and the fade
// at 0.5 + 2 = 2.5. Alpha falls from 1 on the inner edge to 0 on the outer.
TEST_F(ShapesTest, AFadedPolylineIsThreeBands) {
    const float points[] = {0, 0, 10, 0};
    Engine().SetLineFadeWidth(2);
    Engine().DrawLines(points, 1);
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_THAT(XY(Draws()[0]), Near({0, -0.5f, 0, -2.5f, 10, -0.5f, 10, -2.5f}));
    EXPECT_THAT(Alphas(Draws()[0]), Near({1, 0, 1, 0}));
    EXPECT_THAT(XY(Draws()[1]), Near({0, 0.5f, 0, -0.5f, 10, 0.5f, 10, -0.5f}));
    EXPECT_THAT(XY(Draws()[2]), Near({0, 2.5f, 0, 0.5f, 10, 2.5f, 10, 0.5f}));
    EXPECT_THAT(Alphas(Draws()[2]), Near({0, 1, 0, 1}));
}

TEST_F(ShapesTest, AFilledRectangleCoversItsOutline) {
    Engine().DrawRect(FcRect<int>(0, 0, 10, 20));
    Engine().SetLineWidth(2);
    Engine().SetLineFadeWidth(1);
    Engine().DrawFilledRect(FcRect<int>(0, 0, 10, 20));
    ASSERT_EQ(Draws().size(), 3u);
    EXPECT_EQ(Draws()[0].type, GE::PT_LineStrip);
    EXPECT_THAT(XY(Draws()[0]), Near({0, 0, 10, 0, 10, 20, 0, 20, 0, 0}));
    // Half the line width of 2 is added on each side, so that the fill reaches the outer edge of a
    // line of that width. The fade ring goes 1 further and repeats its first pair to close.
    EXPECT_THAT(XY(Draws()[1]), Near({-1, 21, -1, -1, 11, 21, 11, -1}));
    EXPECT_THAT(XY(Draws()[2]), Near({-1, -1, -2, -2, 11, -1, 12, -2, 11, 21, 12, 22, -1, 21, -2, 22, -1, -1, -2, -2}));
}

TEST_F(ShapesTest, ACircleClosesExactlyAndHasAsManyChordsAsTheToleranceNeeds) {
    // A chord strays from the circle by r * (1 - cos(pi / n)). At a radius of 100 that is 29.3 for
    // 4 chords, 7.6 for 8 and 1.9 for 16, each just within its tolerance. Seven chords would stray
    // 9.9 and also satisfy 10, but eight are used.
    for (const auto& [tolerance, chords] : {std::pair(30.0f, 4u), std::pair(10.0f, 8u), std::pair(2.0f, 16u)}) {
        Engine().SetChordTolerance(tolerance);
        Engine().DrawCircle(0, 0, 100);
        const auto& vertices = Draws().back().vertices;
        EXPECT_EQ(vertices.size(), chords + 1);
        EXPECT_EQ(vertices.front().Position(), vertices.back().Position());
    }
    EXPECT_THAT(XY(Draws()[0]), Near({0, -100, 100, 0, 0, 100, -100, 0, 0, -100}));
}

// Angle 0 is the top, and an end before the start is moved on by a turn, so pi to 0 draws the left
// half. An outline has its exact end points as well as the chord points, which doubles them where
// they coincide. The filled half does not, and its radii grow by half the line width to 21 and 11.
TEST_F(ShapesTest, PartsOfAnEllipseRunClockwiseFromTheTop) {
    Engine().DrawEllipse(50, 50, 20, 10, 0, kPi);
    Engine().DrawEllipse(50, 50, 20, 10, kPi, 0);
    Engine().SetLineWidth(2);
    Engine().SetLineFadeWidth(1);
    Engine().DrawFilledEllipse(50, 50, 20, 10, 0, kPi);
    ASSERT_EQ(Draws().size(), 4u);
    EXPECT_THAT(XY(Draws()[0]), Near({50, 40, 50, 40, 70, 50, 50, 60, 50, 60}));
    EXPECT_THAT(XY(Draws()[1]), Near({50, 60, 50, 60, 30, 50, 50, 40, 50, 40}));
    EXPECT_EQ(Draws()[2].type, GE::PT_TriangleFan);
    EXPECT_THAT(XY(Draws()[2]), Near({50, 50, 50, 39, 71, 50, 50, 61}));
    EXPECT_THAT(Alphas(Draws()[3]), Near({1, 0, 1, 0, 1, 0}));

    // An end more than a turn behind the start comes round a turn at a time.
    Engine().SetLineWidth(1);
    Engine().SetLineFadeWidth(0);
    Engine().DrawEllipse(0, 0, 100, 100, 7, 0.1f);
    // One turn gives 6.38, still short of 7, and the second gives 12.67. Adding both at once could
    // round differently, and the comparison is exact.
    float end = 0.1f;
    end += kTwoPi;
    end += kTwoPi;
    const auto& last = Draws().back().vertices.back();
    EXPECT_EQ(last.x, std::sin(end) * 100);
    EXPECT_EQ(last.y, -std::cos(end) * 100);
}

TEST_F(ShapesTest, AnArcLeavesAndArrivesAlongItsAngles) {
    Engine().DrawArc(0, 0, kHalfPi, 40, 20, kPi);
    // The two directions cross at (40, 0), the control point of a quadratic curve. Its middle is
    // (0 + 2 * 40 + 40) / 4 = 30 across and 20 / 4 = 5 down.
    EXPECT_THAT(XY(Draws().at(0)), Near({0, 0, 30, 5, 40, 20}));
}

TEST_F(ShapesTest, DegenerateShapesGiveNothingOrFiniteVertices) {
    Engine().SetLineWidth(3);
    Engine().SetLineFadeWidth(1);
    Engine().DrawLine(5, 5, 5, 5);
    Engine().DrawArc(5, 5, 0, 5, 5, 1);
    Engine().DrawRect(5, 5, 5, 5);
    EXPECT_THAT(Draws(), IsEmpty());

    Engine().DrawRect(0, 5, 10, 5);
    Engine().DrawCircle(0, 0, 2);
    Engine().DrawFilledCircle(0, 0, 2);
    // At 1e30 adding a turn no longer changes a float, so stepping round a turn at a time would
    // never reach the start.
    Engine().DrawEllipse(0, 0, 5, 5, 1e30f, 0);
    // No finite number of chords meets a tolerance of 0, so the count needs a limit of its own.
    Engine().SetChordTolerance(0);
    Engine().DrawCircle(0, 0, 1e12f);
    for (const auto& draw : Draws()) {
        EXPECT_THAT(XY(draw), Each(testing::Truly([](float value) { return std::isfinite(value); })));
        EXPECT_LT(draw.vertices.size(), 2100u);
    }
}

}  // namespace
