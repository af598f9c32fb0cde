// FcWindow: the sound cues that all windows share.

#include "engine/gui/windows/Window.h"
#include "engine/resources/media/SoundDevice.h"

namespace {

bool IsCue(FcWindow::eSound cue) {
    return cue >= 0 && cue < FcWindow::kNumSounds;
}

}  // namespace

std::array<std::unique_ptr<FiSound>, FcWindow::kNumSounds> FcWindow::m_sounds;
std::array<FcString, FcWindow::kNumSounds> FcWindow::m_sound_urls;
// One slot for all windows, so a later QueueSound replaces a cue that has not been played yet.
FcWindow::eSound FcWindow::m_queued_sound_cue = kSoundNone;

void FcWindow::RegisterSound(const FcString& url, eSound cue) {
    if (!IsCue(cue))
        return;
    // Goes before the device check, so without a device the cue ends up silent instead of keeping
    // its former sound.
    m_sounds[cue].reset();
    if (FiSoundDevice* device = FiSoundDevice::Instance()) {
        m_sounds[cue] = device->CreateSound(FiSoundDevice::eKind::Plain, url);
        m_sound_urls[cue] = url;
    }
}

void FcWindow::UnregisterSounds() {
    m_sounds = {};
}

const FcString& FcWindow::SoundURL(eSound cue) {
    return IsCue(cue) ? m_sound_urls[cue] : FcString::EmptyString();
}

bool FcWindow::QueueSound(eSound cue) {
    if (!Sound(cue))
        return false;
    m_queued_sound_cue = cue;
    return true;
}

void FcWindow::PlayQueuedSoundCue() {
    // The slot is emptied before playing, because PlaySound leaves it alone when the cue has no
    // sound; a failed cue is thus not tried again.
    PlaySound(std::exchange(m_queued_sound_cue, kSoundNone));
}

bool FcWindow::PlaySound(eSound cue, bool loop) {
    FiSound* sound = Sound(cue);
    if (!sound)
        return false;
    StopSound(cue);
    sound->Play(loop);
    // A cue played directly also drops the queued one, even if that is a different cue.
    m_queued_sound_cue = kSoundNone;
    return true;
}

bool FcWindow::StopSound(eSound cue) {
    if (FiSound* sound = Sound(cue); sound && sound->IsPlaying())
        sound->Stop();
    return true;
}

FiSound* FcWindow::Sound(eSound cue) {
    return IsCue(cue) ? m_sounds[cue].get() : nullptr;
}
