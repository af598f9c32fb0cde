#pragma once

#include <cmath>

/// The share that a readout shows of a whole: 0 when the whole is 0 or not a number, or when the share itself
/// comes out infinite or not a number, so that a system with nothing configured reads empty rather than wild.
inline float ReadoutFraction(float part, float whole) {
    if (whole == 0 || !std::isfinite(whole))
        return 0;
    const float fraction = part / whole;
    return std::isfinite(fraction) ? fraction : 0;
}

/// A fraction worked out by the caller, made finite the same way.
inline float FiniteOrZero(float fraction) {
    return std::isfinite(fraction) ? fraction : 0;
}
