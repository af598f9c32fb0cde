#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/resources/media/SoundDevice.h"
#include "platform/sound/OutputAL.h"
#include "platform/sound/SoundAL.h"

/// The sound device on OpenAL, "alsound.fcSoundDeviceAL". Its section of the configuration has `effects_volume`,
/// `speech_volume` and `music_volume`, each from 0 to 1, and `output`, the name of an OpenAL device. Without a
/// working output it runs silent.
class fcSoundDeviceAL : public FiSoundDevice {
    ZELK_CLASS(fcSoundDeviceAL, FiSoundDevice)

public:
    /// Metres a second. Far above that of air, to suit the speeds of spacecraft.
    static constexpr float kSpeedOfSound = 3000;

    struct sListener {
        FcVector position;
        FcMatrix3x3 from_world;
        FcVector velocity;
    };

    ~fcSoundDeviceAL() override { fcSoundDeviceAL::Terminate(); }

    bool Initialise(const void* window) override;
    void Terminate() override;
    void Suspend() override;
    void Pause() override;
    void Resume() override;
    void Tick() override;
    std::unique_ptr<FiSound> CreateSound(eKind kind, const FcString& request, eCategory category) override;
    void SetListener(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& velocity) override;
    void OnPropertiesChanged() override { RefreshSounds(); }

    // For the sounds.

    static float CategoryVolume(eCategory category);
    bool IsSuspended() const { return m_suspended; }
    bool IsPaused() const { return m_paused; }
    const sListener& Listener() const { return m_listener; }

    void AddSound(fcSoundAL& sound) { m_sounds.push_back(&sound); }
    void RemoveSound(fcSoundAL& sound) { std::erase(m_sounds, &sound); }
    /// Null when the request gives nothing playable.
    std::shared_ptr<fcBufferAL> LoadBuffer(const FcString& request, eKind kind);
    /// Whether the sound may have a voice. When all are taken, a sound that ranks no higher is stopped for it.
    bool MakeRoomFor(const fcSoundAL& sound);

private:
    static constexpr size_t kMaxVoices = 64;

    void RefreshSounds();

    static float m_effects_volume;
    static float m_speech_volume;
    static float m_music_volume;
    static FcString m_output_name;

    std::unique_ptr<fcOutputAL> m_p_output;  ///< Null until initialised.
    std::vector<fcSoundAL*> m_sounds;        ///< Oldest first.
    std::map<std::pair<FcString, eKind>, std::weak_ptr<fcBufferAL>> m_buffers;
    sListener m_listener;
    bool m_suspended = false;
    bool m_paused = false;
};
