// What a sim carries: its child sims and its subsims.

#include "engine/sim/body/Errors.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

// Stops at the first match in list order. Without a match the iterator comes back done, so callers
// test IsDone() before reading Current().
FcCompactArrayIterator<FcSubsim*> SeekSubsim(const FcCompactArray<FcSubsim*>& subsims, auto matches) {
    FcCompactArrayIterator position(subsims);
    while (!position.IsDone() && !matches(*position.Current()))
        position.Next();
    return position;
}

}  // namespace

FiSim* FiSim::Root() const {
    return m_p_parent ? m_p_parent->Root() : const_cast<FiSim*>(this);
}

FiSim* FiSim::StrongRoot() const {
    const FiSim* parent = StrongParent();
    return parent ? parent->StrongRoot() : const_cast<FiSim*>(this);
}

// Strict: a sim is not its own ancestor, and null gives false.
bool FiSim::IsAncestor(const FiSim* sim) const {
    return m_p_parent && (m_p_parent == sim || m_p_parent->IsAncestor(sim));
}

bool FiSim::IsStrongAncestor(const FiSim* sim) const {
    const FiSim* parent = StrongParent();
    return parent && (parent == sim || parent->IsStrongAncestor(sim));
}

FcCompactArray<FiSim*> FiSim::StrongChildren() const {
    FcCompactArray<FiSim*> strong;
    for (FiSim* child : m_children) {
        if (!child->IsWeaklyParented())
            strong.Add(child);
    }
    return strong;
}

void FiSim::AttachChild(FiSim* child, const FcVector& position, const FcUnitQuaternion& orientation) {
    // A sim that is already a child keeps its present pose; the arguments are ignored.
    if (IsChild(child))
        return;
    // The root of this tree has no parent that could take over this sim's branch, so it is
    // refused. A lower ancestor is accepted, and MakeFreeToAttach() rearranges the tree for it.
    if (!child || child == this || child == Root()) {
        FDebugSignalError(SimError::kBadHierarchy);
        return;
    }

    // A child leaves a foreign world before it joins this one, and leaves its world too when this
    // sim is in none.
    if (child->m_p_world && child->m_p_world != m_p_world)
        child->m_p_world->RemoveSim(child);
    if (m_p_world && !child->m_p_world)
        m_p_world->AddSim(child);

    // The arguments may be the child's own pose, which detaching resets.
    const FcVector child_position = position;
    MakeFreeToAttach(*child);
    m_children.Add(child);
    child->m_p_parent = this;
    NoteHierarchyChange();
    child->NoteHierarchyChange();
    child->m_child_position = child_position;
    child->m_child_orientation = orientation;

    // The local pose must be set by now: this call derives the world pose from it, and
    // OnAttachChild() reads it for the bounds and the moment of inertia.
    UpdateChild(*child);
    OnAttachChild(child);
    child->OnAttachToParent(this);
}

/// Takes the child from its parent in such a way that attaching it here splits no tree and closes no loop.
void FiSim::MakeFreeToAttach(FiSim& child) {
    FiSim* former_parent = child.m_p_parent;
    if (!former_parent)
        return;
    // All three answers are taken before the detach, which changes what Root() and IsAncestor()
    // find.
    FiSim* former_root = child.Root();
    const bool same_tree = former_root == Root();
    const bool above_this = IsAncestor(&child);

    child.DetachFromParent();
    if (!same_tree) {
        // The rest of the other tree comes along, hung under the child. With X the parent of Y,
        // attaching Y here gives this -> Y -> X.
        child.AttachChildInPlace(*former_root);
    } else if (above_this) {
        // Here the child is above this sim, so this sim takes the child's old place first. In R ->
        // A -> B -> C, attaching A to C gives R -> C -> A -> B.
        DetachFromParent();
        former_parent->AttachChildInPlace(*this);
    }
}

void FiSim::AttachChildInPlace(FiSim& child) {
    // The local pose is worked out from the two world poses, so UpdateChild() puts the child back
    // where it already was.
    AttachChild(&child, PointToLocal(child.m_position), FInverse(m_orientation) * child.m_orientation);
}

// Cuts the link in both directions but calls no hooks; callers do that. The index must be valid.
FiSim* FiSim::UnlinkChild(uint32_t index) {
    FiSim* child = m_children[index];
    m_children.Remove(index);
    child->m_p_parent = nullptr;
    NoteHierarchyChange();
    child->NoteHierarchyChange();
    return child;
}

void FiSim::NoteHierarchyChange() const {
    if (m_p_world)
        m_p_world->UpdateSimRecord(*this, false);
}

void FiSim::OnThinkingChanged() const {
    if (m_p_world)
        m_p_world->UpdateSimRecord(*this, true);
}

void FiSim::DetachChild(FiSim* child) {
    const int32_t index = m_children.Find(child);
    if (index < 0) {
        FDebugSignalError(SimError::kBadHierarchy);
        return;
    }
    // The link goes first, so that OnDetachChild() measures the bounds without this child. The
    // local position is cleared last, because the same hook needs it to subtract the moment of
    // inertia that was added on attaching.
    UnlinkChild(index);
    OnDetachChild(child);
    child->OnDetachFromParent(this);
    child->m_child_position = {};
}

void FiSim::DetachFromParent() {
    if (m_p_parent)
        m_p_parent->DetachChild(this);
}

void FiSim::DetachAllChildren() {
    while (!m_children.IsEmpty()) {
        FiSim* child = UnlinkChild(0);
        OnDetachChild(child);
        child->OnDetachFromParent(this);
    }
    m_children = {};
}

void FiSim::DestroyAllChildren() {
    while (!m_children.IsEmpty()) {
        UpdateChild(*m_children[0]);
        FiSim* child = UnlinkChild(0);
        child->OnDetachFromParent(this);
        OnDetachChild(child);
        // Weakly parented children are only let go and live on without a parent.
        if (!child->IsWeaklyParented()) {
            child->SetSimFlag(kCulled);
            Delete(child);
        }
    }
    m_children = {};
}

void FiSim::OnAttachChild(FiSim* child) {
    if (child->IsWeaklyParented())
        return;
    UpdateBoundsRadius();
    AddMass(child->m_mass);
    AddMomentOfInertia(child->m_child_position, child->m_moment_of_inertia);
}

void FiSim::OnDetachChild(FiSim* child) {
    if (!child->IsWeaklyParented()) {
        UpdateBoundsRadius();
        SubtractMass(child->m_mass);
        SubtractMomentOfInertia(child->m_child_position, child->m_moment_of_inertia);
    }
    // The child takes its share of the momentum with it.
    SetVelocity(m_velocity);
    SetAngularVelocity(m_angular_velocity);
}

void FiSim::SetChildOrientation(const FcUnitQuaternion& orientation) {
    m_child_orientation = orientation;
    if (m_p_parent)
        m_p_parent->UpdateChild(*this);
}

// Carries this sim's motion down the whole branch: the child's world pose and velocities are
// overwritten from its local pose, then its own children follow.
void FiSim::UpdateChild(FiSim& child) {
    const FcVector offset = DirectionToWorld(child.m_child_position);
    FPositionAdd(m_position, offset, child.m_position);
    child.NotePlacementChange();
    child.SetOrientation(m_orientation * child.m_child_orientation);
    child.SetAngularVelocity(m_angular_velocity);
    child.SetVelocity(VelocityAt(offset));
    child.UpdateChildren();
}

void FiSim::UpdateChildren() {
    for (FiSim* child : m_children)
        UpdateChild(*child);
}

void FiSim::UpdateBoundsRadius() {
    // Starting again from the sim's own radius lets the bounds shrink as well as grow. With radius
    // 2 and a strong child 5 away whose bounds are 1, the result is 6.
    m_bounds_radius = m_radius;
    for (const FiSim* child : m_children) {
        if (!child->IsWeaklyParented())
            m_bounds_radius = std::max(m_bounds_radius, child->m_child_position.Length() + child->m_bounds_radius);
    }
    NotePlacementChange();
    // Ancestors build on this value, so a change has to travel up to the root.
    if (m_p_parent)
        m_p_parent->UpdateBoundsRadius();
}

bool FiSim::IsSubsim(const FcSubsim* subsim) const {
    return subsim && subsim->Sim() == this;
}

FcCompactArrayIterator<FcSubsim*> FiSim::Subsim(const FcString& name) const {
    return SeekSubsim(m_subsims, [&](const FcSubsim& subsim) { return subsim.Name() == name; });
}

FcCompactArrayIterator<FcSubsim*> FiSim::Subsim(uint32_t class_id) const {
    return SeekSubsim(m_subsims, [&](const FcSubsim& subsim) { return subsim.IsKindOf(class_id); });
}

void FiSim::AddSubsim(FcSubsim* subsim) {
    if (!subsim || IsSubsim(subsim))
        return;
    m_subsims.Add(subsim);
    subsim->SetSim(this);
    OnAttachSubsim(*subsim);
}

void FiSim::AddSubsimAtSubsim(const FcSubsim* existing, FcSubsim* subsim) {
    if (!subsim || !IsSubsim(existing))
        return;
    // Attaching comes before placing, so OnAttachSubsim() still sees the subsim's earlier
    // position.
    AddSubsim(subsim);
    subsim->SetPosition(existing->Position());
}

void FiSim::RemoveSubsim(FcSubsim* subsim) {
    if (!subsim)
        return;
    m_subsims.RemoveValue(subsim);
    OnDetachSubsim(*subsim);
}

void FiSim::RemoveSubsim(FcCompactArrayIterator<FcSubsim*>& position) {
    // A position past the end, as after a search without a match, removes nothing.
    if (position.Index() < m_subsims.Count())
        m_subsims.Remove(position.Index());
}
