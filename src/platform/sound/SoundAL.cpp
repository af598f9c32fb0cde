/*
 * Plays one sound through an OpenAL source that Play creates and Stop deletes. The setters store
 * their values and call Refresh, which copies them to the source, starts or holds it as the
 * device's state demands, and frees it once it has run out. The device calls Refresh too, whenever
 * something that touches all sounds changes. A loaded buffer implies a live device, because Load
 * needs the device and Detach drops both.
 */
#include "platform/sound/SoundAL.h"

#include "engine/utils/maths/Scalar.h"
#include "platform/sound/SoundDeviceAL.h"

namespace {

using eKind = FiSoundDevice::eKind;

constexpr float kMinPitch = 1.0f / 16;
constexpr float kMaxPitch = 16;

/// Loudness falls with the inverse of the distance, so this many minimum ranges away it is down by 40 dB.
constexpr float kAudibleRanges = 100;

/// Ships easily outrun any speed of sound, so the Doppler shift is limited to that of this speed.
constexpr float kMaxDopplerSpeed = fcSoundDeviceAL::kSpeedOfSound / 3;

/// The engine looks along +z, and OpenAL along -z.
void SetVector(ALuint voice, ALenum parameter, const FcVector& vector) {
    alSource3f(voice, parameter, vector.x, vector.y, -vector.z);
}

}  // namespace

ZELK_REGISTER_ABSTRACT(fcSoundAL);

fcSoundAL::fcSoundAL(fcSoundDeviceAL& device, eKind kind, FiSoundDevice::eCategory category)
    : m_p_device(&device), m_kind(kind), m_category(category) {
    device.AddSound(*this);
}

void fcSoundAL::Detach() {
    Stop();
    m_p_buffer.reset();
    // The pointer is null afterwards, so a second Detach, as from the destructor after the device
    // has ended, does not remove the sound again.
    if (m_p_device)
        std::exchange(m_p_device, nullptr)->RemoveSound(*this);
}

bool fcSoundAL::Load(const FcString& request) {
    Stop();
    m_p_buffer = m_p_device ? m_p_device->LoadBuffer(request, m_kind) : nullptr;
    return m_p_buffer != nullptr;
}

void fcSoundAL::Play(bool loop) {
    // Gives up the sound's own voice first, so that MakeRoomFor does not count it or choose it as
    // the one to stop.
    Stop();
    if (!m_p_buffer || !m_p_device->MakeRoomFor(*this))
        return;
    alGenSources(1, &m_voice);
    alSourcei(m_voice, AL_BUFFER, static_cast<ALint>(m_p_buffer->Name()));
    alSourcei(m_voice, AL_LOOPING, loop);
    alSourcei(m_voice, AL_SOURCE_RELATIVE, AL_TRUE);
    // Lets a plain sound started during a pause be heard; the next Pause clears this, and the
    // sound is then held like the others.
    m_ignores_pause = m_kind == eKind::Plain;
    // The new source is in the initial state, neither stopped nor playing, so this call starts it,
    // or leaves it waiting while the device holds sounds.
    Refresh();
}

void fcSoundAL::Stop() {
    if (m_voice)
        alDeleteSources(1, &m_voice);
    m_voice = 0;
}

bool fcSoundAL::IsPlaying() const {
    // A voice that is paused or not yet started counts as playing; a sound without a voice does
    // not.
    return VoiceState() != AL_STOPPED;
}

float fcSoundAL::MaxRange() const {
    // With the default minimum range of 50 and no maximum set, this gives 5000.
    return m_max_range > 0 ? m_max_range : m_min_range * kAudibleRanges;
}

void fcSoundAL::SetVolume(float volume) {
    m_volume = FClamped(volume, 0, 1);
    Refresh();
}

void fcSoundAL::SetPitch(float pitch) {
    m_pitch = FClamped(pitch, kMinPitch, kMaxPitch);
    Refresh();
}

void fcSoundAL::SetPosition(const FcVector& position) {
    m_position = position;
    Refresh();
}

void fcSoundAL::SetVelocity(const FcVector& velocity) {
    m_velocity = velocity;
    Refresh();
}

void fcSoundAL::SetRange(float min_range, float max_range) {
    m_min_range = min_range > 0 ? min_range : kDefaultMinRange;
    m_max_range = max_range;
    Refresh();
}

void fcSoundAL::Refresh() {
    const ALint state = VoiceState();
    // A sound without a voice also reads as stopped, so a detached one returns here before its
    // null device is used.
    if (state == AL_STOPPED) {
        Stop();
        return;
    }

    // Out of earshot the voice is muted, not stopped, so the sound keeps its place and can be
    // heard again on coming nearer.
    const bool audible = m_kind != eKind::Positional || PlaceVoice();
    alSourcef(m_voice, AL_GAIN, audible ? m_volume * FClamped(fcSoundDeviceAL::CategoryVolume(m_category), 0, 1) : 0);
    alSourcef(m_voice, AL_PITCH, m_pitch);

    // Suspension holds every sound, while a pause passes over those that ignore it.
    const bool held = m_p_device->IsSuspended() || (m_p_device->IsPaused() && !m_ignores_pause);
    if (held && state == AL_PLAYING)
        alSourcePause(m_voice);
    else if (!held && state != AL_PLAYING)
        alSourcePlay(m_voice);
}

ALint fcSoundAL::VoiceState() const {
    ALint state = AL_STOPPED;
    if (m_voice)
        alGetSourcei(m_voice, AL_SOURCE_STATE, &state);
    return state;
}

// OpenAL's own listener never moves: every voice is placed relative to it.
bool fcSoundAL::PlaceVoice() const {
    const fcSoundDeviceAL::sListener& listener = m_p_device->Listener();
    // The offset is taken in the world and then turned into the listener's axes, as the source is
    // relative to the listener.
    const FcVector offset = (m_position - listener.position) * listener.from_world;
    if (!FFinite(offset) || offset.Length() > MaxRange())
        return false;

    const FcVector velocity = (m_velocity - listener.velocity) * listener.from_world;
    SetVector(m_voice, AL_POSITION, offset);
    // Keeps the direction and limits the speed to 3000 / 3 = 1000, so a relative speed of 4000 is
    // passed on as 1000.
    SetVector(m_voice, AL_VELOCITY, velocity.Normalised() * std::min(velocity.Length(), kMaxDopplerSpeed));
    alSourcef(m_voice, AL_REFERENCE_DISTANCE, m_min_range);
    return true;
}
