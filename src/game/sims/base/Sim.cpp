/*
 * Holds what the game adds to the engine's sims: type, faction, hit points, sensor visibility and
 * a record of the last attack. Load and the copy constructor both end by finding the docking ports
 * and updating the subsim dependencies, so that these match the object's own subsims. Two ideas of
 * the player's ship run through the code: PlayerShip prefers the player's own, which Destroy and
 * the faction log go by, while sensor overrides go to the ship being flown at the moment. An
 * attack is marked up the chain of parents and read back through const queries that can also clear
 * it.
 */
#include "game/sims/base/Sim.h"

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/body/SimSession.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/collision/HullCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/client/NetworkNames.h"
#include "game/career/Log.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(iiSim, Property("brightness", &iiSim::m_brightness), Property("hit_points", &iiSim::m_hit_points),
              Property("max_hit_points", &iiSim::m_max_hit_points), Property("armour", &iiSim::m_armour),
              Property("docking_priority", &iiSim::m_docking_priority),
              Property("indestructible", &iiSim::m_indestructible),
              Property("mission_critical", &iiSim::m_mission_critical),
              Property("death_script", &iiSim::m_death_script),
              Property("no_explode_fling_child", &iiSim::m_no_explode_fling_child),
              Property("no_shockwave", &iiSim::m_no_shockwave), Property("type_name", &iiSim::m_type_name),
              StaticProperty("mean_radius_of_reactor_explosion_sim", &iiSim::m_mean_radius_of_reactor_explosion_sim),
              StaticProperty("collision_damage_sweet_speed", &iiSim::m_collision_damage_sweet_speed),
              StaticProperty("collision_damage_factor", &iiSim::m_collision_damage_factor));

// Type(name) turns a position in this table straight into an eType, so the order must stay that of
// the enumeration.
const std::array<const char*, iiSim::T_Count> iiSim::m_type_names = {
    "T_None",    "T_Star",      "T_Planet", "T_Nebula",      "T_Waypoint",       "T_LagrangePoint", "T_Probe",
    "T_Weapon",  "T_Missile",   "T_Mine",   "T_Dolly",       "T_Asteroid",       "T_CargoPod",      "T_Gunstar",
    "T_Station", "T_BioBomber", "T_Drone",  "T_Waldo",       "T_CommandSection", "T_Utility",       "T_Passenger",
    "T_Fighter", "T_Tug",       "T_Patcom", "T_Interceptor", "T_Corvette",       "T_Freighter",     "T_Destroyer",
    "T_Cruiser", "T_Carrier",   "T_Alien",  "T_PowerUp"};

// The sims' side of the player's event log.

// A player's ship in a network game bears a name that only the machines read, before the player's own.
void icLog::LogEvent(eEvent event, const iiSim& sim, int value) {
    LogEvent(event, icNetworkNames::ShownName(sim.Name()), value);
}

// A sim that is in no world is logged with an empty system name.
void icLog::LogEventWithWorld(eEvent event, const iiSim& sim, int value) {
    LogEventInSystem(event, icNetworkNames::ShownName(sim.Name()), sim.World() ? sim.World()->Name() : FcString(),
                     value);
}

iiPilot* iiSim::m_p_player_pilot = nullptr;

icShip* iiSim::PlayerShip() {
    // While the player flies another ship by remote link, their own is still the player's ship.
    if (const icPlayerPilot* player = icPlayerPilot::Instance())
        return player->TrueShip();
    // Without an icPlayerPilot instance, the ship of the registered pilot serves, and there may be
    // none.
    return m_p_player_pilot ? m_p_player_pilot->Ship() : nullptr;
}

// The multiplayer layer tells the sims what the network device says, through the session source.

bool iiSim::IsInSession() {
    const FtSimSession session = FtSimSession::Current();
    return session.is_server || session.is_client;
}

bool iiSim::IsClientSession() {
    return FtSimSession::Current().is_client;
}

bool iiSim::IsServerSession() {
    return FtSimSession::Current().is_server;
}

bool iiSim::IsServerProxyOfClientSim() const {
    return IsServerSession() && NetRole() == eNetRole::Proxy;
}

// Takes off at most one quote at each end, then looks for an exact match, case included. "T_Tug"
// in quotes matches entry 22; an empty or unknown name gives T_None, which Load takes as no type
// given.
iiSim::eType iiSim::Type(const FcString& name) {
    std::string_view text(name.CString());
    if (text.starts_with('"'))
        text.remove_prefix(1);
    if (text.ends_with('"'))
        text.remove_suffix(1);
    for (uint32_t type = 0; type < T_Count; ++type)
        if (text == m_type_names[type])
            return eType(type);
    return T_None;
}

icFaction* iiSim::Faction() const {
    return icFactions::FactionOrNeutral(m_p_faction);
}

iiSim::iiSim() : m_p_faction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr))) {
    SetSimFlag(kKeepWhenUninteresting);
}

// The record of the last attack is not copied, so a clone does not inherit its model's aggressor.
iiSim::iiSim(const iiSim& other)
    : FiSim(other),
      m_sensor_type(other.m_sensor_type),
      m_type(other.m_type),
      m_visible_to_sensor(other.m_visible_to_sensor),
      m_mission_critical(other.m_mission_critical),
      m_indestructible(other.m_indestructible),
      m_no_explode_fling_child(other.m_no_explode_fling_child),
      m_no_shockwave(other.m_no_shockwave),
      m_brightness(other.m_brightness),
      m_hit_points(other.m_hit_points),
      m_max_hit_points(other.m_hit_points),
      m_armour(other.m_armour),
      m_type_name(other.m_type_name),
      m_docking_priority(other.m_docking_priority),
      m_p_faction(other.m_p_faction) {
    FindDockingPorts();
    UpdateSubsimDependencies();
}

iiSim::~iiSim() {
    if (icPlayerContactList* contacts = icPlayerContactList::Instance())
        contacts->RemoveSimAsHostile(ID());
    // Withdrawn here, while the sensor can still be handed a reference to this sim.
    SetSensorOverride(false);
}

std::unique_ptr<FcObject> iiSim::Clone() const {
    return std::make_unique<iiSim>(*this);
}

void iiSim::Serialise(FcArchive& archive) {
    FiSim::Serialise(archive);
}

bool iiSim::Load(const FcINIFile& file) {
    if (!FiSim::Load(file))
        return false;
    // A missing or unknown type leaves m_type as it was, so a type set before loading survives.
    if (const eType type = Type(file.String("Properties", "type")); type != T_None)
        m_type = type;
    m_type_name = Name();
    // Whatever maximum was set before, a loaded sim starts at full strength: hit_points of 500
    // makes the maximum 500.
    m_max_hit_points = m_hit_points;
    UpdateSubsimDependencies();
    FindDockingPorts();
    return true;
}

// Callers cannot count on the sim being gone afterwards: for the player's ship in single play this
// returns before the engine's Destroy. Weapons are locked down in either case, but only while a
// player pilot is registered.
void iiSim::Destroy() {
    if (m_p_player_pilot) {
        LockDownWeapons();
        if (this == PlayerShip() && !IsInSession()) {
            // Outside a network game the player's ship stays, hidden, so that the game can carry on around it.
            SetSimFlag(kHidden);
            m_visible_to_sensor = false;
            return;
        }
    }
    FiSim::Destroy();
}

// A waypoint skips the engine's integration, so a velocity given to it does not carry it away
// here.
void iiSim::Integrate(float seconds) {
    if (m_type != T_Waypoint)
        FiSim::Integrate(seconds);
}

FiSim::sHeed iiSim::PotentialCollisionHeed(uint32_t /*others*/) const {
    return {icShip::PotentialCollisionClearance(BoundsRadius()), 0, false};
}

void iiSim::OnMovingOutOfRange() {
    if (FiSceneNode* avatar = Avatar())
        avatar->OnHide();
}

void iiSim::UpdateMemento(FiSimMemento& memento) const {
    FiSim::UpdateMemento(memento);
}

void iiSim::RecallMemento(const FiSimMemento& memento) {
    FiSim::RecallMemento(memento);
}

// Null is ignored, so a faction can be replaced but not taken away. Setting the same faction again
// returns early too, which keeps the player's log free of changes that are none.
void iiSim::SetFaction(icFaction* faction) {
    if (!faction || faction == m_p_faction)
        return;
    m_p_faction = faction;
    if (icLog* log = icLog::Instance(); log && IsPlayerShip())
        log->LogEvent(icLog::E_IFFChanged, faction->Name());
}

// Capped above only: 80 plus 50 with a maximum of 100 gives 100, while a negative amount is
// subtracted with no floor.
void iiSim::AddHitPoints(float hit_points) {
    m_hit_points = std::min(m_hit_points + hit_points, m_max_hit_points);
}

// Goes through the ordinary damage path with twice the maximum, 1000 for a sim of 500. The sim
// names itself as the aggressor, which SetLastAggressor does not record outside a network game.
void iiSim::Kill() {
    ApplyDamage(2 * m_max_hit_points, DS_Catastrophic, ID());
}

void iiSim::ForceFullSensorVisibility(bool visible) {
    m_visible_to_sensor = visible;
    SetSensorOverride(visible);
}

// Marks this sim and then its parents, so a hit on an attached part also counts as an attack on
// the ship that carries it. A weakly parented sim is marked itself, but its parent is not. The
// test for self-harm is made at each level: when a ship in single play hits its own part, the part
// is marked and the walk stops at the ship.
void iiSim::SetLastAggressor(uint32_t aggressor) {
    const bool in_session = IsInSession();
    for (iiSim* sim = this; sim;) {
        // A sim that hurts itself outside a network game has no one to blame.
        if (!in_session && aggressor == sim->ID())
            return;
        sim->m_last_aggressor = aggressor;
        sim->m_attacked = true;
        if (sim->IsWeaklyParented())
            return;
        sim = FCast<iiSim>(sim->Parent());
    }
}

// Clearing consumes the record, so the next caller gets 0. The attacked mark is separate and stays
// until WasAttacked clears it.
uint32_t iiSim::LastAggressor(bool clear) const {
    const uint32_t aggressor = m_last_aggressor;
    if (clear)
        m_last_aggressor = 0;
    return aggressor;
}

bool iiSim::WasAttacked(bool clear) const {
    const bool attacked = m_attacked;
    if (clear)
        m_attacked = false;
    return attacked;
}

bool iiSim::IsCapsuleJumping() const {
    // A jump carries the whole strong tree: what hangs from a jumping ship jumps with it.
    const icCapsuleSpace* space = icCapsuleSpace::Instance();
    return space && space->IsJumping(FCast<iiSim>(StrongRoot()));
}

// The class is looked up by name in the registry; if it is not registered, the answer is false.
bool iiSim::IsGeographyBased() const {
    const FcClass* geography = FcRegistry::Instance().FindClass("icGeography");
    return geography && IsKindOf(geography);
}

// Steps through one numbering, subsims first and strong children after them: with 3 subsims and 2
// children, index 3 is the first child. The caller keeps index between calls and starts with -1.
// At the end it gets 0 and index is back at -1, so the next call starts over.
uint32_t iiSim::CycleSubTarget(int& index) const {
    const auto& subsims = SubsimArray();
    const FcCompactArray<FiSim*> children = StrongChildren();
    const int count = int(subsims.Count() + children.Count());
    // Moves on before the first test, so that the target returned last time is not returned again
    // at once.
    for (++index; index >= 0 && index < count; ++index) {
        if (index < int(subsims.Count())) {
            if (IsSubTargetable(*subsims[uint32_t(index)]))
                return subsims[uint32_t(index)]->ID();
            continue;
        }
        const iiSim* child = FCast<iiSim>(children[uint32_t(index) - subsims.Count()]);
        if (child && child->VisibleToSensor())
            return child->ID();
    }
    index = -1;
    return 0;
}

// The parameters stand for length, width and height, in that order, hence the mesh's z, x and y.
// Without a hull mesh they keep their values, and the result is true either way.
bool iiSim::CheckDimensions(float& x, float& y, float& z) const {
    const auto* hull = FCast<FcHullCollider>(Collider());
    if (hull && hull->Mesh()) {
        const FcVector size = hull->Mesh()->Bounds().Size();
        x = size.z;
        y = size.x;
        z = size.y;
    }
    return true;
}

// Half the diagonal of the box, the distance from its centre to a corner: sides of 2, 4 and 4 give
// sqrt(36 * 0.25) = 3. The signs of the sides do not matter.
float iiSim::CalculateRadius(float x, float y, float z) const {
    return std::sqrt((x * x + y * y + z * z) * 0.25f);
}

bool iiSim::IsPlayerShip() const {
    const icShip* ship = PlayerShip();
    return ship && static_cast<const iiSim*>(ship) == this;
}

void iiSim::SetSensorOverride(bool on) {
    // The sensor of the ship the player flies now, which may be one taken over by remote link.
    const icShip* ship = m_p_player_pilot ? m_p_player_pilot->Ship() : nullptr;
    if (icSensor* sensor = ship ? ship->Sensor() : nullptr)
        sensor->SetSensorOverride(*this, on);
}

// ConfigureWeapons is defined with the weapons.

bool iiSim::BelongsToAggressor(const FiSim& sim, uint32_t aggressor_id) {
    if (sim.ID() == aggressor_id)
        return true;
    // An aggressor that can no longer be found by its ID has no relations to check.
    const auto* aggressor = FFind<FiSim>(aggressor_id);
    if (!aggressor)
        return false;
    const auto hangs_from = [](const FiSim& child, const FiSim& ancestor) {
        for (const FiSim* parent = child.StrongParent(); parent; parent = parent->StrongParent()) {
            if (parent == &ancestor)
                return true;
        }
        return false;
    };
    // Looks both ways along strong parents, so a ship matches its own part whichever of the two is
    // the aggressor. Two parts hanging side by side from one ship do not match, since neither is
    // above the other.
    return hangs_from(sim, *aggressor) || hangs_from(*aggressor, sim);
}
