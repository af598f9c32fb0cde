#pragma once

#include <concepts>
#include <cstdint>
#include <functional>

/// The engine's heartbeat. The host program calls Tick in a loop; each pass handles the waiting window events
/// and runs a frame of the game. Both of those live above this layer and are installed as callbacks.
class FnSystem {
public:
    enum class eTickResult { Continue = 0, Quit = 1 };
    using TickFunction = std::function<eTickResult()>;

    /// Call this first in `main`, in the folder that holds "zelk.ini". It starts the clock and writes the first
    /// trace line, which loads the configuration and ends the initial developer mode.
    static void StartUp();

    /// The function that handles every waiting event, stopping with Quit at a request to quit. May be null.
    static void SetEventPump(TickFunction pump);
    /// The function that runs one frame, and gives Quit once the game wants to. May be null.
    static void SetGameTick(TickFunction tick);

    static eTickResult Tick();
    /// Keeps the window alive from inside a long operation, by running a whole frame there, but only while tick
    /// recursion is enabled. The result may be dropped: the next Tick reports a quit again.
    static eTickResult ProgressTick();
    static void TickRecursionEnable() { m_tick_recursion_enabled = true; }
    static void TickRecursionDisable() { m_tick_recursion_enabled = false; }

    static void Sleep(uint32_t milliseconds);
    /// Rounds up to a whole millisecond.
    template <std::floating_point Seconds>
    static void Sleep(Seconds seconds) {
        SleepSeconds(static_cast<float>(seconds));
    }

    static bool m_tick_recursion_enabled;

private:
    static void SleepSeconds(float seconds);
};
