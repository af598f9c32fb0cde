#include "tests/support/FakeSoundDevice.h"

#include <algorithm>

namespace {

/// Null for a sound that has outlived its device.
FakeSoundDevice* Device() {
    return FCast<FakeSoundDevice>(FiSoundDevice::Instance());
}

}  // namespace

ZELK_REGISTER(FakeSound);
ZELK_REGISTER(FakeSoundDevice);

FakeSound::~FakeSound() {
    if (Device())
        std::erase(Device()->sounds, this);
}

bool FakeSound::Load(const FcString& new_request) {
    const bool found = Device() && !Device()->missing.contains(new_request.CString());
    request = found ? new_request.CString() : "";
    playing = false;
    return found;
}

void FakeSound::Play(bool loop) {
    playing = true;
    looping = loop;
    ++plays;
    if (Device())
        Device()->played.push_back(request);
}

FakeSound* FakeSoundDevice::Find(const std::string& request) const {
    const auto found = std::ranges::find(sounds, request, &FakeSound::request);
    return found == sounds.end() ? nullptr : *found;
}

std::unique_ptr<FiSound> FakeSoundDevice::CreateSound(eKind kind, const FcString& request, eCategory category) {
    auto sound = std::make_unique<FakeSound>();
    if (sounds.size() >= max_sounds || !sound->Load(request))
        return nullptr;
    sound->kind = kind;
    sound->category = category;
    sound->length = sound_length;
    sound->max_range = sound_range;
    sounds.push_back(sound.get());
    return sound;
}
