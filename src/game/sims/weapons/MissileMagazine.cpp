/*
 * Turns one round of a magazine into a live sim: a missile, a remote missile or a crewed craft. In
 * automatic mode the weapon passes two gates, IsReadyToFire for state and ammunition, then
 * ComputeFiringSolution, which rolls a random chance instead of aiming. Fire then spends the
 * round, creates the sim, marks it with aggressor, target and faction, and launches it. The
 * counter-measure magazine shares this shape but scales its chance by its load and drops its
 * target after each tick.
 */
#include "game/sims/weapons/MissileMagazine.h"

#include "engine/frame/input/ForceFeedback.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/career/Log.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ordnance/RemoteMissile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/world/effects/FFEffects.h"

ZELK_REGISTER(icCounterMeasureMagazine);
// Both chances are static, so one setting holds for all missile magazines at once.
ZELK_REGISTER(icMissileMagazine, StaticProperty("missile_boat_launch_likelihood", &m_missile_boat_launch_likelihood),
              StaticProperty("missile_launch_likelihood_per_ammo_fraction",
                             &m_missile_launch_likelihood_per_ammo_fraction));

namespace {

// What a launched craft's escort order asks of its controller.
constexpr float kEscortCompletionRadius = 2.0f;
constexpr float kEscortCompletionVelocity = 5000.0f;
constexpr float kEscortPollTime = 1.0f;
constexpr uint32_t kEscortClearedFlags = 0x80000000;
constexpr uint32_t kEscortExtendedFlags = 0x20 | 0x40 | 0x200;

}  // namespace

std::unique_ptr<FcObject> icMissileMagazine::Clone() const {
    return std::make_unique<icMissileMagazine>(*this);
}

// FR_Fired means ready here. The base's refusal is passed on first, then reloading, so an empty
// magazine that is still reloading answers FR_Reloading.
iiWeapon::eFireResult icMissileMagazine::IsReadyToFire() const {
    if (const eFireResult base = iiWeapon::IsReadyToFire(); base != FR_Fired)
        return base;
    if (!IsReloaded())
        return FR_Reloading;
    return AmmoCount() == 0 ? FR_OutOfAmmunition : FR_Fired;
}

// The missile boat chance needs both an attack order and an attack agent on top that is missile
// boating. In any other case, having no ship or no AI pilot included, the chance follows the
// ammunition and falls to 0 with it.
float icMissileMagazine::LaunchLikelihood() const {
    const icShip* ship = Ship();
    if (const icAIPilot* pilot = ship ? ship->AIPilot() : nullptr) {
        const icAIOrder* order = pilot->CurrentOrder();
        const auto* attack = dynamic_cast<const icAIAttackAgent*>(pilot->TopAgent());
        if (order && order->Agent() == icAIOrder::Attack && attack && attack->IsMissileBoating())
            return m_missile_boat_launch_likelihood;
    }
    return Ammo() * m_missile_launch_likelihood_per_ammo_fraction;
}

// The direction is straight ahead along +z, since the missile finds its own way. Outside automatic
// mode nothing is tested or rolled.
bool icMissileMagazine::ComputeFiringSolution(const FcObject* target, FcVector& direction) const {
    direction = {0, 0, 1};
    if (Mode() != M_Automatic)
        return true;
    if (IsLDSI()) {
        const auto* ship = FCast<icShip>(target);
        const icLDSDrive* drive = ship ? ship->LDSDrive() : nullptr;
        // A target that is no ship, or has no LDS drive, ends here too, because its drive stays
        // null.
        if (!drive || !drive->IsEngaged() || ship->IsDisrupted())
            return false;
    }
    return FnRandom::Fraction() <= LaunchLikelihood();
}

// Starts from the default formation data around the launching ship and overrides what an escort
// needs. Flags outside the two masks keep their defaults.
void icMissileMagazine::GiveEscortOrder(icShip* craft) const {
    const icAIServices* services = icAIServices::Instance();
    if (!services)
        return;
    icAITarget::cData data = icAIServices::DefaultFormate(craft, Ship());
    data.m_completion_radius = kEscortCompletionRadius;
    data.m_completion_velocity = kEscortCompletionVelocity;
    data.m_poll_time = kEscortPollTime;
    data.m_flags = icAITarget::cData::eFlags(uint32_t(data.m_flags) & ~kEscortClearedFlags);
    data.m_flags_ext = icAITarget::cData::eFlagsExt(uint32_t(data.m_flags_ext) | kEscortExtendedFlags);
    services->GiveOrder(craft, icAIServices::Escort, &data);
}

// The round is spent before the sim is created, so a template that yields nothing usable still
// costs one. The direction goes unused.
void icMissileMagazine::Fire(const FcVector& /*direction*/, const unsigned int& target) {
    if (!SpendRound())
        return;
    std::unique_ptr<FiSim> sim = FiSim::Create(ProjectileTemplate());
    icShip* ship = Ship();
    if (!sim)
        return;
    auto* missile = FCast<icMissile>(sim.get());
    auto* craft = FCast<icShip>(sim.get());
    auto* remote = FCast<icRemoteMissile>(sim.get());
    // A sim of any other kind is destroyed here by its unique_ptr.
    if (!missile && !craft && !remote)
        return;
    // The casts can overlap: a remote missile may also be a ship, and then it gets neither an AI
    // pilot nor an escort order.
    if (craft && !remote) {
        craft->AttachPilot(new icAIPilot);
        craft->SetSimFlag(FcFlags{FiSim::kNoSafePlacement});
        GiveEscortOrder(craft);
    }
    // The aggressor is the root of the launching ship's assembly. Anti-missile turrets look this
    // ID up to decide whether a missile is hostile.
    const uint32_t aggressor = ship->StrongRoot()->ID();
    if (missile) {
        missile->SetAggressor(aggressor);
        missile->SetTarget(target);
    } else if (remote) {
        remote->SetAggressor(aggressor);
        remote->SetTarget(target);
    }
    if (auto* launched = FCast<iiSim>(sim.get()))
        launched->SetFaction(ship->Faction());
    // The unique_ptr lets go before the launch, or it would destroy the launched sim when Fire
    // returns.
    FiSim* launched = sim.release();
    Launch(*launched);
    FcDoubleVector muzzle;
    FcUnitQuaternion orientation;
    FindWorldMuzzle(muzzle, orientation);
    // A dot product above 0.95 means the muzzle points within about 18 degrees of the nose. The
    // sim then takes the ship's exact orientation, which removes a slight cant of the mount.
    if (FDotProduct(orientation.Rotate({0, 0, 1}), ship->DirectionToWorld({0, 0, 1})) > kAlongShipDot)
        launched->SetOrientation(ship->Orientation());
    if (IsPlayer(true))
        if (const icFFEffects* effects = icFFEffects::Instance())
            if (FcForceFeedback* feedback = effects->Effect(icFFEffects::Missile))
                feedback->Play(FcForceFeedback::kStartNow, 1.0f, {});
}

// The counter-measure magazine.

std::unique_ptr<FcObject> icCounterMeasureMagazine::Clone() const {
    return std::make_unique<icCounterMeasureMagazine>(*this);
}

void icCounterMeasureMagazine::Simulate(float seconds) {
    SetUsage(1);
    if (Mode() == M_Player) {
        icMagazine::Simulate(seconds);
    } else {
        // Fired by itself it never takes the contact list's target.
        const eFireChannel channel = FireChannel();
        // The channel is swapped just for the base's tick and put back after it, so the setting
        // survives for when the mode changes.
        SetFireChannel(FC_SelfTargeting);
        icMagazine::Simulate(seconds);
        SetFireChannel(channel);
    }
    // Cleared whether or not a decoy went out, so a target handed over lasts for one tick at most.
    SetTarget(0);
}

bool icCounterMeasureMagazine::ComputeFiringSolution(const FcObject* /*target*/, FcVector& direction) const {
    direction = {0, 0, 1};
    if (Mode() != M_Automatic)
        return true;
    // The chance is half the load: 10 rounds of 20 give 10 / 40 = 0.25, a full load 0.5. Testing
    // the maximum first keeps a magazine without capacity from dividing by zero.
    return MaxAmmoCount() != 0 && float(AmmoCount()) / (2.0f * float(MaxAmmoCount())) >= FnRandom::Fraction();
}

void icCounterMeasureMagazine::Fire(const FcVector& direction, const unsigned int& target) {
    if (IsPlayer(true))
        if (icLog* log = icLog::Instance())
            log->LogEvent(icLog::E_CounterMeasureLaunch);
    icMagazine::Fire(direction, target);
}
