#pragma once

#include <cstdint>
#include <memory>

#include "engine/resources/media/Sound.h"

class FiSceneNode;

/// The properties that all the sound nodes have.
struct FcSoundSettings {
    /// For OnPropertiesChanged: brings the values into range, and bends the pitch by up to a tenth at random so that
    /// copies of one sound do not beat against each other. The bends add up from call to call.
    void Settle();
    /// A positional sound with all these settings but the volume. Null without a request or a sound device, or when it
    /// fails to load.
    std::unique_ptr<FiSound> CreateSound(const FcString& request) const;
    std::unique_ptr<FiSound> CreateSoundAtVolume(const FcString& request) const;

    float volume = 1;
    float pitch_bend = 1;
    int32_t priority = FiSound::kMaxPriority;
    float min_range = 0;
};

/// A loop starts within its range, but stops only beyond this multiple of it, so that it does not stutter at the edge.
constexpr float kLoopRangeMargin = 1.2f;

/// Whether the node is no further than that from the camera, which is where the listener is.
bool FIsInEarshot(const FiSceneNode& node, float range);
/// Gives the sound the node's world position and velocity.
void FMoveSoundTo(FiSound& sound, const FiSceneNode& node);
/// Does nothing for null or for a silent sound.
void FStopSound(FiSound* sound);
