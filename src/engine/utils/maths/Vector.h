#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/utils/maths/Scalar.h"

/// A point or direction in space: x right, y up, z forward. Vectors are rows, and stand on the left of a matrix.
///
/// Floats (FcVector) carry everything local: directions, velocities, offsets and whatever is drawn. World positions
/// are doubles (FcDoubleVector), so that a whole star system keeps sub-metre precision.
template <typename T>
struct FcGenericVector {
    /// A vector shorter than this has no direction, and Normalise leaves it alone.
    static constexpr T kShortestLength = std::is_same_v<T, float> ? T(kTolerance) : T(1e-14);

    T x = 0;
    T y = 0;
    T z = 0;

    constexpr FcGenericVector() = default;
    constexpr FcGenericVector(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}
    template <typename U>
    constexpr explicit FcGenericVector(const FcGenericVector<U>& other) : x(T(other.x)), y(T(other.y)), z(T(other.z)) {}

    static constexpr FcGenericVector AxisX() { return {1, 0, 0}; }
    static constexpr FcGenericVector AxisY() { return {0, 1, 0}; }
    static constexpr FcGenericVector AxisZ() { return {0, 0, 1}; }

    /// Axis 0 is x, 1 is y and 2 is z.
    constexpr T& operator[](size_t axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr T operator[](size_t axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

    constexpr T MagnitudeSquared() const { return x * x + y * y + z * z; }
    constexpr T LengthSquared() const { return MagnitudeSquared(); }
    T Length() const { return std::sqrt(MagnitudeSquared()); }

    /// A rough length that needs no square root.
    T ApproxMagnitude() const {
        constexpr T kMinorWeight = 0.34375;
        constexpr T kRemainingWeight = 0.25;
        const T minor = std::min(std::abs(y), std::abs(z));
        const T major = std::max(std::abs(y), std::abs(z));
        return std::max(std::abs(x), major) + kMinorWeight * minor + kRemainingWeight * std::min(std::abs(x), major);
    }

    /// Scales to unit length, unless shorter than kShortestLength.
    void Normalise() { *this = Normalised(); }
    [[nodiscard]] FcGenericVector Normalised() const {
        const T length = Length();
        return length >= kShortestLength ? *this / length : *this;
    }

    constexpr FcGenericVector operator-() const { return {-x, -y, -z}; }
    constexpr FcGenericVector operator+(const FcGenericVector& v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr FcGenericVector operator-(const FcGenericVector& v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr FcGenericVector operator*(T scale) const { return {x * scale, y * scale, z * scale}; }
    constexpr FcGenericVector operator/(T divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    friend constexpr FcGenericVector operator*(T scale, const FcGenericVector& v) { return v * scale; }

    constexpr FcGenericVector& operator+=(const FcGenericVector& v) { return *this = *this + v; }
    constexpr FcGenericVector& operator-=(const FcGenericVector& v) { return *this = *this - v; }
    constexpr FcGenericVector& operator*=(T scale) { return *this = *this * scale; }
    constexpr FcGenericVector& operator/=(T divisor) { return *this = *this / divisor; }

    constexpr bool operator==(const FcGenericVector&) const = default;
};

using FcVector = FcGenericVector<float>;
using FcDoubleVector = FcGenericVector<double>;

template <typename T>
constexpr T FDotProduct(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
constexpr FcGenericVector<T> FCrossProduct(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// Each component of `a` times the same component of `b`.
template <typename T>
constexpr FcGenericVector<T> FComponentProduct(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

template <typename T>
constexpr FcGenericVector<T> FComponentMin(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

template <typename T>
constexpr FcGenericVector<T> FComponentMax(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

template <typename T>
constexpr T FDistanceSquared(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return (a - b).MagnitudeSquared();
}

template <typename T>
T FDistance(const FcGenericVector<T>& a, const FcGenericVector<T>& b) {
    return (a - b).Length();
}

/// False when any component is infinite or NaN.
template <typename T>
bool FFinite(const FcGenericVector<T>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

/// The offset a - b between two world positions, formed before any precision is dropped.
[[nodiscard]] constexpr FcVector FPositionSubtract(const FcDoubleVector& a, const FcDoubleVector& b) {
    return FcVector(a - b);
}

constexpr void FPositionSubtract(const FcDoubleVector& a, const FcDoubleVector& b, FcVector& out) {
    out = FPositionSubtract(a, b);
}

/// Moves a world position, in place, by a local offset.
constexpr void FPositionAdd(FcDoubleVector& position, const FcVector& offset) {
    position += FcDoubleVector(offset);
}

constexpr void FPositionAdd(const FcDoubleVector& position, const FcVector& offset, FcDoubleVector& out) {
    out = position + FcDoubleVector(offset);
}
