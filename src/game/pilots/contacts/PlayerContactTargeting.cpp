// The player's targeting commands, which move the target about the sorted list.

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"

namespace {

/// The cone of TargetNearestCentre is this share of the field of view either side of the forward axis.
constexpr float kCentreConeShare = 0.25f;

const FcClass* StationClass() {
    return FcRegistry::Instance().FindClass("icStation");
}

// A vector shorter than kShortestLength comes back unscaled, which avoids a division by zero. Its
// dot product with a unit vector then stays near 0, so a contact at the ship's own position does
// not look centred.
FcVector Direction(const FcVector& v) {
    return v.Length() >= FcVector::kShortestLength ? v * (1 / v.Length()) : v;
}

}  // namespace

// Takes a place in the sorted list, which must be below Count, or -1 to clear the target. The
// identifier is what lasts: places change at each sort, and SettleTarget calls this again with the
// new one. If the same sim moves from place 3 to place 5, only the index changes, and the early
// return keeps its sub-target and the hostility noted when it was chosen.
void icPlayerContactList::SetTarget(int32_t index) {
    m_target_index = index;
    if (index != -1) {
        const icContact& contact = Contact(uint32_t(index));
        if (contact.sim == m_target)
            return;
        m_target = contact.sim;
        m_target_was_hostile = contact.IsFlagSet(icContact::Hostile);
    } else {
        m_target = 0;
        m_target_was_hostile = false;
    }
    m_sub_target = 0;
    m_sub_target_index = -1;
}

int32_t icPlayerContactList::FindIndex(uint32_t id) const {
    for (uint32_t index = 0; index < Count(); ++index) {
        if (Contact(index).sim == id)
            return int32_t(index);
    }
    return -1;
}

// A contact whose identifier no longer finds a sim counts as not critical.
bool icPlayerContactList::IsMissionCritical(uint32_t index) const {
    const iiSim* sim = FFind<iiSim>(Contact(index).sim);
    return sim && sim->IsMissionCritical();
}

void icPlayerContactList::TargetNextContact() {
    if (m_target_index == -1) {
        if (Count() > 0)
            SetTarget(0);
        return;
    }
    // The last entry is a stop: with three contacts and the index at 2, 3 < 3 fails and the target
    // stays.
    if (uint32_t(m_target_index) + 1 < Count()) {
        SetTarget(m_target_index + 1);
        SetPlayerChangedTarget();
    }
}

void icPlayerContactList::TargetPreviousContact() {
    // With no target, stepping either way begins at the nearest contact.
    if (m_target_index == -1) {
        TargetNextContact();
        return;
    }
    if (m_target_index > 0) {
        SetTarget(m_target_index - 1);
        SetPlayerChangedTarget();
    }
}

void icPlayerContactList::TargetTopContact() {
    if (m_target_index == 0)
        return;
    if (Count() == 0) {
        m_target_index = -1;
        return;
    }
    SetTarget(0);
    SetPlayerChangedTarget();
}

void icPlayerContactList::TargetBottomContact() {
    if (Count() == 0) {
        m_target_index = -1;
        return;
    }
    // Count is known to be above 0 here; on an empty list the unsigned subtraction would wrap.
    if (m_target_index != int32_t(Count() - 1)) {
        SetTarget(int32_t(Count() - 1));
        SetPlayerChangedTarget();
    }
}

// The list is in range order, so the first entry that passes is the nearest. Stations and objects
// in other systems are passed over, and the target is left alone when nothing passes.
void icPlayerContactList::TargetNearestHostile() {
    const FcClass* station = StationClass();
    for (uint32_t index = 0; index < Count(); ++index) {
        const icContact& contact = Contact(index);
        if (contact.range == icContact::kOtherSystemRange || !contact.IsFlagSet(icContact::Hostile))
            continue;
        const FcObject* object = FFind<FcObject>(contact.sim);
        if (object && station && object->IsKindOf(station))
            continue;
        SetTarget(int32_t(index));
        SetPlayerChangedTarget();
        return;
    }
}

// Objects in other systems all share one range and the sort breaks ties by place in the store, so
// the first match is the one sensed first.
bool icPlayerContactList::TargetNearestCritical() {
    for (uint32_t index = 0; index < Count(); ++index) {
        if (Contact(index).range == icContact::kOtherSystemRange && IsMissionCritical(index)) {
            SetTarget(int32_t(index));
            SetPlayerChangedTarget();
            return true;
        }
    }
    return false;
}

template <typename Test>
bool icPlayerContactList::TargetNextMatching(Test passes) {
    // With nothing in the list there is nothing to step to, once the last contact has gone.
    const uint32_t count = Count();
    if (count == 0)
        return false;
    // The bounds are tested before the predicate, which reads the list at that place and must not
    // be given a stale or negative one.
    const bool on_match = m_target_index >= 0 && uint32_t(m_target_index) < count && passes(uint32_t(m_target_index));
    const uint32_t start = on_match ? uint32_t(m_target_index) : 0;
    // With four entries and a matching target at 2 this visits 3, 0 and 1. Without a matching
    // target it starts from 0 and visits 1, 2 and 3, leaving entry 0 for the test below. A single
    // entry is its own start, so the loop does not run.
    for (uint32_t index = (start + 1) % count; index != start; index = (index + 1) % count) {
        if (passes(index)) {
            SetTarget(int32_t(index));
            SetPlayerChangedTarget();
            return true;
        }
    }
    // Without a matching target the walk ends on entry 0.
    if (!on_match && passes(0)) {
        SetTarget(0);
        SetPlayerChangedTarget();
        return true;
    }
    // True here means that the present target is the only match; it is kept and not marked as
    // changed by the player.
    return on_match;
}

void icPlayerContactList::TargetNextHostile() {
    TargetNextMatching([this](uint32_t index) { return Contact(index).IsFlagSet(icContact::Hostile); });
}

bool icPlayerContactList::TargetNextCritical() {
    return TargetNextMatching([this](uint32_t index) { return IsMissionCritical(index); });
}

void icPlayerContactList::TargetNearestCentre(bool hostile_only) {
    const icShip* ship = Ship();
    if (!ship)
        return;
    const FcVector forward = Direction(ship->OrientationMatrix().Forward());
    // The cosine falls as the angle grows, so a larger dot product is nearer the centre. A field
    // of view of 60 degrees gives 15 degrees either side and a threshold of about 0.97.
    const float cone = std::cos(kCentreConeShare * FcGraphicsEngine::Instance().Camera().m_field_of_view);
    int32_t best = -1;
    float best_dot = cone;
    for (uint32_t index = 0; index < Count(); ++index) {
        const icContact& contact = Contact(index);
        if (contact.range == icContact::kOtherSystemRange || (hostile_only && !contact.IsFlagSet(icContact::Hostile)))
            continue;
        const float dot = FDotProduct(Direction(contact.offset), forward);
        // The comparison is strict, so of two contacts equally centred the nearer one, met first,
        // wins.
        if (dot > best_dot) {
            best_dot = dot;
            best = int32_t(index);
        }
    }
    // An empty cone falls back on the next hostile, even when any contact would have done.
    if (best < 0) {
        TargetNextHostile();
        return;
    }
    // Read before SetTarget overwrites it. When SettleTarget calls this for a lost target the
    // value is 0, so a replacement does not start on its systems.
    const uint32_t before = m_target;
    SetTarget(best);
    // Picking the same target again at close range steps through its systems.
    if (m_target == before && Contact(uint32_t(best)).offset.Length() < SubTargetRange())
        CycleSubTarget();
    SetPlayerChangedTarget();
}

void icPlayerContactList::TargetPlayerShip() {
    if (const icShip* ship = iiSim::PlayerShip()) {
        // Only the identifier is set; SettleTarget finds its place at the end of the next pass, or
        // drops it if it is not listed.
        m_target = ship->ID();
        SetPlayerChangedTarget();
    }
}

void icPlayerContactList::TargetLastAggressor() {
    const icShip* ship = Ship();
    const uint32_t aggressor = ship ? ship->LastAggressor(false) : 0;
    // The check comes first because TargetSim clears the present target when given an identifier
    // that is not listed.
    if (aggressor != 0 && Contains(aggressor))
        TargetSim(aggressor);
}

void icPlayerContactList::TargetSim(uint32_t id) {
    SetTarget(FindIndex(id));
    SetPlayerChangedTarget();
}

void icPlayerContactList::TargetUserNavTarget() {
    TargetSim(m_user_nav_target);
}

void icPlayerContactList::SetUserNavTarget(uint32_t id) {
    const iiSim* sim = id != 0 ? FFind<iiSim>(id) : nullptr;
    if (!sim || sim->IsSimFlagSet(FiSim::kDestroyed)) {
        m_user_nav_target = 0;
        return;
    }
    // The list holds places in the store, so it stays good as the store grows.
    int32_t place = m_user_nav_target != 0 ? FindIndex(m_user_nav_target) : -1;
    uint32_t slot = 0;
    if (place >= 0) {
        // A place in range order is turned into a place in the store: if m_list[4] is 9, contact 9
        // is rewritten and the list itself is untouched.
        slot = m_list[uint32_t(place)];
    } else {
        // The count before the addition is the new contact's place: with five stored, it becomes
        // number 5. It joins the list unsorted at the end, until the next pass rebuilds both
        // arrays.
        slot = m_contacts.Count();
        m_contacts.Add(icContact());
        m_list.Add(slot);
    }
    icContact& contact = m_contacts[slot];
    contact = icContact();
    contact.sim = id;
    contact.offset = {0, 0, 0};
    contact.strength = 1;
    contact.flags = icContact::Navigation | icContact::Neutral;
    m_user_nav_target = id;
    // The entry has to be in the list by now, or the lookup would answer -1 and clear the target.
    TargetSim(id);
}

void icPlayerContactList::CycleSubTarget() {
    if (iiSim::IsInSession())
        return;
    const icContact* contact = Target();
    const iiSim* target = contact ? FFind<iiSim>(contact->sim) : nullptr;
    const icShip* ship = Ship();
    if (!contact || contact->IsFlagSet(icContact::Unidentified) || !target || target->IsSimFlagSet(FiSim::kDestroyed) ||
        !ship || target->DistanceBetweenCentres(ship) > SubTargetRange()) {
        m_sub_target = 0;
        m_sub_target_index = -1;
        return;
    }
    // The target chooses the system, going by the cursor that SetTarget puts back to -1 for each
    // new target.
    m_sub_target = target->CycleSubTarget(m_sub_target_index);
}
