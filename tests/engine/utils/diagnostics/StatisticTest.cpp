/*
 * Statistics are summed through groups, and timers are driven by a clock the tests move by hand,
 * so that elapsed times are exact. A timer adds the interval between Start and Stop to its value,
 * in the unit of the registry group it belongs to: microseconds for user timers, milliseconds for
 * load timers. Groups and children may be destroyed in either order.
 */
#include <gmock/gmock.h>

#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

class StatisticTest : public testing::Test {
protected:
    SteppedClock m_clock;
    FcStatisticRegistry& m_registry = FcStatisticRegistry::Instance();
};

TEST_F(StatisticTest, GroupSumsAndResetsTheChildrenThatAreAlive) {
    FcStatisticComposite group("group");
    auto first = std::make_unique<FcStatistic>("first", &group);
    FcStatistic second("second", &group);
    FcStatistic third("third", &group);
    first->IncrementValue(100);
    second.IncrementValue(20);
    third.DecrementValue(3);
    EXPECT_EQ(group.Value(), 117);

    // Destroying a child takes it out of the group, so its 100 goes too and 20 - 3 = 17 remains.
    // The newest child comes first.
    first.reset();
    ASSERT_EQ(group.ChildrenCount(), 2u);
    EXPECT_EQ(group.NthChild(0), &third);
    EXPECT_EQ(group.Value(), 17);

    group.Reset();
    EXPECT_EQ(second.Value(), 0);
}

TEST_F(StatisticTest, ChildMayOutliveItsGroup) {
    auto group = std::make_unique<FcStatisticComposite>("group");
    const FcStatistic child("child", group.get());
    // The group must clear the parent pointer of its surviving children, or they would point to
    // freed memory.
    group.reset();
    EXPECT_EQ(child.Parent(), nullptr);
}

TEST_F(StatisticTest, TimerAddsUpItsIntervalsInMicroseconds) {
    FcStatisticTimer timer("timer", m_registry.UserTimer());
    timer.Start();
    m_clock.Advance(300us);
    timer.Stop();
    m_clock.Advance(1s);
    // Stopping a stopped timer adds nothing, so the idle second is not counted.
    timer.Stop();
    EXPECT_EQ(timer.Value(), 300);

    timer.Start();
    m_clock.Advance(50us);
    // A reading includes the running interval, 300 + 50, and the timer goes on to 400.
    EXPECT_EQ(timer.Value(), 350);
    m_clock.Advance(50us);
    timer.Stop();
    EXPECT_EQ(timer.Value(), 400);
}

TEST_F(StatisticTest, ReadingARunningTimerKeepsOnlyItsWholeUnits) {
    FcStatisticTimer timer("timer", m_registry.UserTimer());
    timer.Start();
    m_clock.Advance(1500ns);
    EXPECT_EQ(timer.Value(), 1);
    m_clock.Advance(1500ns);
    // Each reading banks the whole microseconds and drops the rest: three times 1500 ns gives 3,
    // while 4500 ns read once gives 4.
    EXPECT_EQ(timer.Value(), 2);
    m_clock.Advance(1500ns);
    timer.Stop();
    EXPECT_EQ(timer.Value(), 3);

    FcStatisticTimer unread("unread", m_registry.UserTimer());
    unread.Start();
    m_clock.Advance(4500ns);
    unread.Stop();
    EXPECT_EQ(unread.Value(), 4);
}

TEST_F(StatisticTest, LoadTimerCountsMillisecondsOfTheOutermostScopeWithoutWrapping) {
    FcStatisticTimer timer("timer", m_registry.LoadTimer());
    {
        const FcScopedTimer outer(timer);
        m_clock.Advance(10s);
        {
            // The inner scope neither restarts nor ends the timing: 10 + 20 + 40 seconds are
            // counted once. In nanoseconds that total would not fit in 32 bits.
            const FcScopedTimer inner(timer);
            m_clock.Advance(20s);
        }
        m_clock.Advance(40s);
    }
    m_clock.Advance(1s);
    EXPECT_EQ(timer.Value(), 70'000);
}

TEST_F(StatisticTest, IntervalShorterThanTheCostOfAReadingAddsNothing) {
    // Each reading moves this clock on by its cost, so taking the time itself takes time.
    struct CostlyClock : SteppedClock {
        uint64_t Nanoseconds() const override { return now += cost; }
        mutable uint64_t now = 0;
        uint64_t cost = 5000;
    } clock;
    FnTimeWin32::SetClock(&clock);
    ASSERT_EQ(FnTimeWin32::SystemCyclesCost(), 5000u);

    // Start and Stop are now 2000 ns apart, less than the 5000 ns measured as the cost of a
    // reading. The interval must count as zero and not wrap below it.
    clock.cost = 2000;
    FcStatisticTimer timer("timer");
    timer.Start();
    timer.Stop();
    EXPECT_EQ(timer.Value(), 0);
}

TEST_F(StatisticTest, FrameTimersAreResetInDeveloperModeOnly) {
    FcStatisticTimer frame("frame", m_registry.SystemTimer());
    FcStatisticTimer load("load", m_registry.LoadTimer());
    frame.SetValue(5);
    load.SetValue(7);

    FcDeveloperMode::Enable(false);
    m_registry.ResetAllTimers();
    EXPECT_EQ(frame.Value(), 5);

    FcDeveloperMode::Enable(true);
    m_registry.ResetAllTimers();
    // The mode is shared by the whole process, so it is switched off again before the checks.
    FcDeveloperMode::Enable(false);
    EXPECT_EQ(frame.Value(), 0);
    EXPECT_EQ(load.Value(), 7);
}

}  // namespace
