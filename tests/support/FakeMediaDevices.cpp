#include "tests/support/FakeMediaDevices.h"

ZELK_REGISTER(FakeMovieDevice);
ZELK_REGISTER(FakeCDAudioDevice);

void FakeMovieDevice::Update() {
    if (IsPlaying()) {
        --frames_left;
        ++frames_shown;
    }
}

int32_t FakeMovieDevice::Play(const FcString& request, bool new_option, bool new_full_screen) {
    constexpr int32_t kFailed = 1;
    movie = request;
    option = new_option;
    full_screen = new_full_screen;
    frames_left = movie_frames;
    return IsPlaying() ? kStarted : kFailed;
}
