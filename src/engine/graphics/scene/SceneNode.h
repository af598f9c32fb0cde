#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/memory/Pool.h"
#include "engine/utils/object/Tree.h"
#include "engine/utils/object/Value.h"

class FcGraphicsEngine;
class FcSceneGraph;

/// Everything drawn in space is a tree of these. A node has a place in its parent's frame, a bounding radius, and
/// named channels: numbers that the game or an animation sets and that all its descendants can read.
///
/// Each frame a scene graph takes the tree through three passes. In Prepare a node moves and updates channels, in
/// Build it asks for a place in the display list if it can be seen, and in Render it draws.
class FiSceneNode : public FcTree {
    ZELK_CLASS(FiSceneNode, FcTree)

public:
    /// A set bit marks a cached world value as stale.
    enum eFlag : uint32_t {
        kStaleRadius = 0x02,
        kStalePosition = 0x04,
        kStaleOrientation = 0x08,
        kStaleScale = 0x10,
        kStaleTransform = 0x20,
        kAllStale = 0x7F,
    };

    /// The node that a template describes. Null when it describes something else.
    static std::unique_ptr<FiSceneNode> Create(const FcString& request);
    /// The node of the "template" entry or, without one, a node of the "class" entry with all the entries as its
    /// properties. Null when that gives no scene node.
    static std::unique_ptr<FiSceneNode> Create(const FtValueMap& description);

    ~FiSceneNode() override;

    void Serialise(FcArchive& archive) override;

    // The passes. An override calls the base to reach the children.

    /// Marks the world values stale and prepares the children. A node may delete itself here, or add to its parent.
    virtual void Prepare();
    virtual void Build(FcSceneGraph& graph);
    /// For a node that pushed itself onto the display list. The engine's transform is the node's world transform.
    virtual void Render(FcGraphicsEngine&) {}
    /// For a node that called FcSceneGraph::PopFromDisplayList.
    virtual void PostRender() {}
    /// The tree will not be drawn for a while.
    virtual void OnHide();

    /// The display list's bucket, below FcSceneGraph::kBucketCount. Lower ones are drawn first.
    uint32_t RenderPosition() const { return m_render_position; }
    void SetRenderPosition(uint32_t position) { m_render_position = position; }

    // The place in the parent's frame: scale, then orientation, then position. Setting it does not reach the cached
    // world values until the next Prepare or MarkTransformDirty.

    const FcVector& Position() const { return m_position; }
    const FcMatrix3x3& Orientation() const { return m_orientation; }
    const FcVector& Scale() const { return m_scale; }
    const FcVector& Velocity() const { return m_velocity; }
    /// In the node's own frame, and without the children.
    float Radius() const { return m_radius; }
    FcMatrix4x4 LocalTransform() const { return {m_position, m_orientation, m_scale}; }

    void SetPosition(const FcVector& position) { m_position = position; }
    void SetOrientation(const FcMatrix3x3& orientation) { m_orientation = orientation; }
    void SetOrientation(const FcUnitQuaternion& orientation) { m_orientation.SetRotation(orientation); }
    void SetScale(const FcVector& scale) { m_scale = scale; }
    void SetVelocity(const FcVector& velocity) { m_velocity = velocity; }
    void SetRadius(float radius) { m_radius = radius; }
    void SetTransform(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& scale = {1, 1, 1});
    void SetTransform(const FcVector& position, const FcUnitQuaternion& orientation, const FcVector& scale = {1, 1, 1});

    /// Adds to the flags that are set.
    void SetFlags(FcFlags flags) { m_flags.Set(flags); }
    /// Affects this node alone, and leaves its world radius as it is.
    void MarkTransformDirty() { SetFlags({kStalePosition, kStaleOrientation, kStaleScale, kStaleTransform}); }

    // World values. The first four are cached until they are marked stale.

    const FcVector& WorldPosition() const;
    const FcMatrix3x3& WorldOrientation() const;
    const FcVector& WorldScale() const;
    float WorldRadius() const;
    FcMatrix4x4 WorldTransform() const;
    FcVector WorldVelocity() const;

    // The same, always worked out afresh from the ancestors.

    void FindWorldPosition(FcVector& position) const;
    void FindWorldOrientation(FcMatrix3x3& orientation) const;
    void FindWorldScale(FcVector& scale) const;
    void FindWorldRadius(float& radius) const;
    void FindWorldTransform(FcMatrix4x4& transform) const { transform = WorldTransform(); }
    void FindWorldVelocity(FcVector& velocity) const { velocity = WorldVelocity(); }
    /// A radius that takes in the descendants. It includes the node's own scale but not that of its ancestors.
    void FindSubtreeWorldRadius(float& radius) const;

    /// Whether the bounding sphere reaches into the view, and is not wholly behind the extra clip plane.
    bool IsVisible() const { return DoIsVisible(WorldRadius()); }
    bool IsSubtreeVisible() const;

    FiSceneNode* ParentNode() const { return static_cast<FiSceneNode*>(Parent()); }
    FiSceneNode* FirstChildNode() const { return static_cast<FiSceneNode*>(FirstChild()); }
    FiSceneNode* NextSiblingNode() const { return static_cast<FiSceneNode*>(NextSibling()); }
    cChildren<FiSceneNode> ChildNodes() const { return Children<FiSceneNode>(); }

    /// Unlike a loop over ChildNodes, this lets the visited child be deleted. One added on the way is not visited.
    void ForEachChild(std::invocable<FiSceneNode&> auto visit) const {
        for (FiSceneNode* child = FirstChildNode(); child;)
            visit(*std::exchange(child, child->NextSiblingNode()));
    }

    /// Searches this node, then its later siblings with their descendants, then its own descendants.
    FiSceneNode* FindChild(const FcString& name);
    /// Searches this node and then its descendants, depth first. Derived classes match too.
    FiSceneNode* FindChildByClass(uint32_t class_id);

    // Channels. Case counts in their names.

    /// Sets a channel of this node, hiding any of that name further up.
    void AddChannel(const FcString& name, float value);
    /// The same, but ignored by a node that has never had AddChannel called.
    void SetChannelValue(const FcString& name, float value);
    void RemoveChannel(const FcString& name);
    /// The value on this node or the nearest ancestor that has the channel, or 0.
    float ChannelValue(const FcMapKey<FcString>& name) const;

protected:
    FiSceneNode();
    /// Copies the descendants too.
    FiSceneNode(const FiSceneNode& other);
    FiSceneNode& operator=(const FiSceneNode& other);

    bool DoIsVisible(float radius) const;

    static float LargestComponent(const FcVector& scale) { return std::max({scale.x, scale.y, scale.z}); }

private:
    using FtChannels = FcMap<FcString, float>;

    void CopyOwnState(const FiSceneNode& other);
    void LoadChannels(FcArchive& archive);
    /// Whether the cached value was stale; from now on it counts as fresh.
    bool TakeStale(eFlag flag) const;

    uint32_t m_render_position = 0;
    mutable FcFlags m_flags = kAllStale;
    /// Next to the tree's links, so that deleting a node reads only the first lines of it.
    std::unique_ptr<FtChannels> m_p_channels;  ///< Null until the first AddChannel.
    FcVector m_position;
    FcMatrix3x3 m_orientation;
    FcVector m_scale{1, 1, 1};
    FcVector m_velocity;
    float m_radius = 0;

    mutable FcVector m_world_position;
    mutable FcMatrix3x3 m_world_orientation;
    mutable FcVector m_world_scale;
    mutable float m_world_radius = 0;
};

/// The plain node, which groups and places its children and draws nothing.
class FcSceneNode : public FiSceneNode, public FcPooled<FcSceneNode> {
    ZELK_CLASS(FcSceneNode, FiSceneNode)

public:
    std::unique_ptr<FcObject> Clone() const override;
};
