#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/resources/media/SoundDevice.h"
#include "tests/support/ScopedDevice.h"

/// A sound that only remembers what it was told. It plays until it is stopped, or until the test clears `playing`.
class FakeSound : public FiSound {
    ZELK_CLASS(FakeSound, FiSound)

public:
    ~FakeSound() override;

    bool Load(const FcString& new_request) override;
    void Play(bool loop) override;
    void Stop() override { playing = false; }
    bool IsPlaying() const override { return playing; }
    float Length() const override { return length; }
    float MaxRange() const override { return max_range; }
    float Volume() const override { return volume; }
    void SetPriority(int32_t value) override { priority = value; }
    void SetVolume(float value) override { volume = value; }
    void SetPitch(float value) override { pitch = value; }
    void SetPosition(const FcVector& value) override { position = value; }
    void SetVelocity(const FcVector& value) override { velocity = value; }
    void SetRange(float minimum, float) override { min_range = minimum; }

    FiSoundDevice::eKind kind = FiSoundDevice::eKind::Plain;
    FiSoundDevice::eCategory category = FiSoundDevice::eCategory::Effect;
    std::string request;
    bool playing = false;
    bool looping = false;
    int plays = 0;
    float length = 0;
    float min_range = 0;
    float max_range = 0;
    float volume = 1;
    float pitch = 1;
    int32_t priority = 0;
    FcVector position;
    FcVector velocity;
};

/// A sound device that needs no files and makes no noise.
class FakeSoundDevice : public FiSoundDevice {
    ZELK_CLASS(FakeSoundDevice, FiSoundDevice)

public:
    /// The engine's device, which has to be a fake.
    static FakeSoundDevice& Get() { return *FCast<FakeSoundDevice>(Instance()); }
    void SwitchOn() { Initialise(nullptr); }

    /// The oldest live sound that has that request loaded, or null.
    FakeSound* Find(const std::string& request) const;

    bool Initialise(const void*) override { return initialised = initialise_succeeds; }
    void Terminate() override { initialised = false; }
    void Suspend() override { suspended = true; }
    void Pause() override { paused = true; }
    void Resume() override { suspended = paused = false; }
    void Tick() override { ++ticks; }
    std::unique_ptr<FiSound> CreateSound(eKind kind, const FcString& request,
                                         eCategory category = eCategory::Effect) override;
    void SetListener(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& velocity) override {
        listener = {position, orientation, velocity};
    }

    /// Static so that it can be set before the application makes the device. Put it back afterwards.
    static inline bool initialise_succeeds = true;

    std::set<std::string> missing;  ///< The requests that fail to load.
    size_t max_sounds = SIZE_MAX;   ///< No more can be alive at once.
    float sound_length = 1;         ///< These two are given to each new sound.
    float sound_range = 1000;

    std::vector<FakeSound*> sounds;   ///< Those alive, oldest first.
    std::vector<std::string> played;  ///< The request of every Play.
    bool initialised = false;
    bool suspended = false;
    bool paused = false;
    int ticks = 0;
    struct {
        FcVector position;
        FcMatrix3x3 orientation;
        FcVector velocity;
    } listener;
};
