/*
 * Checks how a chain of transforms acts on points, lines and vectors, which do not all take the
 * same steps. A link rotates, scales and then translates, unless a matrix has been set to stand in
 * for all three; SetNext makes another link follow. The fixture's m_link and m_lift start out
 * unlinked, and the tests join them where the chain matters.
 */
#include "engine/utils/geometry/Line.h"
#include "engine/utils/geometry/Transform.h"
#include "tests/support/Maths.h"

namespace {

class TransformTest : public testing::Test {
protected:
    TransformTest() {
        m_link.SetRotation({0, 1, 0, -1, 0, 0, 0, 0, 1});
        m_link.SetScale(2);
        m_link.SetTranslation({10, 0, 0});
        m_lift.SetTranslation({0, 0, 5});
    }

    FcTransform m_link;  ///< Turns x to y, doubles, and moves along x.
    FcTransform m_lift;
};

TEST_F(TransformTest, PointGoesThroughEveryLinkButTheMatrixIsOfOne) {
    m_link.SetNext(&m_lift);
    // The point turns to (0, 1, 1), doubles to (0, 2, 2), moves to (10, 2, 2), and m_lift then
    // raises z to 7. Matrix() stops before that last step.
    EXPECT_EQ(m_link.Transformed({1, 0, 1}), FcVector(10, 2, 7));
    EXPECT_EQ(FcVector(1, 0, 1) * m_link.Matrix(), FcVector(10, 2, 2));
    EXPECT_EQ(FcVector(1, 0, 1) * m_link.TransformNoScale(), FcVector(10, 1, 1));
}

TEST_F(TransformTest, MatrixReplacesTheOtherSteps) {
    m_link.SetMatrix(m_lift.Matrix());
    EXPECT_EQ(m_link.Transformed({1, 0, 0}), FcVector(1, 0, 5));
    EXPECT_EQ(m_link.Matrix(), m_lift.Matrix());
}

TEST_F(TransformTest, ResetSwitchesOffWithoutForgetting) {
    m_link.SetNext(&m_lift);
    m_link.Reset();
    // The chain is switched off as well, or m_lift would have raised z to 6. Matrix() still builds
    // from the stored values, although Scale() now says 1.
    EXPECT_EQ(m_link.Transformed({1, 0, 1}), FcVector(1, 0, 1));
    EXPECT_EQ(m_link.Scale(), 1);
    EXPECT_EQ(FcVector(1, 0, 1) * m_link.Matrix(), FcVector(10, 2, 2));
}

TEST_F(TransformTest, LineOriginIsScaledButOnlyAMatrixMovesIt) {
    FcLine line({1, 0, 0}, {4, 0, 0});
    m_link.Transform(line);
    // The origin is doubled but neither turned nor moved. The direction turns to y and the length
    // of 3 doubles to 6.
    EXPECT_EQ(line, FcLine({2, 0, 0}, {2, 6, 0}));

    m_lift.SetMatrix(m_link.TransformNoScale());
    m_lift.Transform(line);
    EXPECT_EQ(line, FcLine({10, 2, 0}, {4, 2, 0}));
}

TEST_F(TransformTest, VectorTakesOnlyAMatrixFromTheFirstLink) {
    m_link.SetNext(&m_lift);
    FcVector vector(1, 0, 0);
    m_link.TransformVector(vector);
    // With no matrix set, m_link adds nothing, while m_lift further down the chain still applies
    // its translation.
    EXPECT_EQ(vector, FcVector(1, 0, 5));

    m_link.SetMatrix(m_link.TransformNoScale());
    m_link.TransformVector(vector);
    // The matrix turns (1, 0, 5) to (0, 1, 5) without its translation of 10 along x; m_lift then
    // adds 5 to z.
    EXPECT_EQ(vector, FcVector(0, 1, 10));
}

}  // namespace
