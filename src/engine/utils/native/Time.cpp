/*
 * Turns a nanosecond clock into smoothed frame times that drive two timers. SetClock chooses the
 * source and resets everything derived from it. Tick then reads the clock once, smooths the step
 * and offers the same frame time to both timers, each of which counts it or not by its own state.
 * The timers write through references into the public static members of FnTimeWin32, which is
 * where the accessors read them.
 */
#include "engine/utils/native/Time.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <numeric>
#include <thread>
#include <utility>

#include "engine/utils/native/Clock.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

constexpr uint64_t kCyclesPerMillisecond = 1'000'000;

class cMonotonicClock : public FiClock {
public:
    uint64_t Nanoseconds() const override {
        return std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void Sleep(uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

/// Turns clock readings into the mean length of the last few frames.
class cFrameSmoother {
public:
    // Every sample starts at the 100 ms cap, so the first means are long: after one frame of 16 ms
    // the total is 716, which gives 89 and leaves 4 over.
    constexpr explicit cFrameSmoother(uint32_t now) : m_cumulative_time(now) { m_samples.fill(kLongestFrame); }

    uint32_t NextFrameTime(uint32_t now) {
        // The unsigned difference stays right when the clock wraps: from 4294967290 to 4 is 10 ms.
        // Whatever a frame takes beyond the cap is lost to both timers.
        m_samples[m_index] = std::min(now - std::exchange(m_cumulative_time, now), kLongestFrame);
        m_index = (m_index + 1) % kSampleCount;
        // What the whole milliseconds of the mean leave over goes into the next frame's, so that the frames add up
        // to the time that passed: at hundreds of frames a second the mean alone would lose a tenth of it or more,
        // and the game would run slow.
        const uint32_t total = std::accumulate(m_samples.begin(), m_samples.end(), m_left_over);
        // With frames of 2 and 3 ms in turn the samples add up to 20: that gives 2 and leaves 4,
        // then 24 gives 3 and leaves 0, so the mean of 2.5 is kept.
        m_left_over = total % kSampleCount;
        return total / kSampleCount;
    }

private:
    static constexpr uint32_t kSampleCount = 8;
    static constexpr uint32_t kLongestFrame = 100;

    std::array<uint32_t, kSampleCount> m_samples{};
    uint32_t m_index = 0;
    uint32_t m_cumulative_time = 0;  ///< The clock's reading at the last frame.
    uint32_t m_left_over = 0;        ///< Eighths of a millisecond that the last mean did not hand out.
};

/// Drives the public readings of the application timer or of the game timer.
struct sFrameTimer {
    // Starting a running timer changes nothing, so it does not lose a frame.
    void Start() {
        if (!active)
            active = just_restarted = true;
    }
    void Stop() {
        if (std::exchange(active, false))
            delta = 0;
    }
    void Advance(uint32_t frame_time) {
        // On the first advance after a start neither branch runs. The delta keeps the 0 that Stop
        // or Clear left, so time from before the start is not counted.
        if (!active) {
            delta = 0;
        } else if (!std::exchange(just_restarted, false)) {
            delta = frame_time;
            time += delta;
        }
        delta_seconds = FMillisecondsToSeconds(delta);
    }
    void Clear() {
        time = delta = 0;
        delta_seconds = 0;
        active = just_restarted = false;
    }

    uint32_t& time;
    uint32_t& delta;
    float& delta_seconds;
    bool active = false;
    bool just_restarted = false;
};

FiClock* g_p_clock = nullptr;
uint32_t g_cycles_cost = 0;
constinit cFrameSmoother g_frames(0);
constinit sFrameTimer g_app_timer{FnTimeWin32::m_app_time, FnTimeWin32::m_app_delta_time,
                                  FnTimeWin32::m_app_delta_time_seconds};
constinit sFrameTimer g_game_timer{FnTimeWin32::m_game_time, FnTimeWin32::m_game_delta_time,
                                   FnTimeWin32::m_game_delta_time_seconds};

uint32_t MeasureCyclesCost() {
    constexpr uint32_t kReadings = 10000;
    const uint64_t start = FnTimeWin32::SystemCycles64();
    for (uint32_t i = 0; i < kReadings; ++i)
        FnTimeWin32::SystemCycles64();
    // If the readings take 250,000 ns in all, the result is 25. The cost of the loop itself is
    // included.
    return static_cast<uint32_t>((FnTimeWin32::SystemCycles64() - start) / kReadings);
}

}  // namespace

uint32_t FnTimeWin32::m_app_time = 0;
uint32_t FnTimeWin32::m_app_delta_time = 0;
float FnTimeWin32::m_app_delta_time_seconds = 0;
uint32_t FnTimeWin32::m_game_time = 0;
uint32_t FnTimeWin32::m_game_delta_time = 0;
float FnTimeWin32::m_game_delta_time_seconds = 0;

void FnTimeWin32::SetClock(FiClock* clock) {
    // The clock has to be in place first, because the measurement and the smoother's first reading
    // both go through it.
    g_p_clock = clock;
    g_cycles_cost = MeasureCyclesCost();
    g_frames = cFrameSmoother(SystemMilliseconds());
    g_app_timer.Clear();
    g_game_timer.Clear();
}

FiClock& FnTimeWin32::Clock() {
    // Created on first use and never deleted, so it can still be read while static objects are
    // being destroyed.
    static auto* const system_clock = new cMonotonicClock;
    return g_p_clock ? *g_p_clock : *system_clock;
}

uint64_t FnTimeWin32::SystemCycles64() {
    return Clock().Nanoseconds();
}

uint32_t FnTimeWin32::SystemCyclesCost() {
    return g_cycles_cost;
}

uint32_t FnTimeWin32::SystemMilliseconds() {
    // The cast keeps the low 32 bits, so the reading wraps after about 49.7 days.
    return static_cast<uint32_t>(SystemCycles64() / kCyclesPerMillisecond);
}

void FnTimeWin32::ReadRealTime(sRealTime& time) {
    constexpr int kFirstYear = 1900;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time.year = local.tm_year + kFirstYear;
    time.month = local.tm_mon + 1;
    time.day = local.tm_mday;
    time.hour = local.tm_hour;
    time.minute = local.tm_min;
    time.second = local.tm_sec;
}

void FnTimeWin32::Tick() {
    const uint32_t frame_time = g_frames.NextFrameTime(SystemMilliseconds());
    g_app_timer.Advance(frame_time);
    g_game_timer.Advance(frame_time);
}

void FnTimeWin32::AppTimerStart() {
    g_app_timer.Start();
}

void FnTimeWin32::AppTimerStop() {
    g_app_timer.Stop();
}

bool FnTimeWin32::IsGameTimerRunning() {
    return g_game_timer.active;
}

void FnTimeWin32::GameTimerStart() {
    g_game_timer.Start();
}

void FnTimeWin32::GameTimerStop() {
    g_game_timer.Stop();
}

void FnTimeWin32::GameTimerReset() {
    m_game_time = 0;
    m_game_delta_time = 0;
}
