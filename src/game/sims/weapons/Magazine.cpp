/*
 * Launches sims from magazines and ties those magazines to launchers. Load makes one trial sim to
 * check the template; later each Fire spends a round through SpendRound, makes a new sim and hands
 * it to Launch, which places it at the muzzle and adds it to the ship's world. A launcher lists
 * its magazines and each magazine points back, with neither owning the other. Both destructors
 * therefore undo the link, and AddMagazine and RemoveMagazine change both ends together.
 */
#include "game/sims/weapons/Magazine.h"

#include <algorithm>
#include <cstdlib>

#include "engine//frame/input/ForceFeedback.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Random.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/SystemDisplay.h"
#include "game/world/effects/FFEffects.h"

ZELK_REGISTER(icMagazine, Property("max_ammo_count", &icMagazine::m_max_ammo_count),
              Property("ammo_count", &icMagazine::m_ammo_count), Property("refire_delay", &icMagazine::m_refire_delay),
              Property("launch_speed", &icMagazine::m_launch_speed), Property("salvo_fire", &icMagazine::m_salvo_fire),
              Property("projectile_template", &icMagazine::m_projectile_template),
              StaticProperty("rocket_launch_likelihood_per_ammo_fraction",
                             &m_rocket_launch_likelihood_per_ammo_fraction),
              StaticProperty("squared_radius_firing_tolerance", &m_squared_radius_firing_tolerance));
ZELK_REGISTER(icMissileLauncher, Property("missile_capacity", &icMissileLauncher::m_capacity),
              Property("internal_magazine", &icMissileLauncher::m_internal_magazine));

namespace {

// Looks the class up by name in the registry. A null object or a name the registry does not know
// answers false.
bool IsClass(const FcObject* object, const char* class_name) {
    const FcClass* type = FcRegistry::Instance().FindClass(class_name);
    return object && type && object->IsKindOf(type);
}

}  // namespace

icMagazine::icMagazine() {
    SetFireChannel(FC_Secondary);
    SetPriority(1);
}

icMagazine::icMagazine(const icMagazine& other)
    : iiWeapon(other),
      m_max_ammo_count(other.m_max_ammo_count),
      m_ammo_count(other.m_max_ammo_count),
      m_refire_delay(other.m_refire_delay),
      m_launch_speed(other.m_launch_speed),
      m_salvo_fire(other.m_salvo_fire),
      m_projectile_template(other.m_projectile_template) {}

// The launcher holds a plain pointer to this magazine, which would dangle if it stayed in the
// list. RemoveMagazine calls back into SetLauncher, which works here because the members are still
// alive while the destructor's body runs.
icMagazine::~icMagazine() {
    if (m_p_launcher)
        m_p_launcher->RemoveMagazine(this);
}

std::unique_ptr<FcObject> icMagazine::Clone() const {
    return std::make_unique<icMagazine>(*this);
}

bool icMagazine::Load(const FcINIFile& file) {
    if (!iiWeapon::Load(file))
        return false;
    // This sim exists only to learn what the template makes; it never enters a world and is
    // deleted below, whether it proves launchable or not.
    std::unique_ptr<FiSim> sim = FiSim::Create(m_projectile_template);
    if (!sim) {
        FDebugTraceEngine(kTraceWarning, "icMagazine: '%s' makes no sim\n", m_projectile_template.CString());
        return false;
    }
    const bool launchable = IsClass(sim.get(), "iiProjectile") || IsClass(sim.get(), "icMissile") ||
                            IsClass(sim.get(), "icRemoteMissile") || IsClass(sim.get(), "icShip");
    if (launchable)
        SetLDSi(IsClass(sim.get(), "icLDSIMissile"));
    else
        FDebugTraceEngine(kTraceWarning, "icMagazine: '%s' is no ordnance\n", m_projectile_template.CString());
    FiSim::Delete(sim.release());
    return launchable;
}

void icMagazine::Simulate(float seconds) {
    iiWeapon::Simulate(seconds);
    m_refire_timer += Efficiency() * seconds;
    SetUsage(1);
}

// The fixed conditions come first and the random one last, so an empty or reloading magazine gives
// its real reason.
iiWeapon::eFireResult icMagazine::IsReadyToFire() const {
    if (const eFireResult base = iiWeapon::IsReadyToFire(); base != FR_Fired)
        return base;
    if (IsLockedOut())
        return FR_NoTarget;
    if (!IsReloaded())
        return FR_Reloading;
    if (m_ammo_count == 0)
        return FR_OutOfAmmunition;
    if (Mode() != M_Automatic || IsClass(this, "icCounterMeasureMagazine"))
        return FR_Fired;
    // The draw is new on every call, so two calls in a row may differ, and a refusal is reported
    // as reloading. With the default likelihood a full magazine fires on a draw of up to 0.1, a
    // half-full one on up to 0.05.
    return FnRandom::Fraction() > Ammo() * m_rocket_launch_likelihood_per_ammo_fraction ? FR_Reloading : FR_Fired;
}

void icMagazine::GetHUDInfo(bool& show, unsigned int& value) const {
    show = false;
    value = AmmoCount();
}

bool icMagazine::ComputeFiringSolution(const FcObject* target, FcVector& direction) const {
    // The direction is straight ahead and is written even when the answer is false. Fire ignores
    // it and launches along the muzzle.
    direction = {0, 0, 1};
    FcVector p, v;
    FindLocalTarget(target, p, v);
    const float closing = m_launch_speed + v.z;
    // Guards the division below against a speed of nearly zero.
    if (std::abs(closing) < kTolerance)
        return false;
    const float time = p.z / closing;
    if (time < 0 || time > kMaxInterceptTime)
        return false;
    // The last test needs a radius, so a target that is no iiSim is refused.
    const auto* sim = FCast<iiSim>(target);
    if (!sim)
        return false;
    const float miss_x = p.x - v.x * time, miss_y = p.y - v.y * time;
    // With the default allowance of 15, a target of radius 20 passes when the miss is under 35.
    return std::sqrt(miss_x * miss_x + miss_y * miss_y) < sim->Radius() + m_squared_radius_firing_tolerance;
}

// The round and the delay are spent even when the answer is false. Launch uses the ship and its
// world unchecked, so it may be called only after this has answered true.
bool icMagazine::SpendRound() {
    m_refire_timer = 0;
    --m_ammo_count;
    icShip* ship = Ship();
    return ship && ship->World();
}

// The sim's role, velocity, orientation and position are all set before AddSim, so it enters the
// world complete. The caller must already have given up ownership of it.
void icMagazine::Launch(FiSim& sim) const {
    icShip* ship = Ship();
    if (ship->NetRole() == FiSim::eNetRole::Owned)
        sim.SetNetRole(FiSim::eNetRole::Owned);
    else if (ship->NetRole() == FiSim::eNetRole::ReportingReplica)
        sim.SetSimFlag(FiSim::kAlwaysInteresting);
    FcDoubleVector muzzle;
    FcUnitQuaternion orientation;
    FindWorldMuzzle(muzzle, orientation);
    // The ship's own motion carries over: a ship moving at 50 along the muzzle with a launch speed
    // of 200 sends the sim off at 250.
    sim.SetVelocity(ship->Velocity() + orientation.Rotate({0, 0, 1}) * m_launch_speed);
    sim.SetOrientation(orientation);
    sim.SetPosition(muzzle);
    ship->World()->AddSim(&sim);
}

void icMagazine::Fire(const FcVector& /*direction*/, const unsigned int& target) {
    if (!SpendRound())
        return;
    // Only projectiles leave a plain magazine; the round of any other template is spent, and nothing flies.
    std::unique_ptr<iiProjectile> shot = FCast<iiProjectile>(FiSim::Create(m_projectile_template));
    if (!shot) {
        FDebugTraceEngine(kTraceWarning, "icMagazine: '%s' launched nothing\n", m_projectile_template.CString());
        return;
    }
    shot->SetAggressor(Ship()->StrongRoot()->ID());
    shot->SetTargetID(target);
    // Released before Launch so that the smart pointer does not also delete a sim that has gone
    // into the world. OnLaunch comes after the sim has been added.
    iiProjectile* launched = shot.release();
    Launch(*launched);
    launched->OnLaunch();
    if (IsPlayer(true))
        if (const icFFEffects* effects = icFFEffects::Instance())
            if (FcForceFeedback* missile = effects->Effect(icFFEffects::Missile))
                missile->Play(FcForceFeedback::kStartNow, 1.0f, {});
}

// Sets only the magazine's end of the link; the launcher's list is the business of its add and
// remove methods. The placement is copied once, so a launcher moved afterwards does not take its
// magazines along until this is called again.
void icMagazine::SetLauncher(icMissileLauncher* launcher) {
    m_p_launcher = launcher;
    if (!launcher) {
        SetPosition({});
        SetOrientation({});
        SetFirePositionTranslation({});
        SetFirePositionRotation({});
        SetUseFirePositionTransformation(false);
        return;
    }
    SetPosition(launcher->Position());
    SetOrientation(launcher->Orientation());
    SetFirePositionTranslation(launcher->FirePositionTranslation());
    SetFirePositionRotation(launcher->FirePositionRotation());
    SetUseFirePositionTransformation(launcher->UseFirePositionTransformation());
}

void icMagazine::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    // Ammo() is 0 when the maximum is 0, so the bar needs no guard of its own.
    nSystemDisplay::Bar(font, cursor, "A", nSystemDisplay::kYellow, Ammo() * nSystemDisplay::kBarLength);
}

// The launcher.

icMissileLauncher::icMissileLauncher(const icMissileLauncher& other)
    : iiWeapon(other), m_capacity(other.m_capacity), m_internal_magazine(other.m_internal_magazine) {}

// Without this the magazines would keep a pointer to a dead launcher, and their destructors would
// call RemoveMagazine on it.
icMissileLauncher::~icMissileLauncher() {
    RemoveAllMagazines();
}

std::unique_ptr<FcObject> icMissileLauncher::Clone() const {
    return std::make_unique<icMissileLauncher>(*this);
}

void icMissileLauncher::AddMagazine(icMagazine* magazine) {
    // Adding null or a magazine already on the list does nothing, so a magazine is listed at most
    // once.
    if (!magazine || std::find(m_magazines.begin(), m_magazines.end(), magazine) != m_magazines.end())
        return;
    m_magazines.push_back(magazine);
    magazine->SetLauncher(this);
}

void icMissileLauncher::RemoveMagazine(icMagazine* magazine) {
    if (!magazine)
        return;
    m_magazines.remove(magazine);
    magazine->SetLauncher(nullptr);
}

void icMissileLauncher::RemoveAllMagazines() {
    // Clears the back pointers directly, since RemoveMagazine would erase from the list while this
    // loop walks it.
    for (icMagazine* magazine : m_magazines)
        magazine->SetLauncher(nullptr);
    m_magazines.clear();
}
