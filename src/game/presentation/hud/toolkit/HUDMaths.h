#pragma once

#include <algorithm>
#include <cmath>

// Small sums that the HUD's readouts share. A reading that comes out not finite, such as the share of a store whose
// capacity is still 0, shows as nothing rather than as a bar that fills or empties at random.

/// The value, or 0 when it is NaN or infinite.
inline float FiniteOrZero(float value) {
    return std::isfinite(value) ? value : 0;
}

/// The share that a readout shows of a whole: 0 when the whole is 0 or not finite, or when the share itself comes
/// out not finite, so that a system with nothing configured reads empty rather than wild.
inline float ReadoutFraction(float part, float whole) {
    if (whole == 0 || !std::isfinite(whole))
        return 0;
    return FiniteOrZero(part / whole);
}

/// Held within 0 to 1, NaN counting as 0.
inline float FClamp01(float value) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
}

/// A step of at most `step` from the value towards the target, never past it.
template <typename T>
T FApproach(T value, T target, T step) {
    if (target > value)
        return std::min(value + step, target);
    if (target < value)
        return std::max(value - step, target);
    return value;
}

/// The part after the whole number, from 0 up to 1: how far a blink, a sweep or a turn that repeats once a unit
/// has got.
inline float FractionalPart(float value) {
    return value - std::floor(value);
}
