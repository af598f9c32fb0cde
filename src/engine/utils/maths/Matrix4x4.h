#pragma once

#include <array>

#include "engine/utils/maths/Matrix3x3.h"

/// An affine transform, stored row by row: rotation and scale in the upper-left 3x3, translation in row 3, and
/// (0, 0, 0, 1) in column 3. It starts as the identity. `point * a * b` applies a and then b.
///
/// The operators assume that last column. A projection has another, and is combined with FullProduct.
template <typename T>
struct FcGenericMatrix4x4 {
    using Vector = FcGenericVector<T>;
    using Matrix3x3 = FcGenericMatrix3x3<T>;

    std::array<T, 16> elements{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr FcGenericMatrix4x4() = default;
    constexpr FcGenericMatrix4x4(T m00, T m01, T m02, T m03, T m10, T m11, T m12, T m13, T m20, T m21, T m22, T m23,
                                 T m30, T m31, T m32, T m33)
        : elements{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33} {}

    /// Scales, then rotates, then translates.
    constexpr FcGenericMatrix4x4(const Vector& translation, const Matrix3x3& rotation,
                                 const Vector& scale = {1, 1, 1}) {
        for (size_t row = 0; row < 3; ++row)
            SetRow(row, rotation.Row(row) * scale[row]);
        SetTranslation(translation);
    }

    template <typename U>
    constexpr explicit FcGenericMatrix4x4(const FcGenericMatrix4x4<U>& other) {
        for (size_t i = 0; i < elements.size(); ++i)
            elements[i] = T(other.elements[i]);
    }

    static constexpr FcGenericMatrix4x4 FromTranslation(const Vector& translation) {
        return {translation, Matrix3x3()};
    }

    constexpr T& operator()(size_t row, size_t column) { return elements[4 * row + column]; }
    constexpr T operator()(size_t row, size_t column) const { return elements[4 * row + column]; }

    /// The first three elements of a row.
    constexpr Vector Row(size_t row) const { return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2)}; }
    constexpr void SetRow(size_t row, const Vector& v) {
        for (size_t column = 0; column < 3; ++column)
            (*this)(row, column) = v[column];
    }

    constexpr void SetIdentity() { *this = {}; }

    constexpr Vector Translation() const { return Row(3); }
    constexpr void SetTranslation(const Vector& translation) { SetRow(3, translation); }

    /// The upper-left 3x3, scale included.
    constexpr Matrix3x3 GetRotation() const { return {Row(0), Row(1), Row(2)}; }
    constexpr void SetRotation(const Matrix3x3& rotation) {
        for (size_t row = 0; row < 3; ++row)
            SetRow(row, rotation.Row(row));
    }

    /// Rotates and scales a direction, leaving out the translation.
    [[nodiscard]] constexpr Vector TransformVector(const Vector& v) const { return v * GetRotation(); }

    /// The transform that undoes this one. Not finite when a scale is zero.
    [[nodiscard]] constexpr FcGenericMatrix4x4 Inverse() const {
        const Matrix3x3 inverse = GetRotation().Inverse();
        return {-Translation() * inverse, inverse};
    }

    /// The product over all four columns.
    [[nodiscard]] constexpr FcGenericMatrix4x4 FullProduct(const FcGenericMatrix4x4& b) const {
        const FcGenericMatrix4x4& a = *this;
        FcGenericMatrix4x4 product;
        for (size_t i = 0; i < 4; ++i) {
            for (size_t j = 0; j < 4; ++j)
                product(i, j) = a(i, 0) * b(0, j) + a(i, 1) * b(1, j) + a(i, 2) * b(2, j) + a(i, 3) * b(3, j);
        }
        return product;
    }

    /// The affine product: its column 3 is (0, 0, 0, 1) whatever the factors hold.
    constexpr FcGenericMatrix4x4 operator*(const FcGenericMatrix4x4& m) const {
        FcGenericMatrix4x4 product;
        for (size_t row = 0; row < 4; ++row)
            product.SetRow(row, m.TransformVector(Row(row)) + m.Translation() * (*this)(row, 3));
        return product;
    }
    constexpr FcGenericMatrix4x4& operator*=(const FcGenericMatrix4x4& m) { return *this = *this * m; }

    friend constexpr Vector operator*(const Vector& point, const FcGenericMatrix4x4& m) {
        return m.TransformVector(point) + m.Translation();
    }
    friend constexpr Vector& operator*=(Vector& point, const FcGenericMatrix4x4& m) { return point = point * m; }

    constexpr bool operator==(const FcGenericMatrix4x4&) const = default;
};

using FcMatrix4x4 = FcGenericMatrix4x4<float>;
