/*
 * Does component-wise arithmetic on x and y pairs and converts them between int and float, where
 * the argument types of FConvert choose between FToFloat and FToInt.
 */
#pragma once

#include "engine/utils/maths/Truncate.h"

/// A position or an offset on the screen or in a texture: x to the right, y downward.
template <typename T>
struct FcPoint {
    T x = 0;
    T y = 0;

    constexpr FcPoint() = default;
    constexpr FcPoint(T x_, T y_) : x(x_), y(y_) {}

    constexpr FcPoint operator-() const { return {-x, -y}; }
    constexpr FcPoint operator+(const FcPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr FcPoint operator-(const FcPoint& p) const { return {x - p.x, y - p.y}; }
    constexpr FcPoint operator*(T scale) const { return {x * scale, y * scale}; }
    constexpr FcPoint& operator+=(const FcPoint& p) { return *this = *this + p; }
    constexpr FcPoint& operator-=(const FcPoint& p) { return *this = *this - p; }

    constexpr bool operator==(const FcPoint&) const = default;
};

// Whole numbers beyond 2^24 may round: 16777217 becomes 16777216.
constexpr FcPoint<float> FToFloat(const FcPoint<int>& point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

/// Truncates toward zero.
constexpr FcPoint<int> FToInt(const FcPoint<float>& point) {
    // Both -0.5 and 0.5 land on 0, and -1.5 on -1, so this is not a floor. NaN gives 0, and values
    // out of range stop at the int limits.
    return {FTruncate(point.x), FTruncate(point.y)};
}

constexpr void FConvert(const FcPoint<int>& source, FcPoint<float>& destination) {
    destination = FToFloat(source);
}

constexpr void FConvert(const FcPoint<float>& source, FcPoint<int>& destination) {
    destination = FToInt(source);
}
