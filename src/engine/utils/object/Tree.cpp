/*
 * Keeps a tree as linked nodes: each points to its parent, its first child and its next sibling.
 * AddChild and RemoveChild do the linking, and AttachToParent uses them to move a node. Teardown
 * instead goes through UnlinkFirstChild, which clears a child's links before anyone deletes it.
 */
#include "engine/utils/object/Tree.h"

#include <utility>

#include "engine/utils/archive/Archive.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcTree);

namespace {

/// Null unless the child clones itself. A class that inherits its base's Clone would be copied as a bare base node,
/// which is none of its kind, so that copy is left out.
std::unique_ptr<FcTree> CloneChild(const FcTree& child) {
    std::unique_ptr<FcTree> clone = FClone(child);
    // A null clone skips this test and is returned as it is, which the copy constructor takes as
    // nothing to add.
    if (clone && clone->DynamicClass() != child.DynamicClass()) {
        FDebugTraceEngine(kTraceWarning, "Node \"%s\" of class \"%s\" clones as \"%s\" and is left out of the copy\n",
                          child.Name().CString(), child.ClassName(), clone->ClassName());
        return nullptr;
    }
    return clone;
}

}  // namespace

FcTree::FcTree(const FcTree& other) : FcObject(other), m_auto_delete(other.m_auto_delete) {
    // This points at the link to be filled next, so clones are appended. AddChild would put each
    // one first and turn C, B, A into A, B, C.
    FcTree** tail = &m_p_first_child;
    for (const FcTree* child : other.Children()) {
        if (FcTree* clone = CloneChild(*child).release()) {
            clone->m_p_parent = this;
            *tail = clone;
            tail = &clone->m_p_next_sibling;
        }
    }
}

FcTree& FcTree::operator=(const FcTree& other) {
    FcObject::operator=(other);
    m_auto_delete = other.m_auto_delete;
    return *this;
}

FcTree::~FcTree() {
    if (m_p_parent)
        m_p_parent->RemoveChild(this);
    // Each child is unlinked before it is deleted, so its own destructor finds no parent and does
    // not call back into this half-destroyed node. Children without the flag live on as roots.
    while (FcTree* child = UnlinkFirstChild()) {
        if (child->m_auto_delete)
            delete child;
    }
}

void FcTree::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    if (archive.IsLoading()) {
        // The loaded links replace these, and the old relatives must not go on pointing here.
        AttachToParent(nullptr);
        RemoveAllChildren();
    }
    archive << m_p_first_child << m_p_next_sibling << m_p_parent << m_auto_delete;
}

std::unique_ptr<FcObject> FcTree::Clone() const {
    return std::make_unique<FcTree>(*this);
}

void FcTree::AddChild(FcTree* child) {
    // The old first child becomes the newcomer's sibling: adding C to B, A gives C, B, A.
    child->m_p_next_sibling = std::exchange(m_p_first_child, child);
    child->m_p_parent = this;
}

void FcTree::RemoveChild(FcTree* child) {
    // The loop holds the address of a link, not a node, so the first child needs no special case.
    // Removing B from C, B, A makes C's link point to A.
    for (FcTree** link = &m_p_first_child; *link; link = &(*link)->m_p_next_sibling) {
        if (*link == child) {
            *link = std::exchange(child->m_p_next_sibling, nullptr);
            child->m_p_parent = nullptr;
            return;
        }
    }
}

void FcTree::RemoveAllChildren() {
    while (m_p_first_child)
        UnlinkFirstChild();
}

void FcTree::DeleteAllChildren() {
    while (FcTree* child = UnlinkFirstChild())
        delete child;
}

void FcTree::AttachToParent(FcTree* parent) {
    if (m_p_parent)
        m_p_parent->RemoveChild(this);
    // RemoveChild has cleared the links by now, so joining the same parent again just moves the
    // node to the front.
    m_p_parent = parent;
    if (parent)
        parent->AddChild(this);
}

FcList<FcTree*> FcTree::GetChildList() const {
    FcList<FcTree*> list;
    for (FcTree* child : Children())
        list.AddTail(child);
    return list;
}

uint32_t FcTree::ChildCount() const {
    uint32_t count = 0;
    for (const FcTree* child = m_p_first_child; child; child = child->m_p_next_sibling)
        ++count;
    return count;
}

bool FcTree::IsChild(const FcTree* node) const {
    for (const FcTree* child : Children()) {
        if (child == node)
            return true;
    }
    return false;
}

FcCompactArray<FcTree*> FcTree::MinimalPath(FcTree* target) const {
    FcCompactArray<FcTree*> path;
    // The climb starts at the target. If D lies under B and B under this node, the path is D, B,
    // this node. Running past the root without meeting this node discards what was gathered, and a
    // null target gives an empty path at once.
    for (FcTree* node = target; node; node = node->m_p_parent) {
        path.Add(node);
        if (node == this)
            return path;
    }
    return {};
}

bool FcTree::Check() const {
    for (const FcTree* child : Children())
        child->Check();
    return true;
}

FcTree* FcTree::UnlinkFirstChild() {
    FcTree* child = m_p_first_child;
    // The qualified call bypasses overrides of RemoveChild. With no children the argument is null
    // and the loop there ends at once.
    FcTree::RemoveChild(child);
    return child;
}
