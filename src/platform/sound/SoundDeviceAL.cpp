/*
 * Keeps the list of sounds and the output they play on, and shares loaded buffers between them.
 * Sounds add themselves on construction and remove themselves in Detach; the device does not own
 * them. Suspend, Pause, Resume, SetListener and Tick change the shared state and then refresh
 * every sound, which reads that state back from here. Initialise must succeed before CreateSound
 * gives anything.
 */
#include "platform/sound/SoundDeviceAL.h"

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/Waveform.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/Time.h"

namespace {

/// A stream is long and played once, so it goes from its file to OpenAL without staying on as a resource. It goes
/// whole, and so plays on through a long load, when nobody would be there to refill it.
std::shared_ptr<fcBufferAL> ReadStream(const FcString& request) {
    FcWaveform waveform;
    waveform.Load(FcResourceManager::Instance().FindFile(request).get());
    return fcBufferAL::Create(waveform, false);
}

std::shared_ptr<fcBufferAL> ReadResource(const FcString& request, bool mono) {
    const FcPtr<FcWaveform> waveform = FcResourceManager::Instance().Load<FcWaveform>(request);
    return waveform ? fcBufferAL::Create(*waveform, mono) : nullptr;
}

}  // namespace

float fcSoundDeviceAL::m_effects_volume = 1;
float fcSoundDeviceAL::m_speech_volume = 1;
float fcSoundDeviceAL::m_music_volume = 1;
FcString fcSoundDeviceAL::m_output_name;

ZELK_REGISTER(fcSoundDeviceAL, StaticProperty("effects_volume", &m_effects_volume),
              StaticProperty("speech_volume", &m_speech_volume), StaticProperty("music_volume", &m_music_volume),
              StaticProperty("output", &m_output_name));

bool fcSoundDeviceAL::Initialise(const void*) {
    // Sounds from an earlier start are detached here and stay silent; they do not move over to the
    // new output.
    Terminate();
    m_p_output = fcOutputAL::Open(m_output_name);
    if (m_p_output)
        alSpeedOfSound(kSpeedOfSound);
    return m_p_output != nullptr;
}

void fcSoundDeviceAL::Terminate() {
    // Detach takes the sound out of this list, which ends the loop and would upset an iterator
    // over it. The output goes last, since deleting the voices needs its context.
    while (!m_sounds.empty())
        m_sounds.back()->Detach();
    m_buffers.clear();
    m_p_output.reset();
}

void fcSoundDeviceAL::Suspend() {
    m_suspended = true;
    RefreshSounds();
}

void fcSoundDeviceAL::Pause() {
    m_paused = true;
    // Must come before the refresh, so that plain sounds started during an earlier pause are held
    // by this one.
    std::ranges::for_each(m_sounds, &fcSoundAL::OnPause);
    RefreshSounds();
}

void fcSoundDeviceAL::Resume() {
    // One call ends both states, however many calls to Suspend or Pause came before.
    m_suspended = false;
    m_paused = false;
    RefreshSounds();
}

void fcSoundDeviceAL::Tick() {
    // The silent output is moved on first, so that sounds ending in that time are freed by the
    // refresh below.
    if (m_p_output)
        m_p_output->Advance(FnTimeWin32::AppDeltaTimeSeconds());
    RefreshSounds();
}

std::unique_ptr<FiSound> fcSoundDeviceAL::CreateSound(eKind kind, const FcString& request, eCategory category) {
    if (!m_p_output)
        return nullptr;
    auto sound = std::make_unique<fcSoundAL>(*this, kind, category);
    // An empty request gives a sound with no buffer, to be filled by a later Load.
    if (!request.IsEmpty() && !sound->Load(request))
        return nullptr;
    return sound;
}

void fcSoundDeviceAL::SetListener(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& velocity) {
    m_listener = {position, orientation, velocity};
    RefreshSounds();
}

float fcSoundDeviceAL::CategoryVolume(eCategory category) {
    switch (category) {
        case eCategory::Speech: return m_speech_volume;
        case eCategory::Music: return m_music_volume;
        default: return m_effects_volume;
    }
}

std::shared_ptr<fcBufferAL> fcSoundDeviceAL::LoadBuffer(const FcString& request, eKind kind) {
    // The kind is part of the key because a positional sound is loaded as mono, which OpenAL needs
    // to place it, while a plain one from the same request is not. The map holds weak references,
    // so a buffer lasts as long as some sound uses it and is read again after that.
    std::shared_ptr<fcBufferAL> buffer = m_buffers[{request, kind}].lock();
    if (!buffer)
        buffer = kind == eKind::Streamed ? ReadStream(request) : ReadResource(request, kind == eKind::Positional);
    if (!buffer)
        FDebugTraceEngine(kTraceWarning, "The sound \"%s\" is missing, or is not PCM\n", request.CString());
    // After a failure the entry stays empty, so the next request tries the load again.
    m_buffers[{request, kind}] = buffer;
    return buffer;
}

bool fcSoundDeviceAL::MakeRoomFor(const fcSoundAL& sound) {
    std::vector<fcSoundAL*> playing;
    std::ranges::copy_if(m_sounds, std::back_inserter(playing), &fcSoundAL::IsPlaying);
    if (playing.size() < kMaxVoices)
        return true;

    // Among equal ranks the first is taken, which is the one created earliest. With 64 sounds
    // playing and the lowest at rank 3, a new sound of rank 3 replaces it, and one of rank 2 is
    // refused.
    fcSoundAL* lowest = std::ranges::min(playing, {}, &fcSoundAL::Rank);
    if (lowest->Rank() > sound.Rank())
        return false;
    lowest->Stop();
    return true;
}

void fcSoundDeviceAL::RefreshSounds() {
    std::ranges::for_each(m_sounds, &fcSoundAL::Refresh);
}
