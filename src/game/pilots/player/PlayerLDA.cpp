/*
 * Runs a point defence that stores energy, watches one hostile at a time and decides whether an
 * incoming hit is stopped. Simulate is the steady driver: it refills the store and, when the timer
 * runs out, has ChooseTrackedSim pick from the player's contact list. AttemptIntercept then relies
 * on both results, the stored energy and the watched sim, and pays for a stop from the store. The
 * watched sim is kept as an ID, with 0 for none, and is looked up again at each use because it may
 * vanish between two choices.
 */
#include "game/pilots/player/PlayerLDA.h"

#include <algorithm>
#include <cfloat>

#include "engine/utils/maths/Random.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER(icPlayerLDA, Property("update_time", &icPlayerLDA::m_update_time),
              Property("reliability", &icPlayerLDA::m_reliability), Property("capacity", &icPlayerLDA::m_capacity),
              Property("shield_energy_cost", &icPlayerLDA::m_shield_energy_cost),
              StaticProperty("min_energy", &icPlayerLDA::m_min_energy));

namespace {

// The masked flags are compared with this whole value, so a contact must carry all of these bits,
// not just one.
constexpr uint32_t kTrackable = icContact::CraftOrStation | icContact::Hostile;

}  // namespace

icPlayerLDA::icPlayerLDA() = default;

icPlayerLDA::icPlayerLDA(const icPlayerLDA& other)
    : iiLDA(other),
      m_update_time(other.m_update_time),
      m_reliability(other.m_reliability),
      m_capacity(other.m_capacity),
      m_shield_energy_cost(other.m_shield_energy_cost) {}

std::unique_ptr<FcObject> icPlayerLDA::Clone() const {
    return std::make_unique<icPlayerLDA>(*this);
}

void icPlayerLDA::Simulate(float seconds) {
    iiLDA::Simulate(seconds);
    if (IsWorking()) {
        // The timer starts at 0, so the first working frame that takes any time makes a choice at
        // once.
        m_update_timer -= seconds;
        if (m_update_timer < 0) {
            m_update_timer = m_update_time;
            ChooseTrackedSim();
        }
    }
    // Taken before the store is topped up, so the frame that fills it still counts as charging.
    const bool charging = m_energy < m_capacity;
    if (charging)
        m_energy = std::min(m_energy + TRIWeight() * Efficiency() * Power() * seconds, m_capacity);
    SetUsage((charging ? kChargingUsage : 0) + (m_tracked_sim != 0 ? kTrackingUsage : 0));
}

void icPlayerLDA::ChooseTrackedSim() {
    m_tracked_sim = 0;
    const icPlayerContactList* list = icPlayerContactList::Instance();
    const icShip* ship = Ship();
    if (!list)
        return;
    // The count ignores the cone: with two hostiles, one of them outside it, sharing still applies
    // and a second LDA may end up watching nothing.
    uint32_t candidates = 0;
    for (uint32_t index = 0; index < list->Count(); ++index) {
        const icContact& contact = list->Contact(index);
        if ((contact.flags & kTrackable) == kTrackable && (!ship || contact.sim != ship->ID()))
            ++candidates;
    }
    if (candidates == 0)
        return;
    const FcVector forward = WorldOrientation().Rotate(FcVector::AxisZ());
    float best = FLT_MAX;
    for (uint32_t index = 0; index < list->Count(); ++index) {
        const icContact& contact = list->Contact(index);
        if ((contact.flags & kTrackable) != kTrackable || (ship && contact.sim == ship->ID()))
            continue;
        const float length = contact.offset.ApproxMagnitude();
        // A contact almost on top of the ship keeps its tiny offset, which avoids dividing by
        // zero.
        const FcVector direction = length >= FcVector::kShortestLength ? contact.offset * (1 / length) : contact.offset;
        if (FDotProduct(direction, forward) < CoverageCosine())
            continue;
        // With several hostiles about, the LDAs of a ship each take their own.
        bool taken = false;
        // This reads what the others chose at their own last update, so whoever chooses first
        // keeps the hostile.
        if (candidates > 1 && ship) {
            for (const FcSubsim* subsim : ship->Subsims()) {
                const auto* other = FCast<icPlayerLDA>(subsim);
                taken = taken || (other && other != this && other->m_tracked_sim == contact.sim);
            }
        }
        if (!taken && contact.range < best) {
            best = contact.range;
            m_tracked_sim = contact.sim;
        }
    }
}

bool icPlayerLDA::AttemptIntercept(const FcGenericVector<double>& point, uint32_t,
                                   const FcGenericVector<float>& direction) {
    // Both floors must be met: with a capacity of 100, a share of 0.2 and a cost of 30, it takes
    // 30; with a cost of 10 it takes 20. Failed attempts below cost no energy.
    if (m_energy < m_min_energy * m_capacity || m_energy < m_shield_energy_cost)
        return false;
    const float chance = std::min(TRIWeight() * m_reliability * Efficiency(), kMostChance);
    if (FnRandom::Fraction() > chance)
        return false;
    // Where the weapon comes from, in the system's frame.
    const FcVector local = WorldToLocalDirection(-direction);
    // For a direction of unit length, z is the cosine of its angle from the system's forward axis.
    if (local.z < CoverageCosine())
        return false;
    const iiSim* tracked = FFind<iiSim>(m_tracked_sim);
    if (!tracked || tracked->IsSimFlagSet(FiSim::kDestroyed))
        return false;
    FcVector towards = FPositionSubtract(tracked->Position(), WorldPosition());
    if (towards.Length() >= FcVector::kShortestLength)
        towards = towards * (1 / towards.Length());
    if (FDotProduct(WorldToLocalDirection(towards), local) < FieldCosine())
        return false;
    m_energy -= m_shield_energy_cost;
    ShowImpactEffect(point, local);
    return true;
}

void icPlayerLDA::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    // The capacity is 0 unless set, hence the test before dividing.
    nSystemDisplay::Bar(font, cursor, "C", nSystemDisplay::kYellow,
                        m_capacity > 0 && m_energy > 0 ? m_energy * nSystemDisplay::kBarLength / m_capacity : 0);
    FcString tracking = "Tracking: Nothing";
    if (m_tracked_sim != 0) {
        const FcObject* sim = FFind<FcObject>(m_tracked_sim);
        tracking = sim ? FcString::Formatted("Tracking: %s (%s)", sim->Name().CString(), sim->ClassName())
                       : FcString("Tracking: Target destroyed");
    }
    nSystemDisplay::Text(font, cursor, tracking);
}
