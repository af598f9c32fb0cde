/*
 * Copies, stores and tears down sims, and keeps the avatar and collider in step with the sim that
 * owns them. Copying a sim clones the parts hung on it, child by child down the tree. Destroy
 * marks the sim or hands the matter to the client, and deletes nothing itself. Delete, DeleteTree
 * and the destructor do the deleting, and cut the sim's ties to its subsims, parent, children,
 * group and world. The traversals pass each step from a sim down to its children.
 */
#include "engine/sim/body/Sim.h"

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/body/SimSession.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/collision/Collider.h"
#include "engine/sim/world/Group.h"
#include "engine/sim/world/World.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/archive/MathsArchive.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"

ZELK_REGISTER_ABSTRACT(FiSim, Property("position", &FiSim::m_position).ReadOnly(),
                       Property("velocity", &FiSim::m_velocity).ReadOnly(),
                       Property("angular_velocity", &FiSim::m_angular_velocity).ReadOnly(),
                       Property("mass", &FiSim::m_mass), Property("radius", &FiSim::m_radius),
                       Property("remote_id", &FiSim::m_remote_id).AsObjectID().ReadOnly(),
                       Property("template_name", &FiSim::m_template_name).ReadOnly());

namespace {

// Both constructors raise it and the destructor lowers it, so prototypes and cloned children count
// as well.
FcStatistic g_instance_count("Sim instance count", FcStatisticRegistry::Instance().UserStatistics());

}  // namespace

FiSim::FiSim() {
    if (FtSimSession::Current().is_server)
        SetSimFlag(kAlwaysInteresting);
    g_instance_count.IncrementValue();
}

FiSim::FiSim(const FiSim& other)
    : FcObject(other),
      m_flags(other.m_flags),
      m_collision_mask(other.m_collision_mask),
      m_position(other.m_position),
      m_velocity(other.m_velocity),
      m_bounds_radius(other.m_bounds_radius),
      m_radius(other.m_radius),
      m_angular_velocity(other.m_angular_velocity),
      m_orientation(other.m_orientation),
      m_orientation_matrix(other.m_orientation_matrix),
      m_momentum(other.m_momentum),
      m_angular_momentum(other.m_angular_momentum),
      m_world_inertia_inverse(other.m_world_inertia_inverse),
      m_net_role(other.m_net_role),
      m_template_name(other.m_template_name),
      m_setup_scene_name(other.m_setup_scene_name) {
    // The copy starts with no forces applied.
    m_flags.Clear(kForcesApplied);
    CopyMassAndInertia(other);
    CloneParts(other);
    // Attaching the children has added them to a mass and an inertia that included them already.
    CopyMassAndInertia(other);
    g_instance_count.IncrementValue();
}

void FiSim::CopyMassAndInertia(const FiSim& other) {
    m_mass = other.m_mass;
    m_mass_inverse = other.m_mass_inverse;
    m_moment_of_inertia = other.m_moment_of_inertia;
    m_inertia_inverse = other.m_inertia_inverse;
}

// Runs inside the copy constructor, so a virtual call made from here reaches FiSim's own version,
// not a subclass's. Cloning a child comes back here for the child's own children. The copy
// constructor leaves out the place in the parent's frame, so it is handed over from the original
// child.
void FiSim::CloneParts(const FiSim& other) {
    if (other.m_p_avatar && LoadAvatars())
        AttachAvatar(FClone(*other.m_p_avatar));
    if (other.m_p_collider)
        AttachCollider(FClone(*other.m_p_collider));
    for (const FcSubsim* subsim : other.m_subsims)
        AddSubsim(FClone(*subsim).release());
    for (const FiSim* child : other.m_children)
        AttachChild(FClone(*child).release(), child->m_child_position, child->m_child_orientation);
}

FiSim::~FiSim() {
    if (const FtSimSession session = FtSimSession::Current(); session.is_client && session.client)
        session.client->RemoveFromProxyTable(*this);

    // Each subsim leaves the list before it goes, since the next may look for its neighbours as it is detached.
    while (!m_subsims.IsEmpty()) {
        const std::unique_ptr<FcSubsim> subsim(m_subsims[0]);
        m_subsims.RemoveOrdered(0);
        subsim->SetSim(nullptr);
    }

    DetachFromParent();
    // No child may be left in the list, or its parent pointer would outlive the sim.
    if (IsSimFlagSet(kCulled))
        DestroyAllChildren();
    else
        DetachAllChildren();

    if (m_p_group)
        m_p_group->RemoveSim(this);
    if (m_p_world)
        m_p_world->RemoveSim(this);
    g_instance_count.DecrementValue();
}

void FiSim::Delete(FiSim* sim) {
    if (!sim)
        return;
    sim->DetachFromParent();
    if (sim->m_p_world) {
        // RemoveSim would take the children along, but those that outlive the sim are to stay in the world.
        FcCompactArray<FiSim*> children = std::exchange(sim->m_children, {});
        sim->m_p_world->RemoveSim(sim);
        // The destructor needs the list back, to destroy or detach the children as kCulled says.
        sim->m_children = std::move(children);
    }
    delete sim;
}

// Works from the leaves up. Delete detaches each child from its parent, which shortens the list
// and so ends the loop. Weak children go too.
void FiSim::DeleteTree(FiSim* sim) {
    while (sim && !sim->m_children.IsEmpty())
        DeleteTree(sim->m_children.Last());
    Delete(sim);
}

// A server tells its counterpart and then marks the sim. A client with a client object leaves a
// replicated sim unmarked, unless kDestroyLocally is set. In the remaining cases the sim is just
// marked.
void FiSim::Destroy() {
    if (m_net_role != eNetRole::Local) {
        const FtSimSession session = FtSimSession::Current();
        if (session.is_server) {
            if (session.server)
                session.server->OnSimDestruction(this);
        } else if (session.client && !IsSimFlagSet(kDestroyLocally)) {
            session.client->OnSimDestruction(this, 0);
            return;
        }
    }
    SetSimFlag(kDestroyed);
}

void FiSim::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    uint32_t flags = m_flags;
    archive << m_mass << m_radius << m_moment_of_inertia;
    archive << m_position << m_orientation << m_velocity << m_angular_velocity << flags << m_p_world;
    SerialiseParts(archive);
    archive << m_collision_mask << m_net_role << m_remote_id << m_remote_time;
    if (archive.IsStoring())
        return;

    // This overwrites the collider bit that SerialiseParts has set, so the bit is worked out again
    // from the collider that was really loaded.
    m_flags = flags;
    m_flags.Set(kHasCollider, m_p_collider != nullptr);
    NotePlacementChange();
    // The inverses, the momenta and the orientation matrix are not in the archive, so the loaded
    // values go through the setters again. SetMass leaves the momentum alone, which is why the
    // velocities come after it.
    SetMass(m_mass);
    SetMomentOfInertia(m_moment_of_inertia);
    SetRadius(m_radius);
    m_orientation_matrix.Set(m_orientation);
    SetVelocity(m_velocity);
    SetAngularVelocity(m_angular_velocity);
}

// The archive works on local copies, so on loading the old parts are still in the sim's hands and
// can be deleted before the new ones take over.
void FiSim::SerialiseParts(FcArchive& archive) {
    FiSceneNode* avatar = Avatar();
    FiCollider* collider = Collider();
    FcCompactArray<FcSubsim*> subsims = m_subsims;
    archive << avatar << collider << subsims;
    if (archive.IsStoring())
        return;

    m_p_avatar = std::unique_ptr<FiSceneNode>(avatar);
    if (avatar)
        avatar->SetAutoDelete(false);
    m_p_collider.reset(collider);
    m_flags.Set(kHasCollider, collider != nullptr);
    if (collider)
        collider->SetSim(this);

    // The list is emptied before the first delete, so no subsim can be found there half destroyed.
    for (const FcSubsim* replaced : std::exchange(m_subsims, {}))
        delete replaced;
    for (FcSubsim* subsim : subsims) {
        // The sim deletes what is listed, so a subsim listed twice would be deleted twice. A,
        // null, A loads as A alone.
        if (subsim && !m_subsims.Contains(subsim))
            m_subsims.Add(subsim);
    }
}

void FiSim::SetSimFlag(FcFlags flags) {
    // Worked out before the flags change, so that OnHide comes only on the change from shown to
    // hidden: setting kHidden twice calls it once.
    const bool hiding = flags.IsSet(kHidden) && !IsSimFlagSet(kHidden);
    m_flags.Set(flags);
    if (hiding && m_p_avatar)
        m_p_avatar->OnHide();
}

void FiSim::ThinkTraversal(float seconds) {
    Think(seconds);
    // An index and a fresh count, not an iterator, since a child's Think may attach or detach sims
    // and so move the array.
    for (uint32_t i = 0; i < m_children.Count(); ++i)
        m_children[i]->ThinkTraversal(seconds);
}

void FiSim::SimulateTraversal(float seconds) {
    Simulate(seconds);
    for (uint32_t i = 0; i < m_children.Count(); ++i)
        m_children[i]->SimulateTraversal(seconds);
}

void FiSim::OnBecomeInteresting() {
    if (m_p_world && !IsSimFlagSet(kNoSafePlacement))
        m_p_world->MakeSimPositionSafe(*this);
}

void FiSim::AttachAvatar(std::unique_ptr<FiSceneNode> avatar) {
    if (FtSimSession::Current().is_server)
        return;
    DetachAvatar().release();
    m_p_avatar = std::move(avatar);
    if (m_p_avatar)
        m_p_avatar->SetAutoDelete(false);
}

std::unique_ptr<FiSceneNode> FiSim::DetachAvatar() {
    if (m_p_avatar)
        m_p_avatar->SetAutoDelete(true);
    return m_p_avatar.Take();
}

void FiSim::ReloadAvatar() {
    if (const FiSim* prototype = m_p_avatar ? Prototype(m_template_name) : nullptr) {
        // AttachAvatar would let the old avatar go without deleting it, so it is deleted here
        // first. Without a prototype the old avatar stays; with a prototype that has none, the sim
        // ends up without one.
        DetachAvatar().reset();
        if (prototype->m_p_avatar)
            AttachAvatar(FClone(*prototype->m_p_avatar));
    }
    for (uint32_t i = 0; i < m_children.Count(); ++i)
        m_children[i]->ReloadAvatar();
}

void FiSim::UpdateAvatar() {
    if (!m_p_avatar)
        return;
    // The subtraction is done on the double positions, since floats near 1e9 lie 64 apart. A sim
    // at 1e9 + 5 with the focus at 1e9 is drawn at 5. Without a world the focus is the origin.
    m_p_avatar->SetPosition(FPositionSubtract(m_position, m_p_world ? m_p_world->GraphicsFocus() : FcDoubleVector()));
    m_p_avatar->SetOrientation(m_orientation_matrix);
    m_p_avatar->SetVelocity(m_velocity);
}

// Null is allowed, and leaves the sim without a collider. The flag must follow the pointer, since
// CanCollide reads the flag alone.
void FiSim::AttachCollider(std::unique_ptr<FiCollider> collider) {
    DetachCollider().reset();
    m_p_collider = std::move(collider);
    m_flags.Set(kHasCollider, m_p_collider != nullptr);
    if (m_p_collider)
        m_p_collider->SetSim(this);
}

std::unique_ptr<FiCollider> FiSim::DetachCollider() {
    m_flags.Clear(kHasCollider);
    if (m_p_collider)
        m_p_collider->SetSim(nullptr);
    return std::move(m_p_collider);
}
