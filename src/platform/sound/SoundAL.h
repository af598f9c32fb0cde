#pragma once

#include <memory>

#include "engine/resources/media/SoundDevice.h"
#include "platform/sound/BufferAL.h"

class fcSoundDeviceAL;

/// A sound of the OpenAL device. It has a voice, an OpenAL source, only while it plays, so any number of sounds can
/// exist. One that outlives its device stays silent.
class fcSoundAL : public FiSound {
    ZELK_CLASS(fcSoundAL, FiSound)

public:
    fcSoundAL(fcSoundDeviceAL& device, FiSoundDevice::eKind kind, FiSoundDevice::eCategory category);
    ~fcSoundAL() override { Detach(); }

    bool Load(const FcString& request) override;
    void Play(bool loop) override;
    void Stop() override;
    bool IsPlaying() const override;

    float Length() const override { return m_p_buffer ? m_p_buffer->Length() : 0; }
    float MaxRange() const override;
    float Volume() const override { return m_volume; }

    void SetPriority(int32_t priority) override { m_priority = priority; }
    void SetVolume(float volume) override;
    void SetPitch(float pitch) override;
    void SetPosition(const FcVector& position) override;
    void SetVelocity(const FcVector& velocity) override;
    void SetRange(float min_range, float max_range) override;

    // For the device.

    /// Streams outrank every other sound.
    int32_t Rank() const { return m_kind == FiSoundDevice::eKind::Streamed ? kMaxPriority + 1 : m_priority; }
    void OnPause() { m_ignores_pause = false; }
    /// Brings the voice into line with the sound's settings and the device's, or frees it when the sound has ended.
    void Refresh();
    /// Gives up everything that belongs to the device.
    void Detach();

private:
    static constexpr float kDefaultMinRange = 50;  ///< Metres.

    ALint VoiceState() const;
    /// Gives false when the sound is out of earshot.
    bool PlaceVoice() const;

    fcSoundDeviceAL* m_p_device = nullptr;
    FiSoundDevice::eKind m_kind = FiSoundDevice::eKind::Plain;
    FiSoundDevice::eCategory m_category = FiSoundDevice::eCategory::Effect;
    std::shared_ptr<fcBufferAL> m_p_buffer;
    ALuint m_voice = 0;
    bool m_ignores_pause = false;  ///< A plain sound that was started after the pause began.

    int32_t m_priority = kMaxPriority;
    float m_volume = 1;
    float m_pitch = 1;
    FcVector m_position;
    FcVector m_velocity;
    float m_min_range = kDefaultMinRange;
    float m_max_range = 0;
};
