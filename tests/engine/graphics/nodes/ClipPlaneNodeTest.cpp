/*
 * Checks when a clip plane node turns the engine's plane on and what it culls. Probes write to a
 * log as they are rendered, so one string shows both their order and the state of the plane at
 * each.
 */
#include "engine/graphics/nodes/ClipPlaneNode.h"
#include "tests/support/Scenes.h"

namespace {

using ClipPlaneNodeTest = SceneTest;

TEST_F(ClipPlaneNodeTest, ThePlaneIsOnOnlyForTheModelBucketsOfItsDescendants) {
    std::string log;
    const auto probe = [&](char name, uint32_t position, FiSceneNode* parent) {
        auto& node = Add<ProbeNode>({}, parent);
        node.SetRenderPosition(position);
        // Writes the letter, then a slash if the plane is on or a space if it is off.
        node.on_render = [&log, name] { log += {name, Engine().IsClipPlaneEnabled() ? '/' : ' '}; };
    };
    probe('c', FcSceneGraph::kOpaquePosition, nullptr);
    auto& clip = Add<FcClipPlaneNode>();
    probe('a', FcSceneGraph::kOpaquePosition, nullptr);
    probe('b', FcSceneGraph::kOpaquePosition, &clip);
    probe('d', FcSceneGraph::kTranslucentPosition, &clip);
    probe('e', FcSceneGraph::kParticlePosition, &clip);

    RenderFrames();
    // The c after b shares its bucket but is outside the clip node, so the plane must be off again
    // by then. The particle probe e is a descendant and still goes unclipped.
    EXPECT_EQ(std::exchange(log, ""), "a b/c d/e ");
    clip.Enable(false);
    RenderFrames();
    EXPECT_EQ(log, "a b c d e ");
}

TEST_F(ClipPlaneNodeTest, CullsWhatIsBehindThePlaneWhichACloneDoesNotTake) {
    auto& clip = Add<FcClipPlaneNode>();
    AddModel("near", Cube(), {0, 0, 10}, &clip);
    AddModel("far", Cube(), {0, 0, 30}, &clip);
    clip.SetPlane({0, 0, 20}, FcMatrix3x3());
    // Points with z above 20 are in front, so the cube at 10 is culled and the one at 30 is drawn.
    EXPECT_EQ(clip.Plane(), FcPlane(0, 0, 1, -20));

    RenderFrames();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].state.world.Translation().z, 30);

    Scene().Adopt(FClone(clip));
    RenderFrames();
    // The clone's plane is not set, so both its cubes are drawn besides the one from before.
    EXPECT_EQ(Draws().size(), 3u);
}

}  // namespace
