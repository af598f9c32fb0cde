#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Set.h"
#include "game/Singleton.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/ContactList.h"

/// Everything the player's sensor reports, sorted by range, and the player's choices among it: the target,
/// the sub-target (a system of the targeted object) and the navigation target the player has set. The HUD,
/// the camera director, the autopilot and the targeting commands read them here. Once a list has anything in
/// it the player always has a target: a lost one is replaced at the next pass.
///
/// There is one, created and destroyed with the game world; Instance is null outside it.
class icPlayerContactList : public iiSingleton<icPlayerContactList, iiContactList> {
public:
    icPlayerContactList();
    ~icPlayerContactList() override;
    icPlayerContactList& operator=(const icPlayerContactList& other);

    /// Runs the ship's sensor pass, once a frame. Without a ship or a sensor the list empties.
    void Update(float seconds);

    const icContact* Target() const override { return m_target_index < 0 ? nullptr : &Contact(m_target_index); }
    /// Empties the store; the target is looked for again at the end of the pass.
    void PreProcess() override;
    void Process(const icContact& contact) override;
    /// Sorts the pass and settles the target, the sub-target and the nearest L-point.
    void PostProcess() override;
    /// The identifier of the system targeted on the target, or 0.
    virtual uint32_t SubTarget() const { return m_sub_target; }

    int32_t TargetIndex() const { return m_target_index; }
    uint32_t UserNavTarget() const { return m_user_nav_target; }
    /// The contact of the nearest Lagrange point of the last pass, or null.
    const icContact* NearestLagrangePoint() const {
        return m_nearest_lagrange_point < 0 ? nullptr : &m_contacts[uint32_t(m_nearest_lagrange_point)];
    }
    uint32_t Count() const { return m_list.Count(); }
    /// The contact at this place in range order; the index must be below Count.
    const icContact& Contact(uint32_t index) const { return m_contacts[m_list[index]]; }
    const icContact* Find(uint32_t id) const {
        for (const uint32_t index : m_list) {
            if (m_contacts[index].sim == id)
                return &m_contacts[index];
        }
        return nullptr;
    }
    bool Contains(uint32_t id) const { return Find(id) != nullptr; }
    /// True for two frames after the player chose a target.
    bool PlayerChangedTarget() const { return m_player_changed_target > 0; }

    // The targeting commands. Those that move along the list do not wrap, except the next-hostile and
    // next-critical ones.
    void TargetNextContact();
    void TargetPreviousContact();
    void TargetTopContact();
    void TargetBottomContact();
    void TargetNearestHostile();
    void TargetNextHostile();
    /// The first mission-critical object in another star system. Answers whether there was one.
    bool TargetNearestCritical();
    /// Answers whether the list holds a mission-critical contact, the target or another.
    bool TargetNextCritical();
    /// The contact nearest the centre of view.
    void TargetNearestCentre(bool hostile_only);
    void TargetPlayerShip();
    void TargetLastAggressor();
    /// An identifier not in the list clears the target.
    void TargetSim(uint32_t id);
    void TargetUserNavTarget();
    void CycleSubTarget();
    /// Anything that is no live sim clears the navigation target.
    void SetUserNavTarget(uint32_t id);

    // Sims shown as hostile whatever their faction says, such as ships that have fired on the player.
    void SetSimAsHostile(uint32_t id) { m_explicit_hostiles.Insert(id); }
    void RemoveSimAsHostile(uint32_t id) { m_explicit_hostiles.Remove(id); }
    bool IsExplicitHostile(uint32_t id) const { return m_explicit_hostiles.Contains(id); }

    /// A sub-target is kept, and cycled, only this far from the ship: farther when the view is zoomed.
    static constexpr float kSubTargetRange = 5000;
    static constexpr float kZoomedSubTargetRange = 30000;
    /// The one that applies now, by the player pilot's zoom.
    static float SubTargetRange();

private:
    static constexpr uint32_t kHostileTableSize = 17;
    /// Frames for which PlayerChangedTarget holds.
    static constexpr uint32_t kChangedTargetFrames = 2;

    /// A copy starts empty.
    icPlayerContactList(const icPlayerContactList& other);

    void SetPlayerChangedTarget() { m_player_changed_target = kChangedTargetFrames; }
    void SetTarget(int32_t index);
    /// -1 when the identifier is not in the list.
    int32_t FindIndex(uint32_t id) const;
    bool IsMissionCritical(uint32_t index) const;
    void Add(const icContact& contact);
    /// The step of TargetNextHostile and TargetNextCritical: the next entry after the target that passes.
    template <typename Test>
    bool TargetNextMatching(Test passes);
    /// A contact of the list's own for the navigation target, which the sensor did not report.
    void AddNavigationContact();
    /// Steps 4 to 6 of the end of a pass.
    void SettleTarget();
    void SettleSubTarget();

    /// What the last pass sensed, in the order sensed.
    FcArray<icContact> m_contacts;
    int32_t m_nearest_lagrange_point = -1;  ///< A place in m_contacts; -1 is none.
    /// Places in m_contacts in range order. They stay good while the store grows.
    FcArray<uint32_t> m_list;
    /// A range and its place in m_contacts: what the sort of a pass moves. The nearest sorts first, and of two
    /// at one range the one sensed first.
    struct sRanked {
        float range;
        uint32_t index;
    };
    /// The sort's own space, kept from pass to pass; never copied.
    FcArray<sRanked> m_ranked;
    FcSet<uint32_t> m_explicit_hostiles{kHostileTableSize};
    uint32_t m_target = 0;
    uint32_t m_sub_target = 0;
    uint32_t m_user_nav_target = 0;
    int32_t m_target_index = -1;  ///< -1 is none.
    /// The target's own cursor among its systems; -1 is none.
    int32_t m_sub_target_index = -1;
    /// Whether the target was hostile when it was chosen; if so its loss is made up by another hostile.
    bool m_target_was_hostile = false;
    uint32_t m_player_changed_target = 0;  ///< Frames left.
};
