/*
 * Checks the scene node: how world values are composed and cached, how channels are inherited, how
 * children are searched, and how nodes are created, cloned, hidden and archived. World values are
 * cached, and a setter does not refresh them; MarkTransformDirty or Prepare must come between a
 * change and the read. Channel lookups climb from a node to its ancestors, so a value on a nearer
 * node hides the one above. The archive tests store a node to bytes and load those into another
 * node, or into the same one after damaging them.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/archive/BitArchive.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

using SceneNodeTest = SceneTest;

// A quarter turn about Z, which takes (1, 0, 0) to (0, 1, 0) and (0, 1, 0) to (-1, 0, 0).
const FcUnitQuaternion kXOntoY = FcUnitQuaternion::FromAxisAngle(FcVector::AxisZ(), kHalfPi);

/// A node's links are object references, which can be loaded only behind a class map.
class NodeArchive : public FcBitArchive {
public:
    NodeArchive() : FcBitArchive(eMode::Store) { StoreClassMap(); }
    explicit NodeArchive(std::span<const uint8_t> bytes) : FcBitArchive(eMode::Load) {
        // The length is given in bits. The bytes must be in place before the class map can be
        // read, and the map comes first because the storing constructor writes it first.
        SetBits(bytes.data(), static_cast<uint32_t>(8 * bytes.size()));
        LoadClassMap();
    }
};

FtBytes Stored(FiSceneNode& node) {
    NodeArchive archive;
    node.Serialise(archive);
    // The bytes are copied out here, before the archive that holds them is destroyed.
    return {archive.Bytes(), archive.Bytes() + archive.ByteCount()};
}

TEST_F(SceneNodeTest, WorldValuesComposeThroughTheAncestors) {
    Scene().SetTransform({0, 0, 5}, kXOntoY, {2, 3, 4});
    Scene().SetVelocity({0, 0, 1});
    auto& child = Add<FcSceneNode>({1, 0, 0});
    child.SetOrientation(FcMatrix3x3::FromAxisAngle(FcVector::AxisY(), kHalfPi));
    child.SetScale({1, 2, 1});
    child.SetVelocity({0, 1, 0});
    child.SetRadius(10);

    EXPECT_TRUE(IsNear(child.WorldPosition(), {0, 2, 5}));
    EXPECT_TRUE(IsNear(child.WorldOrientation().Forward(), {0, 1, 0}));
    EXPECT_TRUE(IsNear(child.WorldVelocity(), {-3, 0, 1}));
    // Scale, then turn, then move, first for the child and then for its parent. The child takes
    // (0, 1, 1) to (0, 2, 1), (1, 2, 0) and (2, 2, 0); the scene takes that to (4, 6, 0), (-6, 4,
    // 0) and (-6, 4, 5).
    EXPECT_TRUE(IsNear(FcVector(0, 1, 1) * child.WorldTransform(), {-6, 4, 5}));
    EXPECT_EQ(child.WorldScale(), FcVector(2, 6, 4));
    // The radius grows by the largest component of the world scale: 10 x 6.
    EXPECT_EQ(child.WorldRadius(), 60);

    float radius = 0;
    Scene().FindSubtreeWorldRadius(radius);
    // The child's reach is 10 x 2 = 20 by its own scale. The scene multiplies it by its largest
    // scale, 4, and adds the child's distance, 1 x 2. This bound of 82 is looser than the 2 + 60
    // that the world radius would give.
    EXPECT_EQ(radius, 2 + 20 * 4);
    child.FindSubtreeWorldRadius(radius);
    // Asked directly, the child leaves out its parent's scale, and it overwrites the 82 rather
    // than adding to it.
    EXPECT_EQ(radius, 20);
}

TEST_F(SceneNodeTest, CachesFollowTheSettersOnlyOnceMarkedStale) {
    auto& node = Add<FcSceneNode>({1, 0, 0});
    node.SetRadius(1);
    // This read also fills both caches, without which nothing could be stale below.
    ASSERT_EQ(node.WorldPosition().x + node.WorldRadius(), 2);

    node.SetPosition({5, 0, 0});
    node.SetRadius(7);
    FcVector found;
    // The Find function works the position out afresh and leaves the cached one as it was.
    node.FindWorldPosition(found);
    EXPECT_EQ(found.x, 5);
    EXPECT_EQ(node.WorldPosition().x, 1);

    // Marking the transform refreshes the position only; the radius waits for Prepare.
    node.MarkTransformDirty();
    EXPECT_EQ(node.WorldPosition().x, 5);
    EXPECT_EQ(node.WorldRadius(), 1);

    Scene().Prepare();
    EXPECT_EQ(node.WorldRadius(), 7);
}

TEST_F(SceneNodeTest, ChannelsAreInheritedAndShadowed) {
    auto& child = Add<FcSceneNode>();
    const auto& grandchild = Add<FcSceneNode>({}, &child);
    Scene().AddChannel("fire", 1);

    child.SetChannelValue("fire", 2);
    EXPECT_EQ(Channel(grandchild, "fire"), 1) << "a node without channels ignores SetChannelValue";
    EXPECT_EQ(Channel(grandchild, "Fire"), 0);

    // Once the node has a channel of its own, setting "fire" creates it here and hides the
    // scene's, which keeps its value.
    child.AddChannel("other", 0);
    child.SetChannelValue("fire", 2);
    EXPECT_EQ(Channel(grandchild, "fire"), 2);
    EXPECT_EQ(Channel(Scene(), "fire"), 1);

    child.RemoveChannel("fire");
    EXPECT_EQ(Channel(grandchild, "fire"), 1);
}

// New nodes go to the front, so the order is first, middle, last. A search by name from middle
// goes through last and its children before middle's own, and never back to first. A search by
// class starts with the node itself and stays within its subtree.
TEST_F(SceneNodeTest, FindChildSearchesLaterSiblingsBeforeItsOwnChildren) {
    auto& last = Add<FcSceneNode>();
    auto& middle = Add<FcSceneNode>();
    Add<FcSceneNode>().SetName("first");
    auto& own = Add<FcLightNode>({}, &middle);
    auto& nephew = Add<FcSceneNode>({}, &last);
    own.SetName("lamp");
    EXPECT_EQ(middle.FindChild("lamp"), &own);

    nephew.SetName("lamp");
    EXPECT_EQ(middle.FindChild("lamp"), &nephew);
    EXPECT_EQ(middle.FindChild("first"), nullptr);

    EXPECT_EQ(Scene().FindChildByClass(FcLightNode::StaticClassID()), &own);
    EXPECT_EQ(middle.FindChildByClass(FiSceneNode::StaticClassID()), &middle);
    EXPECT_EQ(Scene().FirstChildNode()->FindChildByClass(FcLightNode::StaticClassID()), nullptr);
}

TEST_F(SceneNodeTest, IsVisibleWhileItsSphereReachesIntoTheViewAndOverTheClipPlane) {
    auto& node = Add<FcSceneNode>({0, 0, -10});
    node.SetRadius(2);
    Add<FcSceneNode>({0, 0, 20}, &node);
    // The node is behind the view at z = -10, but its child lands at z = 10, in front.
    EXPECT_FALSE(node.IsVisible());
    EXPECT_TRUE(node.IsSubtreeVisible());

    node.SetPosition({0, 0, 50});
    node.MarkTransformDirty();
    // The plane keeps x >= 2, and the sphere of radius 2 about x = 0 just touches it, which still
    // counts as visible. At 2.1 it falls short.
    Engine().SetClipPlanes(1, 1000, FcPlane(1, 0, 0, -2));
    EXPECT_TRUE(node.IsVisible());
    Engine().SetClipPlanes(1, 1000, FcPlane(1, 0, 0, -2.1f));
    EXPECT_FALSE(node.IsVisible());
}

TEST_F(SceneNodeTest, CreatesFromATemplateBeforeAClassAndOnlySceneNodes) {
    WriteFile("level.ini", "[Class]\nname = FcDetailLevelNode\n[Properties]\nmin = 0.5\n");
    WriteFile("tree.ini", "[Class]\nname = FcTree\n");
    using FtDescription = FcObject::FtValueMap;

    // The template wins outright: min is 0.5 from the file, not the 0.25 given beside it.
    const auto from_template = FCast<FcDetailLevelNode>(
        FiSceneNode::Create(FtDescription{{"template", "ini:/level"}, {"class", "FcLightNode"}, {"min", 0.25f}}));
    ASSERT_TRUE(from_template);
    EXPECT_EQ(from_template->Min(), 0.5f);

    const auto from_class = FCast<FcDetailLevelNode>(
        FiSceneNode::Create(FtDescription{{"template", ""}, {"class", "FcDetailLevelNode"}, {"min", 0.25f}}));
    ASSERT_TRUE(from_class);
    EXPECT_EQ(from_class->Min(), 0.25f);

    // A class that is no scene node, the base class itself and an empty description all give null
    // rather than a node.
    for (const FtDescription& description :
         {FtDescription{{"template", "ini:/tree"}}, FtDescription{{"class", "FcTree"}},
          FtDescription{{"class", "FiSceneNode"}}, FtDescription()})
        EXPECT_EQ(FiSceneNode::Create(description), nullptr);
}

TEST_F(SceneNodeTest, CloneHasItsOwnChildrenAndChannels) {
    auto& node = Add<FcSceneNode>({1, 2, 3});
    node.SetRenderPosition(9);
    node.AddChannel("fire", 1);
    Add<FcLightNode>({1, 0, 0}, &node);

    const auto clone = FClone(node);
    // The original is changed after the cloning, so a shared channel table would show 0 in the
    // clone.
    node.SetChannelValue("fire", 0);
    EXPECT_EQ(clone->ParentNode(), nullptr);
    EXPECT_EQ(clone->RenderPosition(), 9u);
    ASSERT_TRUE(FCast<FcLightNode>(clone->FirstChildNode()));
    EXPECT_EQ(clone->FirstChildNode()->WorldPosition(), FcVector(2, 2, 3));
    EXPECT_EQ(Channel(*clone->FirstChildNode(), "fire"), 1);
}

TEST_F(SceneNodeTest, HidingReachesEveryBranch) {
    const auto& child = Add<ProbeNode>();
    const auto& grandchild = Add<ProbeNode>({}, &Add<FcSceneNode>());
    Scene().OnHide();
    EXPECT_EQ(child.hidden, 1);
    EXPECT_EQ(grandchild.hidden, 1);
}

TEST_F(SceneNodeTest, SurvivesAnArchive) {
    FcDetailLevelNode original;
    original.SetTransform({1, 2, 3}, kXOntoY, {4, 5, 6});
    original.SetRadius(7);
    original.SetDetailRange(0.25f, 0.5f);
    original.AddChannel("fire", 8);

    FcDetailLevelNode loaded;
    loaded.AddChannel("fire", 1);
    loaded.AddChannel("kept", 9);
    // Reading the radius fills the cache with 0, so the 42 below, 7 x 6, proves that loading
    // discards it.
    ASSERT_EQ(loaded.WorldRadius(), 0);
    NodeArchive archive(Stored(original));
    loaded.Serialise(archive);
    EXPECT_FALSE(archive.HasFailed());
    EXPECT_EQ(loaded.WorldTransform(), original.WorldTransform());
    EXPECT_EQ(loaded.WorldRadius(), 42);
    EXPECT_EQ(loaded.Max(), 0.5f);
    EXPECT_EQ(Channel(loaded, "fire"), 8);
    // The archived channels are added to those the node had.
    EXPECT_EQ(Channel(loaded, "kept"), 9);
}

TEST_F(SceneNodeTest, AbsurdChannelTableFailsTheArchive) {
    FcSceneNode node;
    node.AddChannel("fire", 1);
    node.RemoveChannel("fire");

    // The archive ends with the table's bucket count, initial bucket count and entry count.
    FtBytes bytes = Stored(node);
    ASSERT_EQ(bytes.end()[-12], 7);
    // The counts have four bytes each, lowest first. Changing the top byte of the first turns 7
    // into 0x7F000007, over two thousand million buckets, which the load must refuse instead of
    // allocating.
    bytes.end()[-9] = 0x7F;
    NodeArchive archive(bytes);
    node.Serialise(archive);
    EXPECT_TRUE(archive.HasFailed());
}

}  // namespace
