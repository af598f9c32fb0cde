/*
 * Sound nodes share these steps: Settle prepares the values, the two create functions turn them
 * into a sound, and the free functions test the distance to the camera and move or stop the sound.
 */
#include "engine/graphics/nodes/SoundSettings.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/utils/maths/Random.h"

namespace {

constexpr float kLowestBend = 0.9f;
constexpr float kHighestBend = 1.1f;

}  // namespace

void FcSoundSettings::Settle() {
    FClamp(volume, 0, 1);
    FClamp(priority, 0, FiSound::kMaxPriority);
    // The factor lies between 0.9 and 1.1, and multiplies what is there: two calls on a bend of 1
    // can leave anything from 0.81 to 1.21.
    pitch_bend *= FLerp(kLowestBend, kHighestBend, FnRandom::Fraction());
}

std::unique_ptr<FiSound> FcSoundSettings::CreateSound(const FcString& request) const {
    FiSoundDevice* device = FiSoundDevice::Instance();
    if (!device || request.IsEmpty())
        return nullptr;

    std::unique_ptr<FiSound> sound = device->CreateSound(FiSoundDevice::eKind::Positional, request);
    if (sound) {
        sound->SetPitch(pitch_bend);
        sound->SetPriority(priority);
        sound->SetRange(min_range, 0);
    }
    return sound;
}

// For sounds whose volume stays put. A node that works out its volume each frame can use
// CreateSound and set it itself.
std::unique_ptr<FiSound> FcSoundSettings::CreateSoundAtVolume(const FcString& request) const {
    std::unique_ptr<FiSound> sound = CreateSound(request);
    if (sound)
        sound->SetVolume(volume);
    return sound;
}

// The box alone would let the corners through: with a range of 10, an offset of (8, 8, 0) is in
// the box, but 128 is more than 100, so it is out of earshot.
bool FIsInEarshot(const FiSceneNode& node, float range) {
    // The box test first, and then the squares, so that no root is taken and a negative range hears nothing.
    const FcVector offset = node.WorldPosition() - FcGraphicsEngine::Instance().Camera().m_position;
    const bool in_box = std::abs(offset.x) <= range && std::abs(offset.y) <= range && std::abs(offset.z) <= range;
    return in_box && offset.MagnitudeSquared() <= range * range;
}

void FMoveSoundTo(FiSound& sound, const FiSceneNode& node) {
    sound.SetPosition(node.WorldPosition());
    sound.SetVelocity(node.WorldVelocity());
}

void FStopSound(FiSound* sound) {
    if (sound && sound->IsPlaying())
        sound->Stop();
}
