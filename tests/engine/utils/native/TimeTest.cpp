/*
 * Tests frame timing, the stopwatch and sleeping against a clock that moves only when told to, so
 * that exact times can be expected. Frame lengths are smoothed as the mean of the last eight
 * samples, and most expected values follow from that. The application's time and the game's time
 * advance with the same frames, but only the game's can be paused here.
 */
#include <gmock/gmock.h>

#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/Timer.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

class TimeTest : public testing::Test {
protected:
    SteppedClock m_clock;
};

TEST_F(TimeTest, FirstFrameAddsNothingAndEarlyFramesAreMixedWithTheLongestOnes) {
    FnTimeWin32::AppTimerStart();
    m_clock.RunFrames(1, 10ms);
    EXPECT_EQ(FnTimeWin32::AppTime(), 0u);

    m_clock.RunFrames(1, 10ms);
    // Six samples of 100 and two of 10, with the eighths that the first frame's mean left over.
    EXPECT_EQ(FnTimeWin32::AppTime(), 78u);
    EXPECT_FLOAT_EQ(FnTimeWin32::AppDeltaTimeSeconds(), 0.078f);
    // Only the application's timer was started, so the game's time stands still.
    EXPECT_EQ(FnTimeWin32::GameTime(), 0u);
}

TEST_F(TimeTest, PauseStopsGameTimeOnly) {
    m_clock.StartTimers(20ms);
    m_clock.RunFrames(5, 20ms);
    FnTimeWin32::GameTimerStop();
    m_clock.RunFrames(10, 20ms);
    EXPECT_FALSE(FnTimeWin32::IsGameTimerRunning());
    EXPECT_EQ(FnTimeWin32::GameDeltaTimeSeconds(), 0);

    FnTimeWin32::GameTimerStart();
    m_clock.RunFrames(2, 20ms);
    FnTimeWin32::GameTimerStart();
    m_clock.RunFrames(1, 20ms);
    // Eight frames ran with the game timer on, but one of them adds nothing, which leaves 7 * 20 =
    // 140. The application counts all 18 frames: 360.
    EXPECT_EQ(FnTimeWin32::GameTime(), 140u);
    EXPECT_EQ(FnTimeWin32::AppTime(), 360u);

    FnTimeWin32::GameTimerReset();
    m_clock.RunFrames(1, 20ms);
    EXPECT_EQ(FnTimeWin32::GameTime(), 20u);
}

TEST_F(TimeTest, StallIsCappedAndSpreadOverEightFrames) {
    m_clock.StartTimers(20ms);
    m_clock.RunFrames(1, 5s);
    // The stall counts as 100 ms: (7 * 20 + 100) / 8 = 30. It stays among the eight samples for
    // seven more frames and drops out with the next.
    EXPECT_EQ(FnTimeWin32::GameDeltaTime(), 30u);
    m_clock.RunFrames(7, 20ms);
    EXPECT_EQ(FnTimeWin32::GameDeltaTime(), 30u);
    m_clock.RunFrames(1, 20ms);
    EXPECT_EQ(FnTimeWin32::GameDeltaTime(), 20u);
}

TEST_F(TimeTest, FrameTooShortToMeasureTakesNoTime) {
    m_clock.StartTimers(16ms);
    m_clock.RunFrames(1, 0ms);
    // The zero goes in as a sample like any other: 7 * 16 / 8 = 14.
    EXPECT_EQ(FnTimeWin32::AppDeltaTime(), 14u);
}

TEST_F(TimeTest, FramesShorterThanTwoMillisecondsAddUpToTheTimeThatPassed) {
    // The millisecond clock reads 1 and 2 in turn for frames of a millisecond and a half.
    m_clock.StartTimers(2ms);
    constexpr int kFrames = 1000;
    for (int frame = 0; frame < kFrames; ++frame) {
        m_clock.Advance(1500us);
        FnTimeWin32::Tick();
    }
    // Whole milliseconds alone would lose half of each frame and end near 1000, so the remainder
    // of each mean has to be carried on.
    EXPECT_NEAR(FnTimeWin32::GameTime(), 1500, 10);
    EXPECT_NEAR(FnTimeWin32::AppTime(), 1500, 10);
}

TEST_F(TimeTest, FramesKeepTheirLengthWhenTheMillisecondClockWraps) {
    // Puts the clock 100 ms short of its largest value, so that it passes zero during the frames
    // that follow.
    m_clock.Advance(std::chrono::milliseconds(UINT32_MAX - FnTimeWin32::SystemMilliseconds() - 100));
    m_clock.StartTimers(10ms);
    m_clock.RunFrames(10, 10ms);
    EXPECT_LT(FnTimeWin32::SystemMilliseconds(), 100u);
    EXPECT_EQ(FnTimeWin32::AppTime(), 100u);
}

TEST_F(TimeTest, StopwatchCountsOnlyWhileRunning) {
    FcTimer timer;
    timer.Start();
    m_clock.Advance(30ms);
    timer.Start();
    timer.Stop();
    m_clock.Advance(20ms);
    timer.Start();
    m_clock.Advance(10ms);
    // 30 + 10: the second Start does not begin anew, and the 20 ms while stopped are left out.
    EXPECT_EQ(timer.ElapsedMilliseconds(), 40u);

    timer.Reset();
    m_clock.Advance(5ms);
    // Reset clears the time but leaves the stopwatch running.
    EXPECT_EQ(timer.ElapsedMilliseconds(), 5u);
}

TEST_F(TimeTest, SleepInSecondsRoundsUp) {
    FcTimer timer;
    timer.Start();
    FnSystem::Sleep(0.0015);
    FnSystem::Sleep(0.1f);
    FnSystem::Sleep(-1.0f);
    FnSystem::Sleep(1000);
    // 0.0015 s becomes 2 ms, 0.1f stays 100 although the float lies slightly above a tenth, a
    // negative time adds nothing, and the integer is taken as milliseconds: 2 + 100 + 1000.
    EXPECT_EQ(timer.ElapsedMilliseconds(), 1102u);
}

}  // namespace
