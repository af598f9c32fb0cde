/*
 * Checks a tunnel kept as a ring buffer of 99 rings that stream towards the viewer, nearest the
 * back at Head and farthest at Tail. Prepare moves the rings by the last frame's time and sends
 * those too far behind to the far end; Render draws what Prepare has left. The tunnels here stay
 * out of the scene, so the tests call both by hand. Textures are shared by the tunnels that are
 * alive.
 */
#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "game/world/effects/CapsuleSpaceAvatar.h"
#include "tests/support/Scenes.h"

namespace {

/// Frames last a tenth of a second.
class CapsuleSpaceAvatarTest : public SceneTest {
protected:
    static std::vector<float> Depths(const icCapsuleSpaceAvatar& tunnel) {
        std::vector<float> depths;
        // Reading starts at Head and wraps, so the depths come in order from back to front
        // whatever slot the head is in.
        for (uint32_t i = 0; i < icCapsuleSpaceAvatar::kRingCount; ++i)
            depths.push_back(tunnel.Ring((tunnel.Head() + i) % icCapsuleSpaceAvatar::kRingCount).z);
        return depths;
    }

    static std::vector<FcLensFlareNode*> Flares(const icCapsuleSpaceAvatar& tunnel) {
        std::vector<FcLensFlareNode*> flares;
        for (FiSceneNode* child : tunnel.ChildNodes())
            if (auto* flare = FCast<FcLensFlareNode>(child))
                flares.push_back(flare);
        // Child order matters to the callers: 0 to 98 ride on the rings, and 99 and 100 are the
        // two at the ends.
        return flares;
    }
};

TEST_F(CapsuleSpaceAvatarTest, ATunnelIsBuiltWholeWithNarrowAndWideRingsInTurn) {
    icCapsuleSpaceAvatar tunnel;
    EXPECT_EQ(tunnel.Head(), 0u);
    EXPECT_EQ(tunnel.Tail(), 98u);
    for (uint32_t i = 0; i < icCapsuleSpaceAvatar::kRingCount; ++i) {
        const auto& ring = tunnel.Ring(i);
        EXPECT_EQ(ring.z, -49500 + 1000.0f * float(i));
        EXPECT_EQ(ring.narrow, i % 2 == 1);
        const float radius = std::hypot(ring.points[5].x, ring.points[5].y);
        EXPECT_LT(radius, ring.narrow ? 640 + 180 : 1000 + 180);
        // The last point repeats the first, which closes the ring without a seam.
        EXPECT_EQ(ring.points[32].x, ring.points[0].x);
    }
    EXPECT_EQ(Flares(tunnel).size(), 101u);
    EXPECT_NE(tunnel.Light(), nullptr);
}

TEST_F(CapsuleSpaceAvatarTest, RingsStreamTowardsTheViewerAndTheOnesBehindGoToTheFarEnd) {
    icCapsuleSpaceAvatar tunnel;
    const std::vector<FcVector> ends = {Flares(tunnel)[99]->Position(), Flares(tunnel)[100]->Position()};
    RenderFrames();  // The avatar is not in the scene: only time passes.
    tunnel.Prepare();

    // A tenth of a second moves every ring 700 units, and the fifteen that pass -36000 go beyond the tail, which
    // has yet to move when they do.
    const std::vector<float> depths = Depths(tunnel);
    // After the move ring 14 is at -36200 and ring 15 at -35200, so rings 0 to 14 go and 15
    // becomes the head.
    EXPECT_EQ(tunnel.Head(), 15u);
    EXPECT_FLOAT_EQ(depths.front(), -49500 + 15000 - 700);
    EXPECT_FLOAT_EQ(depths[83], 48500 - 700);
    EXPECT_FLOAT_EQ(depths[84], 49500);
    EXPECT_FLOAT_EQ(depths.back(), 49500 + 14000);
    EXPECT_TRUE(std::ranges::is_sorted(depths));
    // Rings 0 and 98 are both wide, as 99 is odd, so a ring sent to the far end must take its
    // width from its new neighbour to keep the alternation.
    EXPECT_NE(tunnel.Ring(tunnel.Tail()).narrow, tunnel.Ring((tunnel.Tail() + 98) % 99).narrow);

    // The end flares stay put; each ring flare rides on a ring.
    const std::vector<FcLensFlareNode*> flares = Flares(tunnel);
    EXPECT_EQ(flares[99]->Position(), ends[0]);
    EXPECT_EQ(flares[100]->Position(), ends[1]);
    EXPECT_EQ(flares[0]->Position(), tunnel.Ring(tunnel.Head()).flare_point);
    EXPECT_FLOAT_EQ(tunnel.Scroll(), 0.0001f);
}

TEST_F(CapsuleSpaceAvatarTest, AStoppedClockMovesNothingAndALongFrameMovesAtMostAThousand) {
    icCapsuleSpaceAvatar tunnel;
    tunnel.Prepare();  // No frame has passed, but the rings laid out below -36000 go to the far end.
    // Ring 13 starts at -36500 and ring 14 at -35500, so fourteen rings are sent on.
    EXPECT_EQ(tunnel.Head(), 14u);
    const std::vector<float> before = Depths(tunnel);
    const float beam = tunnel.Ring(50).beam_x;
    tunnel.Prepare();
    EXPECT_EQ(Depths(tunnel), before);
    EXPECT_EQ(tunnel.Ring(50).beam_x, beam);

    // At 7000 units a second, five seconds would be 35000, but the step is held to 1000 and ring
    // 50 goes from 500 to -500. The delta is static, so it is set back to 0.
    FnTimeWin32::m_game_delta_time_seconds = 5;
    tunnel.Prepare();
    FnTimeWin32::m_game_delta_time_seconds = 0;
    EXPECT_FLOAT_EQ(tunnel.Ring(50).z, -49500 + 50000 - 1000);
}

TEST_F(CapsuleSpaceAvatarTest, TunnelsShareTheirTexturesAndDrawTwoRingPassesAndThreeRibbons) {
    const auto requests = [] { return Device().texture_requests.size(); };
    auto first = std::make_unique<icCapsuleSpaceAvatar>();
    const size_t loaded = requests();
    auto second = std::make_unique<icCapsuleSpaceAvatar>();
    EXPECT_EQ(requests(), loaded);

    Device().Clear();
    second->Render(Engine());
    // There are 98 gaps between 99 rings. The first pass takes draws 0 to 97 and the second 98 to
    // 195, followed by the three ribbons.
    ASSERT_EQ(Draws().size(), 2u * 98 + 3);
    EXPECT_EQ(Draws()[0].vertices.size(), 68u);
    EXPECT_EQ(Draws()[0].state.texture, "texture:/images/sfx/capsule_tunnel");
    EXPECT_EQ(Draws()[98].state.texture, "texture:/images/sfx/capsule_tunnel2");
    EXPECT_EQ(Draws().back().state.texture, "texture:/images/sfx/capsule_beam");
    EXPECT_EQ(Draws().back().vertices.size(), 2u * 99);
    EXPECT_EQ(Draws()[0].state.blend, FcRenderTypes::B_OnePlusOne);

    // The textures go with the last tunnel and not the first, so the third has to request them
    // again.
    first.reset();
    EXPECT_EQ(icCapsuleSpaceAvatar::LiveCount(), 1u);
    second.reset();
    EXPECT_EQ(icCapsuleSpaceAvatar::LiveCount(), 0u);
    icCapsuleSpaceAvatar third;
    EXPECT_GT(requests(), loaded);
}

}  // namespace
