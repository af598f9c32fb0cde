// How a sim takes damage and dies: armour, hit points, the kill and its credit, the explosion sequence of a large
// sim, and the damage of a collision.

#include <cfloat>
#include <cmath>

#include "engine/frame/input/ForceFeedback.h"
#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptableBindings.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/Group.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/RandomIndex.h"
#include "game/career/KillWatch.h"
#include "game/career/Log.h"
#include "game/career/ScoreTable.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/base/Sim.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/BeamProjector.h"
#include "game/world/effects/FFEffects.h"
#include "game/world/effects/VisualEffects.h"

namespace {

/// No explosion sequence lasts longer.
constexpr float kLongestExplosion = 30;
/// The fraction of the maximum below which an indestructible sim's hit points never fall.
constexpr float kIndestructibleFloor = 0.2f;
/// An indestructible sim with no more than these hit points keeps exactly these.
constexpr float kIndestructibleMinimum = 5;
/// Spin that a collision may leave a sim with, in radians per second.
constexpr float kMaxCollisionSpin = 3.7699115f;
/// The mass that an immovable sim counts as when collision damage is worked out.
constexpr float kImmovableCollisionMass = 50000;
/// Squared closing speed above which a collision shows sparks.
constexpr float kCollisionEffectSpeedSquared = 625;
constexpr float kFlingSpeedLow = 50;
constexpr float kFlingSpeedHigh = 200;
/// The force-feedback flags and strength of the jolt of a collision.
constexpr uint32_t kHitFeedbackFlags = 5;
constexpr float kCollisionFeedback = 0.1f;
constexpr float kWeaponFeedbackScale = 0.1f;

/// The wave that a large sim's reactor makes as it goes, and how its strength follows the sim's size.
constexpr const char* kReactorExplosion = "ini:/sims/explosions/reactor_explosion";
constexpr float kMeanReactorRadius = 200;
constexpr float kLeastReactorStrength = 0.25f;
constexpr float kMostReactorStrength = 4;
constexpr float kShockwaveReach = 4;
/// The final blasts of a large sim: how many, their sizes and how far from its centre, all as shares of its radius.
constexpr int kFinalBlasts = 4;
constexpr float kFinalBlastLeast = 0.3f;
constexpr float kFinalBlastMost = 0.6f;
constexpr float kFinalBlastSpread = 0.4f;

/// A visual explosion of that radius in the world, drifting with the velocity.
void AddExplosion(FcWorld& world, float radius, const FcDoubleVector& position, const FcVector& velocity,
                  const FcUnitQuaternion& orientation = {}) {
    auto* explosion = new icExplosion(radius, 0);
    explosion->SetOrientation(orientation);
    explosion->SetVelocity(velocity);
    world.PlaceSim(explosion, position);
}

/// The first of the events logged for the player's ship, by damage source.
constexpr std::array<icLog::eEvent, 6> kDamageEvents = {icLog::E_WeaponDamage,    icLog::E_WeaponDamage,
                                                        icLog::E_BlastDamage,     icLog::E_HeatDamage,
                                                        icLog::E_CollisionDamage, icLog::E_CatastrophicDamage};

}  // namespace

float iiSim::ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& /*point*/,
                               const FcGenericVector<float>& direction, const iiSim& /*weapon*/, uint32_t aggressor,
                               eDamageSource source) {
    if (FFind<iiSim>(aggressor))
        SetLastAggressor(aggressor);
    // Each time the armour outdoes the penetration again, it halves what gets through.
    float done = damage;
    if (m_armour > penetration)
        done = damage / std::exp2(m_armour / penetration - 1);
    if (done > 0)
        ApplyDamage(done, source, aggressor);
    if (IsPlayerShip())
        if (const icFFEffects* effects = icFFEffects::Instance())
            if (FcForceFeedback* hit = effects->Effect(icFFEffects::Hit))
                hit->Play(kHitFeedbackFlags, damage * kWeaponFeedbackScale, -DirectionToLocal(direction));
    return done;
}

void iiSim::ApplyDamage(float amount, eDamageSource source, uint32_t aggressor) {
    if (m_killed || std::fabs(amount) < kTolerance)
        return;
    if (FFind<iiSim>(aggressor))
        SetLastAggressor(aggressor);
    if (amount > 0 && m_mission_critical)
        if (icLog* log = icLog::Instance())
            WarnOfCriticalDamage(*log, amount);

    m_hit_points -= amount;
    if (m_indestructible) {
        if (m_max_hit_points <= kIndestructibleMinimum)
            m_max_hit_points = m_hit_points = kIndestructibleMinimum;
        else
            m_hit_points = std::max(m_hit_points, kIndestructibleFloor * m_max_hit_points);
    } else if (m_hit_points < 0) {
        m_hit_points = 0;
    }
    if (std::fabs(m_hit_points) < kTolerance) {
        OnKilled();
        return;
    }
    if (amount > 0 && source < kDamageEvents.size() && IsPlayerShip())
        if (icLog* log = icLog::Instance())
            log->LogEvent(kDamageEvents[source]);
}

void iiSim::WarnOfCriticalDamage(icLog& log, float amount) const {
    static constexpr std::array<std::pair<float, icLog::eEvent>, 3> kWarnings = {
        {{0.75f, icLog::E_CriticalVessel75}, {0.5f, icLog::E_CriticalVessel50}, {0.25f, icLog::E_CriticalVessel25}}};
    for (const auto& [share, event] : kWarnings) {
        const float level = share * m_max_hit_points;
        if (m_hit_points > level && m_hit_points - amount <= level) {
            log.LogEvent(event, *this, 0);
            return;
        }
    }
}

void iiSim::OnKilled() {
    if (m_last_aggressor == ID())
        m_self_killed = true;
    // On a client the server decides the death of whatever it replicates.
    if (NetRole() != eNetRole::Local && IsClientSession() && !IsSimFlagSet(kDestroyLocally))
        return;
    // Once for each ship lost, on the machine that decides it, so that a log shows whether a long fight goes on.
    if (FCast<icShip>(this))
        FDebugTraceEngine(kTraceWarning, "%s \"%s\" %u destroyed\n", m_type_name.CString(), Name().CString(), ID());
    if (icScoreTable* scores = icScoreTable::Instance(); scores && scores->LoggingEnabled() &&
                                                         FFind<icShip>(m_last_aggressor) && !m_self_killed &&
                                                         m_death_script.IsEmpty())
        scores->Credit(m_last_aggressor, m_type);
    m_killed = true;
    if (icKillWatch* watch = icKillWatch::Instance())
        watch->OnKilled(ID());
    if (!m_death_script.IsEmpty()) {
        FcArgs args;
        args.AddInt(int32_t(ID()));
        if (FcScriptEngine::Instance().StartTask(m_death_script, args) != 0) {
            // The script takes over from here.
            m_death_script = FcString();
            return;
        }
    }
    // The player is dead: the keys bound to scripts do nothing more.
    if (IsPlayerShip())
        FcScriptableBindings::Instance().Suspend();
    LockDownWeapons();
    if (icLog* log = icLog::Instance())
        if (const icPlayerContactList* contacts = icPlayerContactList::Instance(); contacts && contacts->Contains(ID()))
            log->LogEvent(m_mission_critical ? icLog::E_CriticalVesselDestroyed : icLog::E_VesselDestroyed, *this, 0);
    if (icDirector* director = icDirector::Instance())
        director->Cue(icDirector::EV_KILLED, *this, nullptr);
    if (FcGroup* group = Group(); group && group->FindSim(this) >= 0)
        group->RemoveSim(this);
    if (OnExplode())
        Destroy();
}

bool iiSim::OnExplode() const {
    if (BoundsRadius() < m_min_radius_for_dramatic_explosion) {
        // A small sim goes in a single blast; a server shows none.
        if (!IsServerSession() && World())
            AddExplosion(*World(), BoundsRadius(), Position(), Velocity());
        return true;
    }
    auto& self = const_cast<iiSim&>(*this);
    self.m_explosion_time = std::min(BoundsRadius() * m_explosion_length_scale, kLongestExplosion);
    self.m_next_subexplosion_time = 0;
    self.m_explosion_done = false;
    self.SetSimFlag(kExploding);
    // Set the wreck tumbling, the faster the quicker it went.
    const FcVector v = Velocity() * 0.001f;
    const float a = 2 * (FnRandom::Fraction() - 0.5f);
    const float b = 2 * (FnRandom::Fraction() - 0.5f);
    const float c = FnRandom::Fraction() - 0.5f;
    self.SetAngularVelocity({b * v.z, a * v.z, c * (v.x + v.y)});
    return false;
}

void iiSim::StartExplosion() {
    m_explosion_time = FLT_MAX;
    m_next_subexplosion_time = 0;
    m_explosion_done = false;
    SetSimFlag(kExploding);
}

void iiSim::StopExplosion(eExplosion kind, bool destroy) {
    m_explosion_time = 0;
    m_explosion_done = true;
    DoFinalExplosion(kind, destroy);
}

void iiSim::Simulate(float seconds) {
    if (IsSimFlagSet(kExploding)) {
        if (m_explosion_time > 0 && !m_explosion_done)
            RunExplosion();
        else
            ClearSimFlag(kExploding);
    }
    FiSim::Simulate(seconds);
}

void iiSim::RunExplosion() {
    // The sequence runs on the frame's time, whatever step the world takes.
    const float frame = FnTimeWin32::GameDeltaTimeSeconds();
    m_explosion_time -= frame;
    m_next_subexplosion_time -= frame;
    if (m_next_subexplosion_time < 0) {
        const float scale = FnRandom::Uniform(m_min_subexplosion_scale, m_max_subexplosion_scale) * BoundsRadius();
        AddSubExplosion(scale);
        m_next_subexplosion_time = FnRandom::Uniform(m_min_time_before_subexplosion, m_max_time_before_subexplosion);
        const FcCompactArray<FiSim*> children = StrongChildren();
        if (children.Count() > 0 && !m_no_explode_fling_child) {
            const uint32_t pick = FRandomIndex(children.Count());
            if (auto* child = FCast<iiSim>(children[pick]))
                DetachAndFlingChild(*child);
        }
    }
    // A countdown that lands on exactly 0 ends too, and only once: a client's Destroy leaves the sim alive.
    if (m_explosion_time <= 0) {
        m_explosion_done = true;
        DoFinalExplosion(eExplosion(0), true);
    }
}

void iiSim::AddSubExplosion(float radius) {
    FcDoubleVector point;
    FcVector normal;
    if (IsServerSession() || !World() || !FindSurfacePoint(point, normal))
        return;
    // The surface point is in the avatar's frame of drawing; the sim's own position places it in the world.
    const FcDoubleVector offset = point - FcDoubleVector(Avatar()->WorldPosition());
    AddExplosion(*World(), radius, Position() + offset, Velocity(), FRotationBetween(FcVector::AxisZ(), normal));
}

void iiSim::AddFinalBlasts() {
    FcWorld* world = World();
    if (!world)
        return;
    const float radius = BoundsRadius();
    if (!IsServerSession()) {
        for (int blast = 0; blast < kFinalBlasts; ++blast) {
            const float size = FnRandom::Uniform(kFinalBlastLeast, kFinalBlastMost) * radius;
            const FcVector offset = DirectionToWorld(FnRandom::UnitVector() * (kFinalBlastSpread * radius));
            AddExplosion(*world, size, Position() + FcDoubleVector(offset), Velocity());
        }
    }
    if (m_no_shockwave)
        return;
    std::unique_ptr<FiSim> sim = FiSim::Create(kReactorExplosion);
    auto* wave = FCast<icShockwave>(sim.get());
    if (!wave)
        return;
    wave->SetProperty("final_radius", kShockwaveReach * radius);
    wave->SetInitialDamageRate(wave->InitialDamageRate() *
                               std::clamp(radius / kMeanReactorRadius, kLeastReactorStrength, kMostReactorStrength));
    wave->SetVelocity(Velocity());
    world->PlaceSim(sim.release(), Position());
}

void iiSim::DoFinalExplosion(eExplosion /*kind*/, bool destroy) {
    AddFinalBlasts();
    if (!destroy)
        return;
    for (;;) {
        FiSim* flung = nullptr;
        for (FiSim* child : Children())
            if (!child->IsWeaklyParented()) {
                flung = child;
                break;
            }
        if (!flung)
            break;
        if (auto* child = FCast<iiSim>(flung))
            DetachAndFlingChild(*child);
        else
            DetachChild(flung);
    }
    Destroy();
}

void iiSim::DetachAndFlingChild(iiSim& child) {
    FcVector direction = DirectionToWorld(child.ChildPosition());
    if (direction.Length() >= kTolerance)
        direction = direction.Normalised();
    const FcVector fling = direction * FnRandom::Uniform(kFlingSpeedLow, kFlingSpeedHigh);
    const float r1 = FnRandom::Fraction();
    const float r2 = FnRandom::Fraction();
    const float r3 = FnRandom::Fraction();
    const FcVector spin(r2 - 0.5f, r1 - 0.5f, r3 - 0.5f);
    Undock(&child, true, true);
    if (IsCapsuleJumping())
        child.RestoreWrappedAvatar();
    if (child.Parent() == this)
        DetachChild(&child);
    child.SetVelocity(child.Velocity() + fling);
    child.SetAngularVelocity(child.AngularVelocity() + spin);
}

namespace {

/// Whether the first aggressor shield of the sim rams the other sim.
bool RepelledByShield(FiSim& sim, FiSim& other) {
    auto* victim = FCast<iiSim>(&other);
    if (!victim)
        return false;
    for (FcSubsim* subsim : sim.SubsimArray())
        if (auto* shield = FCast<icAggressorShield>(subsim))
            return shield->OnContact(*victim);
    return false;
}

}  // namespace

bool iiSim::IsUntouchable(const FiSim& sim) {
    // Power-ups give themselves away and blasts do their own harm: none of them is struck.
    FcRegistry& registry = FcRegistry::Instance();
    for (const char* name : {"icPowerUp", "icExplosion", "icShockwave"})
        if (const FcClass* untouchable = registry.FindClass(name); untouchable && sim.IsKindOf(untouchable))
            return true;
    return false;
}

bool iiSim::ProcessContact(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    if (IsUntouchable(*this) || IsUntouchable(other))
        return false;
    const FcVector before = Velocity();
    const FcVector other_before = other.Velocity();
    const bool parting = !FiSim::ProcessContact(other, point, normal);
    for (FiSim* sim : {static_cast<FiSim*>(this), &other}) {
        const float spin = sim->AngularVelocity().Length();
        if (spin > kMaxCollisionSpin)
            sim->SetAngularVelocity(sim->AngularVelocity() * (kMaxCollisionSpin / spin));
    }
    if (CollisionMask() == kOrdnanceMask || other.CollisionMask() == kOrdnanceMask)
        return !parting;
    if (parting)
        return false;
    if (icVisualEffects* effects = icVisualEffects::Instance();
        effects && (before - other_before).LengthSquared() > kCollisionEffectSpeedSquared) {
        // The player should see the sparks on the ship it flies.
        auto* game_sim = FCast<iiSim>(&other);
        FiSim& carrier = game_sim && game_sim->IsPlayerShip() ? other : *this;
        effects->CreateEffect(icVisualEffects::Collision, carrier, PointToLocal(point), {}, 1.0f);
    }

    // A raised ramming shield deals the blow instead.
    if (RepelledByShield(*this, other) || RepelledByShield(other, *this))
        return true;
    const float k = 1 / m_collision_damage_sweet_speed;
    const FcVector change = (Velocity() - before) * k;
    const FcVector other_change = (other.Velocity() - other_before) * k;
    const float mass = Mass() > 0 ? Mass() : kImmovableCollisionMass;
    const float other_mass = other.Mass() > 0 ? other.Mass() : kImmovableCollisionMass;
    const float damage =
        m_collision_damage_factor * (mass * change.LengthSquared() + other_mass * other_change.LengthSquared());
    ApplyDamage(damage, DS_Collision, ID());
    if (auto* game_sim = FCast<iiSim>(&other))
        game_sim->ApplyDamage(damage, DS_Collision, other.ID());
    return true;
}

void iiSim::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    const bool docked = IsDockedTo(FCast<iiSim>(&other), false);
    if (!docked && !IsStrongChild(&other))
        FiSim::OnCollision(other, point, normal);
    else
        SetSimFlag(kCollided);
    if (!IsPlayerShip())
        return;
    if (icHUD* hud = icHUD::Instance()) {
        // The indicator shows the blow as the camera sees it.
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        engine.UpdateCamera();
        hud->SignalHit(engine.WorldToCamera().TransformVector(FcVector(point - Position())));
    }
    if (const icFFEffects* effects = icFFEffects::Instance())
        if (FcForceFeedback* hit = effects->Effect(icFFEffects::Hit))
            hit->Play(kHitFeedbackFlags, kCollisionFeedback, DirectionToLocal(normal));
}
