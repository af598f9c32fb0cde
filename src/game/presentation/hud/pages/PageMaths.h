#pragma once

#include <algorithm>
#include <cmath>

// Small sums that the HUD's pages share. A reading that comes out not finite, such as the share of a store whose
// capacity is still 0, shows as nothing rather than as a bar that fills or empties at random.

/// The value, or 0 when it is NaN or infinite.
inline float FFinite(float value) {
    return std::isfinite(value) ? value : 0;
}

/// The quotient, or 0 when the denominator is 0 or either side is not finite.
inline float FSafeRatio(float numerator, float denominator) {
    if (denominator == 0 || !std::isfinite(denominator))
        return 0;
    return FFinite(numerator / denominator);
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
