/*
 * Checks how model nodes draw, share and animate their models. Nodes and their clones refer to the
 * same model, so its surfaces and shader layers hold whatever the node rendered last wrote to
 * them. The tests therefore keep references into the shared surface, render the scene, and then
 * render a clone by hand to see what it changes.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/ModelNode.h"
#include "tests/support/Scenes.h"

namespace {

using ModelNodeTest = SceneTest;

constexpr FcVector kAhead{0, 0, 10};

TEST_F(ModelNodeTest, DrawsWhatIsInViewWithGlassLast) {
    // The hull's offset of 20 from a parent at -10 puts it at 10, so it must be drawn although its
    // parent is out of view. The glass stands at the same depth, which leaves transparency to
    // decide the order.
    auto& behind = AddModel("behind", Cube(), -kAhead);
    const auto& hull = AddModel("hull", Cube(), kAhead * 2, &behind);
    const auto& glass = AddModel("glass", Cube({.alpha = 0.5f}), kAhead);

    RenderFrames();
    ASSERT_EQ(Draws().size(), 2u);
    EXPECT_EQ(Draws()[0].surface, hull.Model()->Surfaces()[0]);
    EXPECT_EQ(Draws()[0].state.world.Translation(), kAhead);
    EXPECT_EQ(Draws()[1].surface, glass.Model()->Surfaces()[0]);
}

TEST_F(ModelNodeTest, HoldsItsModelAndCopesWithoutOne) {
    auto& node = AddModel("hull", Cube(), kAhead);
    const FcModel* model = node.Model();
    EXPECT_FLOAT_EQ(node.Radius(), std::sqrt(3.0f));
    // The temporary clone lives until the end of this statement and accounts for the second
    // reference.
    EXPECT_EQ(FClone(node)->Model()->ReferenceCount(), 2u);

    // A string that is no request counts as success and leaves the node empty. The count of 0 is
    // then read through the old pointer, which relies on the model staying loaded without holders.
    EXPECT_TRUE(node.LoadModel("no request"));
    EXPECT_EQ(node.Model(), nullptr);
    EXPECT_EQ(model->ReferenceCount(), 0u);
    Add<FcModelNode>(kAhead).LoadModel("model:/missing");
    RenderFrames();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ModelNodeTest, EachNodeSetsTheSharedGlowFromItsOwnChannel) {
    auto& node = AddModel("engine", Cube({.name = "<glow channel=Thrust?+>", .glow = {.texture = "flame"}}), kAhead);
    const auto clone = FClone(node);
    const FiShader::cLayer& glow = *node.Model()->Surfaces()[0]->Shader()->Layer(1);
    node.AddChannel("thrust", 0.25f);
    clone->AddChannel("thrust", 0.75f);

    RenderFrames();
    EXPECT_EQ(glow.Alpha(), 0.25f);
    // The clone is not in the scene, so RenderFrames left the glow at the node's 0.25 until this
    // call.
    clone->Render(Engine());
    EXPECT_EQ(glow.Alpha(), 0.75f);
}

TEST_F(ModelNodeTest, MorphsOverTimeButItsCloneDoesNot) {
    FcModelWriter face;
    auto& part = face.AddPart({}).AddBox({-1, -1, -1}, {1, 1, 1});
    // The target equals the base shape, as the test looks at the weight alone. One target for two
    // channels leaves "Targetless" with nothing to move.
    part.morph_targets = {part.vertices};
    face.AddMorphChannel("Smile", {{.frame = 0, .value = 0}, {.frame = 25, .value = 1}});
    face.AddMorphChannel("Targetless", {{.value = 1}});
    auto& node = AddModel("face", face, kAhead);
    const auto& child = Add<FcSceneNode>({}, &node);
    const float& weight = FCast<RecordedSurface>(node.Model()->Surfaces()[0])->morph_targets.at(0).weight;

    RenderFrames(3);
    // Three frames make 0.3 seconds, or frame 7.5 of 25 at 25 a second, hence a weight of 0.3.
    EXPECT_NEAR(weight, 0.3f, 1e-5f);
    EXPECT_NEAR(Channel(child, "smile0"), 0.3f, 1e-5f);

    FClone(node)->Render(Engine());
    EXPECT_NEAR(weight, 0.3f, 1e-5f);
}

}  // namespace
