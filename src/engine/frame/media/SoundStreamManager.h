#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/utils/text/String.h"

class FiSound;

/// Plays long sounds, such as music and speech, in four slots. A slot plays one sound at a time: a new request
/// waits until the current sound has been cut off or faded out. The manager exists only while there is a sound
/// device, and has to be destroyed first.
class FcSoundStreamManager {
public:
    enum eSlot : uint32_t { kMusic, kAmbience, kEffects, kSpeech, kNumSlots };

    static void Create();
    static void Destroy();
    static FcSoundStreamManager* Instance() { return m_p_instance; }

    /// Starts in a later Tick. With `fade_in`, the sound that it replaces fades out first. A request that is
    /// malformed or cannot be loaded is dropped.
    void Play(eSlot slot, const FcString& request, bool fade_in, bool loop);
    void Stop(eSlot slot, bool fade);
    /// At once.
    void StopAll();

    bool IsPlaying(eSlot slot) const;
    /// Also true for a request that is still waiting to start.
    bool IsPlaying(eSlot slot, const FcString& request) const;
    /// Null when the device could not make one.
    FiSound* Sound(eSlot slot) const;

    void Tick();

    static FcSoundStreamManager* m_p_instance;
    static constexpr float m_fade_time = 1;  ///< Seconds.

private:
    enum class eState { FadingIn, Playing, FadingOut, Stopping, Idle };

    struct sRequest {
        FcString name;  ///< Empty when nothing waits.
        bool fade_in = false;
        bool loop = false;
    };

    struct sSlot {
        void Tick();
        void StartNext();
        /// Moves the volume on by one frame's worth, up or down, and gives the result.
        float Fade(float direction) const;

        FcString current_name;
        sRequest next;
        std::unique_ptr<FiSound> sound;
        eState state = eState::Idle;
    };

    FcSoundStreamManager();
    ~FcSoundStreamManager();

    std::array<sSlot, kNumSlots> m_slots;
};
