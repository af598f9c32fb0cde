/*
 * Keeps each node's place relative to its parent and derives world values by climbing the chain of
 * ancestors. Four of these are cached, each behind its own stale bit in m_flags: Prepare sets the
 * bits throughout a subtree, and the first read afterwards recomputes the value and clears its
 * bit. The Find functions bypass the cache. Channels live in a map that is created when first
 * needed, and a lookup climbs towards the root until a node has the name.
 */
#include "engine/graphics/scene/SceneNode.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/archive/MathsArchive.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"

namespace {

constexpr uint32_t kChannelBucketCount = 7;

/// Never destroyed: static objects hold nodes too.
FcStatistic& NodeCount() {
    static FcStatistic& count = *new FcStatistic("Scene graph nodes", FcStatisticRegistry::Instance().UserStatistics());
    return count;
}

/// A vector of the node's frame, as its parent sees it.
FcVector ToParentFrame(const FiSceneNode& node, const FcVector& vector) {
    return FComponentProduct(vector, node.Scale()) * node.Orientation();
}

}  // namespace

ZELK_REGISTER_ABSTRACT(FiSceneNode);
ZELK_REGISTER(FcSceneNode);

std::unique_ptr<FiSceneNode> FiSceneNode::Create(const FcString& request) {
    return FCast<FiSceneNode>(FcObject::Create(request));
}

std::unique_ptr<FiSceneNode> FiSceneNode::Create(const FtValueMap& description) {
    // A template entry settles the matter: if it yields no scene node the result is null, without
    // falling back on the class entry, and the other entries are not applied.
    if (const FcString request = description.Get("template").String(); !request.IsEmpty())
        return Create(request);

    const FcString class_name = description.Get("class").String();
    if (class_name.IsEmpty())
        return nullptr;
    auto node = FCast<FiSceneNode>(FcRegistry::Instance().CreateInstance(class_name));
    if (node)
        node->SetProperties(description);
    return node;
}

FiSceneNode::FiSceneNode() {
    NodeCount().IncrementValue();
}

FiSceneNode::FiSceneNode(const FiSceneNode& other) : FcTree(other) {
    // Copies are counted too, since the destructor decrements for every node.
    NodeCount().IncrementValue();
    CopyOwnState(other);
}

FiSceneNode& FiSceneNode::operator=(const FiSceneNode& other) {
    FcTree::operator=(other);
    CopyOwnState(other);
    return *this;
}

FiSceneNode::~FiSceneNode() {
    NodeCount().DecrementValue();
}

void FiSceneNode::CopyOwnState(const FiSceneNode& other) {
    m_render_position = other.m_render_position;
    m_flags = other.m_flags;
    // The cached world values are not copied, and the copy may hang under another parent, so every
    // cache has to be marked stale whatever flags came across.
    SetFlags(kAllStale);
    SetTransform(other.m_position, other.m_orientation, other.m_scale);
    m_velocity = other.m_velocity;
    m_radius = other.m_radius;
    // The map itself is duplicated, so setting a channel on one node does not change the other.
    m_p_channels = other.m_p_channels ? std::make_unique<FtChannels>(*other.m_p_channels) : nullptr;
}

void FiSceneNode::Serialise(FcArchive& archive) {
    Super::Serialise(archive);

    uint32_t flags = m_flags.Bits();
    bool has_channels = m_p_channels != nullptr;
    // Storing and loading share this line, which keeps the order of the fields the same both ways.
    // has_channels tells the loader whether a map follows. Render position and velocity are not in
    // the record, so loading leaves them as they were.
    archive << m_position << m_orientation << m_scale << flags << m_radius << has_channels;

    if (archive.IsStoring()) {
        if (has_channels)
            archive << *m_p_channels;
        return;
    }

    // The cached world values are not archived, so they all count as stale after a load, whatever
    // bits were stored.
    m_flags = flags | kAllStale;
    if (has_channels)
        LoadChannels(archive);
    else
        m_p_channels.reset();
}

// Reads the sizes, then that many pairs of name and value. A name that the node already has takes
// the archived value. When a read fails, the channels read up to then stay.
void FiSceneNode::LoadChannels(FcArchive& archive) {
    FtArchivedMapSizes sizes;
    if (!sizes.Serialise(archive))
        return;
    // The archived channels join those the node has, spread as they were when stored.
    if (!m_p_channels)
        m_p_channels = std::make_unique<FtChannels>();
    m_p_channels->Rehash(sizes.buckets);
    for (uint32_t i = 0; i < sizes.count; ++i) {
        FcString name;
        float value = 0;
        if ((archive << name << value).HasFailed())
            return;
        (*m_p_channels)[name] = value;
    }
}

// An override should move its node before anything reads a world value. The read clears the stale
// bit, and a later SetPosition does not set it again, so the old value would be kept until the
// next marking.
void FiSceneNode::Prepare() {
    SetFlags(kAllStale);
    ForEachChild([](FiSceneNode& child) { child.Prepare(); });
}

void FiSceneNode::Build(FcSceneGraph& graph) {
    ForEachChild([&](FiSceneNode& child) { child.Build(graph); });
}

void FiSceneNode::OnHide() {
    ForEachChild([](FiSceneNode& child) { child.OnHide(); });
}

void FiSceneNode::SetTransform(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& scale) {
    m_position = position;
    m_orientation = orientation;
    m_scale = scale;
}

void FiSceneNode::SetTransform(const FcVector& position, const FcUnitQuaternion& orientation, const FcVector& scale) {
    SetTransform(position, FcMatrix3x3(orientation), scale);
}

// The bit is cleared before the value is recomputed, so the caller must refresh the cache at once.
// Each value has its own bit: reading the position leaves the orientation stale.
bool FiSceneNode::TakeStale(eFlag flag) const {
    const bool stale = m_flags.IsSet(flag);
    m_flags.Clear(flag);
    return stale;
}

const FcVector& FiSceneNode::WorldPosition() const {
    if (TakeStale(kStalePosition))
        FindWorldPosition(m_world_position);
    return m_world_position;
}

const FcMatrix3x3& FiSceneNode::WorldOrientation() const {
    if (TakeStale(kStaleOrientation))
        FindWorldOrientation(m_world_orientation);
    return m_world_orientation;
}

const FcVector& FiSceneNode::WorldScale() const {
    if (TakeStale(kStaleScale))
        FindWorldScale(m_world_scale);
    return m_world_scale;
}

float FiSceneNode::WorldRadius() const {
    if (TakeStale(kStaleRadius))
        FindWorldRadius(m_world_radius);
    return m_world_radius;
}

// Each ancestor is multiplied on the right, so the node's own transform applies first and the
// root's last. Nothing is cached, and every call climbs the whole chain.
FcMatrix4x4 FiSceneNode::WorldTransform() const {
    FcMatrix4x4 transform = LocalTransform();
    for (const FiSceneNode* ancestor = ParentNode(); ancestor; ancestor = ancestor->ParentNode())
        transform *= ancestor->LocalTransform();
    return transform;
}

FcVector FiSceneNode::WorldVelocity() const {
    FcVector velocity = m_velocity;
    // Each ancestor scales and turns the velocity gathered so far, then adds its own. A node
    // moving at (1, 0, 0) under an unrotated parent with scale 2 and velocity (0, 3, 0) gets (2,
    // 3, 0). The spin of an ancestor adds nothing.
    for (const FiSceneNode* ancestor = ParentNode(); ancestor; ancestor = ancestor->ParentNode())
        velocity = ToParentFrame(*ancestor, velocity) + ancestor->m_velocity;
    return velocity;
}

// Reads the local fields of the ancestors, not their caches, so it does not matter whether those
// are stale. A node at (1, 0, 0) under an unrotated parent with scale 2 at (5, 0, 0) comes to (2,
// 0, 0) + (5, 0, 0) = (7, 0, 0).
void FiSceneNode::FindWorldPosition(FcVector& position) const {
    position = m_position;
    for (const FiSceneNode* ancestor = ParentNode(); ancestor; ancestor = ancestor->ParentNode())
        position = ToParentFrame(*ancestor, position) + ancestor->m_position;
}

void FiSceneNode::FindWorldOrientation(FcMatrix3x3& orientation) const {
    orientation = m_orientation;
    for (const FiSceneNode* ancestor = ParentNode(); ancestor; ancestor = ancestor->ParentNode())
        orientation *= ancestor->m_orientation;
}

// Scales are multiplied component by component and orientations play no part: (2, 1, 1) under (3,
// 1, 1) gives (6, 1, 1) however the node is turned.
void FiSceneNode::FindWorldScale(FcVector& scale) const {
    scale = m_scale;
    for (const FiSceneNode* ancestor = ParentNode(); ancestor; ancestor = ancestor->ParentNode())
        scale = FComponentProduct(scale, ancestor->m_scale);
}

void FiSceneNode::FindWorldRadius(float& radius) const {
    FcVector scale;
    FindWorldScale(scale);
    // The largest component keeps the sphere big enough under an uneven scale: radius 2 with scale
    // (1, 3, 1) gives 6.
    radius = m_radius * LargestComponent(scale);
}

void FiSceneNode::FindSubtreeWorldRadius(float& radius) const {
    const float scale = LargestComponent(m_scale);
    radius = m_radius * scale;
    for (const FiSceneNode* child : ChildNodes()) {
        float child_radius = 0;
        child->FindSubtreeWorldRadius(child_radius);
        // The child's radius already includes the child's scale but not this node's, so it is
        // scaled here along with the child's distance. With radius 1, scale 2 and a child of
        // radius 1 at (3, 0, 0), the result is max(2, 6 + 2) = 8.
        radius = std::max(radius, FComponentProduct(child->m_position, m_scale).Length() + child_radius * scale);
    }
}

bool FiSceneNode::IsSubtreeVisible() const {
    float radius = 0;
    FindSubtreeWorldRadius(radius);
    return DoIsVisible(radius);
}

bool FiSceneNode::DoIsVisible(float radius) const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FcVector& centre = WorldPosition();
    if (engine.OutsideViewFrustrum(centre, radius))
        return false;
    // The sphere is rejected only when its centre lies more than a radius behind the plane. With
    // radius 3, a distance of -2 gives 1 and passes, while -4 gives -1 and fails.
    return !engine.IsClipPlaneEnabled() || engine.ClippingPlane().SignedDistance(centre) + radius >= 0;
}

FiSceneNode* FiSceneNode::FindChild(const FcString& name) {
    // Every later sibling and all below it come before a node's children, so the children are searched from the last
    // sibling back. Gathering the siblings keeps a long row of them off the call stack.
    FcArray<FiSceneNode*> siblings;
    for (FiSceneNode* node = this; node; node = node->NextSiblingNode()) {
        if (node->Name() == name)
            return node;
        siblings.Add(node);
    }
    // For a row of two nodes the order is first, second, the children of the second, then those of
    // the first. With duplicate names, a match below a later sibling therefore wins over one below
    // an earlier sibling.
    for (; !siblings.IsEmpty(); siblings.RemoveLast()) {
        FiSceneNode* child = siblings.Last()->FirstChildNode();
        if (FiSceneNode* found = child ? child->FindChild(name) : nullptr)
            return found;
    }
    return nullptr;
}

FiSceneNode* FiSceneNode::FindChildByClass(uint32_t class_id) {
    if (IsKindOf(class_id))
        return this;
    for (FiSceneNode* child : ChildNodes()) {
        if (FiSceneNode* found = child->FindChildByClass(class_id))
            return found;
    }
    return nullptr;
}

void FiSceneNode::AddChannel(const FcString& name, float value) {
    if (!m_p_channels)
        m_p_channels = std::make_unique<FtChannels>(kChannelBucketCount);
    SetChannelValue(name, value);
}

void FiSceneNode::SetChannelValue(const FcString& name, float value) {
    // Once the map exists, a name that was never added is created here.
    if (m_p_channels)
        (*m_p_channels)[name] = value;
}

// Afterwards the name resolves to an ancestor's channel again. The map stays even when it is
// empty, so SetChannelValue keeps working on this node.
void FiSceneNode::RemoveChannel(const FcString& name) {
    if (m_p_channels)
        m_p_channels->Remove(name);
}

float FiSceneNode::ChannelValue(const FcMapKey<FcString>& name) const {
    // The nearest node that has the name wins, even if its value is 0, so a result of 0 does not
    // show whether the channel exists.
    for (const FiSceneNode* node = this; node; node = node->ParentNode()) {
        if (const float* value = node->m_p_channels ? node->m_p_channels->Find(name) : nullptr)
            return *value;
    }
    return 0;
}

std::unique_ptr<FcObject> FcSceneNode::Clone() const {
    return std::make_unique<FcSceneNode>(*this);
}
