#pragma once

#include <cstdint>

/// A stopwatch on the system clock. It starts stopped, at 0.
class FcTimer {
public:
    /// Back to 0, running or not as before.
    void Reset();
    void Start();
    void Stop();

    uint32_t ElapsedMilliseconds() const;
    bool IsRunning() const { return m_running; }

private:
    uint32_t m_start = 0;
    uint32_t m_accumulated = 0;
    bool m_running = false;
};
