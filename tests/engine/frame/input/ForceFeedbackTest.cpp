/*
 * Checks when a force feedback effect is started, left running or stopped on the device. Each test
 * writes an effect description, creates the object from it and calls Play() once a frame on a
 * stepped clock, while the fake effect records every start and stop that reaches it.
 */
#include "engine/frame/input/ForceFeedback.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

// Asks with a magnitude but without the further flags that the shorter overload of Play() adds.
constexpr uint32_t kContinue = FcForceFeedback::kWithMagnitude;

class ForceFeedbackTest : public ResourceTest {
protected:
    ForceFeedbackTest() {
        // Two and a half frames of 100 ms, so the effect runs out between two calls and not
        // exactly on one.
        m_effect.duration = 0.25f;
        m_clock.StartTimers(100ms);
    }

    static std::unique_ptr<FcForceFeedback> Create(const std::string& properties) {
        WriteFile("effect.ini", "[Class]\r\nname = FcForceFeedback\r\n[Properties]\r\n" + properties);
        return FcForceFeedback::Create("ini:/effect");
    }

    /// Asks for the effect in that many frames, and marks those that started it with 'S'.
    std::string Continue(FcForceFeedback& feedback, int frames, float magnitude = 1) {
        std::string marks;
        for (int frame = 0; frame < frames; ++frame) {
            // Counted before Play(), which may add a start to the same list.
            const size_t starts = m_effect.starts.size();
            m_clock.RunFrames(1, 100ms);
            feedback.Play(kContinue, magnitude, {});
            marks += m_effect.starts.size() > starts ? 'S' : '.';
        }
        return marks;
    }

    SteppedClock m_clock;
    ScopedDevice<FakeInputDevice> m_input;
    // Refers into the fake device, so it must be declared after m_input.
    FakeEffect& m_effect = m_input->effects["rumble"];
};

TEST_F(ForceFeedbackTest, TimedEffectRunsOutInGameTimeBeforeItStartsAgain) {
    const auto feedback = Create("url = rumble\r\n");
    // At the fourth call 300 ms have passed and the effect is over, but that call does not start
    // it; the fifth does.
    EXPECT_EQ(Continue(*feedback, 5), "S...S");
    FnTimeWin32::GameTimerStop();
    // The last call above had just started the effect. With game time stopped it never runs out,
    // however many frames go by.
    EXPECT_EQ(Continue(*feedback, 6), "......");

    feedback->Play(0.5f, {1, 0, 0});
    EXPECT_EQ(m_effect.starts.back().flags, 5u);
    EXPECT_EQ(m_effect.starts.back().magnitude, 0.5f);
    EXPECT_EQ(m_effect.starts.back().direction, FcVector(1, 0, 0));
}

TEST_F(ForceFeedbackTest, InfiniteEffectRestartsAtOnceAndStopsWithoutMagnitude) {
    const auto feedback = Create("url = rumble\r\ninfinite = 1\r\n");
    EXPECT_EQ(Continue(*feedback, 4), "S..S");
    EXPECT_EQ(m_effect.starts.back().flags, 3u);
    // Three calls without magnitude stop the effect once, not once each.
    EXPECT_EQ(Continue(*feedback, 3, 0), "...");
    EXPECT_EQ(m_effect.stops, 1);
}

TEST_F(ForceFeedbackTest, EndlessDeviceEffectIsUpdatedByEveryCall) {
    m_effect.duration = FiForceFeedback::INFINITE_EFFECT;
    EXPECT_EQ(Continue(*Create("url = rumble\r\n"), 3), "SSS");
}

TEST_F(ForceFeedbackTest, NothingPlaysWithoutAnEffectOrAMagnitude) {
    Create("url = unknown\r\n")->Play();
    // Nothing has been started yet, so a magnitude of zero has nothing to stop either.
    Create("url = rumble\r\n")->Play(0);
    EXPECT_TRUE(m_effect.starts.empty());
    EXPECT_EQ(m_effect.stops, 0);
}

}  // namespace
