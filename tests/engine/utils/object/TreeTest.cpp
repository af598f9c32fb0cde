/*
 * Checks how tree nodes link, move, copy, load and delete each other, on a root with children a, b
 * and c and a leaf under a. Adopt hands a node to its parent, and the fixture keeps plain pointers
 * besides. A test that takes a node out of the tree therefore puts it in a unique_ptr of its own.
 * Results are compared as outlines, which also verify the parent links.
 */
#include <gmock/gmock.h>

#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/object/Tree.h"
#include "tests/support/TraceCapture.h"

namespace {

/// A node that clones itself.
class Graft : public FcTree {
    ZELK_CLASS(Graft, FcTree)

public:
    std::unique_ptr<FcObject> Clone() const override { return std::make_unique<Graft>(*this); }
};

/// A node that inherits the base's Clone, and so would be copied as a bare FcTree.
class Sapling : public FcTree {
    ZELK_CLASS(Sapling, FcTree)
};

ZELK_REGISTER(Graft);
ZELK_REGISTER(Sapling);

/// The names below a node, as "b a(leaf)".
std::string Outline(const FcTree& node) {
    std::string text;
    for (const FcTree* child : node.GetChildList()) {
        // Checked for each child, so every outline comparison also tests the links back up.
        EXPECT_EQ(child->Parent(), &node);
        text += (text.empty() ? "" : " ") + std::string(child->Name());
        if (child->FirstChild())
            text += '(' + Outline(*child) + ')';
    }
    return text;
}

class TreeTest : public testing::Test {
protected:
    static FcTree* Grow(FcTree& parent, const char* name) {
        FcTree* child = parent.Adopt(std::make_unique<FcTree>());
        child->SetName(name);
        return child;
    }

    // Members are initialised in this order, which the tree needs: the root before its children,
    // and a before the leaf. The outline starts as "c b a(leaf)", as a new child goes to the
    // front.
    std::unique_ptr<FcTree> m_p_root = std::make_unique<FcTree>();
    FcTree* m_p_a = Grow(*m_p_root, "a");
    FcTree* m_p_b = Grow(*m_p_root, "b");
    FcTree* m_p_c = Grow(*m_p_root, "c");
    FcTree* m_p_leaf = Grow(*m_p_a, "leaf");
};

TEST_F(TreeTest, ListsDirectChildrenNewestFirst) {
    // The leaf is a grandchild of the root, so this call must change nothing.
    m_p_root->RemoveChild(m_p_leaf);
    EXPECT_EQ(Outline(*m_p_root), "c b a(leaf)");
    EXPECT_EQ(m_p_root->ChildCount(), 3u);
    EXPECT_TRUE(m_p_root->IsChild(m_p_a));
    EXPECT_FALSE(m_p_root->IsChild(m_p_leaf));
}

TEST_F(TreeTest, NodeLeavesItsParentWhenMovedDetachedOrDeleted) {
    m_p_b->AttachToParent(m_p_a);
    EXPECT_EQ(Outline(*m_p_root), "c a(b leaf)");

    // A detached node has no parent left to delete it, so the test takes ownership first.
    const std::unique_ptr<FcTree> detached(m_p_c);
    detached->AttachToParent(nullptr);
    EXPECT_EQ(detached->NextSibling(), nullptr);
    // Deleted while still linked: the node has to unlink itself from a.
    delete m_p_leaf;
    EXPECT_EQ(Outline(*m_p_root), "a(b)");
}

TEST_F(TreeTest, ParentTakesOnlyItsAutoDeleteChildrenWithIt) {
    const uint32_t leaf = m_p_leaf->ID();
    const std::unique_ptr<FcTree> survivor(m_p_b);
    // Must come before the root goes; otherwise both the root and the unique_ptr would delete this
    // node.
    survivor->SetAutoDelete(false);
    m_p_root.reset();
    EXPECT_EQ(FFind(leaf), nullptr);
    EXPECT_EQ(survivor->Parent(), nullptr);
    EXPECT_EQ(survivor->NextSibling(), nullptr);
}

TEST_F(TreeTest, RemovingAllChildrenDeletesNoneAndDeletingAllSparesNone) {
    const std::unique_ptr<FcTree> removed(m_p_leaf);
    // Detaches without deleting, even children marked for automatic deletion, so the leaf needs
    // the owner given to it above. DeleteAllChildren below is the opposite and deletes b despite
    // its cleared mark.
    m_p_a->RemoveAllChildren();
    EXPECT_EQ(removed->Parent(), nullptr);

    const uint32_t b = m_p_b->ID();
    m_p_b->SetAutoDelete(false);
    m_p_root->DeleteAllChildren();
    EXPECT_EQ(FFind(b), nullptr);
    EXPECT_EQ(m_p_root->ChildCount(), 0u);
}

TEST_F(TreeTest, CloneIsDeepButAssignmentLeavesTheLinks) {
    const auto clone = FClone(*m_p_root);
    *m_p_c = *m_p_a;
    // The assignment gave c the name of a, but neither a's leaf nor a's place in the list. The
    // clone was taken before, so it still says c.
    EXPECT_EQ(Outline(*m_p_root), "a b a(leaf)");
    EXPECT_EQ(Outline(*clone), "c b a(leaf)");
}

TEST_F(TreeTest, CopyLeavesOutAChildThatClonesAsAnotherClass) {
    m_p_b->Adopt(std::make_unique<Sapling>())->SetName("sapling");
    Graft* graft = m_p_root->Adopt(std::make_unique<Graft>());
    graft->SetName("graft");
    Grow(*graft, "bud");

    // Has to exist before the clone is made, or the message about the sapling would not be
    // captured.
    const TraceCapture trace;
    const auto copy = FClone(*m_p_root);
    EXPECT_EQ(Outline(*copy), "graft(bud) c b a(leaf)");
    EXPECT_EQ(copy->FirstChild()->ClassName(), std::string_view("Graft"));
    EXPECT_THAT(
        trace.Text(),
        testing::HasSubstr("Node \"sapling\" of class \"Sapling\" clones as \"FcTree\" and is left out of the copy\n"));
}

TEST_F(TreeTest, PathRunsUpFromADescendant) {
    // The path starts at the node given and ends at the node asked, both included. It is empty
    // when the given node does not lie below.
    EXPECT_EQ(m_p_root->MinimalPath(m_p_leaf), (FcArray<FcTree*>{m_p_leaf, m_p_a, m_p_root.get()}));
    EXPECT_EQ(m_p_a->MinimalPath(m_p_a), FcArray<FcTree*>{m_p_a});
    EXPECT_TRUE(m_p_a->MinimalPath(m_p_root.get()).IsEmpty());
    EXPECT_TRUE(m_p_b->MinimalPath(m_p_leaf).IsEmpty());
}

TEST_F(TreeTest, LoadingIntoALinkedNodeLeavesItsSiblingsListed) {
    FcTree stored;
    stored.SetAutoDelete(false);
    FcBitArchive out(FcArchive::eMode::Store);
    stored.Serialise(out);

    FcBitArchive in(FcArchive::eMode::Load);
    in.SetBits(out.Bytes(), out.BitCount());
    const std::unique_ptr<FcTree> loaded(m_p_b);
    loaded->Serialise(in);
    EXPECT_FALSE(loaded->AutoDelete());
    // The stored node had no parent, so loading takes b out of the list while c and a stay joined.
    // Still listed with an empty name, b would leave two blanks here.
    EXPECT_EQ(Outline(*m_p_root), "c a(leaf)");
}

}  // namespace
