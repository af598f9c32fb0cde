#pragma once

#include <cstdint>

#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"

/// One playable sound, made by FiSoundDevice::CreateSound. Deleting it stops it.
class FiSound : public FcObject {
    ZELK_CLASS(FiSound, FcObject)

public:
    static constexpr int32_t kMaxPriority = 10;

    /// Replaces the samples with those of a request such as "sound:/audio/hud/ping".
    virtual bool Load(const FcString& request) = 0;

    /// Starts from the beginning.
    virtual void Play(bool loop) = 0;
    virtual void Stop() = 0;
    /// Stays true while the device is paused or suspended.
    virtual bool IsPlaying() const = 0;

    /// Seconds.
    virtual float Length() const = 0;
    /// The distance beyond which the sound cannot be heard.
    virtual float MaxRange() const = 0;
    virtual float Volume() const = 0;

    /// From 0 to kMaxPriority. When the device runs out of voices, the lowest gives way.
    virtual void SetPriority(int32_t priority) = 0;
    /// From 0 to 1.
    virtual void SetVolume(float volume) = 0;
    /// A factor on the frequency.
    virtual void SetPitch(float pitch) = 0;

    /// These three matter only to a positional sound, and are in the listener's space and units.
    virtual void SetPosition(const FcVector& position) = 0;
    virtual void SetVelocity(const FcVector& velocity) = 0;
    /// The sound has its full volume within `min_range`. A `max_range` of 0 leaves that to the device.
    virtual void SetRange(float min_range, float max_range) = 0;

protected:
    FiSound() = default;
};
