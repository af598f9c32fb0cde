/*
 * Runs a small state machine for each slot. Play only stores a request, and Tick later moves the
 * slot from Idle through FadingIn or Playing, then FadingOut or Stopping, back to Idle, where the
 * waiting request starts. Stop merely changes the state and leaves the work to Tick, whereas
 * StopAll acts on the sounds directly. Tick has to run every frame, as fades advance by the
 * frame's time.
 */
#include "engine/frame/media/SoundStreamManager.h"

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/utils/native/Time.h"

namespace {

using eCategory = FiSoundDevice::eCategory;

// In the order of eSlot. Ambience and effects share a category.
constexpr eCategory kSlotCategories[FcSoundStreamManager::kNumSlots] = {eCategory::Music, eCategory::Effect,
                                                                        eCategory::Effect, eCategory::Speech};

}  // namespace

FcSoundStreamManager* FcSoundStreamManager::m_p_instance = nullptr;

void FcSoundStreamManager::Create() {
    if (!m_p_instance)
        m_p_instance = new FcSoundStreamManager;
}

void FcSoundStreamManager::Destroy() {
    // The pointer is cleared before the destructor runs.
    delete std::exchange(m_p_instance, nullptr);
}

FcSoundStreamManager::FcSoundStreamManager() {
    FiSoundDevice* device = FiSoundDevice::Instance();
    // Without a device the slots keep null sounds, and Tick then does nothing.
    for (uint32_t slot = 0; device && slot < kNumSlots; ++slot)
        m_slots[slot].sound = device->CreateSound(FiSoundDevice::eKind::Streamed, {}, kSlotCategories[slot]);
}

FcSoundStreamManager::~FcSoundStreamManager() = default;

void FcSoundStreamManager::Play(eSlot slot, const FcString& request, bool fade_in, bool loop) {
    FcString name;
    // Replaces a request that is still waiting. A malformed one leaves it in place.
    if (FcResourceManager::NormaliseRequest(request, name))
        m_slots[slot].next = {name, fade_in, loop};
}

void FcSoundStreamManager::Stop(eSlot slot, bool fade) {
    eState& state = m_slots[slot].state;
    // A slot that is already stopping must not go back to fading. The waiting request is left
    // alone and starts once the slot is idle.
    if (state != eState::Idle && state != eState::Stopping)
        state = fade ? eState::FadingOut : eState::Stopping;
}

void FcSoundStreamManager::StopAll() {
    for (sSlot& slot : m_slots) {
        // An idle slot may have no sound at all, so it must be skipped before the sound is used.
        if (slot.state == eState::Idle)
            continue;
        if (slot.sound->IsPlaying())
            slot.sound->Stop();
        slot.current_name.MakeEmpty();
        slot.next = {};
        slot.state = eState::Idle;
    }
}

bool FcSoundStreamManager::IsPlaying(eSlot slot) const {
    return m_slots[slot].state != eState::Idle;
}

bool FcSoundStreamManager::IsPlaying(eSlot slot, const FcString& request) const {
    FcString name;
    return FcResourceManager::NormaliseRequest(request, name) &&
           (name == m_slots[slot].current_name || name == m_slots[slot].next.name);
}

FiSound* FcSoundStreamManager::Sound(eSlot slot) const {
    return m_slots[slot].sound.get();
}

void FcSoundStreamManager::Tick() {
    if (!Sound(kMusic))
        return;
    for (sSlot& slot : m_slots) {
        if (slot.sound)
            slot.Tick();
    }
}

void FcSoundStreamManager::sSlot::Tick() {
    switch (state) {
        case eState::Idle:
            if (!next.name.IsEmpty())
                StartNext();
            break;
        case eState::FadingIn:
            // A new request is not looked at until the fade has finished.
            if (Fade(1) >= 1)
                state = eState::Playing;
            break;
        case eState::Playing:
            // Either the sound has ended by itself or another one is wanted. A request for the
            // sound that is already playing does not interrupt it, but waits for its end.
            if (!sound->IsPlaying())
                state = eState::Stopping;
            else if (!next.name.IsEmpty() && next.name != current_name)
                state = next.fade_in ? eState::FadingOut : eState::Stopping;
            break;
        case eState::FadingOut:
            if (Fade(-1) <= 0)
                state = eState::Stopping;
            break;
        case eState::Stopping:
            // Takes at least two Ticks for a sound that still plays: one stops it, and a later one
            // finds it silent and frees the slot.
            if (sound->IsPlaying()) {
                sound->Stop();
            } else {
                current_name.MakeEmpty();
                state = eState::Idle;
            }
            break;
    }
}

void FcSoundStreamManager::sSlot::StartNext() {
    // Taken out first, since loading may run whole frames and so come back here.
    const sRequest request = std::exchange(next, {});
    // The slot stays idle and the request is already gone, so a failed load is not tried again.
    if (!sound->Load(request.name))
        return;
    // Set before Play, since a sound that was faded out has left the volume at 0, and a fade in
    // must not begin at full volume.
    sound->SetVolume(request.fade_in ? 0 : 1);
    state = request.fade_in ? eState::FadingIn : eState::Playing;
    sound->Play(request.loop);
    current_name = request.name;
}

float FcSoundStreamManager::sSlot::Fade(float direction) const {
    const float step = direction * FnTimeWin32::AppDeltaTimeSeconds() / m_fade_time;
    // The clamp lets a fade land exactly on 0 or 1, which Tick tests for. With a fade time of 1 s,
    // frames of 0.02 s take about 50 steps.
    const float volume = std::clamp(sound->Volume() + step, 0.0f, 1.0f);
    sound->SetVolume(volume);
    return volume;
}
