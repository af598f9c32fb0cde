#include "tests/engine/graphics/renderer/Vertices.h"

namespace {

using testing::Each;
using testing::IsEmpty;
using GE = FcGraphicsEngine;
using ShapesTest = GraphicsTest;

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
    const std::vector<float> square = {1, 1, -1, -1, 9, 1, 11, -1, 9, 9, 11, 11, 1, 9, -1, 11, 1, 1, -1, -1};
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
    EXPECT_THAT(XY(Draws()[1]), Near({-1, 21, -1, -1, 11, 21, 11, -1}));
    EXPECT_THAT(XY(Draws()[2]), Near({-1, -1, -2, -2, 11, -1, 12, -2, 11, 21, 12, 22, -1, 21, -2, 22, -1, -1, -2, -2}));
}

TEST_F(ShapesTest, ACircleClosesExactlyAndHasAsManyChordsAsTheToleranceNeeds) {
    for (const auto& [tolerance, chords] : {std::pair(30.0f, 4u), std::pair(10.0f, 8u), std::pair(2.0f, 16u)}) {
        Engine().SetChordTolerance(tolerance);
        Engine().DrawCircle(0, 0, 100);
        const auto& vertices = Draws().back().vertices;
        EXPECT_EQ(vertices.size(), chords + 1);
        EXPECT_EQ(vertices.front().Position(), vertices.back().Position());
    }
    EXPECT_THAT(XY(Draws()[0]), Near({0, -100, 100, 0, 0, 100, -100, 0, 0, -100}));
}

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
}

TEST_F(ShapesTest, AnArcLeavesAndArrivesAlongItsAngles) {
    Engine().DrawArc(0, 0, kHalfPi, 40, 20, kPi);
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
    Engine().DrawEllipse(0, 0, 5, 5, 1e30f, 0);
    Engine().SetChordTolerance(0);
    Engine().DrawCircle(0, 0, 1e12f);
    for (const auto& draw : Draws()) {
        EXPECT_THAT(XY(draw), Each(testing::Truly([](float value) { return std::isfinite(value); })));
        EXPECT_LT(draw.vertices.size(), 2100u);
    }
}

}  // namespace
