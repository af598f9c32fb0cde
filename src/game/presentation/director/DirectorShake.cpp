// The shaking of the view: up to eight positional shakes, each fading over its own time and felt only within its
// range of the camera, and an ambient shake that other code adds to each frame.

#include <algorithm>
#include <cmath>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"

namespace {

constexpr float kMaxDecayTime = 10;
constexpr float kMinDecayTime = 0.1f;
constexpr float kMaxRange = 10000;
constexpr float kMinRange = 1;
/// The cockpit rumble starts above this share of the ship's base speed and is full above the next.
constexpr float kRumbleStart = 0.8f;
constexpr float kRumbleFull = 4.0f;
constexpr float kRumbleShake = 0.4f;

float SignedDraw(float limit) {
    const float u = FnRandom::Fraction();
    return (1 - u) * -limit + u * limit;
}

}  // namespace

float icDirector::ShakeIntensity(const sShake& shake, const FcGenericVector<float>& point) {
    if (shake.m_magnitude <= 0)
        return 0;
    const FcGenericVector<float> d = shake.m_position - point;
    const float range = shake.m_range;
    const float a = std::abs(d.x), y = std::abs(d.y), z = std::abs(d.z);
    // Far shakes are turned away before any multiplication.
    if (a > range || y > range || z > range || d.LengthSquared() > range * range)
        return 0;
    // A distance without a square root, good to a few percent.
    const float hi = std::max(y, z), lo = std::min(y, z);
    const float distance = hi >= a ? hi + 0.34375f * lo + 0.25f * a : a + 0.34375f * lo + 0.25f * hi;
    const float f = 1 - distance / range;
    return std::clamp(f * f, 0.0f, 1.0f) * shake.m_magnitude;
}

void icDirector::ShakeCamera(float magnitude, float decay, FcGenericVector<float> position, float range) {
    sShake shake;
    shake.m_magnitude = std::clamp(magnitude, 0.0f, 1.0f);
    shake.m_decay_time = std::clamp(decay, kMinDecayTime, kMaxDecayTime);
    shake.m_position = position;
    shake.m_range = std::clamp(range, kMinRange, kMaxRange);

    // Every camera sits at the origin of the graphics-focus frame.
    float bar = ShakeIntensity(shake, {});
    if (bar <= 0)
        return;
    sShake* weakest = nullptr;
    for (sShake& slot : m_shakes) {
        const float intensity = ShakeIntensity(slot, {});
        if (intensity <= bar) {
            bar = intensity;
            weakest = &slot;
        }
    }
    if (weakest)
        *weakest = shake;
}

void icDirector::ShakeCameraAmbient(float amount) {
    m_ambient_accumulator += amount;
}

void icDirector::UpdateShake(float seconds) {
    if (m_camera == CAM_INTERNAL_COCKPIT || m_camera == CAM_INTERNAL_NO_HUD) {
        if (const icShip* ship = PlayerShip(); ship && !ship->IsLDSEngaged()) {
            const float v = ship->Velocity().Length();
            const float s = ship->BaseSpeed().z;
            float rumble = 0;
            if (v > kRumbleFull * s)
                rumble = 1;
            else if (v > kRumbleStart * s)
                rumble = (v - kRumbleStart * s) / ((kRumbleFull - kRumbleStart) * s);
            ShakeCameraAmbient(kRumbleShake * rumble);
        }
    }

    const FcWorld* world = FcWorld::ActiveWorld();
    const FcVector moved = world ? world->GraphicsDeltaFocus() : FcVector();
    for (sShake& shake : m_shakes) {
        shake.m_magnitude = std::clamp(shake.m_magnitude - seconds / shake.m_decay_time, 0.0f, 1.0f);
        // The shake stays put in the world while the camera moves.
        shake.m_position += moved;
    }
    m_ambient_shake = m_ambient_accumulator;
    m_ambient_accumulator = 0;
}

void icDirector::ApplyShake(FcRenderState::sCamera& camera) {
    float total = m_ambient_shake;
    for (const sShake& shake : m_shakes)
        total += ShakeIntensity(shake, {});
    m_feedback_shake = 0;
    if (total <= 0)
        return;
    total = std::min(total, 1.0f);
    const float limit = total * kMaxShakeAngle;

    FcGenericMatrix3x3<float> first, second;
    first.SetRotation(camera.m_orientation.Row(0), SignedDraw(limit));
    second.SetRotation(camera.m_orientation.Row(1), SignedDraw(limit));
    const FcGenericMatrix3x3<float> turn = first * second;
    for (size_t row = 0; row < 3; ++row)
        camera.m_orientation.SetRow(row, camera.m_orientation.Row(row) * turn);
    m_feedback_shake = m_feedback_scale * total;
}
