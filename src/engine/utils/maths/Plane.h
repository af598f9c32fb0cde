#pragma once

#include "engine/utils/maths/Matrix4x4.h"

/// The points p for which normal . p + d = 0. The normal points to the plane's front.
template <typename T>
struct FcGenericPlane {
    using Vector = FcGenericVector<T>;

    Vector normal;
    T d = 0;

    constexpr FcGenericPlane() = default;
    constexpr FcGenericPlane(const Vector& normal_, T d_) : normal(normal_), d(d_) {}
    constexpr FcGenericPlane(T x, T y, T z, T d_) : normal(x, y, z), d(d_) {}
    template <typename U>
    constexpr explicit FcGenericPlane(const FcGenericPlane<U>& other) : normal(other.normal), d(T(other.d)) {}

    static constexpr FcGenericPlane FromPointAndNormal(const Vector& point, const Vector& normal) {
        return {normal, -FDotProduct(normal, point)};
    }

    /// The plane with the unit normal along (b - a) x (c - a). Points in a line give the zero plane.
    static FcGenericPlane FromPoints(const Vector& a, const Vector& b, const Vector& c) {
        return FromPointAndNormal(a, FCrossProduct(b - a, c - a).Normalised());
    }

    /// Positive in front and negative behind. It is a true distance when the normal has unit length.
    constexpr T SignedDistance(const Vector& point) const { return FDotProduct(normal, point) + d; }

    /// The plane moved by a rigid transform. The normal is not renormalised.
    constexpr FcGenericPlane operator*(const FcGenericMatrix4x4<T>& m) const {
        const Vector turned = m.TransformVector(normal);
        return {turned, d - FDotProduct(turned, m.Translation())};
    }
    constexpr FcGenericPlane& operator*=(const FcGenericMatrix4x4<T>& m) { return *this = *this * m; }

    constexpr bool operator==(const FcGenericPlane&) const = default;
};

using FcPlane = FcGenericPlane<float>;
