#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

/// Converts toward zero, for any input: a value out of range gives the nearest limit of the type, and NaN
/// gives 0. A plain cast is undefined for both, and data files and packets supply both.
template <std::integral Int = int32_t>
constexpr Int FTruncate(double value) {
    using Limits = std::numeric_limits<Int>;
    if (value >= static_cast<double>(Limits::max()))
        return Limits::max();
    if (value <= static_cast<double>(Limits::min()))
        return Limits::min();
    return value == value ? static_cast<Int>(value) : 0;
}
