#include "game/sims/ordnance/Projectile.h"

#include <bit>
#include <cmath>
#include <cstdlib>

#include "engine//graphics/scene/SceneNode.h"
#include "engine/sim/collision/LineCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Approximate.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/memory/Pool.h"
#include "game/career/ScoreTable.h"
#include "game/presentation/director/Director.h"
#include "game/world/effects/VisualEffects.h"

ZELK_REGISTER(iiProjectile, Property("penetration", &iiProjectile::m_penetration),
              Property("damage", &iiProjectile::m_damage), Property("lifetime", &iiProjectile::m_lifetime),
              Property("speed", &iiProjectile::m_speed),
              Property("antimatter_based", &iiProjectile::m_antimatter_based));
ZELK_REGISTER(icBullet, Property("length", &icBullet::m_length), Property("half_time", &icBullet::m_half_time),
              Property("bypass_shields", &icBullet::m_bypass_shields), StaticProperty("mass_scale", &m_mass_scale));

namespace {

/// Ordnance is seen by sensors as a threat; bullets are too small to be.
constexpr uint32_t kOrdnanceSensorType = 1;
constexpr uint32_t kInertSensorType = 0;
/// Ordnance is neither kept when out of interest, made on the server, nor sent in updates.
const FcFlags kOrdnanceClearedFlags{FiSim::kKeepWhenUninteresting, FiSim::kCreateOnServer, FiSim::kSendUpdates};

FcPool& BulletPool() {
    static FcPool& pool = FcPool::OfType(typeid(icBullet), sizeof(icBullet), alignof(icBullet));
    return pool;
}

}  // namespace

iiProjectile::iiProjectile() {
    SetSensorType(eSensorType(kOrdnanceSensorType));
    SetType(T_Weapon);
    ClearSimFlag(kOrdnanceClearedFlags);
    // No ship steers round a weapon's shot, and a shot minds nothing on its way, so the world need only tell it
    // what it hits: a battle's thousands of shots then cost no more than the ships they pass.
    SetSimFlag(kNoPotentialCollisions);
}

iiProjectile::iiProjectile(const iiProjectile& other)
    : iiSim(other),
      m_penetration(other.m_penetration),
      m_damage(other.m_damage),
      m_antimatter_based(other.m_antimatter_based),
      m_launch_flag(other.m_launch_flag),
      m_lifetime(other.m_lifetime),
      m_speed(other.m_speed) {}

void iiProjectile::Simulate(float seconds) {
    EndSteadyRun();
    iiSim::Simulate(seconds);
    m_age += seconds;
    if (m_age > m_lifetime)
        Destroy();
}

void iiProjectile::SetLifetime(float lifetime) {
    EndSteadyRun();
    m_lifetime = lifetime;
}

void iiProjectile::OnPropertiesChanged() {
    iiSim::OnPropertiesChanged();
    EndSteadyRun();
}

float iiProjectile::Age() const {
    const sSteadyRun& run = SteadyRun();
    float age = m_age;
    for (uint32_t i = 0; i < run.taken; ++i)
        age += run.seconds;
    return age;
}

bool iiProjectile::ContinueSteadyRun(float seconds) {
    if (!SteadyRun().Continues(seconds))
        return false;
    // The age grows after the engine's step, as in a full one, so that whatever the step calls sees the old age.
    iiSim::Simulate(seconds);
    ++SteadyRun().taken;
    return true;
}

void iiProjectile::StartSteadyRun(float seconds) {
    EndSteadyRun();
    float age = m_age;
    uint16_t allowed = 0;
    for (; allowed < kMaxSteadyRun; ++allowed) {
        const float next = age + seconds;
        if (next > m_lifetime)
            break;
        age = next;
    }
    SteadyRun() = {seconds, 0, allowed};
}

void iiProjectile::EndSteadyRun() {
    if (SteadyRun().allowed == 0)
        return;
    m_age = Age();
    SteadyRun() = {};
}

bool iiProjectile::CanCollideWith(const FiSim& other) const {
    return FiSim::CanCollideWith(other) && !BelongsToAggressor(other, m_aggressor);
}

void iiProjectile::OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    OnCollision(other, point, normal);
}

void iiProjectile::IntegrateKinematic(float seconds) {
    SetPosition(Position() + FcDoubleVector(Velocity() * seconds));
}

// The bullet.

void* icBullet::operator new(size_t size, std::align_val_t alignment) {
    return size == sizeof(icBullet) ? BulletPool().Allocate() : ::operator new(size, alignment);
}

void icBullet::operator delete(void* block, size_t size, std::align_val_t alignment) {
    size == sizeof(icBullet) ? BulletPool().Deallocate(block) : ::operator delete(block, alignment);
}

icBullet::icBullet() {
    SetSensorType(eSensorType(kInertSensorType));
    ClearSimFlag(FcFlags{kCreateOnServer, kSendUpdates});
    // The line collider spans each step's flight, and carries nothing.
    SetSimFlag(kUnsweptCollider);
    SetCollisionMask(kOrdnanceMask);
}

icBullet::icBullet(const icBullet& other)
    : iiProjectile(other),
      m_length(other.m_length),
      m_length_factor(DrawLengthFactor()),
      m_half_time(other.m_half_time),
      m_bypass_shields(other.m_bypass_shields) {
    if (FcLineCollider* line = LineCollider())
        line->SetLength(-m_length_factor * m_length);
    SetRadius(m_length_factor * m_length);
}

std::unique_ptr<FcObject> icBullet::Clone() const {
    return std::make_unique<icBullet>(*this);
}

float icBullet::DrawLengthFactor() {
    return FnRandom::Uniform(kMinLengthFactor, kMaxLengthFactor);
}

FcLineCollider* icBullet::LineCollider() const {
    return FCast<FcLineCollider>(Collider());
}

void icBullet::SetMassFrom(float mass) {
    SetMass(mass);
    const float inertia = mass * kInertiaScale;
    SetMomentOfInertia(FcMatrix3x3(inertia, 0, 0, 0, inertia, 0, 0, 0, inertia));
    // A bolt lightens as it strikes. Its momenta follow, so that the blow it deals is that of its flight: momenta
    // kept from the heavier bolt would throw it on faster than it flew, and a contact that never parts is answered
    // again in every pass the world's other contacts ask for.
    SetVelocity(Velocity());
    SetAngularVelocity(AngularVelocity());
}

bool icBullet::Load(const FcINIFile& file) {
    if (!iiProjectile::Load(file))
        return false;
    AttachCollider(std::make_unique<FcLineCollider>(-(m_length_factor * m_length)));
    SetMassFrom(Damage() * m_mass_scale);
    return true;
}

void icBullet::Simulate(float seconds) {
    // Most steps of a grown streak are steady, and read no line of the bullet beyond the two that the world's
    // passes read.
    if (ContinueSteadyRun(seconds))
        return;
    if (m_first_tick) {
        m_first_tick = false;
        return;
    }
    const float step = Speed() * seconds;
    if (m_length > 0)
        m_length_factor = std::min(1.0f, m_length_factor + kGrowthRate * step / m_length);
    const float segment = std::max(step, m_length_factor * m_length);
    if (segment != m_segment) {
        m_segment = segment;
        if (FcLineCollider* line = LineCollider())
            line->SetLength(-segment);
        SetRadius(segment);
    }
    iiProjectile::Simulate(seconds);
    if (IsSteady(seconds))
        StartSteadyRun(seconds);
}

bool icBullet::IsSteady(float seconds) const {
    // The same sums as the step's, so that the answer is exact: the factor is compared bit for bit, and a segment
    // that is not a number is never steady, as the step would set it again.
    const float step = Speed() * seconds;
    const float factor =
        m_length > 0 ? std::min(1.0f, m_length_factor + kGrowthRate * step / m_length) : m_length_factor;
    const float segment = std::max(step, factor * m_length);
    return std::bit_cast<uint32_t>(factor) == std::bit_cast<uint32_t>(m_length_factor) && segment == m_segment;
}

void icBullet::UpdateAvatar() {
    FiSceneNode* avatar = Avatar();
    if (!avatar)
        return;
    const FcDoubleVector focus = World() ? World()->GraphicsFocus() : FcDoubleVector();
    const FcVector forward = DirectionToWorld({0, 0, 1});
    avatar->SetPosition(FPositionSubtract(Position(), focus) - forward * (m_length_factor * m_length));
    avatar->SetOrientation(OrientationMatrix());
    avatar->SetScale({1, 1, m_length_factor});
}

float icBullet::CurrentDamage() const {
    if (Age() <= m_half_time || m_half_time <= 0)
        return Damage();
    return Damage() / std::exp2(Age() / m_half_time - 1);
}

void icBullet::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    iiSim::OnCollision(other, point, normal);
    auto* victim = FCast<iiSim>(&other);
    if (!victim)
        return;
    const float damage = CurrentDamage();
    SetMassFrom(FApproxSqrt(damage) * m_mass_scale);
    const float done = victim->ApplyWeaponDamage(damage, Penetration(), point, normal, *this, Aggressor(),
                                                 m_bypass_shields ? DS_WeaponHit : DS_Weapon);
    SetSimFlag(kNoCollision);
    if (!IsServerSession() && Aggressor() != 0 && !IsSimFlagSet(kDestroyed))
        if (icScoreTable* table = icScoreTable::Instance(); table && table->LoggingEnabled())
            ++table->StatisticsFor(Aggressor()).shots_hit;
    Destroy();
    if (icDirector* director = icDirector::Instance())
        director->Cue(icDirector::EV_PROJECTILE_HIT, *this, victim);
    ShowImpact(*victim, point, normal, done);
}

void icBullet::ShowImpact(iiSim& other, const FcDoubleVector& point, const FcVector& normal, float done) {
    icVisualEffects* effects = icVisualEffects::Instance();
    if (!(done > 0 || other.IsIndestructible()) || IsServerSession() || !effects)
        return;
    const FcVector local_point = other.PointToLocal(point);
    FcVector local_normal = other.DirectionToLocal(CollisionOrderedNormal(*this, other, normal));
    if (local_normal.Length() >= kTolerance)
        local_normal = local_normal.Normalised();
    const bool rock =
        (other.Type() == T_Asteroid || other.Type() == T_Station) && other.TemplateName().Contains("asteroid");
    effects->CreateEffect(rock ? icVisualEffects::AsteroidImpact : icVisualEffects::ProjectileImpact, other,
                          local_point, FRotationBetween(FcVector(0, 0, 1), local_normal), 1.0f);
}
