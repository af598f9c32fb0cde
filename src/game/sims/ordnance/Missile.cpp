/*
 * Runs missiles and mines as a state machine, from arming through searching or tracking to the
 * burst. Think has the brain measure the target and work out the steering; Simulate turns that
 * into force and torque, tests the fuse and changes state. The fuse, a collision and the end of
 * the lifetime all lead to OnExplode followed by Destroy. OnExplode then picks a field, an
 * antimatter wave or a plain blast, and the exploded state keeps a blast that has hurt something
 * from going off again.
 */
#include "game/sims/ordnance/Missile.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "game/career/ScoreTable.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/objects/Waypoints.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/weapons/TargetGrid.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(icMissile, Property("arm_time", &icMissile::m_arm_time), Property("lifetime", &icMissile::m_lifetime),
              Property("penetration", &icMissile::m_penetration), Property("damage", &icMissile::m_damage),
              Property("explode_radius", &icMissile::m_explode_radius),
              Property("blast_radius", &icMissile::m_blast_radius),
              Property("disable_attenuation", &icMissile::m_disable_attenuation),
              Property("sensor_radius", &icMissile::m_sensor_radius),
              Property("disruptor_time", &icMissile::m_disruptor_time),
              Property("full_disruption", &icMissile::m_full_disruption),
              Property("antimatter_radius", &icMissile::m_antimatter_radius), Property("ldsi", &icMissile::m_ldsi),
              Property("field_radius", &icMissile::m_field_radius),
              Property("field_life_time", &icMissile::m_field_life_time));
ZELK_REGISTER(icMine, Property("proximity", &icMine::m_proximity));

const FcString icMissile::m_engine_channel_name("lz");

namespace {

constexpr const char* kLDSIExplosion = "ini:/sims/explosions/ldsi_missile_explosion";
constexpr const char* kLDSIWaypointName = "ldsi_waypoint_name";
/// The scale of a solid sphere's moment of inertia: 2/5 m r^2.
constexpr float kInertiaScale = 0.4f;

}  // namespace

icMissile::icMissile() {
    SetSensorType(eSensorType(1));
    SetType(T_Weapon);
    SetCollisionMask(kCollidesWithAll);
    SetIgnoreSpeedLimit(true);
    ClearSimFlag(FcFlags{kCreateOnServer, kSendUpdates});
    // The brain steers the sim it is bound to, so each constructor binds it to its own missile.
    m_brain.SetSim(this);
}

// Only the settings are copied. Time, state, target and aggressor start over, so a missile made
// from a template arms from zero.
icMissile::icMissile(const icMissile& other)
    : iiThrusterSim(other),
      m_arm_time(other.m_arm_time),
      m_lifetime(other.m_lifetime),
      m_penetration(other.m_penetration),
      m_damage(other.m_damage),
      m_explode_radius(other.m_explode_radius),
      m_blast_radius(other.m_blast_radius),
      m_disable_attenuation(other.m_disable_attenuation),
      m_sensor_radius(other.m_sensor_radius),
      m_disruptor_time(other.m_disruptor_time),
      m_full_disruption(other.m_full_disruption),
      m_antimatter_radius(other.m_antimatter_radius),
      m_ldsi(other.m_ldsi),
      m_field_radius(other.m_field_radius),
      m_field_life_time(other.m_field_life_time),
      m_type(other.m_type) {
    m_brain.SetSim(this);
}

std::unique_ptr<FcObject> icMissile::Clone() const {
    return std::make_unique<icMissile>(*this);
}

bool icMissile::Load(const FcINIFile& file) {
    if (!iiThrusterSim::Load(file))
        return false;
    // Must follow the base Load, which has to supply mass and radius first. A mass of 100 and a
    // radius of 2 give 0.4 * 100 * 4 = 160 about each axis.
    const float inertia = kInertiaScale * Mass() * Radius() * Radius();
    SetMomentOfInertia(FcMatrix3x3(inertia, 0, 0, 0, inertia, 0, 0, 0, inertia));
    if (FiSceneNode* avatar = Avatar())
        avatar->AddChannel(m_engine_channel_name, 0);
    return true;
}

// Takes the ID of a sim or of a subsim. For a subsim the missile tracks the sim that carries it
// and aims at the subsim's place on it. An ID that finds nothing clears the target, which is how
// callers drop one by passing 0.
void icMissile::SetTarget(uint32_t id) {
    FcObject* object = FFind(id);
    if (!object) {
        m_target = 0;
        return;
    }
    icAITarget::cData& data = m_brain.Data();
    if (const auto* subsim = FCast<FcSubsim>(object); subsim && subsim->Sim()) {
        m_target = subsim->Sim()->ID();
        data.SetLocalTargetVector(subsim->Position());
    } else {
        m_target = id;
    }
    data.SetTargetSim(m_target);
    data.ClearFlag(
        icAITarget::cData::eFlags(icAITarget::cData::PositionComponent | icAITarget::cData::OrientationComponent));
    data.SetFlag(icAITarget::cData::eFlags(icAITarget::cData::CombinedTarget | icAITarget::cData::MaxSpeed |
                                           icAITarget::cData::AvoidMissilesOnly));
}

bool icMissile::TargetInRange() const {
    // A contact missile's fuse is the hull itself: only a hit or its lifetime ends it.
    if (IsContactMissile() || !m_target_measured)
        return false;
    const iiSim* target = m_brain.TargetSim();
    // The target's size is added, so the fuse works from its hull and not its centre: bounds of 40
    // and an explode radius of 60 fuse at under 100.
    const float range = target ? target->BoundsRadius() + m_explode_radius : m_explode_radius;
    return m_brain.ScalarDistance() < range;
}

void icMissile::Think(float seconds) {
    // Cleared first, so that each early return below leaves the fuse without a measurement and it
    // cannot act on an old distance.
    m_target_measured = false;
    if (m_state == S_Lost)
        return;
    if (!FFind(m_target)) {
        SetAngularVelocity({});
        // A guided missile does not look for targets itself, so losing its own is final and it
        // flies on until its lifetime ends. The other types go back to searching.
        m_state = m_type == MT_Guided ? S_Lost : S_Searching;
        return;
    }
    // The brain answers true when it found no target to steer for.
    if (m_state == S_Tracking || m_state == S_Holding)
        m_target_measured = !m_brain.Think(seconds);
}

void icMissile::OnTracking() {
    SemaphoreCounterMeasureLaunch();
}

void icMissile::SemaphoreCounterMeasureLaunch() {
    // The target hears of it, so that the player is warned and a decoy can go up.
    if (icShip* ship = FFind<icShip>(m_target))
        ship->OnIncomingMissile(*this);
}

// The state is set before the call, so that whoever hears of the missile finds it tracking
// already.
void icMissile::StartTracking() {
    m_state = S_Tracking;
    OnTracking();
}

// Holding asks for zero on every axis, so in velocity mode the thrust goes into stopping the
// missile. The force on offer is the thruster limit or, with AI thrusters, acceleration times
// mass: 50 on a mass of 20 gives 1000 along each axis.
void icMissile::Steer(float seconds, bool velocity_mode, bool hold) {
    const FcVector granted = AreAIThrustersEnabled() ? FcVector(1, 1, 1) * (MaxAIAccel() * Mass()) : MaxThrust();
    FcVector force, torque;
    if (hold)
        ComputeForceAndTorque(seconds, {}, {}, velocity_mode, granted, MaxTorque(), force, torque);
    else
        ComputeForceAndTorque(seconds, m_brain.AngularYoke(), m_brain.LateralYoke(), velocity_mode, granted,
                              MaxTorque(), force, torque);
    ApplyForce(force);
    ApplyTorque(torque);
}

// Forces are applied in the state switch, ahead of the base step, so that they count in the same
// tick.
void icMissile::Simulate(float seconds) {
    m_time += seconds;
    switch (m_state) {
        case S_Arming:
            if (m_time > m_arm_time) {
                if (m_type == MT_Guided) {
                    StartTracking();
                } else {
                    m_state = S_Searching;
                    // At 0 the next tick takes the timer below zero, so the first search comes at
                    // once and not after a full interval.
                    m_retarget_timer = 0;
                }
            }
            break;
        case S_Searching:
            // Without thrust a mine that was pushed would drift on while it waits.
            if (m_type == MT_Stationary)
                Steer(seconds, true, true);
            m_retarget_timer -= seconds;
            if (m_retarget_timer < 0) {
                m_retarget_timer = kRetargetInterval;
                FindTarget();
                if (m_target != 0)
                    StartTracking();
            }
            break;
        case S_Tracking:
        case S_Holding:
            Steer(seconds, m_state == S_Holding, m_state == S_Holding);
            if (TargetInRange()) {
                // Has to come before OnExplode: for an LDSI missile it moves the missile onto the
                // target, and the burst is placed where the missile is.
                OnExplodeRadiusEntry();
                OnExplode();
                Destroy();
            }
            break;
        default: break;
    }
    // The comparison relies on the order of the states: those before searching show no engine.
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_engine_channel_name, m_state >= S_Searching ? 1.0f : 0.0f);
    iiThrusterSim::Simulate(seconds);
    // A negative lifetime means the missile never runs out. The destroyed flag is tested so that a
    // missile whose fuse went off in this same tick does not explode twice.
    if (m_time > m_lifetime && m_lifetime >= 0 && !IsSimFlagSet(FcFlags{kDestroyed})) {
        OnExplode();
        Destroy();
    }
}

void icMissile::FindTarget() {
    uint32_t best = 0;
    FcWorld* world = World();
    if (world) {
        // Distances are compared as squares, and the limit shrinks with each find. A sensor radius
        // of 1000 starts it at 1,000,000; a hostile sim at 600 cuts it to 360,000, so one at 700
        // is dropped before its faction is looked up.
        float best_distance = m_sensor_radius * m_sensor_radius;
        const icFaction* mine = icFactions::FactionOrNeutral(Faction());
        const icPlayerPilot* pilot = icPlayerPilot::Instance();
        const icPlayerContactList* list = icPlayerContactList::Instance();
        // Missiles fired by the player's current ship may also go for sims on the player's contact
        // list, whatever their faction.
        const bool players = pilot && pilot->Ship() && pilot->Ship()->ID() == m_aggressor;
        // Kept between calls to reuse its memory, one per thread.
        static thread_local std::vector<iiSim*> candidates;
        icTargetGrid::Near(*world, Position(), m_sensor_radius, candidates);
        for (const iiSim* sim : candidates) {
            if (sim->Type() < T_CargoPod || sim->Type() > T_Alien)
                continue;
            const float distance = FPositionSubtract(sim->Position(), Position()).LengthSquared();
            if (distance > best_distance)
                continue;
            const icFaction* theirs = icFactions::FactionOrNeutral(sim->Faction());
            const bool hostile =
                mine && theirs && icFactions::FeelingType(mine->Feeling(theirs->FactionID())) < icFactions::Neutral;
            if (!hostile && !(players && list && list->Contains(sim->ID())))
                continue;
            best = sim->ID();
            best_distance = distance;
        }
    }
    // With nothing found this passes 0 and so clears the target; Simulate reads that as a failed
    // search.
    SetTarget(best);
}

// Missiles, mines among them, pass through each other. For the first moments of flight the
// launcher is let through as well, since the missile starts out close to it.
bool icMissile::CanCollideWith(const FiSim& other) const {
    if (!iiThrusterSim::CanCollideWith(other) || FCast<icMissile>(&other))
        return false;
    if (m_time >= kLauncherGraceTime)
        return true;
    return !BelongsToAggressor(other, m_aggressor);
}

void icMissile::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    iiSim::OnCollision(other, point, normal);
    auto* victim = FCast<iiSim>(&other);
    // Only a contact missile deals its damage here. The others deal theirs through the blast in
    // OnExplode, which reaches the sim that was hit like its neighbours.
    if (victim && IsContactMissile())
        victim->ApplyWeaponDamage(m_damage, m_penetration, point, CollisionOrderedNormal(*this, other, normal), *this,
                                  m_aggressor, DS_Blast);
    if (icDirector* director = icDirector::Instance(); director && victim)
        director->Cue(icDirector::EV_MISSILE_HIT, *this, victim);
    SetVelocity({});
    if (victim)
        CheckForDisruption(*victim);
    OnExplode();
    // Counted before Destroy sets the flag, so a missile that touches several sims scores a single
    // hit.
    if (m_aggressor != 0 && !IsSimFlagSet(FcFlags{kDestroyed}))
        if (icScoreTable* table = icScoreTable::Instance(); table && table->LoggingEnabled())
            ++table->StatisticsFor(m_aggressor).missiles_hit;
    Destroy();
}

// Does nothing to sims that are not ships. While the player has a ship, the time is scaled by
// size: a ship of twice kDisruptionRadius gets half of it, before the limits are applied.
void icMissile::CheckForDisruption(iiSim& other) const {
    auto* ship = FCast<icShip>(&other);
    if (!(m_disruptor_time > 0) || !ship)
        return;
    float time = m_disruptor_time;
    if (const icPlayerPilot* pilot = icPlayerPilot::Instance(); pilot && pilot->Ship()) {
        // A ship of almost no radius would make the division below blow up.
        if (std::abs(ship->Radius()) < kTolerance)
            return;
        time *= kDisruptionRadius / ship->Radius();
    }
    ship->Disrupt(std::clamp(time, kMinDisruption, kMaxDisruption), !m_full_disruption);
}

void icMissile::Blast() const {
    FcWorld* world = World();
    if (!world)
        return;
    for (FiSim* candidate : world->Sims()) {
        auto* sim = FCast<iiSim>(candidate);
        if (!sim || sim == this || sim->Type() == T_Alien)
            continue;
        const FcVector d = FPositionSubtract(sim->Position(), Position());
        // Damage falls off evenly to nothing at this reach, which includes the sim's own size.
        // With bounds of 20, a blast radius of 180 and a damage of 400, a sim 50 away takes 0.75 *
        // 400 = 300.
        const float reach = sim->BoundsRadius() + m_blast_radius;
        if (!FIsWithinBurst(d, reach))
            continue;
        const float damage = m_disable_attenuation ? m_damage : (1 - d.Length() / reach) * m_damage;
        // Set before the damage goes out, so that if the damage leads back to this missile,
        // OnExplode turns the second call away.
        m_state = S_Exploded;
        if (damage > 0)
            sim->ApplyDamage(damage, DS_Blast, m_aggressor);
        CheckForDisruption(*sim);
    }
}

bool icMissile::OnExplode() const {
    if (m_state == S_Exploded)
        return false;
    // These two kinds return early: their shockwave stands for the whole burst, so neither the
    // blast nor the plain explosion follows.
    if (m_ldsi) {
        FSpawnShockwave(*this, kLDSIExplosion, m_field_radius);
        return true;
    }
    if (IsAntimatterBasedWeapon()) {
        FSpawnShockwave(*this, kAntimatterExplosionTemplate, m_antimatter_radius);
        return true;
    }
    if (!IsContactMissile())
        Blast();
    // What follows is only for show, so a server session leaves it out; the damage above has been
    // dealt by then.
    if (IsServerSession() || !World())
        return true;
    const float radius = std::max({m_blast_radius, m_explode_radius, BoundsRadius()});
    // The explosion effect is capped in size, and a larger burst gets a harmless wave on top to
    // show its reach. The clamp keeps that wave from being smaller than the capped explosion.
    if (radius > kMaxExplosionRadius)
        FSpawnShockwave(*this, kHarmlessExplosionTemplate,
                        std::clamp(m_blast_radius, kMaxExplosionRadius, kMaxHarmlessShockwaveRadius));
    auto* explosion = new icExplosion(std::min(radius, kMaxExplosionRadius), 0);
    World()->PlaceSim(explosion, Position());
    return true;
}

void icMissile::OnExplodeRadiusEntry() {
    if (!m_ldsi)
        return;
    auto* target = FFind<iiSim>(m_target);
    if (target) {
        // The move comes before the scramble, which measures its field from the missile's place,
        // so the field is centred on the target.
        SetPosition(target->Position());
        target->SetVelocity({});
    }
    ScrambleLDSDrives(m_field_radius, m_field_life_time);

    // The mark of the burst, for as long as the field holds; only the player who fired it sees it.
    FcWorld* world = target && target->World() ? target->World() : World();
    if (!world)
        return;
    auto* waypoint = new icTimedWaypoint();
    waypoint->SetLifetime(m_field_life_time);
    waypoint->SetName(FcLocalisedText::Instance().Field(FcString(kLDSIWaypointName), 0));
    waypoint->SetRadius(1);
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const icShip* ship = pilot ? pilot->Ship() : nullptr;
    const icShip* true_ship = pilot ? pilot->TrueShip() : nullptr;
    // A missile with no aggressor is ruled out first, so its mark stays hidden. The player's true
    // ship is tried as well as the current one.
    waypoint->SetSensorVisibility(ship && m_aggressor != 0 &&
                                  (ship->ID() == m_aggressor || (true_ship && true_ship->ID() == m_aggressor)));
    world->PlaceSim(waypoint, Position());
}

// Spares the sim that fired. Unlike the blast, the field goes by a sim's centre and does not add
// its size.
void icMissile::ScrambleLDSDrives(float radius, float duration) const {
    FcWorld* world = FcWorld::ActiveWorld();
    if (!world)
        return;
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    for (FiSim* candidate : world->Sims()) {
        auto* sim = FCast<iiThrusterSim>(candidate);
        if (!sim || sim->ID() == m_aggressor)
            continue;
        const FcVector d = FPositionSubtract(sim->Position(), Position());
        if (!FIsWithinBurst(d, radius))
            continue;
        icLDSDrive* drive = sim->LDSDrive();
        if (!drive)
            continue;
        // Asked before Scramble changes the drive. Only a sim caught in LDS is stopped dead, and
        // only then does the player lose the autopilot; a drive at rest is scrambled all the same.
        if (drive->IsEngaged()) {
            sim->SetVelocity({});
            if (pilot && pilot->Ship() == sim) {
                pilot->Reset(true);
                pilot->RemoveAutopilot();
            }
        }
        drive->Scramble(duration);
    }
}

// The mine.

icMine::icMine() {
    SetMissileType(MT_Stationary);
    // Replaces the missile sensor type set by the base constructor, so code that looks for
    // missiles by that type passes mines by.
    SetSensorType(eSensorType(2));
}

std::unique_ptr<FcObject> icMine::Clone() const {
    return std::make_unique<icMine>(*this);
}

void icMine::Think(float seconds) {
    // The leash is measured to the target the mine has now, never to one it has already let go.
    if (const auto* target = FFind<FiSim>(Target())) {
        // The leash changes by kTrackingLeash while tracking, so the distance at which a target is
        // let go need not be the one at which it is found.
        const float leash = SensorRadius() * (IsTracking() ? kTrackingLeash : 1.0f);
        if (DistanceBetweenCentres(target) > leash) {
            SetTarget(0);
            SetState(S_Searching);
        }
    }
    // Runs after the leash, so a target just dropped is not measured and cannot set off the fuse
    // in this tick.
    icMissile::Think(seconds);
}

void icMine::Simulate(float seconds) {
    icMissile::Simulate(seconds);
    // A proximity mine waits where it is for its target to come into range. The switch follows the
    // base step, so tracking begun in that step turns to holding before the mine has steered
    // toward anything; other mines stay in tracking and give chase.
    if (m_proximity && IsTracking())
        SetState(S_Holding);
}
