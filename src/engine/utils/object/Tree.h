#pragma once

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/object/Object.h"

/// A node of a hierarchy: the base of scene nodes, windows and space partitions. Children are listed newest first.
///
/// A node owns those of its children whose auto-delete flag is set, as it is to begin with. Any node may also be
/// deleted directly, and then leaves its parent. Nothing checks for cycles.
class FcTree : public FcObject {
    ZELK_CLASS(FcTree, FcObject)

public:
    /// The children of a node, for a range-for. The loop must not unlink or delete the child it is at.
    template <typename Node>
    class cChildren {
    public:
        explicit cChildren(FcTree* first) : m_p_node(first) {}

        cChildren begin() const { return *this; }
        cChildren end() const { return cChildren(nullptr); }
        Node* operator*() const { return static_cast<Node*>(m_p_node); }
        void operator++() { m_p_node = m_p_node->NextSibling(); }
        bool operator==(const cChildren&) const = default;

    private:
        FcTree* m_p_node = nullptr;
    };

    FcTree() = default;
    /// The copy is a root, with a clone of each child in the same order. A child that cannot be cloned, or whose
    /// clone is not of its class, is left out.
    FcTree(const FcTree& other);
    /// Leaves this node's links as they are.
    FcTree& operator=(const FcTree& other);
    ~FcTree() override;

    void Serialise(FcArchive& archive) override;
    std::unique_ptr<FcObject> Clone() const override;

    /// The child goes first in the list. It must not have a parent already; AttachToParent sees to that.
    virtual void AddChild(FcTree* child);
    /// Makes a direct child a root. Any other node is ignored.
    virtual void RemoveChild(FcTree* child);
    /// Makes every child a root, and deletes none.
    virtual void RemoveAllChildren();
    /// Deletes every child, whatever its auto-delete flag.
    virtual void DeleteAllChildren();
    /// Leaves the present parent and joins the new one, if that is not null.
    virtual void AttachToParent(FcTree* parent);

    /// Hands a new node over through AddChild, and returns it.
    template <std::derived_from<FcTree> Node>
    Node* Adopt(std::unique_ptr<Node> child) {
        Node* node = child.release();
        AddChild(node);
        return node;
    }

    FcTree* Parent() const { return m_p_parent; }
    FcTree* FirstChild() const { return m_p_first_child; }
    FcTree* NextSibling() const { return m_p_next_sibling; }
    /// Each sets that one link and changes no other node.
    void SetFirstChild(FcTree* node) { m_p_first_child = node; }
    void SetNextSibling(FcTree* node) { m_p_next_sibling = node; }

    bool AutoDelete() const { return m_auto_delete; }
    void SetAutoDelete(bool auto_delete) { m_auto_delete = auto_delete; }

    /// Every child must be a `Node`.
    template <typename Node = FcTree>
    cChildren<Node> Children() const {
        return cChildren<Node>(m_p_first_child);
    }
    FcList<FcTree*> GetChildList() const;
    uint32_t ChildCount() const;
    bool IsChild(const FcTree* node) const;

    /// The nodes from `target` up to this one, both included. Empty unless `target` is this node or lies below it.
    FcCompactArray<FcTree*> MinimalPath(FcTree* target) const;

    /// Walks the whole subtree, so that a broken link shows up here. It returns true if it returns at all.
    bool Check() const;

private:
    /// Null when there is no child.
    FcTree* UnlinkFirstChild();

    bool m_auto_delete = true;
    FcTree* m_p_first_child = nullptr;
    FcTree* m_p_next_sibling = nullptr;
    FcTree* m_p_parent = nullptr;
};
