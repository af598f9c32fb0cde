#pragma once

#include <cstdint>

/// The source of all the engine's time. It is the system's monotonic clock, unless a test has put another in
/// its place with FnTimeWin32::SetClock.
class FiClock {
public:
    virtual ~FiClock() = default;

    virtual uint64_t Nanoseconds() const = 0;
    /// Returns once the clock has moved on by that much.
    virtual void Sleep(uint32_t milliseconds) = 0;
};
