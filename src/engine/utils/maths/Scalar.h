#pragma once

#include <limits>
#include <numbers>
#include <type_traits>

// Constants and small helpers for plain numbers. Angles are radians throughout the engine.

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;
constexpr float kHalfPi = kPi / 2;
constexpr float kLargestFloat = std::numeric_limits<float>::max();

/// Lengths, distances and cosines that differ by less than this count as equal.
constexpr float kTolerance = 1e-6f;

constexpr float FDegreesToRadians(float degrees) {
    return degrees * (kPi / 180);
}

constexpr float FRadiansToDegrees(float radians) {
    return radians * (180 / kPi);
}

template <typename T>
constexpr T FSquare(T value) {
    return value * value;
}

/// Blends numbers, vectors or colours: exactly `a` at t = 0 and `b` at t = 1. `t` is not clamped.
template <typename T, typename Fraction>
constexpr T FLerp(const T& a, const T& b, Fraction t) {
    return a * (1 - t) + b * t;
}

/// `value` held within [low, high]. Unlike with std::clamp, NaN gives `low` and the limits may cross (`high` wins).
template <typename T>
[[nodiscard]] constexpr T FClamped(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    const T raised = value >= low ? value : low;
    return raised > high ? high : raised;
}

/// FClamped, in place.
template <typename T>
constexpr void FClamp(T& value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    value = FClamped(value, low, high);
}

/// Converts a vector, matrix, plane, polygon or quaternion between single and double precision.
template <template <typename> class Value, typename From, typename To>
constexpr void FMathChangePrecision(const Value<From>& source, Value<To>& destination) {
    destination = Value<To>(source);
}
