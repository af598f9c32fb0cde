/*
 * Renders scenes with camera nodes and checks the camera the engine is left with. Rendering a
 * frame is what hands a node's camera to the engine; asking the node for it does not.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/graphics/nodes/CameraNode.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

using CameraNodeTest = SceneTest;

TEST_F(CameraNodeTest, OutermostEnabledCameraAimsTheEngine) {
    // The disabled camera comes first and the nested one last, so neither first nor last place
    // alone would pick the right one.
    Add<FcCameraNode>({9, 9, 9}).SetEnabled(false);
    auto& camera = Add<FcCameraNode>({1, 2, 3});
    camera.SetOrientation(FcMatrix3x3::FromAxisAngle(FcVector::AxisY(), kHalfPi));
    camera.SetZoomFactor(1);
    Add<FcCameraNode>({5, 0, 0}, &camera);

    RenderFrames();
    EXPECT_TRUE(IsNear(Engine().Camera().m_position, {1, 2, 3}));
    EXPECT_TRUE(IsNear(Engine().Camera().m_orientation.Forward(), {1, 0, 0}));
    EXPECT_TRUE(IsNear(Engine().Camera().m_orientation.Up(), {0, 1, 0}));
    // Zoom 1 gives 2 * atan(1), a quarter turn, which the viewport's 4:3 shape widens to 120
    // degrees.
    EXPECT_NEAR(Engine().Camera().m_field_of_view, 2.0944f, 1e-4f);
}

TEST_F(CameraNodeTest, FieldOfViewGoesByTheViewportsWidthThenItsHeight) {
    Engine().SetViewport({0, 0, 1920, 1080}, false);
    Add<FcCameraNode>().SetZoomFactor(1);
    RenderFrames();
    // The order matters: worked out first, 1920 / 1080 would be an integer division and give 1.
    EXPECT_EQ(Engine().Camera().m_field_of_view, 2 * std::atan(1.0f) * 1920 / 1080);
}

TEST_F(CameraNodeTest, AskingForTheCameraLeavesTheEnginesAlone) {
    EXPECT_EQ(Add<FcCameraNode>({1, 2, 3}).Camera().m_position, FcVector(1, 2, 3));
    EXPECT_EQ(Engine().Camera().m_position, FcVector());
    EXPECT_EQ(Engine().Camera().m_field_of_view, 1);
}

}  // namespace
