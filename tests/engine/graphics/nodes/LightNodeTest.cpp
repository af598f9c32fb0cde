/*
 * Checks which lights reach a rendered model and with what values. The fixture puts one cube in
 * front of the camera, since a light is visible to the tests just through the state recorded with
 * a draw. A test adds lights, renders, and reads them back with LightsOnTheHull.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/LightNode.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

class LightNodeTest : public SceneTest {
protected:
    LightNodeTest() { AddModel("hull", Cube(), {0, 0, 10}); }

    /// Its intensity rises from 0 by 10 a second.
    FcLightNode& AddLight(const FcVector& position, FiSceneNode* parent = nullptr) {
        FcEnvelope rise;
        rise.AddKeyframe(0, 0, false);
        rise.AddKeyframe(1, 10, false);
        auto& light = Add<FcLightNode>(position, parent);
        light.SetIntensity(rise);
        return light;
    }

    // The hull is the one model in the scene, so its draw comes first; at() throws if it was not
    // drawn.
    static const std::vector<FcLightNode::sLight>& LightsOnTheHull() { return Draws().at(0).state.lights; }
};

TEST_F(LightNodeTest, ShinesFromItsPlaceWithTheIntensityOfTheMoment) {
    auto& light = AddLight({1, 0, 0}, &Add<FcSceneNode>({0, 2, 0}));
    light.SetOrientation(FcMatrix3x3::FromAxisAngle(FcVector::AxisY(), kHalfPi));
    light.SetColour({1, 0.5f, 0});
    light.SetType(FcGraphicsEngine::LT_Distant);

    // Two frames of a tenth of a second bring the intensity to 2, which turns {1, 0.5, 0} into {2,
    // 1, 0}.
    RenderFrames(2);
    ASSERT_EQ(LightsOnTheHull().size(), 1u);
    EXPECT_EQ(LightsOnTheHull()[0].m_type, FcGraphicsEngine::LT_Distant);
    EXPECT_TRUE(IsNear(LightsOnTheHull()[0].m_colour, {2, 1, 0}));
    EXPECT_TRUE(IsNear(LightsOnTheHull()[0].m_position, {1, 2, 0}));
    EXPECT_TRUE(IsNear(LightsOnTheHull()[0].m_direction, {1, 0, 0}));
}

TEST_F(LightNodeTest, OnlyLitLightsInRangeReachAModel) {
    // Each light has its own x, so the survivor can be told by its position. In turn they are
    // disabled, without keyframes, too short in range for a hull 10 away, under a parent scaled to
    // zero, and lit.
    AddLight({1, 0, 0}).Enable(false);
    AddLight({2, 0, 0}).SetIntensity({});
    AddLight({3, 0, 0}).SetRange(5);
    AddLight({4, 0, 0}, &Add<FcSceneNode>()).ParentNode()->SetScale({});
    AddLight({5, 0, 0});

    RenderFrames();
    ASSERT_EQ(LightsOnTheHull().size(), 1u);
    EXPECT_EQ(LightsOnTheHull()[0].m_position.x, 5);
}

TEST_F(LightNodeTest, SceneHasItsOwnLightsAndGivesTheEnginesBack) {
    // This light belongs to the engine, not the scene: it must be absent while the scene draws and
    // be there again afterwards.
    Engine().AddLight({});
    RenderFrames();
    EXPECT_TRUE(LightsOnTheHull().empty());
    EXPECT_EQ(Engine().Lights().m_count, 1u);
}

}  // namespace
