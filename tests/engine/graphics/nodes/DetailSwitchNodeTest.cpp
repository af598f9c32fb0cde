/*
 * Moves a ship with two detail levels away from the camera and checks whether a level, the
 * substitute box or nothing is drawn. DrawnAt() sets the distance, renders a frame and names the
 * surfaces it finds in the draw list. The box is one surface shared by all switches, created when
 * needed and released with the last switch or by the device, so the final tests follow it by ID.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/DetailSwitchNode.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

class DetailSwitchNodeTest : public SceneTest {
protected:
    // m_ship is set up by its initialiser before this body runs, so AddLevel() can already use it
    // as a parent.
    DetailSwitchNodeTest() {
        m_high = AddLevel("high", 0.1f, 1);
        m_low = AddLevel("low", 0, 0.1f);
    }

    /// The cube is stretched to 2 by 2 by 6.
    FiSurface* AddLevel(const std::string& name, float min, float max) {
        auto& level = Add<FcDetailLevelNode>({}, &m_ship);
        level.SetDetailRange(min, max);
        auto& model = AddModel(name, Cube(), {}, &level);
        model.SetScale({1, 1, 3});
        return model.Model()->Surfaces()[0];
    }

    /// Renders the ship where it covers that share of the field of view, and tells what was drawn.
    std::string DrawnAt(float share) {
        // The cube's radius, the square root of 3, times the largest scale, 3. It is not the true
        // radius of the stretched shape.
        const float radius = 3 * std::sqrt(3.0f);
        // Solves share = 2 * atan(radius / distance) for the distance. At 0.5 that is about 20.3.
        m_ship.SetPosition({0, 0, radius / std::tan(share / 2)});
        RenderFrames();
        std::string drawn;
        for (const auto& draw : Draws())
            drawn += draw.surface == m_high ? "high" : draw.surface == m_low ? "low" : "box";
        return drawn;
    }

    FcDetailSwitchNode& m_ship = Add<FcDetailSwitchNode>();
    FiSurface* m_high = nullptr;
    FiSurface* m_low = nullptr;
};

TEST_F(DetailSwitchNodeTest, FlyingAwayPassesThroughTheLevelsThenTheBoxThenNothing) {
    const auto& beacon = Add<ProbeNode>({}, &m_ship);
    // The levels meet at a detail of 0.1, yet the change comes between shares of 0.3 and 0.27, so
    // detail is not simply the share. The box takes over between 0.016 and 0.014 and vanishes
    // between 0.006 and 0.004. The last step comes back to show that nothing sticks.
    const std::pair<float, const char*> steps[] = {{3, "high"},     {0.3f, "high"},  {0.27f, "low"}, {0.016f, "low"},
                                                   {0.014f, "box"}, {0.006f, "box"}, {0.004f, ""},   {0.3f, "high"}};
    for (const auto& [share, drawn] : steps)
        EXPECT_EQ(DrawnAt(share), drawn) << share;
    // A child that is not a detail level is rendered in all eight steps, even when no model or box
    // is drawn.
    EXPECT_EQ(beacon.rendered, 8);
}

TEST_F(DetailSwitchNodeTest, NewestOfOverlappingLevelsWins) {
    auto& level = Add<FcDetailLevelNode>({}, &m_ship);
    const auto& probe = Add<ProbeNode>({}, &level);
    level.SetDetailRange(0.2f, 1);
    // A range with its ends reversed is ignored. The new level still wins at share 1, which the
    // range from 0.2 to 1 allows and one up to 0.1 would not.
    level.SetDetailRange(0.1f, 0);

    EXPECT_EQ(DrawnAt(0.5f), "high");
    EXPECT_EQ(probe.prepared, 0);
    // The winning level holds just a probe, so nothing is drawn in place of "high".
    EXPECT_EQ(DrawnAt(1), "");
    EXPECT_EQ(probe.rendered, 1);
}

TEST_F(DetailSwitchNodeTest, HideChannelMustBeExactlyOne) {
    Scene().AddChannel("hide", 0.999f);
    EXPECT_EQ(DrawnAt(0.5f), "high");
    Scene().AddChannel("hide", 1);
    EXPECT_EQ(DrawnAt(0.5f), "");
    // At this share the box would be drawn, so the channel hides that as well.
    EXPECT_EQ(DrawnAt(0.01f), "");
}

TEST_F(DetailSwitchNodeTest, BoxIsGreyFacesOutwardAndFitsTheModels) {
    ASSERT_EQ(DrawnAt(0.01f), "box");
    const RecordingDevice::sDraw& draw = Draws()[0];
    const RecordedSurface& box = *draw.surface;
    // The stretched model reaches 1, 1 and 3 from its centre, and the box is drawn at 0.8 of that.
    EXPECT_TRUE(IsNear(draw.state.world.TransformVector(box.positions.at(5)), {0.8f, 0.8f, 2.4f}));
    EXPECT_TRUE(IsNear(draw.shader->Layer(0)->Tint(), {0.35f, 0.35f, 0.35f}));
    // The corner normals are stored rounded to five places, a hair short of unit length.
    EXPECT_EQ(box.normals.at(1), FcVector(-0.57735f, 0.57735f, 0.57735f));

    ASSERT_EQ(box.indices.size(), 36u);
    for (size_t i = 0; i < box.indices.size(); i += 3) {
        const auto corner = [&](size_t n) { return box.positions.at(box.indices[i + n]); };
        // Each face lies 0.5 from the centre. The sign depends on the winding, so a triangle
        // facing inward would give +0.5.
        EXPECT_FLOAT_EQ(FcPlane::FromPoints(corner(0), corner(1), corner(2)).d, -0.5f) << i;
    }
}

TEST_F(DetailSwitchNodeTest, BoxWithoutModelsGoesByTheRadius) {
    auto& empty = Add<FcDetailSwitchNode>({0, 0, 4000});
    empty.SetScale({2, 2, 2});
    Add<FcSceneNode>({}, &empty).SetRadius(10);
    // Hides the fixture's ship so that the only draw is the empty switch's box.
    m_ship.AddChannel("hide", 1);

    RenderFrames();
    ASSERT_EQ(Draws().size(), 1u);
    // A radius of 10 at scale 2 makes a box 40 wide, and 0.8 of that is 32. The unit vector spans
    // a whole side because the box's corners are at 0.5.
    EXPECT_TRUE(IsNear(Draws()[0].state.world.TransformVector({1, 1, 1}), {32, 32, 32}));
}

TEST_F(DetailSwitchNodeTest, BoxGoesWithTheDevicesObjectsOrTheLastSwitch) {
    ASSERT_EQ(DrawnAt(0.01f), "box");
    const uint32_t first_box = Draws()[0].surface->ID();
    FiGraphicsDevice::ReleaseHeldObjects();
    EXPECT_FALSE(FObjectExists(first_box));

    ASSERT_EQ(DrawnAt(0.01f), "box");
    const uint32_t second_box = Draws()[0].surface->ID();
    // The clone has never been rendered, yet it counts as a user of the shared box.
    auto clone = FClone(m_ship);
    // m_ship refers to a deleted node from here on and must not be used again in this test.
    delete &m_ship;
    EXPECT_TRUE(FObjectExists(second_box));
    clone.reset();
    EXPECT_FALSE(FObjectExists(second_box));
}

// Uses plain TEST because the fixture would create a device.
TEST(DetailSwitchWithoutDeviceTest, HasNoBoxToDraw) {
    FcDetailSwitchNode node;
    node.Render(FcGraphicsEngine::Instance());
    EXPECT_EQ(FcDetailSwitchNode::CreateBoxLOD(), nullptr);
}

}  // namespace
