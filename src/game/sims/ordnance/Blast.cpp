/*
 * Shows explosions and runs the shockwaves that do harm. A shockwave's Simulate sets its radius
 * from its age and hands that radius to the collider; the contacts this brings reach OnCollision,
 * which sorts out what lies behind the front, then damages and pushes the rest. Age is the shared
 * state: both the size and the damage follow from it. The free functions at the end give other
 * ordnance its reach tests and a way to place a shockwave.
 */
#include "game/sims/ordnance/Blast.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/collision/SphereCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/world/effects/VisualEffects.h"

ZELK_REGISTER(icExplosion);
// FSpawnShockwave sets final_radius through this name, so the two must stay the same.
ZELK_REGISTER(icShockwave, Property("initial_damage_rate", &icShockwave::m_initial_damage_rate),
              Property("front_depth", &icShockwave::m_front_depth),
              Property("final_radius", &icShockwave::m_final_radius), Property("lifetime", &icShockwave::m_lifetime),
              Property("antimatter", &icShockwave::m_antimatter), Property("alien", &icShockwave::m_alien),
              Property("ldsi", &icShockwave::m_ldsi));

icExplosion::icExplosion() {
    SetSensorType(eSensorType(0));
    SetIndestructible(true);
    ClearSimFlag(FcFlags{kKeepWhenUninteresting, kCreateOnServer});
}

icExplosion::icExplosion(float radius, uint32_t kind) : m_time_left(kDuration), m_kind(kind) {
    SetRadius(radius);
    SetSensorType(eSensorType(0));
    SetIndestructible(true);
    SetKilled(true);
    SetCollisionMask(kOrdnanceMask);
    ClearSimFlag(FcFlags{kCreateOnServer});
    SetSimFlag(FcFlags{kNeverStatic});
}

std::unique_ptr<FcObject> icExplosion::Clone() const {
    return std::make_unique<icExplosion>(*this);
}

uint32_t icExplosion::EffectKind() const {
    if (m_kind != 0)
        return m_kind;
    // A radius of exactly 150 already counts as large.
    return Radius() < kLargeRadius ? icVisualEffects::SmallExplosion : icVisualEffects::LargeExplosion;
}

void icExplosion::Simulate(float seconds) {
    if (m_started) {
        m_time_left -= seconds;
        if (m_time_left < 0) {
            Destroy();
            return;
        }
    } else {
        // Done on the first tick and not in the constructor, because the effect and the shake need
        // the explosion's place in the world. That tick uses up none of the time left.
        if (icVisualEffects* effects = icVisualEffects::Instance())
            effects->CreateEffect(icVisualEffects::eEffect(EffectKind()), *this, {}, {}, Radius());
        if (icDirector* director = icDirector::Instance()) {
            const FcDoubleVector focus = World() ? World()->GraphicsFocus() : FcDoubleVector();
            // The range grows with size: a radius of 80 is felt out to 2000.
            director->ShakeCamera(1.0f, 1.0f, FPositionSubtract(Position(), focus), Radius() * kShakeRangeScale);
        }
        m_started = true;
    }
    SetPosition(Position() + FcDoubleVector(Velocity() * seconds));
}

// The shockwave.

icShockwave::icShockwave() {
    SetSensorType(eSensorType(1));
    SetType(T_None);
    SetIndestructible(true);
    SetCollisionMask(kOrdnanceMask);
    SetSimFlag(FcFlags{kNeverStatic});
    // The collider starts at radius 0 and Simulate grows it; without one the wave would touch
    // nothing.
    AttachCollider(std::make_unique<FcSphereCollider>(0.0f));
}

// Age and the effect flag are left at their defaults, so the copy starts its growth and its effect
// anew.
icShockwave::icShockwave(const icShockwave& other)
    : iiSim(other),
      m_initial_damage_rate(other.m_initial_damage_rate),
      m_front_depth(other.m_front_depth),
      m_final_radius(other.m_final_radius),
      m_lifetime(other.m_lifetime),
      m_antimatter(other.m_antimatter),
      m_alien(other.m_alien),
      m_ldsi(other.m_ldsi) {
    if (!Collider())
        AttachCollider(std::make_unique<FcSphereCollider>(0.0f));
}

std::unique_ptr<FcObject> icShockwave::Clone() const {
    return std::make_unique<icShockwave>(*this);
}

void icShockwave::Simulate(float seconds) {
    if (!m_effect_started && !IsServerSession() && !Avatar())
        if (icVisualEffects* effects = icVisualEffects::Instance()) {
            // The first flag set wins, so an antimatter wave that is also alien shows the
            // antimatter effect.
            const icVisualEffects::eEffect kind = m_antimatter ? icVisualEffects::AntimatterShockwave
                                                  : m_alien    ? icVisualEffects::AlienShockwave
                                                  : m_ldsi     ? icVisualEffects::LDSIShockwave
                                                               : icVisualEffects::Shockwave;
            effects->CreateEffect(kind, *this, {}, {}, Radius());
            // Set only once an effect was really asked for, so a tick without the effects instance
            // tries again on the next.
            m_effect_started = true;
        }
    m_age += seconds;
    if (m_age <= m_lifetime) {
        // Growth is linear in age: with a final radius of 600 and a lifetime of 3 s, the wave is
        // 200 wide from its centre after 1 s.
        const float radius = m_age * m_final_radius / m_lifetime;
        SetRadius(radius);
        if (FiCollider* collider = Collider())
            collider->SetRadius(radius);
    } else {
        Destroy();
    }
    SetPosition(Position() + FcDoubleVector(Velocity() * seconds));
}

void icShockwave::UpdateAvatar() {
    iiSim::UpdateAvatar();
    if (FiSceneNode* avatar = Avatar())
        avatar->SetScale({Radius(), Radius(), Radius()});
}

float icShockwave::FrameDamage(float frame_seconds) const {
    // A wave past its lifetime, or one with none, has nothing left to deal: never a negative amount, which would
    // heal, nor the NaN of a lifetime of 0.
    if (!(m_lifetime > 0) || m_age >= m_lifetime)
        return 0;
    // With a rate of 100, a lifetime of 4 s and an age of 1 s, a frame of 0.05 s deals 0.75 * 100
    // * 0.05 = 3.75.
    return std::max(0.0f, (1 - m_age / m_lifetime) * m_initial_damage_rate * frame_seconds);
}

// Works on the outward part of the sim's velocity alone and adds to it, so sideways motion is
// kept. With a final radius of 600 and a lifetime of 3 s the goal is 100; a sim moving out at 50
// has a deficit of 50 and k of 0.75, and a frame of 0.1 s adds 11.25.
void icShockwave::Push(FiSim& other, const FcVector& offset, float frame_seconds) const {
    if (!(m_lifetime > 0))
        return;
    const FcVector out = offset.Length() >= kTolerance ? offset.Normalised() : offset;
    const float speed = FDotProduct(out, other.Velocity());
    const float front = m_final_radius * kPushSpeedShare / m_lifetime;
    // Besides sparing sims that are fast enough, this keeps the deficit above 0, which the clamp
    // below needs as its upper bound.
    if (speed >= front)
        return;
    const float deficit = front - speed;
    const float k = std::clamp(1 - (speed / front) * (speed / front), 0.0f, 1.0f);
    // The cap at the deficit stops a long frame from throwing the sim past the goal speed.
    const float boost = std::clamp(k * frame_seconds * deficit * kPushGain, 0.0f, deficit);
    other.SetVelocity(other.Velocity() + out * boost);
}

void icShockwave::OnCollision(FiSim& other, const FcDoubleVector& /*point*/, const FcVector& /*normal*/) {
    if (m_ldsi)
        return;
    const FcVector offset = FPositionSubtract(other.Position(), Position());
    // The depth is a share of the final radius. At radius 300 with depth 0.1 and final radius 600
    // the inner edge is 240: a sim of radius 20 is behind the front at 200 from the centre, but
    // still in it at 230. While the edge is not above 0 the whole sphere counts as front.
    const float inner = Radius() - m_front_depth * m_final_radius;
    if (inner > 0 && inner > offset.Length() + other.Radius()) {
        // The contact does not count, so its mark on the other sim is taken back.
        other.ClearSimFlag(FcFlags{kCollided});
        return;
    }
    // A collision brings no time step with it, so the frame time is fetched from the clock.
    const float frame_seconds = FnTimeWin32::GameDeltaTimeSeconds();
    if (auto* victim = FCast<iiSim>(&other)) {
        victim->SetLastAggressor(ID());
        const float damage = FrameDamage(frame_seconds);
        // The alien flag of the wave plays no part here; only the antimatter flag lets damage
        // through to aliens, and they are pushed either way.
        if ((m_antimatter || victim->Type() != T_Alien) && damage > 0)
            victim->ApplyDamage(damage, DS_Blast, ID());
    }
    Push(other, offset, frame_seconds);
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    icDirector* director = icDirector::Instance();
    if (pilot && director && FCast<iiSim>(pilot->Ship()) == &other &&
        director->Camera() == icDirector::CAM_INTERNAL_COCKPIT)
        director->ShakeCameraAmbient(kCockpitShake);
}

// The edge itself is inside. A negative radius holds nothing, since the axis tests fail before its
// square can turn positive.
bool FIsWithinBurst(const FcVector& offset, float radius) {
    return std::abs(offset.x) <= radius && std::abs(offset.y) <= radius && std::abs(offset.z) <= radius &&
           offset.LengthSquared() <= radius * radius;
}

float FEstimatedLength(const FcVector& offset) {
    float a = std::abs(offset.x);
    float b = std::abs(offset.y);
    float c = std::abs(offset.z);
    // The swaps bring the largest component into c but leave the other two unsorted: (0, 3, 4)
    // gives about 5.03 and (3, 0, 4) gives 4.75, for a true length of 5.
    if (c < b)
        std::swap(b, c);
    if (c < a)
        std::swap(a, c);
    return c + 0.34375f * b + 0.25f * a;
}

void FSpawnShockwave(const iiSim& at, const char* request, float final_radius, const FcVector& velocity) {
    FcWorld* world = at.World();
    if (!world)
        return;
    std::unique_ptr<icShockwave> wave = FCast<icShockwave>(FiSim::Create(FcString(request)));
    if (!wave)
        return;
    // Radius and velocity are set before the wave enters the world, so its first tick already uses
    // them.
    wave->SetProperty("final_radius", final_radius);
    wave->SetVelocity(velocity);
    world->PlaceSim(wave.release(), at.Position());
}
