#pragma once

#include <cmath>

#include "engine/utils/maths/Vector.h"

/// A quaternion of any length, scalar part first. It starts as zero.
template <typename T>
struct FcGenericQuaternion {
    T w = 0;
    T x = 0;
    T y = 0;
    T z = 0;

    constexpr FcGenericQuaternion() = default;
    constexpr FcGenericQuaternion(T w_, T x_, T y_, T z_) : w(w_), x(x_), y(y_), z(z_) {}
    constexpr FcGenericQuaternion(T scalar, const FcGenericVector<T>& v) : w(scalar), x(v.x), y(v.y), z(v.z) {}
    template <typename U>
    constexpr explicit FcGenericQuaternion(const FcGenericQuaternion<U>& q)
        : w(T(q.w)), x(T(q.x)), y(T(q.y)), z(T(q.z)) {}

    constexpr FcGenericVector<T> VectorPart() const { return {x, y, z}; }
    constexpr T SquaredMagnitude() const { return w * w + x * x + y * y + z * z; }

    /// Scales to unit length, unless shorter than kTolerance.
    void Normalise() {
        const T length = std::sqrt(SquaredMagnitude());
        if (length >= kTolerance)
            *this = {w / length, VectorPart() / length};
    }

    constexpr FcGenericQuaternion operator-() const { return {-w, -x, -y, -z}; }
    constexpr FcGenericQuaternion operator+(const FcGenericQuaternion& q) const {
        return {w + q.w, VectorPart() + q.VectorPart()};
    }
    constexpr FcGenericQuaternion operator-(const FcGenericQuaternion& q) const { return *this + -q; }
    constexpr FcGenericQuaternion& operator+=(const FcGenericQuaternion& q) { return *this = *this + q; }
    friend constexpr FcGenericQuaternion operator*(const FcGenericQuaternion& q, T scale) {
        return {q.w * scale, q.VectorPart() * scale};
    }

    /// The Hamilton product.
    friend constexpr FcGenericQuaternion operator*(const FcGenericQuaternion& a, const FcGenericQuaternion& b) {
        const FcGenericVector<T> u = a.VectorPart();
        const FcGenericVector<T> v = b.VectorPart();
        return {a.w * b.w - FDotProduct(u, v), v * a.w + u * b.w + FCrossProduct(u, v)};
    }

    constexpr bool operator==(const FcGenericQuaternion&) const = default;
};

/// An orientation or a rotation. It starts as the identity. Nothing enforces the unit length: call Normalise
/// where rounding builds up.
///
/// `a * b` turns by b and then by a, the opposite order to matrices.
template <typename T>
struct FcGenericUnitQuaternion : FcGenericQuaternion<T> {
    using Quaternion = FcGenericQuaternion<T>;
    using Vector = FcGenericVector<T>;

    constexpr FcGenericUnitQuaternion() : Quaternion(1, 0, 0, 0) {}
    constexpr FcGenericUnitQuaternion(T w_, T x_, T y_, T z_) : Quaternion(w_, x_, y_, z_) {}
    constexpr FcGenericUnitQuaternion(T scalar, const Vector& v) : Quaternion(scalar, v) {}
    /// Takes the components as they are.
    template <typename U>
    constexpr explicit FcGenericUnitQuaternion(const FcGenericQuaternion<U>& q) : Quaternion(q) {}

    /// The axis may have any length but zero.
    static FcGenericUnitQuaternion FromAxisAngle(const Vector& axis, T angle) {
        return {std::cos(angle / 2), axis * (std::sin(angle / 2) / axis.Length())};
    }

    /// Banks about z, then pitches about x, then turns to the heading about y.
    static FcGenericUnitQuaternion FromEulerAngles(T heading, T pitch, T bank) {
        const T ch = std::cos(heading / 2), sh = std::sin(heading / 2);
        const T cp = std::cos(pitch / 2), sp = std::sin(pitch / 2);
        const T cb = std::cos(bank / 2), sb = std::sin(bank / 2);
        return {cb * ch * cp + sb * sh * sp, cb * ch * sp + sb * sh * cp, cb * sh * cp - sb * ch * sp,
                sb * ch * cp - cb * sh * sp};
    }

    void SetAxisAngle(const Vector& axis, T angle) { *this = FromAxisAngle(axis, angle); }
    void SetEulerAngles(T heading, T pitch, T bank) { *this = FromEulerAngles(heading, pitch, bank); }

    /// `v` turned by this rotation: the same as `v` times the rotation's matrix.
    [[nodiscard]] constexpr Vector Rotate(const Vector& v) const {
        const Vector twice_cross = FCrossProduct(this->VectorPart(), v) * 2;
        return v + twice_cross * this->w + FCrossProduct(this->VectorPart(), twice_cross);
    }

    friend constexpr FcGenericUnitQuaternion operator*(const FcGenericUnitQuaternion& a,
                                                       const FcGenericUnitQuaternion& b) {
        return FcGenericUnitQuaternion(Quaternion(a) * Quaternion(b));
    }
    constexpr FcGenericUnitQuaternion& operator*=(const FcGenericUnitQuaternion& q) { return *this = *this * q; }
};

using FcQuaternion = FcGenericQuaternion<float>;
using FcUnitQuaternion = FcGenericUnitQuaternion<float>;

template <typename T>
constexpr T FDotProduct(const FcGenericQuaternion<T>& a, const FcGenericQuaternion<T>& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
constexpr FcGenericQuaternion<T> FConjugate(const FcGenericQuaternion<T>& q) {
    return {q.w, -q.VectorPart()};
}

/// The rotation that undoes `q`.
template <typename T>
constexpr FcGenericUnitQuaternion<T> FInverse(const FcGenericUnitQuaternion<T>& q) {
    return {q.w, -q.VectorPart()};
}

/// False when any component is infinite or NaN.
template <typename T>
bool FFinite(const FcGenericQuaternion<T>& q) {
    return std::isfinite(q.w) && FFinite(q.VectorPart());
}

/// The shortest rotation from one unit vector to another. Opposite vectors always give a half turn about y.
template <typename T>
FcGenericUnitQuaternion<T> FRotationBetween(const FcGenericVector<T>& from, const FcGenericVector<T>& to) {
    using Rotation = FcGenericUnitQuaternion<T>;
    const T cosine = FDotProduct(from, to);
    if (std::abs(cosine - 1) < kTolerance)
        return {};
    if (std::abs(cosine + 1) < kTolerance)
        return Rotation::FromAxisAngle({0, 1, 0}, std::numbers::pi_v<T>);
    return Rotation::FromAxisAngle(FCrossProduct(from, to).Normalised(), std::acos(FClamped(cosine, -1, 1)));
}

/// Turns from `from` (t = 0) to `to` (t = 1) at a steady rate. It follows the arc between the two as they are given,
/// which is the long way round when their dot product is negative.
template <typename T>
FcGenericUnitQuaternion<T> FSlerp(const FcGenericUnitQuaternion<T>& from, const FcGenericUnitQuaternion<T>& to,
                                  std::type_identity_t<T> t) {
    const T cosine = FDotProduct(from, to);
    // A quaternion and its negative are the same orientation.
    if (1 + cosine <= kTolerance)
        return from;
    if (1 - cosine <= kTolerance)
        return FcGenericUnitQuaternion<T>(from * (1 - t) + to * t);
    const T arc = std::acos(cosine);
    const T sine = std::sin(arc);
    return FcGenericUnitQuaternion<T>(from * (std::sin((1 - t) * arc) / sine) + to * (std::sin(t * arc) / sine));
}
