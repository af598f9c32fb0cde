/*
 * Joins one dynamics and one drawer into an effect with a lifetime and a place. DefaultBegin
 * starts the clock and the spawning, a tick runs the clock down before the dynamics spawn and
 * update, and display hands the drawer to the dynamics, which call it back with their particles.
 * The emitter owns both parts, and either may be missing. Each part keeps a plain pointer back, so
 * parts must go in through SetDynamics and SetDraw.
 */
#include "engine/graphics/particles/ParticleEmitter.h"

#include <cmath>

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/graphics/particles/ParticleDynamics.h"
#include "engine/utils/native/Time.h"

namespace {

// The old part is returned with its emitter pointer cleared, so a caller may keep it longer than
// the emitter. Ignoring the result destroys it.
template <typename Part>
std::unique_ptr<Part> Install(FiParticleEmitter& emitter, std::unique_ptr<Part>& slot, std::unique_ptr<Part> part) {
    if (slot)
        slot->SetEmitter(nullptr);
    if (part)
        part->SetEmitter(&emitter);
    return std::exchange(slot, std::move(part));
}

}  // namespace

ZELK_REGISTER_ABSTRACT(FiParticleEmitter, Property("time", &Self::m_settings, &sSettings::time),
                       Property("fixed_particles", &Self::m_settings, &sSettings::fixed_particles),
                       Property("respect_orientation", &Self::m_settings, &sSettings::respect_orientation));

std::unique_ptr<FiParticleEmitter> FiParticleEmitter::Create(const FcString& request) {
    return FCast<FiParticleEmitter>(FcObject::Create(request));
}

FiParticleEmitter::FiParticleEmitter() = default;
FiParticleEmitter::~FiParticleEmitter() = default;

// Unlike assignment, this does not take over the place or the remaining time.
FiParticleEmitter::FiParticleEmitter(const FiParticleEmitter& other) : FcObject(other), m_settings(other.m_settings) {
    CloneParts(other);
}

FiParticleEmitter& FiParticleEmitter::operator=(const FiParticleEmitter& other) {
    FcObject::operator=(other);
    m_settings = other.m_settings;
    m_place = other.m_place;
    m_remaining_time = other.m_remaining_time;
    CloneParts(other);
    return *this;
}

// A part can point back to just one emitter, so the parts are cloned rather than shared.
void FiParticleEmitter::CloneParts(const FiParticleEmitter& other) {
    SetDynamics(other.m_p_dynamics ? FClone(*other.m_p_dynamics) : nullptr);
    SetDraw(other.m_p_draw ? FClone(*other.m_p_draw) : nullptr);
}

std::unique_ptr<FiParticleDynamics> FiParticleEmitter::SetDynamics(std::unique_ptr<FiParticleDynamics> dynamics) {
    return Install(*this, m_p_dynamics, std::move(dynamics));
}

std::unique_ptr<FiParticleDraw> FiParticleEmitter::SetDraw(std::unique_ptr<FiParticleDraw> draw) {
    return Install(*this, m_p_draw, std::move(draw));
}

void FiParticleEmitter::Reset() {
    if (m_p_dynamics)
        m_p_dynamics->Reset();
    DefaultBegin();
}

// This is the share of time left, not the time gone by: with a time of 4 and 1 second to go it is
// 0.25. A time of zero gives 0 instead of a division by zero.
float FiParticleEmitter::Age() const {
    return std::abs(m_settings.time) < kTolerance || m_remaining_time < 0 ? 0 : m_remaining_time / m_settings.time;
}

// The last particles may still be flying when this turns false.
bool FiParticleEmitter::IsActive() const {
    return Eternal() || (m_p_dynamics && m_p_dynamics->IsActive());
}

FcVector FiParticleEmitter::Transform(const FcVector& position) const {
    // Turning comes before the move, so the emitter's own position is not rotated.
    const FcVector turned = RespectOrientation() ? position * Orientation() : position;
    return FixedParticles() ? turned + Position() : turned;
}

float FiParticleEmitter::Radius() const {
    return (m_p_dynamics ? m_p_dynamics->Radius() : 0) + DrawRadius();
}

float FiParticleEmitter::DrawRadius() const {
    return m_p_draw ? m_p_draw->Radius() : 0;
}

void FiParticleEmitter::DefaultBegin() {
    m_remaining_time = m_settings.time;
    // Whoever places the emitter must do so after this, or the place is lost.
    m_place.position = m_place.velocity = {};
    if (m_p_dynamics)
        m_p_dynamics->Begin();
}

void FiParticleEmitter::DefaultEnd() {
    if (m_p_dynamics)
        m_p_dynamics->End();
}

void FiParticleEmitter::DefaultOnTick() {
    if (Eternal() || std::isnan(m_settings.time))
        return;
    m_remaining_time -= FnTimeWin32::GameDeltaTimeSeconds();
    // The clock runs on below zero, so End is called again on later ticks and must bear that.
    if (m_remaining_time < 0)
        DefaultEnd();
}

void FiParticleEmitter::DefaultOnDisplay() {
    if (m_p_dynamics && m_p_draw)
        m_p_dynamics->OnDisplay(*m_p_draw);
}

ZELK_REGISTER(FcParticleEmitter);

FcParticleEmitter::FcParticleEmitter(std::unique_ptr<FiParticleDynamics> dynamics) {
    SetDynamics(std::move(dynamics));
}

std::unique_ptr<FcObject> FcParticleEmitter::Clone() const {
    return std::make_unique<FcParticleEmitter>(*this);
}

void FcParticleEmitter::OnTick() {
    // The clock goes first so that no particle is born once time is up. Spawn precedes Update so
    // that newborns count in this frame's bounds.
    DefaultOnTick();
    if (FiParticleDynamics* dynamics = Dynamics()) {
        dynamics->Spawn();
        dynamics->Update(FnTimeWin32::GameDeltaTimeSeconds());
    }
}
