// These tests name an output that does not exist. The device then mixes into a loopback device, from which they take
// the samples themselves.

#define AL_ALEXT_PROTOTYPES
#include <numbers>

#include <AL/alext.h>
#include <gmock/gmock.h>

#include "engine/frame/media/SoundStreamManager.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/utils/object/Value.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TraceCapture.h"
#include "tools/writers/WaveWriter.h"

namespace {

using namespace std::chrono_literals;
using eKind = FiSoundDevice::eKind;

// A whole number of cycles fits into the twentieth of a second that Listen measures: 440 / 20 =
// 22.
constexpr float kToneFrequency = 440;
constexpr double kSilence = 1e-3;

/// One second of tone at half of full scale, in the first channel only.
void WriteTone(const std::string& path, const FcWaveFormat& format = {}) {
    // Samples are interleaved by channel and start at zero, so the channels after the first stay
    // silent.
    std::vector<float> samples(format.sample_rate * format.channels);
    for (uint32_t i = 0; i < format.sample_rate; ++i)
        samples[i * format.channels] = std::sin(2 * std::numbers::pi * kToneFrequency * i / format.sample_rate) / 2;
    WriteFile(path, FWriteWave(samples, format));
}

struct Heard {
    // A sum of both sides, good for comparing one sound with itself; a tone heard equally on both
    // counts twice.
    double Loudness() const { return left + right; }

    double left = 0;  ///< Root mean square, as a fraction of full scale.
    double right = 0;
    double frequency = 0;
};

class SoundDeviceALTest : public ResourceTest {
protected:
    void SetUp() override {
        m_clock.StartTimers(100ms);
        WriteTone("tone.wav");
        ASSERT_TRUE(FiSoundDevice::Create("alsound.fcSoundDeviceAL"));
        Device().SetProperty("output", FcValue(FcString("no such output")));
        ASSERT_TRUE(Device().Initialise(nullptr));
    }
    void TearDown() override {
        // Both calls are made after every test, including those that never create a stream manager
        // and the one that has already destroyed the device.
        FcSoundStreamManager::Destroy();
        FiSoundDevice::Destroy();
    }

    static FiSoundDevice& Device() { return *FiSoundDevice::Instance(); }

    // The caller owns the sound, and dropping it ends the loop. The request must be playable,
    // because CreateSound returns null for one that is not and Play is called unchecked.
    static std::unique_ptr<FiSound> Loop(eKind kind, const char* request = "sound:/tone") {
        std::unique_ptr<FiSound> sound = Device().CreateSound(kind, request);
        sound->Play(true);
        return sound;
    }

    /// Mixes a tenth of a second and measures its second half, by when any change has settled.
    static Heard Listen() {
        ALCdevice* output = alcGetContextsDevice(alcGetCurrentContext());
        ALCint rate = 0;
        alcGetIntegerv(output, ALC_FREQUENCY, 1, &rate);
        // Room for a twentieth of a second. It is filled twice, and the second filling overwrites
        // the first, which leaves just the settled half to measure.
        std::vector<std::array<int16_t, 2>> frames(rate / 20);
        for (int half = 0; half < 2; ++half)
            alcRenderSamplesSOFT(output, frames.data(), frames.size());

        Heard heard;
        // Starts at 1 because a crossing is found by comparing a frame with the one before it.
        for (size_t i = 1; i < frames.size(); ++i) {
            heard.left += std::pow(frames[i][0] / 32768.0, 2) / frames.size();
            heard.right += std::pow(frames[i][1] / 32768.0, 2) / frames.size();
            // Each rise through zero within a twentieth of a second stands for 20 Hz, so 22 of
            // them give 440. The result moves in steps of 20, which is why the tests allow 25: one
            // crossing may fall outside the window.
            heard.frequency += frames[i - 1][0] < 0 && frames[i][0] >= 0 ? 20 : 0;
        }
        return {std::sqrt(heard.left), std::sqrt(heard.right), heard.frequency};
    }

    /// Ten to the second.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, so that the device and then the streams see the new time in
            // the same tick. Rendering in Listen does not move this clock.
            m_clock.RunFrames(1, 100ms);
            Device().Tick();
            if (FcSoundStreamManager::Instance())
                FcSoundStreamManager::Instance()->Tick();
        }
    }

    SteppedClock m_clock;
    TraceCapture m_trace;
};

TEST_F(SoundDeviceALTest, WithoutAnOutputItSaysSoOnceAndSoundsStillTakeTheirTime) {
    const auto once = Device().CreateSound(eKind::Plain, "sound:/tone");
    const auto looped = Loop(eKind::Plain);
    EXPECT_EQ(once->Length(), 1);
    EXPECT_FALSE(once->IsPlaying());
    once->Play(false);
    // Nine ticks are 0.9 seconds of a one-second sound, and two more make 1.1. No samples are
    // taken meanwhile, so the sound must end by the clock and not by what has been mixed.
    Ticks(9);
    EXPECT_TRUE(once->IsPlaying());
    Ticks(2);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_TRUE(looped->IsPlaying());

    looped->Stop();
    EXPECT_LT(Listen().Loudness(), kSilence);
    EXPECT_THAT(m_trace.Text(), testing::HasSubstr("No audio output"));
    // The first and the last occurrence are the same, so there is one. The line before is needed,
    // since both searches would also agree on finding nothing.
    EXPECT_EQ(m_trace.Text().find("No audio output"), m_trace.Text().rfind("No audio output"));
}

TEST_F(SoundDeviceALTest, StandardErrorGetsNothingFromTheDrivers) {
    // It is the search for the default output that makes the drivers complain, and this machine may have one.
    Device().SetProperty("output", FcValue(FcString()));
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Device().Initialise(nullptr));
    const std::string printed = testing::internal::GetCapturedStderr();

    // SetUp has already left one such message in the trace. A second one means that the default
    // output could not be opened either, and then the device's own line is all that may be
    // printed.
    const bool silent = m_trace.Text().find("No audio output") != m_trace.Text().rfind("No audio output");
    EXPECT_EQ(printed, silent ? "No audio output is available; running without sound\n" : "");
}

TEST_F(SoundDeviceALTest, VolumesMultiplyAndPitchScalesTheFrequency) {
    const auto speech = Device().CreateSound(eKind::Plain, "sound:/tone", FiSoundDevice::eCategory::Speech);
    speech->Play(true);
    const Heard full = Listen();
    EXPECT_NEAR(full.frequency, kToneFrequency, 25);
    EXPECT_NEAR(full.left, full.right, 0.01);

    speech->SetVolume(0.5f);
    speech->SetPitch(2);
    Device().SetProperty("speech_volume", FcValue(0.5f));
    const Heard changed = Listen();
    Device().SetProperty("speech_volume", FcValue(1.0f));
    // Half the sound's own volume times half the category's gives a quarter.
    EXPECT_NEAR(changed.Loudness() / full.Loudness(), 0.25, 0.02);
    EXPECT_NEAR(changed.frequency, 2 * kToneFrequency, 25);
}

TEST_F(SoundDeviceALTest, EverySampleWidthSoundsAlike) {
    auto sound = Loop(eKind::Plain);
    const double expected = Listen().Loudness();
    for (const uint16_t bits : {8, 24, 32}) {
        const std::string name = "tone" + std::to_string(bits);
        WriteTone(name + ".wav", {1, 11025, bits});
        // The new loop replaces the old one, which is destroyed by the assignment, so a single
        // tone is measured.
        sound = Loop(eKind::Plain, ("sound:/" + name).c_str());
        EXPECT_NEAR(Listen().Loudness(), expected, 0.02) << bits;
    }
}

TEST_F(SoundDeviceALTest, SoundOnTheListenersLeftIsLouderOnTheLeft) {
    const auto sound = Loop(eKind::Positional);
    // The listener has not been set yet; in its starting pose it has -x on the left.
    sound->SetPosition({-20, 0, 0});
    Heard heard = Listen();
    EXPECT_GT(heard.left, 2 * heard.right);

    // Facing along +x from behind the sound, the listener has +z on the left. Its rotation has the rows right
    // (0, 0, -1), up and forward (1, 0, 0); the device is given the inverse.
    Device().SetListener({-20, 0, 30}, {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}, {});
    // Seen from the listener the sound is now at (0, 0, -30). Along the right row (0, 0, -1) that
    // comes to +30, so it is heard on the right.
    heard = Listen();
    EXPECT_GT(heard.right, 2 * heard.left);
}

TEST_F(SoundDeviceALTest, StereoKeepsItsSidesUnlessItIsPlaced) {
    // Two channels, of which only the left carries the tone.
    WriteTone("left.wav", {2});
    auto sound = Loop(eKind::Plain, "sound:/left");
    Heard heard = Listen();
    EXPECT_GT(heard.left, 2 * heard.right);

    // Once placed, the same file follows its position and not its channels: 20 to the right must
    // win over a tone recorded on the left.
    sound = Loop(eKind::Positional, "sound:/left");
    sound->SetPosition({20, 0, 0});
    heard = Listen();
    EXPECT_GT(heard.right, 2 * heard.left);
}

TEST_F(SoundDeviceALTest, FarIsQuieterAndBeyondTheRangeSilent) {
    const auto sound = Loop(eKind::Positional);
    // Up to a distance of 100 the sound keeps its full loudness. Beyond that it falls off as 100 /
    // distance, so at 400 a quarter is left.
    sound->SetRange(100, 0);
    // The comma operator moves the sound before Listen renders, and the value of Listen is what is
    // returned.
    const auto loudness_at = [&](float distance) { return sound->SetPosition({0, 0, distance}), Listen().Loudness(); };

    const double near = loudness_at(10);
    EXPECT_NEAR(loudness_at(100) / near, 1, 0.02);
    EXPECT_NEAR(loudness_at(400) / near, 0.25, 0.02);
    EXPECT_GT(loudness_at(sound->MaxRange() * 0.9f), kSilence);
    EXPECT_LT(loudness_at(sound->MaxRange() * 1.1f), kSilence);
    // Comparisons with NaN are false, so a plain test for "beyond the range" would let this
    // position through.
    EXPECT_LT(loudness_at(NAN), kSilence);
}

TEST_F(SoundDeviceALTest, OnlyRelativeSpeedShiftsThePitchAndOnlySoFar) {
    const auto sound = Loop(eKind::Positional);
    sound->SetPosition({0, 0, 50});
    // The sound stands at z = 50 and rushes towards the listener at the origin. However great the
    // speed, the pitch rises by no more than half.
    sound->SetVelocity({0, 0, -1e6});
    EXPECT_NEAR(Listen().frequency, 1.5 * kToneFrequency, 25);
    // The listener now moves at the same velocity, which leaves no relative speed and so no shift.
    Device().SetListener({}, {}, {0, 0, -1e6});
    EXPECT_NEAR(Listen().frequency, kToneFrequency, 25);
}

TEST_F(SoundDeviceALTest, StreamFadesInAndOut) {
    FcSoundStreamManager::Create();
    FcSoundStreamManager& streams = *FcSoundStreamManager::Instance();
    const auto loudness_after = [&](int ticks) { return Ticks(ticks), Listen().Loudness(); };

    streams.Play(FcSoundStreamManager::kMusic, "sound:/tone", true, true);
    // The first tick finds the fade at its start, still silent. Five more reach half of the
    // one-second fade, and ten after that are more than enough to finish it.
    EXPECT_LT(loudness_after(1), kSilence);
    const double half_way = loudness_after(5);
    const double full = loudness_after(10);
    EXPECT_NEAR(half_way / full, 0.5, 0.02);

    streams.Stop(FcSoundStreamManager::kMusic, true);
    // Eight of the ten ticks of the fade have passed, leaving 1 - 0.8 = 0.2. The next five go past
    // its end, where the stream must also have stopped playing.
    EXPECT_NEAR(loudness_after(8) / full, 0.2, 0.02);
    EXPECT_LT(loudness_after(5), kSilence);
    EXPECT_FALSE(streams.IsPlaying(FcSoundStreamManager::kMusic));
}

TEST_F(SoundDeviceALTest, OneResumeEndsAnyNumberOfSuspendsAndPauses) {
    const auto sound = Device().CreateSound(eKind::Plain, "sound:/tone");
    sound->Play(false);
    Device().Pause();
    // Two seconds, twice the length of the sound. It still counts as playing, because its time
    // stands still during the pause.
    Ticks(20);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_LT(Listen().Loudness(), kSilence);

    // Pause holds what was already playing but lets a sound started afterwards be heard. Suspend,
    // below, silences those as well.
    auto menu_cue = Loop(eKind::Plain);
    EXPECT_GT(Listen().Loudness(), 0.1);
    Device().Suspend();
    Device().Suspend();
    menu_cue->Play(false);
    EXPECT_LT(Listen().Loudness(), kSilence);

    // With the cue gone, what is heard after Resume can only be the first sound, which one call
    // has freed from a pause and two suspends.
    menu_cue.reset();
    Device().Resume();
    EXPECT_GT(Listen().Loudness(), 0.1);
}

TEST_F(SoundDeviceALTest, LowestPriorityGivesUpItsVoice) {
    const auto lowly = Device().CreateSound(eKind::Plain, "sound:/tone");
    lowly->SetPriority(1);
    lowly->Play(true);
    const auto stream = Loop(eKind::Streamed);

    // The vector keeps all 300 sounds alive and looping, more than there are voices, so the device
    // has to take one from somebody.
    std::vector<std::unique_ptr<FiSound>> crowd(300);
    std::ranges::generate(crowd, [] { return Loop(eKind::Positional); });
    EXPECT_FALSE(lowly->IsPlaying());
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_TRUE(crowd.back()->IsPlaying());

    // With the voices held by sounds of higher priority, Play finds none to take and leaves this
    // one stopped.
    lowly->Play(true);
    EXPECT_FALSE(lowly->IsPlaying());
}

TEST_F(SoundDeviceALTest, UnplayableFilesMakeNoSound) {
    WriteTone("surround.wav", {6});
    // In the format the channels come first and the rate second, so this is one channel at a rate
    // of zero.
    WriteFile("no_rate.wav", FWriteWave(std::vector<float>(8), {1, 0}));
    WriteFile("no_channels.wav", FWriteWave(std::vector<float>(8), {0}));
    // A single sample for two channels, so the file holds no complete frame.
    WriteFile("half_a_frame.wav", FWriteWave(std::vector<float>(1), {2}));
    for (const FcString name : {"missing", "surround", "no_rate", "no_channels", "half_a_frame"}) {
        for (const eKind kind : {eKind::Positional, eKind::Streamed})
            EXPECT_EQ(Device().CreateSound(kind, "sound:/" + name), nullptr) << name;
    }
}

TEST_F(SoundDeviceALTest, SoundMayOutliveTheDevice) {
    const auto sound = Loop(eKind::Positional);
    FiSoundDevice::Destroy();
    // From here on the sound has no device behind it. Calls must do nothing or return false, and
    // so must its destructor, which runs at the end of the test.
    sound->SetVolume(1);
    sound->Play(false);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_FALSE(sound->Load("sound:/tone"));
}

}  // namespace
