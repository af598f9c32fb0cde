/*
 * Runs a ship's sensing passes and builds the contacts they yield. UpdateContacts picks one of
 * three paths: an empty pass for a sensor that is not working, the developer's view of the
 * cluster, or the normal pass over the ship's world. Contacts go to the list's Process between its
 * PreProcess and PostProcess. The normal pass works out its limits once and lets EvaluateSim judge
 * the sims against them. A single contact member is refilled for one sim after another, so its
 * values hold only until the next is filled.
 */
#include "game/sims/systems/Sensor.h"

#include <array>
#include <cfloat>
#include <cmath>

#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/maths/Approximate.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ActiveSensor.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/SensorDisruptor.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icSensor, Property("range", &icSensor::m_range),
              Property("identification_range", &icSensor::m_identification_range),
              Property("sensed_brightness", &icSensor::m_sensed_brightness));
ZELK_REGISTER(icActiveSensor, Property("id_range_increase", &icActiveSensor::m_id_range_increase),
              Property("brightness_mod", &icActiveSensor::m_brightness_mod));
ZELK_REGISTER(icSensorDisruptor, Property("brightness_mod", &icSensorDisruptor::m_brightness_mod));

namespace {

// The timer is built on first use, so the statistic registry is not asked for its parent timer
// before a pass has run.
FcStatisticTimer& SensorTimer() {
    static FcStatisticTimer timer("Sensor simulation", FcStatisticRegistry::Instance().UserTimer());
    return timer;
}

/// Times a pass for as long as it lives.
class cTimedPass {
public:
    // Tying the timer to a scope stops it on whichever way the pass ends.
    cTimedPass() { SensorTimer().Start(); }
    ~cTimedPass() { SensorTimer().Stop(); }
    cTimedPass(const cTimedPass&) = delete;
    cTimedPass& operator=(const cTimedPass&) = delete;
};

// The sensor types of iiSim.
constexpr uint32_t kFirstSensedType = 2;  ///< Types 0 and 1 never are.
constexpr uint32_t kStation = 3;
constexpr uint32_t kNavigation = 4;

/// The contact bits of each feeling band, hate to love.
constexpr std::array<uint32_t, 5> kFeelingBits{icContact::Hostile, icContact::Hostile, icContact::Neutral,
                                               icContact::Friendly, icContact::Friendly};
/// The contact bits of each sensor type up to navigation.
constexpr std::array<uint32_t, 5> kSensorTypeBits{0, icContact::MinorObject, icContact::CraftOrStation,
                                                  icContact::CraftOrStation, icContact::Navigation};
/// What a navigation or forced contact carries.
constexpr uint32_t kNavigationFlags = icContact::Navigation | icContact::Neutral;
/// The signal of a forced contact.
constexpr float kForcedSignal = 1;

// Types beyond the table count as navigation: type 3 reads its entry, while type 9 takes the
// fallback instead of reading past the end.
uint32_t SensorTypeBits(uint32_t type) {
    return type < kSensorTypeBits.size() ? kSensorTypeBits[type] : icContact::Navigation;
}

FcVector Offset(const iiSim& sim, const FiSim& from) {
    return FcVector(FPositionSubtract(sim.Position(), from.Position()));
}

}  // namespace

icSensor::icSensor() {
    SetType(TRI_None);
    SetPriority(2);
}

icSensor::icSensor(const icSensor& other)
    : iiShipSystem(other),
      m_range(other.m_range),
      m_identification_range(other.m_identification_range),
      m_sensed_brightness(other.m_sensed_brightness) {}

std::unique_ptr<FcObject> icSensor::Clone() const {
    return std::make_unique<icSensor>(*this);
}

void icSensor::Simulate(float seconds) {
    // Set ahead of the common tick, which bases its power demand on the usage.
    SetUsage(1);
    iiShipSystem::Simulate(seconds);
}

float icSensor::ApproximateLength(const FcGenericVector<float>& offset) {
    return offset.ApproxMagnitude();
}

// With an identification range of 5000, an increase of 4000 and an active sensor at efficiency
// 0.5, the result is 7000. An active sensor at efficiency 0 adds nothing.
float icSensor::IdentificationRange() const {
    return m_identification_range +
           (m_p_active_sensor ? m_p_active_sensor->Efficiency() * m_p_active_sensor->IDRangeIncrease() : 0);
}

bool icSensor::HasSensorOverride(const iiSim& sim) const {
    return m_overrides.Contains(sim.ID());
}

// An identifier is added at most once, however often the override is switched on, so switching it
// off once is enough.
void icSensor::SetSensorOverride(const iiSim& sim, bool on) {
    if (!on)
        m_overrides.RemoveValue(sim.ID());
    else if (!HasSensorOverride(sim))
        m_overrides.Add(sim.ID());
}

void icSensor::UpdateContacts() {
    const icShip* ship = Ship();
    iiContactList* list = ship ? ship->ContactList() : nullptr;
    if (!list)
        return;
    // The empty pass is needed: returning at once would leave the list with the contacts of the
    // last working pass.
    if (!IsWorking()) {
        list->PreProcess();
        list->PostProcess();
        return;
    }
    if (SensesEverything())
        SenseEverything(*list);
    else
        SensePass();
}

bool icSensor::SensesEverything() const {
    // A server senses for every pilot alike; only a developer flying his own ship may see all.
    if (!FiNetworkDevice::IsNotServerSession() || !FcDeveloperMode::IsEnabled())
        return false;
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    // The comparison keeps the sensors of other ships on the normal pass. The null test before it
    // matters, since a pilot without a ship and a sensor without one would otherwise compare
    // equal.
    return pilot && pilot->ShowAllContacts() && pilot->Ship() && pilot->Ship() == Ship();
}

void icSensor::SenseEverything(iiContactList& list) {
    const icCluster* cluster = icCluster::Instance();
    cTimedPass timed;
    list.PreProcess();
    if (cluster) {
        // The craft of every system, then all there is of the system flown in.
        if (const icSolarSystem* active = cluster->ActiveSystem())
            SenseWorld(*active, list, true);
        for (const icSolarSystem* system : cluster->InactiveSystems())
            SenseWorld(*system, list, true);
        // This second walk of the active system drops the craft filter, so a sim that passed the
        // filter in the first walk is handed to Process again here.
        if (const icSolarSystem* active = cluster->ActiveSystem())
            SenseWorld(*active, list, false);
    }
    list.PostProcess();
}

void icSensor::SensePass() {
    const icShip* ship = Ship();
    // The list's identity decides about the overrides: they are sensed only when the ship fills
    // the player's own contact list.
    if (iiContactList* list = ship ? ship->ContactList() : nullptr)
        SenseInto(*list, list == icPlayerContactList::Instance());
}

// Starts from the sim the sensor sits on and not from Ship(), so no connected ship is needed;
// without one the CPU's program simply does not apply.
void icSensor::SenseInto(iiContactList& list, bool with_overrides) {
    const FiSim* own = Sim();
    const FcWorld* world = own ? own->World() : nullptr;
    // This returns before PreProcess, so without a world the list is not touched.
    if (!world)
        return;

    cTimedPass timed;
    list.PreProcess();
    // A weakened sensor reaches less far: a range of 50000 at efficiency 0.5 becomes 25000.
    float range = Efficiency() * m_range;
    float threshold = m_sensed_brightness;
    const icShip* ship = Ship();
    if (const icCPU* cpu = ship ? ship->CPU() : nullptr; cpu && cpu->HoldsProgram(icCPU::P_OcclusionMonitoring)) {
        threshold *= cpu->OcclusionMonitoringBrightnessMultiplier();
        range *= cpu->OcclusionMonitoringRangeMultiplier();
    }
    // Squared limits let EvaluateSim compare distances without taking a root first.
    const float range_squared = range * range;
    const float near_squared = kNearRange * kNearRange;
    // A list's Process may add sims to the world; the walk goes by index. A sim on the world's list is in that
    // world, so the walk need not read each sim's own record of it.
    for (auto sims = world->Sims(); !sims.IsDone(); sims.Next()) {
        if (const iiSim* sim = FCast<iiSim>(sims.Current()))
            EvaluateSim(*sim, world, list, range_squared, near_squared, threshold);
    }
    // Overridden sims that are gone are passed over; the rest are sensed in whatever world they are.
    if (with_overrides) {
        for (uint32_t index = 0; index < m_overrides.Count(); ++index) {
            const iiSim* sim = FFind<iiSim>(m_overrides[index]);
            // Overridden sims of this world were judged in the walk above, where EvaluateSim
            // waives the threshold for them, so taking them again would give a second contact. The
            // lowest float as threshold lets through the hugely negative signal that a sim in
            // another world gets.
            if (sim && sim->World() != world)
                EvaluateSim(*sim, sim->World(), list, range_squared, near_squared, -FLT_MAX);
        }
    }
    list.PostProcess();
}

bool icSensor::SkipsSim(const iiSim& sim, const FcGenericVector<float>& offset) const {
    const uint32_t type = sim.SensorType();
    if (sim.IsKilled() || type < kFirstSensedType)
        return true;
    // A cargo pod that has a parent gets no contact of its own.
    if (sim.Type() == iiSim::T_CargoPod && sim.StrongParent())
        return true;
    // A sim that is not visible gets past here in two cases: as a station without the hidden flag,
    // or as a close Lagrange point. The axis tests turn most far points away before the dot
    // product is needed. They allow a box, which the squared range then trims to a sphere: an
    // offset of (80000, 80000, 0) fits the box, but its square of 1.28e10 is over 1e10, so the
    // point is skipped.
    if (!sim.VisibleToSensor()) {
        const bool station = type == kStation && !sim.IsSimFlagSet(FiSim::kHidden);
        const bool near_lagrange_point =
            sim.Type() == iiSim::T_LagrangePoint && std::fabs(offset.x) <= kLagrangePointAxisRange &&
            std::fabs(offset.y) <= kLagrangePointAxisRange && std::fabs(offset.z) <= kLagrangePointAxisRange &&
            double(FDotProduct(offset, offset)) <= kLagrangePointRangeSquared;
        if (!station && !near_lagrange_point)
            return true;
    }
    // The sensor does not report the sim it is mounted on.
    return &sim == Sim();
}

void icSensor::HandNavigationContact(const iiSim& sim, iiContactList& list, const FcGenericVector<float>& offset,
                                     bool same_world) {
    // Clearing the contact first keeps the last sim's threat from showing up on this one.
    m_contact = {};
    m_contact.sim = sim.ID();
    m_contact.offset = offset;
    m_contact.strength = FLT_MAX;
    // An offset between two worlds gives no usable distance, so a sim elsewhere gets a fixed
    // range.
    m_contact.range = same_world ? ApproximateLength(offset) : icContact::kOtherSystemRange;
    m_contact.flags = kNavigationFlags;
    m_contact.feeling = icFactions::Neutral;
    list.Process(m_contact);
}

// The signal falls linearly with distance and turns negative beyond the range. With a range of
// 50000, a distance of 25000, efficiency 1 and brightness 2 it is (1 - 0.5) * 1 * 2 = 1. A
// negative brightness yields the largest signal at whatever distance.
float icSensor::Signal(const iiSim& sim, float distance) const {
    const float brightness = sim.Brightness();
    if (brightness < 0)
        return FLT_MAX;
    // A sensor without a range senses nothing by its signal.
    if (m_range <= 0)
        return 0;
    return (1 - distance / m_range) * Efficiency() * brightness;
}

void icSensor::EvaluateSim(const iiSim& sim, const FcWorld* sim_world, iiContactList& list, float range_squared,
                           float near_squared, float threshold) {
    const FiSim* own = Sim();
    if (!own)
        return;
    const bool same_world = sim_world == own->World();
    const FcVector offset = Offset(sim, *own);
    if (SkipsSim(sim, offset))
        return;
    // Navigation objects leave here, before the range and signal tests, so neither can drop them.
    if (sim.SensorType() >= kNavigation) {
        HandNavigationContact(sim, list, offset, same_world);
        return;
    }

    // The largest float puts a sim of another world beyond the range, and it also fails the near
    // test below.
    const float distance_squared = same_world ? FDotProduct(offset, offset) : FLT_MAX;
    const bool visible = sim.VisibleToSensor();
    bool forced = false;
    if (distance_squared > range_squared) {
        if (!visible)
            return;
        forced = true;
    }
    const bool near = distance_squared < near_squared;
    const float distance = same_world ? FApproxSqrt(distance_squared) : FLT_MAX;
    const float signal = Signal(sim, distance);
    // One of three things is enough to pass: being near, a signal that reaches the threshold, or
    // an override.
    if (!near && signal < threshold && !HasSensorOverride(sim))
        return;

    FillContact(sim, signal, offset, distance, visible);
    // This has to follow FillContact, whose signal, feeling and flags it replaces. The offset,
    // range and threat that FillContact worked out stay.
    if (forced) {
        m_contact.strength = kForcedSignal;
        m_contact.feeling = icFactions::Neutral;
        m_contact.flags = kNavigationFlags;
    }
    // Added after the forced flags are set, since those are assigned whole and would wipe it out.
    if (visible && sim.SensorType() == kStation)
        m_contact.flags |= icContact::Navigation;
    list.Process(m_contact);
}

// Rates the other ship's threat relative to this ship's own, and gives 0 for a sim that is not a
// ship. For a ship that targets something else, a threat of 200 against 100 at a distance of 1000
// gives 200 / (100 * 1 * 3), about 0.67.
float icSensor::ThreatOf(const iiSim& sim, float distance) const {
    const auto* other = FCast<icShip>(&sim);
    const icShip* ship = Ship();
    if (!other || !ship)
        return 0;
    const iiContactList* their_list = other->ContactList();
    const icContact* their_target = their_list ? their_list->Target() : nullptr;
    const float factor = their_target && their_target->sim == ship->ID() ? kTargetingThreatFactor : 1;
    const float own = ship->Threat();
    // Dividing by a threat of almost nothing would blow up, so to such a ship the other one is the
    // greatest threat there is.
    if (std::fabs(own) < kNoThreat)
        return FLT_MAX;
    const float fall_off = distance > kThreatLogDistance ? std::log10(distance) : 1;
    return other->Threat() / (own * factor * fall_off);
}

void icSensor::FillContact(const iiSim& sim, float signal, const FcGenericVector<float>& offset, float distance,
                           bool visible) {
    m_contact = {};
    m_contact.sim = sim.ID();
    m_contact.offset = offset;
    m_contact.range = distance;
    m_contact.strength = signal;

    const iiSim* own = FCast<iiSim>(Sim());
    const icFaction* faction = icFactions::FactionOrNeutral(own ? own->Faction() : nullptr);
    const icFaction* theirs = icFactions::FactionOrNeutral(sim.Faction());
    // If either faction is still missing after the fallback, the feeling is neutral.
    const icFactions::eFeelingType feeling =
        faction && theirs ? icFactions::FeelingType(faction->Feeling(theirs->FactionID())) : icFactions::Neutral;
    m_contact.feeling = feeling;
    // The feeling indexes the table directly, so the order of eFeelingType and that of the table
    // must change together.
    m_contact.flags = kFeelingBits[feeling] | SensorTypeBits(sim.SensorType());

    if (m_contact.IsFlagSet(icContact::CraftOrStation)) {
        // A visible craft or station is identified at whatever distance; one that is not visible
        // only within the identification range.
        if (!visible && distance > IdentificationRange())
            m_contact.flags |= icContact::Unidentified;
        m_contact.threat = ThreatOf(sim, distance);
    }
}

// SkipsSim, the range and the threshold are not consulted, so this walk also hands over sims that
// the normal pass leaves out.
void icSensor::SenseWorld(const FcWorld& world, iiContactList& list, bool craft_only) {
    const FiSim* own = Sim();
    if (!own)
        return;
    for (auto sims = world.Sims(); !sims.IsDone(); sims.Next()) {
        const iiSim* sim = FCast<iiSim>(sims.Current());
        if (!sim)
            continue;
        // Craft here means sims that are visible to sensors or are thruster sims.
        if (craft_only && !sim->VisibleToSensor() && !sim->IsKindOf(iiThrusterSim::StaticClass()))
            continue;
        const FcVector offset = Offset(*sim, *own);
        if (sim->SensorType() == kNavigation) {
            HandNavigationContact(*sim, list, offset, sim->World() == own->World());
            continue;
        }
        const float distance = FApproxSqrt(FDotProduct(offset, offset));
        // Passing true for visible keeps FillContact from marking the sim as unidentified.
        FillContact(*sim, Signal(*sim, distance), offset, distance, true);
        list.Process(m_contact);
    }
}

icActiveSensor::icActiveSensor() {
    SetType(TRI_None);
    SetPriority(0);
    SetSwitchable(true);
    // TurnOff does nothing to a system that is not switchable, so it has to come after
    // SetSwitchable.
    TurnOff();
}

std::unique_ptr<FcObject> icActiveSensor::Clone() const {
    return std::make_unique<icActiveSensor>(*this);
}

void icActiveSensor::Simulate(float seconds) {
    iiShipSystem::Simulate(seconds);
    // Set after the common tick, so this usage counts towards the power demand of the next one.
    SetUsage(1);
}

icSensorDisruptor::icSensorDisruptor() {
    SetType(TRI_None);
    SetPriority(1);
    SetSwitchable(true);
    // Must follow SetSwitchable here too, or the disruptor would start switched on.
    TurnOff();
}

std::unique_ptr<FcObject> icSensorDisruptor::Clone() const {
    return std::make_unique<icSensorDisruptor>(*this);
}
