// Target selection and polling. Each think the controller makes sure its target sim is alive; when it is not,
// the description may allow a replacement from a group or from the ship's contact list. A description can also
// ask for its target to be chosen again on a timer.

#include <algorithm>
#include <unordered_map>

#include "engine/sim/world/Group.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"

namespace {

/// Counts at or above this never win an equalised pick.
constexpr uint32_t kMostTargeted = 1000;

/// A ship never picks itself from its own group.
const FiSim* Excluded(const FiSim& self, const FcGroup& group) {
    // Null means that nobody has to be left out. GetRandomTarget also uses the result to decide
    // whether to count one sim fewer.
    return self.Group() == &group ? &self : nullptr;
}

// The visitor returns true to go on and false to stop. The excluded sim is passed over without a
// call, so visitors that count see only real candidates.
template <typename Visit>
void ForEachSim(const FcGroup& group, const FiSim* excluded, Visit&& visit) {
    FcGroup::cSimIterator it(group);
    for (it.First(); !it.Done(); it.Next())
        if (&it.Item() != excluded && !visit(it.Item()))
            return;
}

}  // namespace

// Accepts null and answers false, so the result of a lookup can be passed straight in.
bool icAITarget::IsUsableTarget(const iiSim* sim) {
    return sim && !sim->IsKilled() && !sim->IsSimFlagSet(FiSim::kHidden);
}

// True at once means that the target still stands or that none is asked for. After a replacement
// the result is that of ComputeLPRouting, or false when routing is left out. False therefore
// doesn't prove that there is no target: m_p_target_sim tells that.
bool icAITarget::ValidateTargetSim(bool without_routing) {
    cData& data = *m_p_data;
    if (!data.IsFlagSet(cData::TargetSimSet)) {
        m_p_target_sim = nullptr;
        return true;
    }
    m_p_target_sim = FFind<iiSim>(data.m_target_sim);
    if (IsUsableTarget(m_p_target_sim))
        return true;
    m_p_target_sim = nullptr;

    // A description with a target group ends in this block whether or not a sim is found; it never
    // goes on to the contact list.
    if (data.IsFlagSet(cData::TargetGroupSet)) {
        FcString note;
        iiSim* pick = PickFromGroup(note);
        if (!pick)
            return false;
        // Has to come before the routing, which would otherwise start from a description that
        // still names the lost target.
        RecomputeTargetParametersForNewSim(*pick);
        m_p_target_sim = pick;
        if (icAIPilot* pilot = m_p_ship ? m_p_ship->AIPilot() : nullptr)
            pilot->NotifyConsole(pilot->CurrentOrder(), note);
        return !without_routing && ComputeLPRouting();
    }

    // Polling can put a new ID in the description, which is why the target is looked up again
    // below instead of reusing the first result.
    if (data.IsFlagSet(cData::PollingTimer | cData::GenericTarget)) {
        Poll();
        m_poll_timer = data.m_poll_time;
    }
    // A target that is killed or hidden but still there fails here as it does above, so the AI never circles a
    // wreck.
    iiSim* sim = FFind<iiSim>(m_p_data->m_target_sim);
    if (!IsUsableTarget(sim)) {
        m_p_data->m_avoidance_exception = 0;
        return false;
    }
    m_p_target_sim = sim;
    if (without_routing)
        return false;
    return ComputeLPRouting();
}

// The first flag set decides, in the order random, equalised, leader. If that choice finds nobody
// the others are not tried. The note is written only along with a pick, and with none of the flags
// set the result is null.
iiSim* icAITarget::PickFromGroup(FcString& note) {
    const cData& data = *m_p_data;
    iiSim* pick = nullptr;
    if (data.IsFlagSet(cData::RandomTargetFromGroup)) {
        if ((pick = GetRandomTarget(data.m_target_group)))
            note = FcString::Formatted("gets new random target sim %s", pick->Name().CString());
    } else if (data.IsFlagSet(cData::EqualiseTargetFromGroup)) {
        if ((pick = GetEqualisedTarget(m_p_data)))
            note = FcString::Formatted("gets new equalised target sim %s", pick->Name().CString());
    } else if (data.IsFlagSet(cData::TargetLeaderOfGroup)) {
        if ((pick = GetLeaderOfGroup(data.m_target_group)))
            note = FcString::Formatted("gets new leader target sim %s", pick->Name().CString());
    }
    return pick;
}

iiSim* icAITarget::GetRandomTarget(uint32_t group_id) {
    const FcGroup* group = FFind<FcGroup>(group_id);
    if (!group)
        return nullptr;
    const FiSim* excluded = m_p_sim ? Excluded(*m_p_sim, *group) : nullptr;
    // The count must leave out the same sim as the walk below, or the index could run past the
    // last candidate. A group that holds only this ship comes to zero.
    const uint32_t count = group->TotalSimCount() - (excluded ? 1 : 0);
    if (count == 0)
        return nullptr;
    // With four candidates a fraction of 0.6 gives 2.4, so index 2 and the third sim. The minimum
    // keeps a product that comes out at the full count on the last one.
    int32_t index = std::min(FTruncate(FnRandom::Fraction() * float(count)), int32_t(count) - 1);
    iiSim* pick = nullptr;
    ForEachSim(*group, excluded, [&](FiSim& sim) {
        // Counts down over the sims to be skipped and takes the one reached at zero. If that sim
        // is no iiSim the pick is null, and no other is tried.
        if (index-- > 0)
            return true;
        pick = FCast<iiSim>(&sim);
        return false;
    });
    return pick;
}

// Spreads a group of ships over a group of targets: it counts how many ships aim at each target
// and picks the one with the fewest. May change the ship group stored in the description.
iiSim* icAITarget::GetEqualisedTarget(cData* data) {
    if (!data->IsFlagSet(cData::ShipGroupSet))
        return GetRandomTarget(data->m_target_group);
    const FcGroup* ships = FFind<FcGroup>(data->m_ship_group);
    if (!ships) {
        // A ship group that can't be found is replaced by this ship's own group, and its ID is
        // kept for the next call. Without one, the flag is cleared and later calls go straight to
        // the random choice.
        ships = m_p_sim ? m_p_sim->Group() : nullptr;
        if (!ships) {
            data->ClearFlag(cData::ShipGroupSet);
            return GetRandomTarget(data->m_target_group);
        }
        data->m_ship_group = ships->ID();
    }
    const FcGroup* targets = FFind<FcGroup>(data->m_target_group);
    if (!targets)
        return nullptr;

    std::unordered_map<const FiSim*, uint32_t> counts(17);
    // Nobody is left out here, so this ship's own description counts too if it belongs to the
    // group. Sims without an AI pilot add nothing.
    ForEachSim(*ships, nullptr, [&](FiSim& sim) {
        const icShip* ship = FCast<icShip>(&sim);
        const icAIPilot* pilot = ship ? ship->AIPilot() : nullptr;
        if (const FiSim* target = pilot ? FFind<FiSim>(pilot->Target().Data().m_target_sim) : nullptr)
            ++counts[target];
        return true;
    });

    iiSim* best = nullptr;
    uint32_t best_count = kMostTargeted;
    ForEachSim(*targets, m_p_sim ? Excluded(*m_p_sim, *targets) : nullptr, [&](FiSim& sim) {
        iiSim* candidate = FCast<iiSim>(&sim);
        if (!candidate)
            return true;
        const auto found = counts.find(&sim);
        const uint32_t count = found == counts.end() ? 0 : found->second;
        // The strict comparison leaves ties to the first sim met: counts of 2, 1 and 1 pick the
        // second. A target with no ships on it can't be beaten, so the walk stops there.
        if (count < best_count) {
            best = candidate;
            best_count = count;
        }
        return best_count > 0;
    });
    return best;
}

// Null when the group is gone or holds nobody but this ship.
iiSim* icAITarget::GetLeaderOfGroup(uint32_t group_id) {
    const FcGroup* group = FFind<FcGroup>(group_id);
    if (!group)
        return nullptr;
    // With the ship itself out of the way, the leader is the first of the others.
    const FiSim* excluded = m_p_sim ? Excluded(*m_p_sim, *group) : nullptr;
    for (uint32_t i = 0; i < group->SimCount(); ++i)
        if (group->Sim(i) != excluded)
            return FCast<iiSim>(group->Sim(i));
    return nullptr;
}

// The order matters: the exception is compared with the old target's ID before SetTargetSim
// replaces it, and the pointer is set before RecomputeRadii, which would otherwise look up the old
// ID.
void icAITarget::RecomputeTargetParametersForNewSim(iiSim& sim) {
    cData& data = *m_p_data;
    if (data.m_avoidance_exception == data.m_target_sim)
        data.m_avoidance_exception = sim.ID();
    m_p_target_sim = &sim;
    RecomputeRadii();
    data.SetTargetSim(sim.ID());
}

// Does nothing without both a target and a sim, as each size depends on the pair. The inner marker
// wins if both marker flags are set.
void icAITarget::RecomputeRadii() {
    cData& data = *m_p_data;
    if (!m_p_target_sim)
        m_p_target_sim = FFind<iiSim>(data.m_target_sim);
    const iiSim* target = m_p_target_sim;
    if (!target || !m_p_sim)
        return;
    if (IsFlagSet(InnerMarkerRadius | OuterMarkerRadius)) {
        const float radius = IsFlagSet(InnerMarkerRadius) ? icAIServices::InnerMarkerRadius(*m_p_sim, *target)
                                                          : icAIServices::OuterMarkerRadius(*m_p_sim, *target);
        data.SetRadius(radius);
        // The completion radius is a twentieth of the marker radius, so 2000 gives 100, up to the
        // fixed maximum.
        data.m_completion_radius = std::min(0.05f * radius, m_maximum_standard_completion_radius);
    } else if (data.IsFlagSet(cData::LocalTargetVector)) {
        // A point given in the target's axes is pushed out to clear the target itself.
        const float clearance = AvoidanceFunction(target->BoundsRadius(), m_p_sim->BoundsRadius());
        if (target->BoundsRadius() != 0) {
            // A vector of 300 with a clearance of 100 is scaled to 400 in the same direction. One
            // of zero length has no direction to be pushed in and is left alone.
            const float length = data.m_target_vector.Length();
            if (length > 0)
                data.SetLocalTargetVector(data.m_target_vector * ((length + clearance) / length));
        }
    }
}

// Only a generic target is chosen again here. For other descriptions the timer is switched off.
void icAITarget::Poll() {
    if (m_p_data->IsFlagSet(cData::GenericTarget)) {
        SetTargetToContactListTarget();
    } else {
        m_poll_timer = 0;
        m_p_data->ClearFlag(cData::PollingTimer);
    }
}

void icAITarget::SetTargetToContactListTarget() {
    icSensor* sensor = m_p_ship ? m_p_ship->Sensor() : nullptr;
    iiContactList* contacts = m_p_ship ? m_p_ship->ContactList() : nullptr;
    if (!sensor || !contacts) {
        // Without a sensor or contact list there is nothing to choose from, so the flag is dropped
        // and the next Poll takes its other branch.
        m_p_data->ClearFlag(cData::GenericTarget);
        return;
    }
    // Contacts are brought up to date before the list's target is read. If the list has none, the
    // description keeps the ID it had, and ValidateTargetSim then judges that one.
    sensor->UpdateContacts();
    if (const icContact* target = contacts->Target())
        m_p_data->SetTargetSim(target->sim);
}
