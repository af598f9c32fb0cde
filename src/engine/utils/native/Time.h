#pragma once

#include <cstdint>

class FiClock;

/// The engine's time. Besides the raw clock there are two timers that move once a frame: application time,
/// which stops while the application is suspended, and game time, which also stops for a pause. Both advance
/// by the mean of the last eight frames, each capped at 100 ms, so that a stall never becomes one huge step.
/// Times are in milliseconds unless the name says otherwise, and wrap round.
class FnTimeWin32 {
public:
    struct sRealTime {
        uint32_t year = 0;
        uint32_t month = 0;  ///< From 1.
        uint32_t day = 0;    ///< From 1.
        uint32_t hour = 0;
        uint32_t minute = 0;
        uint32_t second = 0;
    };

    /// Takes time from this clock, or from the system's when null, and starts afresh: both timers stopped at 0.
    static void SetClock(FiClock* clock);
    static FiClock& Clock();

    /// A cycle is one nanosecond of the clock, so the 32-bit reading wraps every four seconds.
    static uint32_t SystemCycles() { return static_cast<uint32_t>(SystemCycles64()); }
    static uint64_t SystemCycles64();
    /// The cycles that taking one reading costs.
    static uint32_t SystemCyclesCost();
    static double CyclesPerSecond() { return m_cycles_per_second; }
    static double SecondsPerCycle() { return m_seconds_per_cycle; }
    static uint32_t SystemMilliseconds();
    /// The local date and time of day.
    static void ReadRealTime(sRealTime& time);

    /// Advances both timers. The first frame after a timer starts adds nothing to it.
    static void Tick();

    static uint32_t AppTime() { return m_app_time; }
    static uint32_t AppDeltaTime() { return m_app_delta_time; }
    static float AppDeltaTimeSeconds() { return m_app_delta_time_seconds; }
    static void AppTimerStart();
    static void AppTimerStop();

    static uint32_t GameTime() { return m_game_time; }
    static uint32_t GameDeltaTime() { return m_game_delta_time; }
    static float GameDeltaTimeSeconds() { return m_game_delta_time_seconds; }
    static bool IsGameTimerRunning();
    static void GameTimerStart();
    static void GameTimerStop();
    static void GameTimerReset();

    static constexpr double m_cycles_per_second = 1e9;
    static constexpr double m_seconds_per_cycle = 1 / m_cycles_per_second;

    static uint32_t m_app_time;
    static uint32_t m_app_delta_time;
    static float m_app_delta_time_seconds;
    static uint32_t m_game_time;
    static uint32_t m_game_delta_time;
    static float m_game_delta_time_seconds;
};
