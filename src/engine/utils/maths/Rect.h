#pragma once

#include <algorithm>

#include "engine/utils/maths/Point.h"

/// An upright rectangle on the screen or in a texture, given by its four edges.
template <typename T>
struct FcRect {
    T left = 0;
    T top = 0;
    T right = 0;
    T bottom = 0;

    constexpr FcRect() = default;
    constexpr FcRect(T left_, T top_, T right_, T bottom_) : left(left_), top(top_), right(right_), bottom(bottom_) {}
    constexpr FcRect(const FcPoint<T>& top_left, const FcPoint<T>& bottom_right)
        : FcRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y) {}

    constexpr T Width() const { return right - left; }
    constexpr T Height() const { return bottom - top; }
    constexpr FcPoint<T> TopLeft() const { return {left, top}; }
    constexpr FcPoint<T> BottomRight() const { return {right, bottom}; }
    constexpr bool IsEmpty() const { return left == right || top == bottom; }

    /// Points on any of the four edges are inside.
    constexpr bool Contains(const FcPoint<T>& p) const {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }

    /// True when the two share some area. A shared edge is not enough, and an empty rectangle overlaps nothing.
    constexpr bool Overlaps(const FcRect& r) const {
        return !IsEmpty() && !r.IsEmpty() && left < r.right && r.left < right && top < r.bottom && r.top < bottom;
    }

    /// The area the two share; the zero rectangle when they do not overlap.
    [[nodiscard]] constexpr FcRect Intersection(const FcRect& r) const {
        if (!Overlaps(r))
            return {};
        return {std::max(left, r.left), std::max(top, r.top), std::min(right, r.right), std::min(bottom, r.bottom)};
    }

    /// Adding a point moves the rectangle.
    constexpr FcRect operator+(const FcPoint<T>& offset) const { return {TopLeft() + offset, BottomRight() + offset}; }
    constexpr FcRect operator-(const FcPoint<T>& offset) const { return {TopLeft() - offset, BottomRight() - offset}; }
    constexpr FcRect& operator+=(const FcPoint<T>& offset) { return *this = *this + offset; }
    constexpr FcRect& operator-=(const FcPoint<T>& offset) { return *this = *this - offset; }

    constexpr bool operator==(const FcRect&) const = default;
};

constexpr FcRect<float> FToFloat(const FcRect<int>& rect) {
    return {FToFloat(rect.TopLeft()), FToFloat(rect.BottomRight())};
}

/// Truncates each edge toward zero.
constexpr FcRect<int> FToInt(const FcRect<float>& rect) {
    return {FToInt(rect.TopLeft()), FToInt(rect.BottomRight())};
}

constexpr void FConvert(const FcRect<int>& source, FcRect<float>& destination) {
    destination = FToFloat(source);
}

constexpr void FConvert(const FcRect<float>& source, FcRect<int>& destination) {
    destination = FToInt(source);
}
