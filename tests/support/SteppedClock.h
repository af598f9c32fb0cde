#pragma once

#include <chrono>

#include "engine/utils/native/Clock.h"
#include "engine/utils/native/Time.h"

/// While one of these exists the engine's time moves only when told to, or when the engine sleeps. Both
/// making and destroying it put the application and game timers back to 0, stopped.
class SteppedClock : public FiClock {
public:
    SteppedClock() { FnTimeWin32::SetClock(this); }
    ~SteppedClock() override { FnTimeWin32::SetClock(nullptr); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    void Advance(std::chrono::nanoseconds time) { m_now += time; }

    /// Lets frames of that length pass, ticking the engine's timers after each.
    void RunFrames(int count, std::chrono::milliseconds length) {
        for (int i = 0; i < count; ++i) {
            Advance(length);
            FnTimeWin32::Tick();
        }
    }

    /// Starts both timers, still at 0, so that the very next frame of that length advances them by exactly that.
    void StartTimers(std::chrono::milliseconds frame_length) {
        constexpr int kSmoothedFrames = 8;
        RunFrames(kSmoothedFrames, frame_length);
        FnTimeWin32::AppTimerStart();
        FnTimeWin32::GameTimerStart();
        RunFrames(1, frame_length);
    }

    uint64_t Nanoseconds() const override { return m_now.count(); }
    void Sleep(uint32_t milliseconds) override { Advance(std::chrono::milliseconds(milliseconds)); }

private:
    std::chrono::nanoseconds m_now = std::chrono::seconds(1);
};
