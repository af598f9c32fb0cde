#pragma once

#include "engine/frame/media/CDAudioDevice.h"
#include "engine/frame/media/MovieDevice.h"
#include "tests/support/ScopedDevice.h"

/// A movie player whose movies are 320 by 200 and last a set number of Updates.
class FakeMovieDevice : public FiMovieDevice {
    ZELK_CLASS(FakeMovieDevice, FiMovieDevice)

public:
    /// The engine's device, which has to be a fake.
    static FakeMovieDevice& Get() { return *FCast<FakeMovieDevice>(Instance()); }
    void SwitchOn() {}

    void Terminate() override { StopPlayback(); }
    void Update() override;
    int32_t Play(const FcString& request, bool new_option, bool new_full_screen) override;
    bool IsPlaying() const override { return frames_left > 0; }
    FcString MovieName() const override { return movie; }
    void StopPlayback() override { frames_left = 0; }
    void SetViewport(const FcRect<int32_t>& rect) override { viewport = rect; }
    uint32_t MovieWidth() const override { return 320; }
    uint32_t MovieHeight() const override { return 200; }
    void ApplyVolume(float volume) override { applied_volume = volume; }

    int movie_frames = 3;  ///< With 0, Play fails.

    FcString movie;
    bool option = false;
    bool full_screen = false;
    int frames_left = 0;
    int frames_shown = 0;
    FcRect<int32_t> viewport;
    float applied_volume = -1;
};

class FakeCDAudioDevice : public FiCDAudioDevice {
    ZELK_CLASS(FakeCDAudioDevice, FiCDAudioDevice)
};
