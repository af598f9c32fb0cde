/*
 * Aims guns, paces their shots and launches bullets. Simulate runs the refire timer up between
 * shots, and a shot then goes through IsReadyToFire, ComputeFiringSolution and Fire in that order.
 * The three pass the shot's speed along in a static member, so one gun's sequence must finish
 * before another gun begins its own. The cannon and the slug thrower extend Simulate,
 * IsReadyToFire and Fire with a stored charge or a count of rounds, and each of those overrides
 * also runs the iiGun version.
 */
#include "game/sims/weapons/Gun.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/input/ForceFeedback.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Truncate.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/SystemDisplay.h"
#include "game/world/effects/FFEffects.h"

// The range and muzzle speed are not properties: Load derives them from the projectile template.
// The static properties are shared by all guns.
ZELK_REGISTER_ABSTRACT(iiGun, Property("horizontal_fire_arc", &iiGun::m_horizontal_arc),
                       Property("vertical_fire_arc", &iiGun::m_vertical_arc),
                       Property("projectile_template", &iiGun::m_projectile_template),
                       Property("refire_delay", &iiGun::m_refire_delay), Property("no_jitter", &iiGun::m_no_jitter),
                       Property("sniper_zoom", &iiGun::m_sniper_zoom),
                       StaticProperty("min_travel_time", &m_min_travel_time),
                       StaticProperty("min_speed_fraction", &m_min_speed_fraction),
                       StaticProperty("max_jitter_angle", &m_max_jitter_angle),
                       StaticProperty("max_jitter_radius", &m_max_jitter_radius));
ZELK_REGISTER(icCannon, Property("capacity", &icCannon::m_capacity),
              Property("shot_energy_cost", &icCannon::m_shot_energy_cost), StaticProperty("heat_scale", &m_heat_scale));
ZELK_REGISTER(icSlugThrower, Property("max_ammo_count", &icSlugThrower::m_max_ammo_count),
              Property("ammo_count", &icSlugThrower::m_ammo_count));

namespace {

/// The weights of the smaller and the mid axes in the quick distance estimate.
constexpr float kMidAxisWeight = 0.34375f;
constexpr float kSmallAxisWeight = 0.25f;

/// Plays the cannon's kick on the player's stick, when the game has one.
void PlayCannonFeedback() {
    if (const icFFEffects* effects = icFFEffects::Instance())
        if (FcForceFeedback* cannon = effects->Effect(icFFEffects::Cannon))
            cannon->Play(FcForceFeedback::kStartNow, 1.0f, {});
}

}  // namespace

// The range, muzzle speed and prototype pointer are copied because only Load works them out, so a
// copy is usable without loading again. The refire timer is left out, which makes a new copy wait
// out its delay before the first shot.
iiGun::iiGun(const iiGun& other)
    : iiWeapon(other),
      m_horizontal_arc(other.m_horizontal_arc),
      m_vertical_arc(other.m_vertical_arc),
      m_range(other.m_range),
      m_no_jitter(other.m_no_jitter),
      m_sniper_zoom(other.m_sniper_zoom),
      m_projectile_template(other.m_projectile_template),
      m_p_projectile(other.m_p_projectile),
      m_refire_delay(other.m_refire_delay),
      m_muzzle_speed(other.m_muzzle_speed) {}

// Fails when the template gives no icBullet. The range is the distance a bullet covers in its
// lifetime: 4 seconds at a speed of 1000 gives 4000, before Range() applies TRIWeight().
bool iiGun::Load(const FcINIFile& file) {
    if (!iiWeapon::Load(file))
        return false;
    const bool loading = FiSim::m_load_avatars;
    FiSim::SetAvatarLoading(true);
    m_p_projectile = FCast<icBullet>(FiSim::Prototype(m_projectile_template));
    // The caller's setting goes back before the null check, so a failed load leaves it as it was.
    FiSim::SetAvatarLoading(loading);
    if (!m_p_projectile)
        return false;
    m_muzzle_speed = m_p_projectile->Speed();
    m_range = m_p_projectile->Lifetime() * m_muzzle_speed;
    return true;
}

void iiGun::Simulate(float seconds) {
    iiWeapon::Simulate(seconds);
    // Efficiency stretches the wait: at 0.5, a delay of 2 takes 4 seconds to run.
    m_refire_timer += Efficiency() * seconds;
}

iiWeapon::eFireResult iiGun::IsReadyToFire() const {
    if (const eFireResult base = iiWeapon::IsReadyToFire(); base != FR_Fired)
        return base;
    if (IsLockedOut())
        return FR_NoTarget;
    // Weighting the timer is the same as dividing the delay, which is what RefireDelay() reports:
    // with a weight of 2, a delay of 1 is over when the timer reaches 0.5.
    if (TRIWeight() * m_refire_timer < m_refire_delay)
        return FR_Reloading;
    // A close target may have slowed the previous shot, of this gun or another, so each attempt
    // starts again from the full speed. The member is static, which is why a const method can
    // write it.
    m_modified_muzzle_speed = m_muzzle_speed;
    return FR_Fired;
}

void iiGun::GetHUDInfo(bool& show, unsigned int& value) const {
    show = false;
    value = 0;
}

// Slows the shot at a close target so that the flight lasts at least the minimum time, but not
// below the minimum fraction of the speed. With the defaults and a speed of 1000, a target at 800
// keeps 1000; one at 350 would take 0.35 s, so the time becomes 0.4 and the speed 875; one at 200
// would need 500, so the speed stops at 750 and the time is 0.267. The target's motion over that
// time gives the lead.
FcVector iiGun::FindAimPoint(const FcVector& position, const FcVector& velocity, float& speed) {
    const float distance = position.Length();
    float time = distance / speed;
    // Written as a negation so that a NaN, from a distance and speed both zero, also becomes the
    // minimum time.
    if (!(time >= m_min_travel_time))
        time = m_min_travel_time;
    if (distance / time < m_min_speed_fraction * speed) {
        speed *= m_min_speed_fraction;
        time = distance / speed;
    } else {
        speed = distance / time;
    }
    return position + velocity * time;
}

// Tests the two planes separately, each against half its arc and alike on both sides: (1, 0, 1)
// lies 45 degrees off, so it needs a horizontal arc of at least 90.
bool iiGun::IsInFireArc(const FcVector& direction, float horizontal_arc, float vertical_arc) {
    const auto angle = [&](float side) {
        // atan2(0, 0) is 0 and would pass as dead ahead. The 360 rejects a direction that has no
        // part in this plane, such as straight up, for any arc under 720.
        return side == 0 && direction.z == 0 ? 360.0f : FRadiansToDegrees(std::atan2(std::abs(side), direction.z));
    };
    return angle(direction.x) <= horizontal_arc / 2 && angle(direction.y) <= vertical_arc / 2;
}

// Leaves the point alone for a gun set not to jitter, a gun without a ship, a session, a small
// target or a zoomed player. Otherwise it picks a level, and a random draw against that level
// decides whether this shot is moved at all.
void iiGun::Jitter(const iiSim& target, FcVector& position) const {
    icShip* ship = Ship();
    if (m_no_jitter || !ship || iiSim::IsInSession() || target.Radius() < kMinJitterRadius)
        return;
    if (const icPlayerPilot* pilot = icPlayerPilot::Instance(); pilot && IsPlayer(true) && pilot->IsZoomed())
        return;
    int32_t level = kWorstJitterLevel;
    if (const icCPU* cpu = ship->CPU(); cpu && cpu->IsWorking() && (cpu->Programs() & kTargetingProgram) != 0)
        level = kBestJitterLevel;
    else if (const icAIPilot* ai = ship->AIPilot())
        level = kWorstJitterLevel - FTruncate(3 * ai->SkillLevel());
    if (level <= 0)
        return;
    FcRandom& random = ship->RandomGenerator();
    if (random.Int(0, level) <= 0)
        return;
    const FcVector d = FPositionSubtract(target.Position(), Sim()->Position());
    const float a = std::abs(d.x), b = std::abs(d.y), c = std::abs(d.z);
    const float small = std::min(b, c), large = std::max(b, c);
    // Approximates the distance without a square root: for (0, 300, 400) it gives 400 + 0.34375 x
    // 300, about 503, where the true length is 500.
    const float estimate = a < large ? large + kMidAxisWeight * small + kSmallAxisWeight * a
                                     : a + kMidAxisWeight * small + kSmallAxisWeight * large;
    FcVector unit = random.UnitVector();
    if (unit.Length() >= kTolerance)
        unit = unit.Normalised();
    const float f = random.Float(0, 1);
    // Squaring f favours small errors. With the default angle and a distance of 1000, f = 0.5
    // moves the point by about 8.7 and f = 1 by about 35. The cap follows the target's size: at
    // the default, a radius of 40 allows no more than 80.
    const float offset = std::min(std::sin(f * f * m_max_jitter_angle * kJitterAngleScale) * estimate,
                                  target.Radius() * m_max_jitter_radius);
    position += unit * offset;
}

// Works in the muzzle's frame, where +z is straight ahead. The direction is written only on
// success and is not of unit length; Fire normalises it.
bool iiGun::ComputeFiringSolution(const FcObject* target, FcVector& direction) const {
    // Without aim assist the player's gun shoots straight ahead, with no check of target, range or
    // arc, and at the full muzzle speed.
    if (const icPlayerPilot* pilot = icPlayerPilot::Instance(); pilot && IsPlayer(true) && !pilot->AimAssist()) {
        direction = {0, 0, 1};
        return true;
    }
    FcVector position, velocity;
    FindLocalTarget(target, position, velocity);
    const float range = Range();
    // The range is tested on the true position, before the jitter can move it.
    if (range * range < position.LengthSquared())
        return false;
    if (const auto* sim = FCast<iiSim>(target))
        Jitter(*sim, position);
    const FcVector aim = FindAimPoint(position, velocity, m_modified_muzzle_speed);
    if (IsInFireArc(aim, m_horizontal_arc, m_vertical_arc)) {
        direction = aim;
        return true;
    }
    // FindAimPoint may already have lowered the shared speed, so a refused solution puts it back.
    m_modified_muzzle_speed = m_muzzle_speed;
    return false;
}

void iiGun::Fire(const FcVector& direction, const unsigned int& target) {
    // Reset ahead of the checks, so an attempt that launches nothing still costs the full delay.
    m_refire_timer = 0;
    FiSim* carrier = Sim();
    if (!carrier || !carrier->World() || !m_p_projectile)
        return;
    // The settings below go on a clone, because the prototype is shared by every copy of this gun.
    std::unique_ptr<icBullet> shot = FClone(*m_p_projectile);
    if (!shot)
        return;
    shot->SetAggressor(carrier->StrongRoot()->ID());
    shot->SetTargetID(target);
    if (carrier->NetRole() == FiSim::eNetRole::Owned)
        shot->SetNetRole(FiSim::eNetRole::Owned);
    else if (carrier->NetRole() == FiSim::eNetRole::ReportingReplica)
        shot->SetSimFlag(FiSim::kAlwaysInteresting);

    FcDoubleVector muzzle;
    FcUnitQuaternion orientation;
    FindWorldMuzzle(muzzle, orientation);
    FcVector world = orientation.Rotate(direction);
    if (world.Length() >= kTolerance)
        world = world.Normalised();
    shot->SetOrientation(FRotationBetween(FcVector(0, 0, 1), world));
    // The offset along the line of fire, taken from the bullet's own length, places it relative to
    // the muzzle.
    shot->SetPosition(muzzle + FcDoubleVector(world * (shot->LengthFactor() * shot->Length())));
    shot->SetVelocity(carrier->Velocity() + world * m_modified_muzzle_speed);

    // A shot slowed from 1000 to 750 lives 1.33 times as long and so covers the same distance. A
    // speed of zero leaves the times unscaled.
    const float slowing = m_modified_muzzle_speed > 0 ? m_muzzle_speed / m_modified_muzzle_speed : 1;
    shot->SetLifetime(shot->Lifetime() * slowing * TRIWeight());
    shot->SetHalfTime(shot->HalfTime() * slowing);
    shot->SetDamage(shot->Damage() * TRIWeight());
    icBullet* launched = shot.get();
    // release() gives up ownership to the world, so the raw pointer is kept for OnLaunch, which
    // runs once the bullet has been added.
    carrier->World()->AddSim(shot.release());
    launched->OnLaunch();
}

// The cannon.

icCannon::icCannon(const icCannon& other)
    : iiGun(other), m_capacity(other.m_capacity), m_shot_energy_cost(other.m_shot_energy_cost) {}

std::unique_ptr<FcObject> icCannon::Clone() const {
    return std::make_unique<icCannon>(*this);
}

void icCannon::Simulate(float seconds) {
    iiGun::Simulate(seconds);
    // A full cannon reports no usage and skips charging. The tick that fills it still reports 1.
    if (m_stored_energy >= m_capacity) {
        SetUsage(0);
        return;
    }
    if (Power() > 0) {
        m_stored_energy += TRIWeight() * Efficiency() * Power() * seconds;
    } else {
        m_stored_energy += seconds * m_shot_energy_cost;
        // With no power the charge never ends a tick below the cost of one shot, unless the
        // capacity itself is smaller.
        m_stored_energy = std::max(m_stored_energy, m_shot_energy_cost);
    }
    m_stored_energy = std::min(m_stored_energy, m_capacity);
    SetUsage(1);
}

iiWeapon::eFireResult icCannon::IsReadyToFire() const {
    if (const eFireResult gun = iiGun::IsReadyToFire(); gun != FR_Fired)
        return gun;
    // Without power the stored charge does not hold back a shot.
    if (Power() <= 0)
        return FR_Fired;
    return m_stored_energy < m_shot_energy_cost ? FR_NotEnoughEnergy : FR_Fired;
}

void icCannon::GetHUDInfo(bool& show, unsigned int& value) const {
    show = true;
    value = ChargePercent(m_stored_energy, m_capacity);
}

void icCannon::Fire(const FcVector& direction, const unsigned int& target) {
    m_stored_energy -= m_shot_energy_cost;
    if (icShip* ship = Ship(); ship && IsPlayer(false) && Mode() != M_Automatic && Projectile()) {
        const float wear = MaxHitPoints() > 0 ? 1 - HitPoints() / MaxHitPoints() : 0;
        // Heat grows with the root of the damage and with wear: damage 100 at weight and scale 1
        // gives 6 at full health, 8 at half and 10 at none.
        ship->AddHeat(std::sqrt(Projectile()->Damage()) * TRIWeight() *
                      (kHealthyHeatShare + (1 - kHealthyHeatShare) * wear) * m_heat_scale);
        PlayCannonFeedback();
    }
    iiGun::Fire(direction, target);
}

void icCannon::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Bar(font, cursor, "C", nSystemDisplay::kYellow,
                        m_capacity > 0 ? m_stored_energy * nSystemDisplay::kBarLength / m_capacity : 0);
}

// The slug thrower.

std::unique_ptr<FcObject> icSlugThrower::Clone() const {
    return std::make_unique<icSlugThrower>(*this);
}

void icSlugThrower::Simulate(float seconds) {
    iiGun::Simulate(seconds);
    SetUsage(1);
}

iiWeapon::eFireResult icSlugThrower::IsReadyToFire() const {
    if (const eFireResult gun = iiGun::IsReadyToFire(); gun != FR_Fired)
        return gun;
    // Testing below 1 also refuses a negative count.
    return m_ammo_count < 1 ? FR_OutOfAmmunition : FR_Fired;
}

void icSlugThrower::GetHUDInfo(bool& show, unsigned int& value) const {
    show = false;
    value = AmmoCount();
}

bool icSlugThrower::ComputeFiringSolution(const FcObject* target, FcVector& direction) const {
    if (icShip* ship = Ship(); ship && iiSim::IsInSession()) {
        const uint32_t id = iiSim::IsClientSession() ? ship->RemoteID() : ship->ID();
        ship->RandomGenerator().SetSeed(id + uint32_t(m_ammo_count));
    }
    return iiGun::ComputeFiringSolution(target, direction);
}

void icSlugThrower::Fire(const FcVector& direction, const unsigned int& target) {
    if (IsPlayer(true))
        PlayCannonFeedback();
    // The round is spent before iiGun::Fire, which may return without launching.
    --m_ammo_count;
    iiGun::Fire(direction, target);
}

void icSlugThrower::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Bar(
        font, cursor, "A", nSystemDisplay::kYellow,
        m_max_ammo_count != 0 ? float(m_ammo_count) * nSystemDisplay::kBarLength / float(m_max_ammo_count) : 0);
}
