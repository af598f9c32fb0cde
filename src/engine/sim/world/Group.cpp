/*
 * Keeps group lists in step with the pointers back from sims and sub-groups. m_sims sets the order
 * and may list sims that belong elsewhere; m_members holds those that point back here, and a sim's
 * pointer is cleared only through it. A failed lookup's -1 becomes an unsigned index past the
 * range checks, so removing something absent does nothing.
 */
#include "engine/sim/world/Group.h"

#include "engine/sim/body/Sim.h"

ZELK_REGISTER(FcGroup);

FcGroup::FcGroup(const FcGroup& other) : FcObject(other), m_sims(other.m_sims) {
    for (const FcGroup* group : other.m_groups)
        AddGroup(new FcGroup(*group));
}

FcGroup::~FcGroup() {
    // Each sub-group's destructor takes it off this list through RemoveGroup, which ends the loop.
    while (!m_groups.IsEmpty())
        delete m_groups.Last();
    for (FiSim* sim : m_members)
        sim->m_p_group = nullptr;
    if (m_p_parent)
        m_p_parent->RemoveGroup(this);
}

std::unique_ptr<FcObject> FcGroup::Clone() const {
    return std::make_unique<FcGroup>(*this);
}

void FcGroup::Destroy() {
    DestroySims();
    delete this;
}

void FcGroup::DestroySims() {
    for (uint32_t i = 0; i < m_sims.Count(); ++i) {
        // Released first, so that a member leaving its group while being destroyed finds none and
        // cannot shift the list under the loop.
        Release(m_sims[i]);
        m_sims[i]->Destroy();
    }
    for (uint32_t i = 0; i < m_groups.Count(); ++i)
        m_groups[i]->DestroySims();
}

void FcGroup::Release(FiSim* sim) {
    if (m_members.RemoveValue(sim))
        sim->m_p_group = nullptr;
}

uint32_t FcGroup::TotalSimCount() const {
    uint32_t count = SimCount();
    for (const FcGroup* group : m_groups)
        count += group->TotalSimCount();
    return count;
}

void FcGroup::AddSim(FiSim* sim) {
    if (!sim)
        return;
    if (sim->m_p_group)
        sim->m_p_group->RemoveSim(sim);
    // A copied group may list the sim without being its group.
    RemoveSim(sim);
    m_sims.Add(sim);
    m_members.Add(sim);
    sim->m_p_group = this;
}

void FcGroup::AddLeader(FiSim* sim) {
    if (sim && sim->m_p_group != this)
        AddSim(sim);
    PromoteSim(static_cast<uint32_t>(FindSim(sim)));
}

void FcGroup::PromoteSim(uint32_t index) {
    if (index < SimCount())
        std::swap(m_sims[0], m_sims[index]);
}

void FcGroup::RemoveSim(uint32_t index) {
    if (index >= SimCount())
        return;
    // Must precede the removal, which puts another sim at this index.
    Release(m_sims[index]);
    m_sims.Remove(index);
}

FcGroup* FcGroup::Root() const {
    return m_p_parent ? m_p_parent->Root() : const_cast<FcGroup*>(this);
}

void FcGroup::AddGroup(FcGroup* group) {
    if (!group)
        return;
    // A group placed below itself would close a ring, and Root would never return.
    for (const FcGroup* above = this; above; above = above->m_p_parent) {
        if (above == group)
            return;
    }
    if (group->m_p_parent)
        group->m_p_parent->RemoveGroup(group);
    m_groups.Add(group);
    group->m_p_parent = this;
}

FcGroup* FcGroup::RemoveGroup(uint32_t index) {
    FcGroup* group = Group(index);
    if (group) {
        m_groups.Remove(index);
        group->m_p_parent = nullptr;
    }
    return group;
}

void FcGroup::Flatten() {
    // The member list is emptied first, so the deleted group's RemoveGroup call finds nothing and
    // cannot disturb this loop.
    for (FcGroup* group : std::exchange(m_groups, {})) {
        group->AddSims(*this);
        delete group;
    }
}

void FcGroup::AddSims(FcGroup& target) {
    while (FiSim* sim = Leader()) {
        // AddSim alone would leave a sim of another group listed here, and the loop would not end.
        // The last sim fills each gap, so A, B, C arrive as A, C, B.
        RemoveLeader();
        target.AddSim(sim);
    }
    for (FcGroup* group : m_groups)
        group->AddSims(target);
}

void FcGroup::cSimIterator::First() {
    m_p_group = m_p_root;
    m_index = 0;
    Settle();
}

void FcGroup::cSimIterator::Next() {
    ++m_index;
    Settle();
}

void FcGroup::cSimIterator::Settle() {
    while (m_p_group && m_index >= m_p_group->SimCount()) {
        m_p_group = GroupAfter(*m_p_group);
        m_index = 0;
    }
}

const FcGroup* FcGroup::cSimIterator::GroupAfter(const FcGroup& group) const {
    if (const FcGroup* first_below = group.Group(0))
        return first_below;
    // Climbs until a group has a next sibling, stopping at the walk's root. With A and B under the
    // root and A1 under A, A1 leads up to A and on to B, after which the walk ends.
    for (const FcGroup* done = &group; done != m_p_root && done->m_p_parent; done = done->m_p_parent) {
        if (const FcGroup* sibling = done->m_p_parent->Group(done->m_p_parent->FindGroup(done) + 1))
            return sibling;
    }
    return nullptr;
}
