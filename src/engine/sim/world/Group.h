#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Object.h"

class FiSim;

/// A wing or formation: a list of sims whose first is the leader, and a list of sub-groups. A sim is in one group
/// at most, and leaves it when it is deleted. A group owns its sub-groups but not its sims.
///
/// In both lists, removing an entry moves the last one into its place. An index out of range is ignored.
class FcGroup : public FcObject {
    ZELK_CLASS(FcGroup, FcObject)

public:
    /// Walks a group's own sims and then each sub-group's, depth first. It is done until First is called.
    class cSimIterator {
    public:
        explicit cSimIterator(const FcGroup& root) : m_p_root(&root) {}

        void First();
        void Next();
        bool Done() const { return m_p_group == nullptr; }
        FiSim& Item() const { return *m_p_group->m_sims[m_index]; }

    private:
        /// Moves on until the index names a sim.
        void Settle();
        const FcGroup* GroupAfter(const FcGroup& group) const;

        const FcGroup* m_p_root = nullptr;
        const FcGroup* m_p_group = nullptr;
        uint32_t m_index = 0;
    };

    FcGroup() = default;
    /// The copy is a root, with copies of the sub-groups. It lists the same sims, but they stay members of the
    /// source alone, so once one of them is deleted the copy is fit only to be deleted too.
    FcGroup(const FcGroup& other);
    FcGroup& operator=(const FcGroup&) = delete;
    ~FcGroup() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// Calls Destroy on every sim of the tree, and deletes this group.
    void Destroy();

    // Sims.

    uint32_t SimCount() const { return m_sims.Count(); }
    /// Includes the sub-groups.
    uint32_t TotalSimCount() const;
    FiSim* Sim(uint32_t index) const { return index < SimCount() ? m_sims[index] : nullptr; }
    FiSim* Leader() const { return Sim(0); }
    /// -1 when it is not listed.
    int32_t FindSim(const FiSim* sim) const { return m_sims.Find(sim); }

    /// Takes the sim from its present group, even when that is this one, and puts it last.
    void AddSim(FiSim* sim);
    /// Adds the sim if need be, and promotes it.
    void AddLeader(FiSim* sim);
    /// Has the sim change places with the leader.
    void PromoteSim(uint32_t index);
    void RemoveSim(uint32_t index);
    void RemoveSim(const FiSim* sim) { RemoveSim(static_cast<uint32_t>(FindSim(sim))); }
    void RemoveLeader() { RemoveSim(0u); }

    // Sub-groups.

    FcGroup* Parent() const { return m_p_parent; }
    FcGroup* Root() const;
    /// The number of groups above this one.
    uint32_t Depth() const { return m_p_parent ? m_p_parent->Depth() + 1 : 0; }

    uint32_t GroupCount() const { return m_groups.Count(); }
    FcGroup* Group(uint32_t index) const { return index < GroupCount() ? m_groups[index] : nullptr; }
    int32_t FindGroup(const FcGroup* group) const { return m_groups.Find(group); }

    /// Takes the group from its present parent, or from the caller. This group and those above it are ignored.
    void AddGroup(FcGroup* group);
    /// The caller owns the group from now on. Null when there is no such group.
    FcGroup* RemoveGroup(uint32_t index);
    FcGroup* RemoveGroup(const FcGroup* group) { return RemoveGroup(static_cast<uint32_t>(FindGroup(group))); }
    /// Moves all the sims of the tree into this group, and deletes the sub-groups.
    void Flatten();

protected:
    /// Moves all the sims of the tree into the target.
    void AddSims(FcGroup& target);

private:
    void DestroySims();
    void Release(FiSim* sim);

    FcGroup* m_p_parent = nullptr;
    FcCompactArray<FiSim*> m_sims;
    FcCompactArray<FiSim*> m_members;   ///< Those of them that name this group. In a copy, none do at first.
    FcCompactArray<FcGroup*> m_groups;  ///< Owned.
};
