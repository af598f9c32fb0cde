/*
 * Keeps a cloud of flakes about the graphics focus by shifting them against the viewer's motion,
 * dropping those too near or too far and bearing others in batches. Spawn gathers the focus shift
 * until a batch is due, then ChooseBirths settles how many and SpawnPosition where. Update shifts,
 * spins and culls. It culls by the shell radius that Spawn sets, and new flakes are placed on the
 * understanding that Update follows in the same frame.
 */
#include "game/world/effects/TeleportDynamics.h"

#include <cmath>

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"

ZELK_REGISTER(icTeleportDynamics, Property("min_birth_rate", &icTeleportDynamics::m_min_birth_rate),
              Property("max_birth_rate", &icTeleportDynamics::m_max_birth_rate),
              Property("max_particles", &icTeleportDynamics::m_max_particles),
              Property("angular_velocity", &icTeleportDynamics::m_angular_velocity));

namespace {

using Engine = FcGraphicsEngine;

/// Births come in batches, one each time the viewer has moved this far, squared.
constexpr float kBatchDistanceSquared = 10;
/// A view that turns faster than this, in radians a second, is a sharp turn.
constexpr float kSharpTurn = 1.5707964f;
constexpr float kClosest = 25;  ///< Squared.

}  // namespace

// The stored spin is in radians, so it goes back to degrees before OnPropertiesChanged converts it
// again. Without that, a setting of 90 would reach the copy as about 1.57 degrees.
icTeleportDynamics::icTeleportDynamics(const icTeleportDynamics& other)
    : FiParticleDynamics(other),
      m_min_birth_rate(other.m_min_birth_rate),
      m_max_birth_rate(other.m_max_birth_rate),
      m_max_particles(other.m_max_particles),
      m_angular_velocity(FRadiansToDegrees(other.m_angular_velocity)) {
    OnPropertiesChanged();
}

std::unique_ptr<FcObject> icTeleportDynamics::Clone() const {
    return std::make_unique<icTeleportDynamics>(*this);
}

// Converts the spin in place, so the member must hold degrees on entry.
void icTeleportDynamics::OnPropertiesChanged() {
    constexpr uint32_t kCapacity = FcParticleBlock::kCapacity;
    const auto wanted = uint32_t(std::max(m_max_particles, 0));
    // Rounds up to whole blocks, with one at the least, and the maximum rises to match. If a block
    // held 32, a wish for 40 would give 2 blocks and a maximum of 64.
    const uint32_t blocks = std::max(1u, (wanted + kCapacity - 1) / kCapacity);
    m_blocks.resize(blocks);
    m_max_particles = int32_t(blocks * kCapacity);
    m_angular_velocity = FDegreesToRadians(m_angular_velocity);
}

void icTeleportDynamics::Begin() {
    m_active = true;
    // Movement from before the start must not count towards the first batch.
    m_accumulated_shift = {};
}

uint32_t icTeleportDynamics::ActiveParticles() const {
    uint32_t count = 0;
    for (const FcParticleBlock& block : m_blocks)
        count += block.Count();
    return count;
}

FcVector icTeleportDynamics::SpawnPosition(float speed, const FcVector& away) const {
    const float r = m_shell_radius;
    // Speed is in units a second. ChooseBirths passes exactly 0 to ask for a burst.
    if (speed < 1) {
        // A burst fills the whole shell; a slow viewer gets flakes on its surface.
        if (std::abs(speed) < kTolerance) {
            const FcVector direction = FnRandom::UnitVector();
            return direction * FnRandom::Between(0.1f * r, r);
        }
        return FnRandom::UnitVector() * r;
    }

    // Ahead of the viewer, within a narrow cone about its motion.
    const FcVector ahead = -away;
    // Any direction square to the motion will do. The product with the x axis vanishes when the
    // viewer moves along x, and the y axis then serves instead.
    FcVector first = FCrossProduct(ahead, FcVector::AxisX());
    if (first.Length() < kTolerance)
        first = FCrossProduct(ahead, FcVector::AxisY());
    if (first.Length() < kTolerance)
        first = FCrossProduct(ahead, FcVector::AxisZ());
    first.Normalise();
    const FcVector second = FCrossProduct(first, ahead).Normalised();
    const FcVector cone = FnRandom::ConeVector(0.2f);
    FcVector direction = first * cone.x + second * cone.y + ahead * cone.z;
    if (const float magnitude = direction.ApproxMagnitude(); magnitude >= kTolerance)
        direction /= magnitude;
    return direction * r;
}

bool icTeleportDynamics::ChooseBirths(const FcVector& shift, float seconds, float& births, float& speed) {
    const float moved = shift.LengthSquared();
    // One frame's move is set against the shell. With a radius of 320, a move of 500 clears the
    // cloud and asks for a full one; a move of 2500 clears it and bears nothing.
    if (moved > m_shell_radius * m_shell_radius) {
        // A jump: what was round the viewer is left behind.
        for (FcParticleBlock& block : m_blocks)
            block.Clear();
        if (moved > kLongestRefill * kLongestRefill)
            return false;
        births = float(m_max_particles);
        speed = 0;
        return true;
    }
    const FcVector forward = Engine::Instance().Camera().m_orientation.Row(2);
    // Rounding can take the product of two unit vectors just past 1, where acos has no answer;
    // hence the clamp.
    const float turn = std::acos(std::clamp(FDotProduct(forward, m_previous_forward), -1.0f, 1.0f));
    if (turn / seconds > kSharpTurn) {
        // Two fifths of the maximum, 40 for a maximum of 100, spread all round because the speed
        // is 0.
        births = 0.4f * float(m_max_particles);
        speed = 0;
    } else {
        births = seconds * m_rate;
    }
    m_previous_forward = forward;
    return true;
}

void icTeleportDynamics::Spawn() {
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    if (!m_active || std::abs(seconds) < kTolerance)
        return;
    const FiParticleEmitter* emitter = Emitter();
    const Engine::sViewport& viewport = Engine::Instance().Viewport();
    // Half the longer side of the viewport times the draw's radius: 640 by 480 with a radius of
    // 0.5 gives 160. With no emitter it is 0, and Update then drops every flake.
    m_shell_radius =
        0.5f * float(std::max(viewport.m_width, viewport.m_height)) * (emitter ? emitter->DrawRadius() : 0);

    const FcVector shift = FActiveFocusShift();
    const FcVector velocity = shift / seconds;
    m_accumulated_shift += shift;
    // The shifts add up as vectors, so movement to and fro cancels out and a viewer at rest sees
    // no births.
    if (m_accumulated_shift.LengthSquared() < kBatchDistanceSquared)
        return;
    m_accumulated_shift = {};
    float speed = velocity.Length();
    const FcVector away = speed > 0 ? velocity / speed : FcVector();

    // The countdown runs in births, not seconds: a rate of 30 holds for 30 flakes before another
    // is drawn at random.
    if (m_countdown <= 0) {
        m_rate = FnRandom::CentreWeighted(m_min_birth_rate, m_max_birth_rate);
        m_countdown = m_rate;
        m_accumulator = 0;
    }
    if (!ChooseBirths(shift, seconds, m_births, speed))
        return;
    m_accumulator += m_births;
    // One whole birth is not enough; the sum must pass 1. At 2.5 two flakes are born and 0.5
    // carries over to the next batch.
    if (!(m_accumulator > 1))
        return;

    // Full blocks are passed over. If all fill up, the births left over stay in the accumulator.
    for (FcParticleBlock& block : m_blocks) {
        while (m_accumulator > 1 && !block.IsFull()) {
            FcParticleBasic flake;
            flake.life = 1;
            // Update moves every flake by this frame's shift, and this one is placed for the new focus already.
            flake.position = SpawnPosition(speed, away) - shift;
            flake.rotation = FnRandom::Fraction() * 6.2831855f;
            flake.spin = FnRandom::Between(0, m_angular_velocity);
            block.Add(flake);
            m_accumulator -= 1;
            m_countdown -= 1;
        }
        if (!(m_accumulator > 1))
            break;
    }
}

// Runs on after End, so flakes already born live until they are culled. The argument only tells
// whether time has passed; the spin uses the game's frame time.
void icTeleportDynamics::Update(float seconds) {
    if (m_blocks.empty() || std::abs(seconds) < kTolerance)
        return;
    const FcVector shift = FActiveFocusShift();
    const float frame = FnTimeWin32::GameDeltaTimeSeconds();
    const float farthest = m_shell_radius * m_shell_radius;
    for (FcParticleBlock& block : m_blocks) {
        // The index stays put after a removal, so that whichever flake then holds the slot is
        // tested too.
        for (uint32_t i = 0; i < block.Count();) {
            FcParticleBasic& flake = block[i];
            flake.position += shift;
            flake.rotation += frame * flake.spin;
            const float distance = flake.position.LengthSquared();
            if (distance > farthest || distance < kClosest)
                block.Remove(i);
            else
                ++i;
        }
    }
}

void icTeleportDynamics::OnDisplay(FiParticleDraw& draw) const {
    for (const FcParticleBlock& block : m_blocks)
        if (!block.IsEmpty())
            draw.OnDisplay({block.begin(), block.end()});
}
