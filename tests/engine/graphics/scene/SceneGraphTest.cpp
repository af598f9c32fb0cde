/*
 * Renders small scenes through a scene graph and checks which nodes are drawn, in what order and
 * with which transform. Probe nodes append their letters to a log as they are drawn, so one string
 * shows the whole order. Nodes are prepared and sorted into buckets by render position, then the
 * buckets are drawn from low to high. Other tests change the tree during a frame, nest one graph
 * in another, or use the graph's helpers for single nodes, models and cameras.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/CameraNode.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

class SceneGraphTest : public SceneTest {
protected:
    /// A node that writes its letter into the log when it is drawn.
    ProbeNode& AddLogging(char letter, uint32_t render_position, FiSceneNode* parent = nullptr) {
        auto& node = Add<ProbeNode>({}, parent);
        node.SetRenderPosition(render_position);
        // The letter is captured by value, as the parameter is gone by the time the node is drawn.
        node.on_render = [this, letter] { m_log += letter; };
        return node;
    }

    std::string m_log;
};

// Among siblings the one added last comes first, so the bracket precedes c in bucket 11. Its
// post-render call waits for its child b in the same bucket, but the child a is drawn earlier,
// from bucket 10. The position kBucketCount is past the last bucket, so '!' is never drawn. The
// second frame repeats the first, so nothing is left over in the buckets.
TEST_F(SceneGraphTest, DrawsBucketsInOrderAndEachInTheOrderOfPushing) {
    AddLogging('z', 63);
    AddLogging('c', 11);
    auto& bracket = AddLogging('(', 11);
    bracket.on_post_render = [&] { m_log += ')'; };
    AddLogging('b', 11, &bracket);
    AddLogging('a', 10, &bracket);
    AddLogging('!', FcSceneGraph::kBucketCount);

    RenderFrames(2);
    EXPECT_EQ(m_log, "a(b)cza(b)cz");
}

TEST_F(SceneGraphTest, NodeIsDrawnWithItsWorldTransform) {
    Scene().SetPosition({1, 0, 0});
    FcVector translation;
    Add<ProbeNode>({0, 2, 0}).on_render = [&] { translation = Engine().Transform().Translation(); };
    RenderFrames();
    EXPECT_EQ(translation, FcVector(1, 2, 0));
}

TEST_F(SceneGraphTest, PulsesFollowGameTime) {
    const struct {
        uint32_t milliseconds;
        // Both follow 0.75 + 0.25 sin, pulse1 with a period of one second and pulse2 of two. At
        // 5500 ms pulse1 is at sin(11 pi) = 0 and pulse2 at sin(5.5 pi) = -1, which gives 0.75 and
        // 0.5.
        float pulse1, pulse2;
    } moments[] = {{250, 1, 0.92678f}, {750, 0.5f, 0.92678f}, {5500, 0.75f, 0.5f}};
    for (const auto& moment : moments) {
        FnTimeWin32::m_game_time = moment.milliseconds;
        Graph().Render();
        EXPECT_NEAR(Channel(Scene(), "pulse1"), moment.pulse1, 1e-4f);
        EXPECT_NEAR(Channel(Scene(), "pulse2"), moment.pulse2, 1e-4f);
    }
}

TEST_F(SceneGraphTest, NodeMayReplaceItselfWhileItIsPrepared) {
    const auto& sibling = AddLogging('s', 1);
    auto& doomed = AddLogging('d', 1);
    doomed.on_prepare = [&] {
        AddLogging('n', 1);
        // This destroys the function that is running, so it has to be the last statement. The walk
        // must not read the node afterwards, yet it still reaches the new node and visits the
        // sibling once.
        delete &doomed;
    };
    RenderFrames();
    EXPECT_EQ(m_log, "ns");
    EXPECT_EQ(sibling.prepared, 1);
}

TEST_F(SceneGraphTest, NodeMayRenderAnotherGraphWhileItIsDrawn) {
    FcSceneNode inner_scene;
    FcSceneGraph inner;
    inner.Add(&inner_scene);
    AddLogging('i', 5, &inner_scene);
    AddLogging('b', 5);
    // The inner graph uses bucket 5 while the outer one still has b waiting in its own bucket 5,
    // so the two must not share buckets.
    Add<ProbeNode>().on_render = [&] { inner.Render(); };
    AddLogging('a', 0);

    RenderFrames();
    EXPECT_EQ(m_log, "aib");
}

TEST_F(SceneGraphTest, BorrowsItsNodes) {
    const auto& probe = Add<ProbeNode>();
    {
        FcSceneGraph other;
        other.Add(nullptr);
        other.Add(&Scene());
        other.Add(&Scene());
        other.Render();
        RenderFrames();
        // The scene was added twice to one graph while another held it, and is still drawn once in
        // all.
        EXPECT_EQ(probe.rendered, 1);
    }
    EXPECT_EQ(Scene().ParentNode(), nullptr);

    Graph().Add(&Scene());
    // End lets go of the nodes without deleting them: the probe is still there to be read, but is
    // no longer drawn.
    Graph().End();
    RenderFrames();
    EXPECT_EQ(probe.rendered, 1);
}

TEST_F(SceneGraphTest, RendersOneNodeOutsideThePasses) {
    auto& node = AddLogging('n', 0);
    node.SetPosition({3, 0, 0});
    Graph().Render(node);
    EXPECT_EQ(m_log, "n");
    EXPECT_EQ(Engine().Transform().Translation(), FcVector(3, 0, 0));

    Graph().Render(Add<FcSceneNode>());
    auto& doomed = AddLogging('d', 0);
    // A node that is gone after its preparation must not be drawn, so the log stays at "n".
    doomed.on_prepare = [&] { delete &doomed; };
    Graph().Render(doomed);
    EXPECT_EQ(m_log, "n");
}

TEST_F(SceneGraphTest, RenderModelDrawsTheHighestDetailWhereverItIs) {
    auto& far = Add<FcDetailLevelNode>();
    // The range ends at half detail, so the model below it is left out when the highest detail is
    // asked for.
    far.SetDetailRange(0, 0.5f);
    AddModel("low", Cube(), {}, &far);
    auto& hull = AddModel("hull", Cube(), {0, 0, -50}, &Add<FcDetailLevelNode>());
    AddModel("turret", Cube(), {1, 0, 0}, &Add<FcModelNode>({}, &hull));

    FcSceneGraph::RenderModel(Scene(), Engine());
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].surface, hull.Model()->Surfaces()[0]);
    EXPECT_EQ(Draws()[1].state.world.Translation(), FcVector(1, 0, -50));
}

TEST_F(SceneGraphTest, FindsTheCameraOfAScene) {
    EXPECT_EQ(FcSceneGraph::FindCameraFromScene(&Scene()), nullptr);
    const auto& camera = Add<FcCameraNode>({}, &Add<FcSceneNode>());
    EXPECT_EQ(FcSceneGraph::FindCameraFromScene(&Scene()), &camera);
}

}  // namespace
