/*
 * Keeps nine elements in one flat array and builds its algebra on whole rows. Multiplying a vector
 * by a matrix is the basic step: the matrix product sends each row of the left factor through it.
 * Rotations come from an axis and angle or from a unit quaternion, and both turn the same way.
 * Nothing here checks that a matrix still is a rotation, so callers must know when Transposed can
 * stand in for Inverse.
 */
#pragma once

#include <array>

#include "engine/utils/maths/Quaternion.h"

/// A rotation, or any other linear map, stored row by row. It starts as the identity.
///
/// Vectors stand on the left, so `v * a * b` applies a and then b, and the rows of an orientation are the body's
/// right, up and forward axes.
template <typename T>
struct FcGenericMatrix3x3 {
    using Vector = FcGenericVector<T>;

    std::array<T, 9> elements{1, 0, 0, 0, 1, 0, 0, 0, 1};

    constexpr FcGenericMatrix3x3() = default;
    constexpr FcGenericMatrix3x3(T m00, T m01, T m02, T m10, T m11, T m12, T m20, T m21, T m22)
        : elements{m00, m01, m02, m10, m11, m12, m20, m21, m22} {}
    constexpr FcGenericMatrix3x3(const Vector& row0, const Vector& row1, const Vector& row2)
        : elements{row0.x, row0.y, row0.z, row1.x, row1.y, row1.z, row2.x, row2.y, row2.z} {}
    constexpr explicit FcGenericMatrix3x3(const FcGenericUnitQuaternion<T>& rotation) { SetRotation(rotation); }
    template <typename U>
    constexpr explicit FcGenericMatrix3x3(const FcGenericMatrix3x3<U>& other)
        : FcGenericMatrix3x3(Vector(other.Row(0)), Vector(other.Row(1)), Vector(other.Row(2))) {}

    /// The axis may have any length.
    static FcGenericMatrix3x3 FromAxisAngle(const Vector& axis, T angle) {
        // The formula below holds for a unit axis only.
        const auto [x, y, z] = axis.Normalised();
        const T c = std::cos(angle);
        const T s = std::sin(angle);
        const T t = 1 - c;
        // A quarter turn about z has c = 0, s = 1 and t = 1, giving rows (0, 1, 0), (-1, 0, 0) and
        // (0, 0, 1), so the x axis goes to y.
        return {{t * x * x + c, t * x * y + s * z, t * x * z - s * y},
                {t * x * y - s * z, t * y * y + c, t * y * z + s * x},
                {t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
    }

    // Neither index is checked. A column of 3 would quietly reach into the next row.
    constexpr T& operator()(size_t row, size_t column) { return elements[3 * row + column]; }
    constexpr T operator()(size_t row, size_t column) const { return elements[3 * row + column]; }

    constexpr Vector Row(size_t row) const { return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2)}; }
    constexpr Vector Column(size_t column) const {
        return {(*this)(0, column), (*this)(1, column), (*this)(2, column)};
    }
    constexpr void SetRow(size_t row, const Vector& v) {
        for (size_t column = 0; column < 3; ++column)
            (*this)(row, column) = v[column];
    }

    constexpr Vector Right() const { return Row(0); }
    constexpr Vector Up() const { return Row(1); }
    constexpr Vector Forward() const { return Row(2); }

    constexpr void SetIdentity() { *this = {}; }
    void SetRotation(const Vector& axis, T angle) { *this = FromAxisAngle(axis, angle); }
    constexpr void SetRotation(const FcGenericUnitQuaternion<T>& rotation) {
        const T w = rotation.w, x = rotation.x, y = rotation.y, z = rotation.z;
        // Right for unit length only. Each term multiplies two components, so a quaternion and its
        // negative give the same matrix. A half turn about y (w = 0, y = 1) gives the diagonal -1,
        // 1, -1.
        SetRow(0, {1 - 2 * y * y - 2 * z * z, 2 * (x * y + w * z), 2 * (x * z - w * y)});
        SetRow(1, {2 * (x * y - w * z), 1 - 2 * x * x - 2 * z * z, 2 * (y * z + w * x)});
        SetRow(2, {2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * x * x - 2 * y * y});
    }
    constexpr void Set(const FcGenericUnitQuaternion<T>& rotation) { SetRotation(rotation); }

    /// The transpose of a rotation is its inverse.
    [[nodiscard]] constexpr FcGenericMatrix3x3 Transposed() const { return {Column(0), Column(1), Column(2)}; }
    // The transpose is built in full before it is assigned, so no element is overwritten while
    // still needed.
    constexpr void Transpose() { *this = Transposed(); }

    // The signed volume spanned by the rows: 1 for a rotation, negative when the map mirrors, zero
    // when the rows lie in one plane.
    constexpr T Determinant() const { return FDotProduct(Row(0), FCrossProduct(Row(1), Row(2))); }

    /// Not finite when the determinant is zero.
    [[nodiscard]] constexpr FcGenericMatrix3x3 Inverse() const {
        // Taking the rows in cyclic order gives the cofactors their signs, so swapping the
        // operands of a product would negate that row. For the diagonal 2, 4, 5 the cofactors are
        // 20, 10, 8 and the determinant is 40, so the inverse has 0.5, 0.25, 0.2.
        const FcGenericMatrix3x3 cofactors(FCrossProduct(Row(1), Row(2)), FCrossProduct(Row(2), Row(0)),
                                           FCrossProduct(Row(0), Row(1)));
        // Each element is divided, rather than multiplied by the reciprocal, which would round twice.
        const FcGenericMatrix3x3 adjugate = cofactors.Transposed();
        const T determinant = Determinant();
        return {adjugate.Row(0) / determinant, adjugate.Row(1) / determinant, adjugate.Row(2) / determinant};
    }

    friend constexpr Vector operator*(const Vector& v, const FcGenericMatrix3x3& m) {
        // A sum of rows weighted by the vector's components, so (1, 0, 0) picks out row 0.
        return m.Row(0) * v.x + m.Row(1) * v.y + m.Row(2) * v.z;
    }
    friend constexpr Vector& operator*=(Vector& v, const FcGenericMatrix3x3& m) { return v = v * m; }

    constexpr FcGenericMatrix3x3 operator*(T scale) const { return {Row(0) * scale, Row(1) * scale, Row(2) * scale}; }
    constexpr FcGenericMatrix3x3 operator*(const FcGenericMatrix3x3& m) const {
        // Each row goes through `m` as a vector would, which is why the left factor applies first.
        // Swapping the factors generally gives another map.
        return {Row(0) * m, Row(1) * m, Row(2) * m};
    }
    constexpr FcGenericMatrix3x3& operator*=(const FcGenericMatrix3x3& m) { return *this = *this * m; }

    // Compares exactly, so two routes to the same rotation may differ by rounding.
    constexpr bool operator==(const FcGenericMatrix3x3&) const = default;
};

using FcMatrix3x3 = FcGenericMatrix3x3<float>;
