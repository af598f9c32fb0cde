/*
 * Checks how a nebula's four layers fade with depth, recycle as the viewer flies through them and
 * scroll as the view turns or slides. The fixture makes its own world the active one, because the
 * tests steer the cloud through that world's graphics focus. A test moves the focus and then calls
 * PostRender, after which the layer index, depth offset and scroll can be read. Positions add up
 * within a test, so each Fly continues from where the last one stopped.
 */
#include "engine/sim/world/World.h"
#include "game/world/effects/CloudAvatar.h"
#include "tests/support/Scenes.h"

namespace {

/// A nebula of size 4000, so that its layers are 1000 apart, seen by a camera that looks along z.
class CloudAvatarTest : public SceneTest {
protected:
    CloudAvatarTest() {
        m_world.SetAsActiveWorld();
        m_world.SetGraphicsFocus({});
        m_cloud.SetParameters(4000, "texture:/images/sfx/cloud", {0.2f, 0.4f, 0.8f});
        m_cloud.SetOpacity(1);
    }
    // The active world is a static pointer to a member of this fixture, so it is cleared before
    // that member is destroyed.
    ~CloudAvatarTest() override { FcWorld::m_p_active_world = nullptr; }

    /// One frame in which the viewer moves that far forward.
    void Fly(float forward) {
        m_z += forward;
        m_world.SetGraphicsFocus({0, 0, m_z});
        m_cloud.PostRender();
    }

    FcWorld m_world;
    icCloudAvatar m_cloud;
    double m_z = 0;
};

TEST_F(CloudAvatarTest, LayersFadeInCloseAndOutFarAway) {
    EXPECT_EQ(icCloudAvatar::Instance(), &m_cloud);
    // With a spacing of 1000 and full opacity, the cases fit a rise to 0.4 over the first spacing,
    // a level stretch up to 2000 and a fall to 0 at 4000. At 3000, half of that fall is done,
    // which gives 0.2.
    const std::pair<float, float> cases[] = {{500, 0.2f},  {1000, 0.4f}, {2000, 0.4f},
                                             {3000, 0.2f}, {4000, 0},    {4001, 0}};
    for (const auto& [depth, alpha] : cases)
        EXPECT_NEAR(m_cloud.LayerAlpha(depth), alpha, 1e-6) << depth;
}

TEST_F(CloudAvatarTest, FlyingForwardTurnsTheNearestLayerIntoTheFarthestAndBackingAwayTheOtherWay) {
    Fly(0);
    EXPECT_EQ(m_cloud.CurrentLayer(), 0u);
    Fly(300);
    EXPECT_EQ(m_cloud.CurrentLayer(), 3u);
    // 300 of the 1000 units to the next layer are used up, which leaves 700.
    EXPECT_NEAR(m_cloud.DepthOffset(), 700, 1e-3);
    // The second recycle must leave this layer's texture offset alone, so its value is kept for
    // comparison.
    const icCloudAvatar::sLayer kept = m_cloud.Layer(1);
    Fly(1000);
    EXPECT_EQ(m_cloud.CurrentLayer(), 2u);
    EXPECT_EQ(m_cloud.Layer(1).u, kept.u);

    // Backing away: exactly one spacing does not yet recycle.
    Fly(-(1000 - m_cloud.DepthOffset()));
    EXPECT_EQ(m_cloud.CurrentLayer(), 2u);
    EXPECT_NEAR(m_cloud.DepthOffset(), 1000, 1e-3);
    Fly(-10);
    EXPECT_EQ(m_cloud.CurrentLayer(), 3u);
    // The layers are drawn as billboards in the nebula's texture.
    EXPECT_FALSE(Draws().empty());
}

TEST_F(CloudAvatarTest, ATurnOrASlideScrollsTheLayersWithinOneTexture) {
    Fly(0);
    m_world.SetGraphicsFocus({300, 0, 0});
    m_cloud.PostRender();
    const FcVector slid = m_cloud.Scroll();
    EXPECT_GT(slid.x, 0);
    EXPECT_LE(slid.x, 1);
    // The focus stays where it is and the camera alone turns by 45 degrees, so the change in
    // scroll comes from the turn.
    Engine().SetPinholeCamera({}, {1, 0, 1}, FcVector::AxisY(), 1);
    m_cloud.PostRender();
    EXPECT_NE(m_cloud.Scroll().x, slid.x);
    EXPECT_GE(m_cloud.Scroll().x, 0);
    EXPECT_LE(m_cloud.Scroll().x, 1);

    const size_t requests = Device().texture_requests.size();
    // The same texture with another size and colour must not be requested again, while the spacing
    // follows the new size: 8000 / 4 = 2000.
    m_cloud.SetParameters(8000, "texture:/images/sfx/cloud", FcColour::White());
    EXPECT_EQ(Device().texture_requests.size(), requests);
    EXPECT_EQ(m_cloud.Spacing(), 2000);
}

}  // namespace
