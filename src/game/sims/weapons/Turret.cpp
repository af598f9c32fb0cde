/*
 * Steers a gun on two axes and feeds it from its own energy store. On each tick Simulate runs the
 * base gun, settles which target to hold, works out the heading and elevation that lead it, and
 * slews there if the limits allow or back to the stowed angles if not. Charging comes last and
 * goes on even when the turret cannot turn. Angles are in degrees relative to the mount, and
 * SetAngles keeps the avatar's channels in step with them. The target is held as an ID and looked
 * up again each tick, so one that has died simply stows the turret.
 */
#include "game/sims/weapons/Turret.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Scalar.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/SystemDisplay.h"
#include "game/sims/weapons/TargetGrid.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(icTurret, Property("capacity", &icTurret::m_capacity),
              Property("shot_energy_cost", &icTurret::m_shot_energy_cost),
              Property("reacquire_time", &icTurret::m_reacquire_time),
              Property("turret_mode", &icTurret::m_turret_mode), Property("min_heading", &icTurret::m_min_heading),
              Property("max_heading", &icTurret::m_max_heading), Property("min_elevation", &icTurret::m_min_elevation),
              Property("max_elevation", &icTurret::m_max_elevation),
              Property("stow_heading", &icTurret::m_stow_heading),
              Property("stow_elevation", &icTurret::m_stow_elevation),
              Property("max_heading_velocity", &icTurret::m_max_heading_velocity),
              Property("max_elevation_velocity", &icTurret::m_max_elevation_velocity));

// Load adds the channels under these names and SetAngles writes to them.
const FcString icTurret::m_heading_channel_name("heading");
const FcString icTurret::m_elevation_channel_name("elevation");

namespace {

/// One angle's step toward its goal, at most `step`.
float Approach(float current, float goal, float step) {
    const float difference = goal - current;
    // Lands exactly on the goal instead of swinging past it: with a step of 5, 10 goes to 15 on
    // the way to 50, and 47 goes straight to 50. The difference is not wrapped, so a turn from 170
    // to -170 runs back through 0, and a path between two angles inside the limits stays inside
    // them.
    if (std::abs(difference) <= step)
        return goal;
    return current + (difference > 0 ? step : -step);
}

}  // namespace

icTurret::icTurret() {
    SetSwitchable(true);
    TurnOn();
    Flags().Set(DestroyBelowZero);
}

// Members left out of this list, such as the stored energy and the reacquire timer, start at their
// defaults. A new setting must be added here by hand, or clones lose it.
icTurret::icTurret(const icTurret& other)
    : iiGun(other),
      m_capacity(other.m_capacity),
      m_shot_energy_cost(other.m_shot_energy_cost),
      m_reacquire_time(other.m_reacquire_time),
      m_turret_mode(other.m_turret_mode),
      m_min_heading(other.m_min_heading),
      m_max_heading(other.m_max_heading),
      m_min_elevation(other.m_min_elevation),
      m_max_elevation(other.m_max_elevation),
      m_stow_heading(other.m_stow_heading),
      m_stow_elevation(other.m_stow_elevation),
      m_max_heading_velocity(other.m_max_heading_velocity),
      m_max_elevation_velocity(other.m_max_elevation_velocity),
      m_elevation(other.m_stow_elevation),
      m_heading(other.m_stow_heading),
      m_assigned_target(other.m_assigned_target) {}

std::unique_ptr<FcObject> icTurret::Clone() const {
    return std::make_unique<icTurret>(*this);
}

bool icTurret::Load(const FcINIFile& file) {
    if (!iiGun::Load(file))
        return false;
    if (FiSceneNode* avatar = Avatar()) {
        // The channels must exist before SetAngles writes the stowed pose into them.
        avatar->AddChannel(m_heading_channel_name, 0);
        avatar->AddChannel(m_elevation_channel_name, 0);
    }
    SetAngles(m_stow_heading, m_stow_elevation);
    return true;
}

// Elevation counts upwards in this class, so it is negated for the rotation. TargetAngles relies
// on this reading the two fields afresh at each call.
FcUnitQuaternion icTurret::InternalOrientation() const {
    return FcUnitQuaternion::FromEulerAngles(FDegreesToRadians(m_heading), FDegreesToRadians(-m_elevation), 0);
}

void icTurret::SetAngles(float heading, float elevation) {
    m_heading = heading;
    m_elevation = elevation;
    FiSceneNode* avatar = Avatar();
    // Without an avatar the angles still count for aiming; there is just nothing to pose.
    if (!avatar)
        return;
    // The heading channel runs over a full turn from 0 to 1: 45 degrees gives 0.125, -45 gives
    // 0.875, and 0 gives 1 rather than 0.
    float turn = heading / 360;
    if (turn <= 0)
        turn += 1;
    avatar->SetChannelValue(m_heading_channel_name, std::clamp(turn, 0.0f, 1.0f));
    // Level is 0.5, straight up is 0 and straight down is 1.
    avatar->SetChannelValue(m_elevation_channel_name, std::clamp(0.5f - elevation / 180, 0.0f, 1.0f));
}

void icTurret::DirectionToAngles(FcVector direction, float& heading, float& elevation) {
    icAITarget::ClampDirectionVector(direction);
    const float x = direction.x, y = direction.y, z = direction.z;
    // Straight up or down has no meaningful heading, so it is taken as 0 rather than left to
    // rounding noise.
    heading = std::abs(x) < kTolerance && std::abs(z) < kTolerance ? 0 : FRadiansToDegrees(std::atan2(x, z));
    elevation = std::abs(y) < kTolerance && std::abs(z) < kTolerance
                    ? 0
                    : FRadiansToDegrees(std::atan2(y, std::sqrt(x * x + z * z)));
    // Together the two steps leave the range from -180 up to but not including 180: -45 becomes
    // 315 and then -45 again, while exactly 180 becomes -180.
    if (heading < 0)
        heading += 360;
    if (heading >= 180)
        heading -= 360;
}

void icTurret::TargetAngles(const iiSim& target, float& heading, float& elevation) {
    const float old_heading = m_heading, old_elevation = m_elevation;
    // With both angles at zero the turret's own rotation drops out, so the target is found
    // relative to the mount, as the limits and slewing need. The fields are written directly, not
    // through SetAngles, so the avatar does not jump.
    m_heading = m_elevation = 0;
    FcVector position, velocity;
    FindLocalTarget(&target, position, velocity);
    m_heading = old_heading;
    m_elevation = old_elevation;
    float speed = MuzzleSpeed();
    // The angles are those of the point to shoot at, not of the target itself.
    DirectionToAngles(FindAimPoint(position, velocity, speed), heading, elevation);
}

// Takes a bare direction with no lead, unlike TargetAngles.
void icTurret::WorldDirectionToAngles(const FcVector& direction, float& heading, float& elevation) const {
    DirectionToAngles(FInverse(WorldOrientation()).Rotate(direction), heading, elevation);
}

// Both ends count as inside. There is no wrapping, so a minimum above its maximum admits nothing.
bool icTurret::IsWithinLimits(float heading, float elevation) const {
    return m_min_heading <= heading && heading <= m_max_heading && m_min_elevation <= elevation &&
           elevation <= m_max_elevation;
}

// Each axis moves at its own rate: 60 degrees a second over a tick of 0.05 seconds allows 3
// degrees. A rate of 0 keeps that axis still.
void icTurret::SlewTowards(float heading, float elevation, float seconds) {
    SetAngles(Approach(m_heading, heading, seconds * m_max_heading_velocity),
              Approach(m_elevation, elevation, seconds * m_max_elevation_velocity));
}

bool icTurret::IsHostileTarget(const iiSim& sim) const {
    const auto* own = FCast<iiSim>(Sim());
    const icFaction* mine = own ? icFactions::FactionOrNeutral(own->Faction()) : nullptr;
    const icFaction* theirs = icFactions::FactionOrNeutral(sim.Faction());
    // What counts is how the carrier's faction feels about the other, not the reverse.
    if (mine && theirs && icFactions::FeelingType(mine->Feeling(theirs->FactionID())) == icFactions::Hate)
        return true;
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const icPlayerContactList* list = icPlayerContactList::Instance();
    // On the player's own ship, sims the player has marked as hostile count too, whatever their
    // faction.
    return pilot && list && Ship() && pilot->Ship() == Ship() && list->IsExplicitHostile(sim.ID());
}

// Looks for the nearest hostile sim within the limits and keeps a fallback outside them. With
// neither, the target is cleared.
void icTurret::AcquireTarget() {
    FiSim* carrier = Sim();
    FcWorld* world = carrier ? carrier->World() : nullptr;
    uint32_t best = 0, fallback = 0;
    if (world) {
        const FcDoubleVector origin = WorldPosition();
        float best_distance = kAcquireRangeSquared;
        static const FcClass* geography = FcRegistry::Instance().FindClass(FcString("icGeography"));
        static thread_local std::vector<iiSim*> candidates;
        // The square root makes the range 25000. The grid may also return sims slightly beyond it,
        // which is why the distance is tested again below.
        icTargetGrid::Near(*world, origin, std::sqrt(kAcquireRangeSquared), candidates);
        for (iiSim* sim : candidates) {
            if (sim == carrier || (geography && sim->IsKindOf(geography)))
                continue;
            const bool missile = sim->Type() == iiSim::T_Missile;
            // Relies on the order of the type enum: outside anti-missile mode, types below
            // T_Asteroid are passed over.
            if (m_turret_mode == TM_AntiMissile ? !missile : sim->Type() < iiSim::T_Asteroid)
                continue;
            const FcVector offset = FPositionSubtract(sim->Position(), origin);
            const float distance = offset.LengthSquared();
            if (distance > best_distance)
                continue;
            if (m_turret_mode == TM_AntiMissile) {
                // A missile is a threat when the ship that launched it is hostile.
                const auto* threat = FCast<icMissile>(sim);
                // A missile whose launcher no longer exists is passed over.
                const auto* launcher = threat ? FFind<iiSim>(threat->Aggressor()) : nullptr;
                if (!launcher || !IsHostileTarget(*launcher))
                    continue;
            } else if (!IsHostileTarget(*sim)) {
                continue;
            }
            // Holds the last hostile seen in range, not the nearest. It matters only while nothing
            // is within the limits; Simulate checks the angles every tick, so the turret can turn
            // to it as soon as it comes inside.
            fallback = sim->ID();
            float heading = 0, elevation = 0;
            WorldDirectionToAngles(offset, heading, elevation);
            if (IsWithinLimits(heading, elevation)) {
                best = sim->ID();
                // Shrinks only for a sim the turret can bear on, so a close one outside the limits
                // does not hide a farther one inside them.
                best_distance = distance;
            }
        }
    }
    SetTarget(best != 0 ? best : fallback);
}

// Tracking adopts the target held at the time of the call, so set the target first. Without one
// the turret goes over to the primary channel.
void icTurret::SetTurretMode(int32_t mode) {
    SetMode(M_Automatic);
    if (mode == TM_Tracking) {
        SetFireChannel(Target() != 0 ? FC_SelfTargeting : FC_Primary);
        m_assigned_target = Target();
        m_turret_mode = TM_Tracking;
    } else if (mode == TM_Free || mode == TM_AntiMissile) {
        SetFireChannel(FC_SelfTargeting);
        m_assigned_target = 0;
        m_turret_mode = mode;
        m_reacquire_pending = true;
    } else {
        m_turret_mode = mode;
    }
}

bool icTurret::ReacquireDue(float seconds) {
    m_reacquire_timer += seconds;
    // The comparison is strict: with a time of 2 and ticks of 0.5, the fifth call is due, not the
    // fourth. At the default FLT_MAX only the pending flag brings on a choice.
    if (!m_reacquire_pending && !(m_reacquire_timer > m_reacquire_time))
        return false;
    m_reacquire_pending = false;
    m_reacquire_timer = 0;
    return true;
}

void icTurret::Simulate(float seconds) {
    // The base runs before the turret turns, so it works with the angles of the previous tick.
    iiGun::Simulate(seconds);
    if (IsWorking() && !IsLockedOut()) {
        // The target differs from the assigned one after a substitute was chosen; when the timer
        // comes due, the assigned one is taken back.
        if (m_turret_mode == TM_Tracking && Target() != m_assigned_target) {
            if (ReacquireDue(seconds))
                SetTarget(m_assigned_target);
        } else if (m_turret_mode == TM_Free || m_turret_mode == TM_AntiMissile) {
            if (ReacquireDue(seconds))
                AcquireTarget();
        }
        if (const auto* target = FFind<iiSim>(Target())) {
            float heading = 0, elevation = 0;
            TargetAngles(*target, heading, elevation);
            if (IsWithinLimits(heading, elevation)) {
                SlewTowards(heading, elevation, seconds);
            } else if (m_turret_mode == TM_Tracking && m_assigned_target != 0) {
                // A tracked target has left the limits, so look for a substitute.
                AcquireTarget();
                // Restarting the timer gives the substitute a full reacquire time before the
                // assigned target is tried again.
                m_reacquire_timer = 0;
            } else {
                SlewTowards(m_stow_heading, m_stow_elevation, seconds);
            }
        } else {
            SlewTowards(m_stow_heading, m_stow_elevation, seconds);
        }
    }
    Charge(seconds);
}

// A full store draws nothing. Otherwise the gain is capped at the capacity: 98 of 100 plus a gain
// of 5 stops at 100.
void icTurret::Charge(float seconds) {
    if (m_stored_energy >= m_capacity) {
        SetUsage(0);
        return;
    }
    m_stored_energy = std::min(m_stored_energy + TRIWeight() * Efficiency() * Power() * seconds, m_capacity);
    SetUsage(1);
}

iiWeapon::eFireResult icTurret::IsReadyToFire() const {
    if (const eFireResult gun = iiGun::IsReadyToFire(); gun != FR_Fired)
        return gun;
    // Without a positive power figure the stored energy is not consulted.
    if (Power() <= 0)
        return FR_Fired;
    return m_stored_energy < m_shot_energy_cost ? FR_NotEnoughEnergy : FR_Fired;
}

void icTurret::GetHUDInfo(bool& show, unsigned int& value) const {
    show = true;
    value = ChargePercent(m_stored_energy, m_capacity);
}

void icTurret::Fire(const FcVector& direction, const unsigned int& target) {
    // The cost is taken without a check here; IsReadyToFire is where the store is compared with
    // it.
    m_stored_energy -= m_shot_energy_cost;
    iiGun::Fire(direction, target);
}

void icTurret::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    FcString text("Target: None");
    if (Target() != 0) {
        const auto* target = FFind<iiSim>(Target());
        // The ID can outlast its sim, so a failed lookup is shown as a death and not as having no
        // target.
        text = target ? FcString::Formatted("Target: %s (%s)", target->Name().CString(), target->ClassName())
                      : FcString("Target: Died");
    }
    nSystemDisplay::Text(font, cursor, text);
}
