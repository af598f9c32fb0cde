#include "game/pilots/contacts/PlayerContactList.h"

#include <algorithm>

#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/Sensor.h"
#include "game/world/factions/Factions.h"

namespace {

/// A CPU program that keeps a ship in another star system as the target.
constexpr uint32_t kRemoteTargetingProgram = 0x800;

FcStatisticTimer g_update_timer("Player contact list update", FcStatisticRegistry::Instance().UserTimer());
FcStatisticTimer g_sort_timer("Player contact list sort", FcStatisticRegistry::Instance().UserTimer());

const FcClass* LagrangePointClass() {
    return FcRegistry::Instance().FindClass("icLagrangePointWaypoint");
}

/// Turns a contact hostile whatever the factions say.
void MakeHostile(icContact& contact) {
    contact.feeling = icFactions::Hate;
    contact.flags = (contact.flags & ~uint32_t(icContact::Friendly)) | icContact::Hostile;
}

}  // namespace

icPlayerContactList::icPlayerContactList() = default;

icPlayerContactList::icPlayerContactList(const icPlayerContactList& other) : iiSingleton(other) {}

icPlayerContactList::~icPlayerContactList() = default;

icPlayerContactList& icPlayerContactList::operator=(const icPlayerContactList& other) {
    if (this == &other)
        return *this;
    iiContactList::operator=(other);
    m_contacts = other.m_contacts;
    m_nearest_lagrange_point = other.m_nearest_lagrange_point;
    m_list = other.m_list;
    m_explicit_hostiles.Clear();
    for (const uint32_t id : other.m_explicit_hostiles)
        m_explicit_hostiles.Insert(id);
    m_target = other.m_target;
    m_sub_target = other.m_sub_target;
    m_user_nav_target = other.m_user_nav_target;
    m_target_index = other.m_target_index;
    m_sub_target_index = other.m_sub_target_index;
    m_target_was_hostile = other.m_target_was_hostile;
    m_player_changed_target = other.m_player_changed_target;
    return *this;
}

float icPlayerContactList::SubTargetRange() {
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    return !pilot || pilot->ZoomFactor() == 1.0f ? kSubTargetRange : kZoomedSubTargetRange;
}

void icPlayerContactList::Update(float /*seconds*/) {
    const FcScopedTimer timing(g_update_timer);
    if (m_player_changed_target > 0)
        --m_player_changed_target;
    // The game client updates the list every frame, also those in which the player's ship does not think.
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->LetGoUnlessFlying();
    icShip* ship = Ship();
    if (icSensor* sensor = ship ? ship->Sensor() : nullptr; sensor && ship->ContactList() == this) {
        sensor->UpdateContacts();
        return;
    }
    PreProcess();
    PostProcess();
}

void icPlayerContactList::PreProcess() {
    m_contacts.Clear();
    m_list.Clear();
    m_target_index = -1;
    m_nearest_lagrange_point = -1;
}

void icPlayerContactList::Process(const icContact& contact) {
    Add(contact);
}

void icPlayerContactList::Add(const icContact& contact) {
    icContact& added = m_contacts.Add(contact);
    if (!added.IsFlagSet(icContact::Unidentified) && m_explicit_hostiles.Contains(added.sim)) {
        // A sim that has since become a friend of the player's faction is forgiven.
        if (added.feeling < icFactions::Like)
            MakeHostile(added);
        else
            m_explicit_hostiles.Remove(added.sim);
    }
    const iiSim* sim = FFind<iiSim>(added.sim);
    if (const icShip* other = FCast<icShip>(sim); other && other->IsPissedWithPlayer())
        MakeHostile(added);
    // The object the player's ship hangs from sorts first.
    const icShip* player_ship = iiSim::PlayerShip();
    if (player_ship && sim && !player_ship->IsWeaklyParented() && player_ship->Parent() == sim)
        added.range = 0;
}

void icPlayerContactList::PostProcess() {
    {
        const FcScopedTimer timing(g_sort_timer);
        AddNavigationContact();
        // The sort moves ranges packed with their places, so that it reads neither the store nor the contacts.
        m_ranked.Clear();
        m_ranked.Reserve(m_contacts.Count());
        for (uint32_t index = 0; index < m_contacts.Count(); ++index)
            m_ranked.Add({m_contacts[index].range, index});
        // Contacts at one range keep the store's order, so that the list does not shuffle them from frame to frame.
        std::sort(m_ranked.begin(), m_ranked.end(), [](const sRanked& a, const sRanked& b) {
            return a.range < b.range || (a.range == b.range && a.index < b.index);
        });
        m_list.Clear();
        m_list.Reserve(m_ranked.Count());
        for (const sRanked& ranked : m_ranked)
            m_list.Add(ranked.index);
    }
    SettleTarget();
    SettleSubTarget();
    m_nearest_lagrange_point = -1;
    const FcClass* lagrange_point = LagrangePointClass();
    for (uint32_t index = 0; index < Count() && lagrange_point; ++index) {
        const icContact& contact = Contact(index);
        const FcObject* object = contact.IsFlagSet(icContact::Navigation) ? FFind<FcObject>(contact.sim) : nullptr;
        if (object && object->IsKindOf(lagrange_point)) {
            m_nearest_lagrange_point = int32_t(m_list[index]);
            break;
        }
    }
}

void icPlayerContactList::AddNavigationContact() {
    if (m_user_nav_target == 0)
        return;
    const iiSim* target = FFind<iiSim>(m_user_nav_target);
    const icShip* ship = Ship();
    if (!target || !target->IsGeographyBased() || !ship)
        return;
    for (icContact& contact : m_contacts) {
        if (contact.sim == m_user_nav_target) {
            contact.flags &= ~uint32_t(icContact::Unidentified);
            return;
        }
    }
    if (target->IsSimFlagSet(FiSim::kDestroyed) || target->VisibleToSensor() || target->IsSimFlagSet(FiSim::kHidden)) {
        m_user_nav_target = 0;
        return;
    }
    icContact contact;
    contact.sim = m_user_nav_target;
    contact.strength = 1;
    contact.threat = 0;
    contact.flags = icContact::Navigation | icContact::Neutral;
    contact.feeling = icContact::kNeutralFeeling;
    if (target->World() == ship->World()) {
        contact.offset = FPositionSubtract(target->Position(), ship->Position());
        contact.range = contact.offset.ApproxMagnitude();
    } else {
        contact.offset = {0, icContact::kOtherSystemRange, 0};
        contact.range = icContact::kOtherSystemRange;
    }
    Add(contact);
}

void icPlayerContactList::SettleTarget() {
    if (m_target != 0) {
        const int32_t index = FindIndex(m_target);
        const iiSim* sim = index < 0 ? nullptr : FFind<iiSim>(m_target);
        const icShip* target_ship = FCast<icShip>(sim);
        const icShip* ship = Ship();
        bool keep = index >= 0;
        if (keep && target_ship && ship && target_ship->World() != ship->World()) {
            const icSensor* sensor = ship->Sensor();
            const icPlayerPilot* pilot = icPlayerPilot::Instance();
            keep = (sensor && sensor->HasSensorOverride(*target_ship)) ||
                   (FcDeveloperMode::IsEnabled() && pilot && pilot->ShowAllContacts()) ||
                   ship->HasProgram(kRemoteTargetingProgram);
        }
        if (keep) {
            SetTarget(index);
        } else {
            // The sub-target went with its object.
            m_target = 0;
            m_sub_target = 0;
            m_sub_target_index = -1;
        }
    }
    if (m_target != 0)
        return;
    // A hostile that goes is followed by the next, if one is in sight; when none is left the player has no target
    // until they choose one, and the autopilot flies nowhere that it was not asked to. Otherwise the nearest.
    if (m_target_was_hostile)
        TargetNearestCentre(true);
    else if (m_target_index < 0 && Count() > 0)
        SetTarget(0);
}

void icPlayerContactList::SettleSubTarget() {
    if (m_sub_target == 0 || m_target == 0)
        return;
    const icShip* ship = Ship();
    const icContact* target = Target();
    const float range = SubTargetRange();
    bool survives = ship && target;
    if (survives) {
        // The offset from the target to the ship, which is the contact's turned round.
        const FcVector offset = -target->offset;
        survives = std::abs(offset.x) <= range && std::abs(offset.y) <= range && std::abs(offset.z) <= range &&
                   offset.MagnitudeSquared() <= range * range;
    }
    if (!survives) {
        m_sub_target = 0;
        m_sub_target_index = -1;
        return;
    }
    FcObject* object = FFind<FcObject>(m_sub_target);
    const iiShipSystem* system = FCast<iiShipSystem>(object);
    const iiSim* sim = FCast<iiSim>(object);
    if ((system && system->IsDestroyed()) || (!system && sim && sim->IsKilled()) || (!system && !sim))
        CycleSubTarget();
}
