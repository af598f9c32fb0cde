/*
 * Drives the stream manager against a fake sound device and a clock moved by hand, so that fades
 * and waiting requests can be checked tick by tick. The tests alternate requests with ticks,
 * because fades and waiting requests move on in Tick. The results are read from the fake sounds
 * and from the device's list of played requests.
 */
#include <gmock/gmock.h>

#include "engine/frame/media/SoundStreamManager.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr auto kMusic = FcSoundStreamManager::kMusic;
constexpr auto kSpeech = FcSoundStreamManager::kSpeech;

class SoundStreamManagerTest : public testing::Test {
protected:
    // Members are built before this body runs and destroyed after the destructor's, so the device
    // is there for as long as the manager holds its sounds.
    SoundStreamManagerTest() {
        m_clock.StartTimers(100ms);
        FcSoundStreamManager::Create();
    }
    ~SoundStreamManagerTest() override { FcSoundStreamManager::Destroy(); }

    static FcSoundStreamManager& Streams() { return *FcSoundStreamManager::Instance(); }
    static FakeSound& Music() { return *FCast<FakeSound>(Streams().Sound(kMusic)); }

    /// Ten to the second.
    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the tick, so that each tick finds 100 ms gone by.
            m_clock.RunFrames(1, 100ms);
            Streams().Tick();
        }
    }

    SteppedClock m_clock;
    ScopedDevice<FakeSoundDevice> m_device;
};

TEST_F(SoundStreamManagerTest, OwnsOneStreamForEachSlot) {
    std::vector<int> categories;
    for (const FakeSound* sound : m_device->sounds) {
        EXPECT_EQ(sound->kind, FiSoundDevice::eKind::Streamed);
        categories.push_back(static_cast<int>(sound->category));
    }
    EXPECT_THAT(categories, ElementsAre(2, 0, 0, 1));
    // The fixture's destructor calls Destroy again, so a second call must do no harm.
    FcSoundStreamManager::Destroy();
    EXPECT_TRUE(m_device->sounds.empty());
}

TEST_F(SoundStreamManagerTest, FadingRequestFadesTheOldOutAndThenTheNewIn) {
    Streams().Play(kMusic, "sound:/old", false, false);
    Ticks(1);
    EXPECT_EQ(Music().volume, 1);

    // Case and slash direction do not matter: this request is later reported as "sound:/new".
    Streams().Play(kMusic, "Sound:\\New", true, true);
    // Both the sound that is fading out and the request that waits behind it count as playing.
    EXPECT_TRUE(Streams().IsPlaying(kMusic, "sound:/OLD"));
    EXPECT_TRUE(Streams().IsPlaying(kMusic, "sound:/new"));
    Ticks(6);
    EXPECT_EQ(Music().request, "sound:/old");
    EXPECT_NEAR(Music().volume, 0.5, 1e-3);

    Ticks(13);
    EXPECT_EQ(Music().request, "sound:/new");
    EXPECT_TRUE(Music().playing && Music().looping);
    // The tolerance allows for a little over one tick's step of the fade, so the exact tick on
    // which the new sound starts does not matter.
    EXPECT_NEAR(Music().volume, 0.5, 0.11);
    EXPECT_FALSE(Streams().IsPlaying(kMusic, "sound:/old"));
    Ticks(10);
    EXPECT_EQ(Music().volume, 1);
}

TEST_F(SoundStreamManagerTest, PlainRequestCutsInButTheSameOneWaitsItsTurn) {
    // The first "sound:/b" replaces "sound:/a" at once, but the second does not restart it and
    // waits for it to end.
    for (const char* request : {"sound:/a", "sound:/b", "sound:/b"}) {
        Streams().Play(kMusic, request, false, false);
        Ticks(4);
    }
    EXPECT_THAT(m_device->played, ElementsAre("sound:/a", "sound:/b"));

    // Ending the sound by hand lets the waiting "sound:/b" start, which makes the third entry.
    Music().playing = false;
    Ticks(3);
    EXPECT_THAT(m_device->played, ElementsAre("sound:/a", "sound:/b", "sound:/b"));
}

TEST_F(SoundStreamManagerTest, StopFadesOrCuts) {
    // Stopping an idle slot must do nothing.
    Streams().Stop(kMusic, true);
    EXPECT_FALSE(Streams().IsPlaying(kMusic));

    Streams().Play(kMusic, "sound:/music", false, true);
    Streams().Play(kSpeech, "sound:/speech", false, false);
    Ticks(1);
    Streams().Stop(kMusic, true);
    Streams().Stop(kSpeech, false);
    Ticks(2);
    EXPECT_TRUE(Music().playing);
    EXPECT_FALSE(Streams().IsPlaying(kSpeech));
    Ticks(11);
    EXPECT_FALSE(Music().playing);
    EXPECT_FALSE(Streams().IsPlaying(kMusic));
}

TEST_F(SoundStreamManagerTest, StopAllAlsoDropsWhatWaitsBehindASound) {
    Streams().Play(kMusic, "sound:/a", false, true);
    Ticks(1);
    // This one waits for the first to fade out. Had StopAll left it waiting, it could start in the
    // ticks below.
    Streams().Play(kMusic, "sound:/b", true, true);
    Streams().StopAll();
    EXPECT_FALSE(Music().playing);
    Ticks(5);
    EXPECT_THAT(m_device->played, ElementsAre("sound:/a"));
}

TEST_F(SoundStreamManagerTest, BadRequestsAreDropped) {
    m_device->missing.insert("sound:/missing");
    for (const char* request : {"sound:/missing", "sound:/*", "untyped"}) {
        Streams().Play(kMusic, request, false, false);
        Ticks(1);
        // With no request given, IsPlaying asks about the slot as a whole; with one, it also finds
        // a request that still waits. Both must be false, so a bad request is not kept for another
        // try.
        EXPECT_FALSE(Streams().IsPlaying(kMusic) || Streams().IsPlaying(kMusic, request)) << request;
    }
}

TEST_F(SoundStreamManagerTest, SlotWithoutASoundIsSkipped) {
    // The manager takes its sounds when it is created, so it must be made again for the new limit
    // to count. The one sound goes to the music, and speech is left without.
    FcSoundStreamManager::Destroy();
    m_device->max_sounds = 1;
    FcSoundStreamManager::Create();

    Streams().Play(kMusic, "sound:/music", false, false);
    Streams().Play(kSpeech, "sound:/speech", false, false);
    Ticks(1);
    Streams().StopAll();
    EXPECT_THAT(m_device->played, ElementsAre("sound:/music"));
}

}  // namespace
