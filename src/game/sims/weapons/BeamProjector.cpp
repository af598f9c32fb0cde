/*
 * Runs two weapons that live off stored energy, one feeding a beam and one a shield on the ship's
 * bow. The projector's firing state passes through a pair of flags: a request sets m_firing,
 * Simulate moves it to m_was_firing at the start of a tick, and the activation step starts, moves
 * or stops the beam accordingly. The beam is a separate sim held by ID, so it is looked up at each
 * use and may be absent. The shield charges and drains in Simulate, while its effect comes from
 * OnContact.
 */
#include "game/sims/weapons/BeamProjector.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/input/ForceFeedback.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Approximate.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ordnance/Beam.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/world/effects/FFEffects.h"

// m_beam_range is not among the properties because Load takes it from the beam itself.
ZELK_REGISTER(icBeamProjector, Property("beam_template", &icBeamProjector::m_beam_template),
              Property("capacity", &icBeamProjector::m_capacity),
              Property("beam_power_drain", &icBeamProjector::m_beam_power_drain),
              Property("min_fire_energy", &icBeamProjector::m_min_fire_energy),
              Property("ai_charge_per_second", &icBeamProjector::m_ai_charge_per_second),
              StaticProperty("heat_scale", &m_heat_scale));
ZELK_REGISTER(icAggressorShield, Property("duration", &icAggressorShield::m_duration),
              Property("capacity", &icAggressorShield::m_capacity),
              Property("coverage", &icAggressorShield::m_coverage),
              Property("sweet_speed", &icAggressorShield::m_sweet_speed),
              Property("damage_factor", &icAggressorShield::m_damage_factor),
              Property("self_damage_factor", &icAggressorShield::m_self_damage_factor),
              StaticProperty("penetration_armour_factor", &m_penetration_armour_factor),
              StaticProperty("max_damage_factor", &m_max_damage_factor),
              StaticProperty("min_damage_factor", &m_min_damage_factor));

namespace {

// An ID of 0 or of a beam already gone finds nothing and is ignored. The beam leaves its world
// before it is deleted, so the world keeps no hold on it.
void DeleteBeam(uint32_t id) {
    icBeam* beam = FFind<icBeam>(id);
    if (!beam)
        return;
    if (FcWorld* world = beam->World())
        world->RemoveSim(beam);
    FiSim::Delete(beam);
}

}  // namespace

// Energy and firing state are left at their defaults, so a copy has to charge before its first
// shot.
icBeamProjector::icBeamProjector(const icBeamProjector& other)
    : iiWeapon(other),
      m_capacity(other.m_capacity),
      m_beam_power_drain(other.m_beam_power_drain),
      m_min_fire_energy(other.m_min_fire_energy),
      m_ai_charge_per_second(other.m_ai_charge_per_second),
      m_beam_range(other.m_beam_range) {
    // The projector owns the clone through its ID alone from here on; the destructor deletes it.
    // Sharing the other projector's ID would have both delete one beam.
    if (const icBeam* beam = other.Beam())
        if (std::unique_ptr<icBeam> copy = FClone(*beam))
            m_beam = copy.release()->ID();
}

icBeamProjector::~icBeamProjector() {
    DeleteBeam(m_beam);
}

std::unique_ptr<FcObject> icBeamProjector::Clone() const {
    return std::make_unique<icBeamProjector>(*this);
}

icBeam* icBeamProjector::Beam() const {
    return FFind<icBeam>(m_beam);
}

bool icBeamProjector::Load(const FcINIFile& file) {
    if (!iiWeapon::Load(file))
        return false;
    // A second Load would otherwise leave the earlier beam without an owner. Zeroing the ID also
    // leaves a failed load with no beam.
    DeleteBeam(m_beam);
    m_beam = 0;
    const bool loading = FiSim::m_load_avatars;
    FiSim::SetAvatarLoading(true);
    std::unique_ptr<icBeam> beam = FCast<icBeam>(FiSim::Create(m_beam_template));
    // Restored before the result is tested, so a template that fails to load does not leave the
    // global setting changed.
    FiSim::SetAvatarLoading(loading);
    if (!beam)
        return false;
    // Kept apart from the beam's current length, which Range() reports and which StartBeam resets
    // for each shot.
    m_beam_range = beam->Length();
    beam->SetSimFlag(FcFlags{FiSim::kKeepWhenUninteresting});
    m_beam = beam.release()->ID();
    return true;
}

float icBeamProjector::Range() const {
    const icBeam* beam = Beam();
    return beam ? beam->Length() : kDefaultRange;
}

iiWeapon::eFireResult icBeamProjector::IsReadyToFire() const {
    if (const eFireResult base = iiWeapon::IsReadyToFire(); base != FR_Fired)
        return base;
    if (IsLockedOut())
        return FR_NoTarget;
    if (Power() == 0)
        return FR_Fired;
    // With a minimum of 20 and 15 stored, a projector that was firing may go on, but an idle one
    // may not start. A charge exactly at the limit is not enough.
    return m_stored_energy <= (m_was_firing ? 0 : m_min_fire_energy) ? FR_NotEnoughEnergy : FR_Fired;
}

void icBeamProjector::GetHUDInfo(bool& show, unsigned int& value) const {
    show = true;
    value = ChargePercent(m_stored_energy, m_capacity);
}

void icBeamProjector::SetExplicitNetworkFiring() {
    iiWeapon::SetExplicitNetworkFiring();
    m_network_fire_time = kNetworkFireTime;
}

// The beam points straight ahead, so there is no lead to work out and the direction is left
// untouched. The target must be in front, in range, and its centre within its own radius of the
// axis on x and y separately: with radius 10, an offset of (9, 9) passes.
bool icBeamProjector::ComputeFiringSolution(const FcObject* target, FcVector& /*direction*/) const {
    FcVector p, v;
    FindLocalTarget(target, p, v);
    if (p.z < 0 || m_beam_range * m_beam_range < p.LengthSquared())
        return false;
    const auto* sim = FCast<iiSim>(target);
    const float radius = sim ? sim->BoundsRadius() : 0;
    return std::abs(p.x) <= radius && std::abs(p.y) <= radius;
}

// Only requests the shot; the beam enters the world in AttemptToActivateWeapon. The damage rate is
// worked out from the base rate each time, so repeated calls do not compound the weight: 100 at
// weight 1.5 stays 150.
void icBeamProjector::Fire(const FcVector& /*direction*/, const unsigned int& target) {
    m_firing = true;
    SetTarget(target);
    if (icBeam* beam = Beam()) {
        if (FiSim* carrier = Sim())
            beam->SetAggressor(carrier->StrongRoot()->ID());
        beam->SetTargetID(target);
        beam->SetDamageRate(TRIWeight() * beam->BaseDamageRate());
    }
}

// Full usage is asked for while there is room to charge, and none once full. An automatic mount
// adds its own charge on top, and if it is full by then, fires in the same call at any target it
// has.
void icBeamProjector::Charge(float seconds) {
    const bool charging = m_stored_energy < m_capacity;
    if (charging)
        m_stored_energy = std::min(m_stored_energy + TRIWeight() * Efficiency() * Power() * seconds, m_capacity);
    SetUsage(charging ? 1.0f : 0.0f);
    if (Mode() != M_Automatic)
        return;
    if (m_stored_energy < m_capacity)
        m_stored_energy = std::min(m_stored_energy + seconds * m_ai_charge_per_second, m_capacity);
    else if (Target() != 0)
        m_firing = true;
}

void icBeamProjector::Simulate(float seconds) {
    if (m_network_fire_time > 0) {
        m_network_fire_time -= seconds;
        // Calls the base version on purpose: this class's override would reset the timer to 0.25
        // on each tick and the replica would never stop.
        if (IsReadyToFire() == FR_Fired)
            iiWeapon::SetExplicitNetworkFiring();
    }
    // A request lasts one tick and must be renewed to keep the beam burning. Charging comes before
    // the base's tick, so it uses the efficiency already stored, and the usage it sets is in place
    // for that tick.
    m_was_firing = m_firing;
    m_firing = false;
    if (!m_was_firing)
        Charge(seconds);
    iiWeapon::Simulate(seconds);
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_fire_channel_name, m_was_firing ? 1.0f : 0.0f);
    if (IsPlayer(true))
        if (const icFFEffects* effects = icFFEffects::Instance())
            if (FcForceFeedback* beam = effects->Effect(icFFEffects::Beam))
                beam->Play(FcForceFeedback::kWithMagnitude, m_was_firing ? 1.0f : 0.0f, {});
}

// The caller must have checked that the beam exists. The world test keeps a beam that is already
// there from being added twice.
bool icBeamProjector::StartBeam() {
    if (m_stored_energy <= m_min_fire_energy)
        return false;
    icShip* ship = Ship();
    icBeam* beam = Beam();
    beam->SetAggressor(ship ? ship->StrongRoot()->ID() : 0);
    beam->SetTargetID(Target());
    beam->ResetLength();
    if (ship && ship->World() && !beam->World())
        ship->World()->AddSim(beam);
    return true;
}

iiWeapon::eFireResult icBeamProjector::AttemptToActivateWeapon(float seconds) {
    eFireResult result = iiWeapon::AttemptToActivateWeapon(seconds);
    if (result != FR_Fired) {
        m_firing = false;
    } else if (icBeam* beam = Beam(); !beam) {
        return FR_Inactive;
    } else {
        if (!m_was_firing && !StartBeam()) {
            m_firing = false;
            result = FR_NotEnoughEnergy;
        }
        // The beam is moved to the muzzle on every firing tick, so it follows the ship's motion
        // and turning.
        if (m_firing) {
            FcDoubleVector muzzle;
            FcUnitQuaternion orientation;
            FindWorldMuzzle(muzzle, orientation);
            beam->SetPosition(muzzle);
            beam->SetOrientation(orientation);
            // Projectors with an automatic charge rate add no heat here.
            if (icShip* ship = Ship(); ship && std::abs(m_ai_charge_per_second) < kTolerance)
                ship->AddHeat(FApproxSqrt(beam->DamageRate()) * m_heat_scale * seconds);
            m_stored_energy -= seconds * m_beam_power_drain;
            // With 1 unit left, a drain of 100 a second and a tick of 0.05 s, the 5 units due
            // exceed the charge, so it is set to 0 and the shot ends. The next tick charges again,
            // and the minimum applies to a restart.
            if (m_stored_energy < 0) {
                m_stored_energy = 0;
                m_firing = false;
                result = FR_NotEnoughEnergy;
            }
        }
    }
    // Failed activation, a refused start and a spent charge all meet here, so none leaves a beam
    // burning in the world.
    if (!m_firing)
        StopBeam();
    return result;
}

void icBeamProjector::StopBeam() {
    if (icBeam* beam = Beam())
        if (FcWorld* world = beam->World())
            world->RemoveSim(beam);
}

// The aggressor shield.

icAggressorShield::icAggressorShield() {
    SetFireChannel(FC_Primary);
    // TRIWeight then follows the defence share, which scales both the recharge and the impact
    // damage.
    SetType(TRI_Defence);
}

icAggressorShield::icAggressorShield(const icAggressorShield& other)
    : iiWeapon(other),
      m_duration(other.m_duration),
      m_capacity(other.m_capacity),
      m_coverage(other.m_coverage),
      m_sweet_speed(other.m_sweet_speed),
      m_damage_factor(other.m_damage_factor),
      m_self_damage_factor(other.m_self_damage_factor) {}

std::unique_ptr<FcObject> icAggressorShield::Clone() const {
    return std::make_unique<icAggressorShield>(*this);
}

void icAggressorShield::Simulate(float seconds) {
    iiWeapon::Simulate(seconds);
    icShip* ship = Ship();
    if (FiSceneNode* avatar = Avatar()) {
        avatar->SetChannelValue(m_fire_channel_name, m_active ? 1.0f : 0.0f);
        if (FiSceneNode* shape = avatar->FirstChildNode(); shape && ship) {
            const float width = ship->Width(), height = ship->Height();
            // A ship 10 wide and 4 high gives a scale of 8, 4 and 2; the depth is half the smaller
            // of the other two.
            shape->SetScale({0.8f * width, height, std::min(0.8f * width, height) * 0.5f});
            shape->SetPosition({0, 0, 0.75f * ship->Length()});
        }
    }
    if (m_active) {
        // A full charge of 100 with a duration of 5 drains at 20 a second. Without a duration the
        // subtraction leaves -1, which lowers the shield on this tick.
        m_stored_energy -= m_duration > 0 ? seconds * m_capacity / m_duration : m_stored_energy + 1;
        const icLDSDrive* drive = ship ? ship->LDSDrive() : nullptr;
        // An engaged drive also lowers the shield, and the remaining charge is lost.
        if (m_stored_energy < 0 || (drive && drive->IsEngaged())) {
            m_active = false;
            m_stored_energy = 0;
        }
    } else if (m_stored_energy < m_capacity) {
        m_stored_energy = std::min(m_stored_energy + TRIWeight() * Efficiency() * Power() * seconds, m_capacity);
    }
}

iiWeapon::eFireResult icAggressorShield::IsReadyToFire() const {
    if (const eFireResult base = iiWeapon::IsReadyToFire(); base != FR_Fired)
        return base;
    if (m_active)
        return FR_Reloading;
    // An automatic shield waits until the ship's pilot is avoiding something.
    if (icShip* ship = Ship(); Mode() == M_Automatic && ship) {
        icAITarget* brain = ship->AITarget();
        if (!brain || !brain->IsAvoiding())
            return FR_NoTarget;
    }
    return std::abs(m_stored_energy - m_capacity) >= kTolerance ? FR_NotEnoughEnergy : FR_Fired;
}

void icAggressorShield::GetHUDInfo(bool& show, unsigned int& value) const {
    show = true;
    value = ChargePercent(m_stored_energy, m_capacity);
}

bool icAggressorShield::ComputeFiringSolution(const FcObject* /*target*/, FcVector& direction) const {
    direction = {0, 0, 1};
    return true;
}

// At half the sweet speed, with a damage factor of 2 and weight 1, the factor is 0.25 * 2 = 0.5,
// so a ship of 1000 maximum hit points deals 500. The lower clamp applies even at rest or with a
// sweet speed of 0. The minimum must not exceed the maximum.
float icAggressorShield::ImpactDamage(float speed) const {
    const float ratio = m_sweet_speed != 0 ? speed / m_sweet_speed : 0;
    const float factor =
        std::clamp(ratio * ratio * m_damage_factor * TRIWeight(), m_min_damage_factor, m_max_damage_factor);
    const icShip* ship = Ship();
    return (ship ? ship->MaxHitPoints() : 0) * factor;
}

bool icAggressorShield::OnContact(iiSim& other) {
    icShip* ship = Ship();
    if (!ship)
        return false;
    const iiSim::eType type = other.Type();
    const bool rammable = type != iiSim::T_Missile && type != iiSim::T_Weapon && type != iiSim::T_Mine &&
                          type != iiSim::T_CargoPod && type != iiSim::T_PowerUp;
    // These tests govern automatic raising alone; a shield already up strikes whatever it meets,
    // friends and missiles included.
    if (const icCPU* cpu = ship->CPU(); cpu && cpu->IsWorking() && (cpu->Programs() & kAutomaticShieldProgram) != 0 &&
                                        !m_active && IsReadyToFire() == FR_Fired && rammable &&
                                        !ship->IsFriendly(other))
        Fire({}, 0);
    if (!m_active)
        return false;
    FcVector d = FPositionSubtract(other.Position(), ship->Position());
    // Normalising is skipped when the two centres nearly coincide, where the direction has no
    // meaning.
    if (d.Length() >= kTolerance)
        d = d.Normalised();
    // Coverage is the full angle of the cone in degrees: 90 allows 45 to either side, a cosine of
    // about 0.71.
    if (FDotProduct(d, ship->DirectionToWorld({0, 0, 1})) < std::cos(FDegreesToRadians(m_coverage / 2)))
        return false;
    // The speed is the ship's own, not the closing speed, so a fast target striking a ship at rest
    // takes the minimum damage.
    const float damage = ImpactDamage(ship->Velocity().Length());
    other.ApplyDamage(damage, iiSim::DS_Catastrophic, ship->ID());
    ship->ApplyDamage(damage * m_self_damage_factor, iiSim::DS_Collision, ship->ID());
    return true;
}
