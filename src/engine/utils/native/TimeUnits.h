#pragma once

#include <concepts>
#include <cstdint>

// The engine's clocks count whole milliseconds, while rates and durations are given in seconds.

constexpr uint32_t kMillisecondsPerSecond = 1000;

/// Worked out in the precision of the result.
template <std::floating_point Real = float>
constexpr Real FMillisecondsToSeconds(std::integral auto milliseconds) {
    return static_cast<Real>(milliseconds) * static_cast<Real>(0.001);
}
