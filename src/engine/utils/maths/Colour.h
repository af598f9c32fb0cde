#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "engine/utils/maths/Vector.h"

/// Red, green and blue, each nominally 0 to 1. It starts as black. There is no alpha: that is given when packing.
struct FcColour {
    /// The hue of a grey.
    static constexpr float kNoHue = -1;

    float r = 0;
    float g = 0;
    float b = 0;

    constexpr FcColour() = default;
    constexpr FcColour(float red, float green, float blue) : r(red), g(green), b(blue) {}

    /// From levels of 0 to 255. Only `uint8_t` arguments come here, so FcColour(1, 1, 1) is white.
    template <std::same_as<uint8_t> Byte>
    constexpr FcColour(Byte red, Byte green, Byte blue)
        : FcColour(FcColour(float(red), float(green), float(blue)) * (1.0f / 255)) {}

    static constexpr FcColour Black() { return {0, 0, 0}; }
    static constexpr FcColour White() { return {1, 1, 1}; }
    static constexpr FcColour Grey() { return {0.5f, 0.5f, 0.5f}; }
    static constexpr FcColour Red() { return {1, 0, 0}; }
    static constexpr FcColour Green() { return {0, 1, 0}; }
    static constexpr FcColour Blue() { return {0, 0, 1}; }
    static constexpr FcColour Yellow() { return {1, 1, 0}; }
    static constexpr FcColour Cyan() { return {0, 1, 1}; }
    static constexpr FcColour Magenta() { return {1, 0, 1}; }

    /// The word 0xAARRGGBB. Nothing is clamped: a component outside 0 to 1 carries into the one above it.
    static uint32_t Pack(float red, float green, float blue, float alpha);
    uint32_t Pack(float alpha) const { return Pack(r, g, b, alpha); }

    constexpr FcVector GetRGB() const { return {r, g, b}; }
    constexpr void SetRGB(const FcVector& rgb) { *this = {rgb.x, rgb.y, rgb.z}; }

    /// (hue, saturation, value), the hue in radians from red, or kNoHue for a grey.
    FcVector GetHSV() const;
    /// Changes nothing when the hue lies outside [0, 2 pi], or when a saturation of 0 comes with any hue but kNoHue.
    void SetHSV(const FcVector& hsv);

    /// `t` is not clamped.
    static constexpr FcColour LERP(const FcColour& from, const FcColour& to, float t) { return FLerp(from, to, t); }

    /// The colour at `t` on a ramp with one ascending key for each colour. Past the last key it is the last colour;
    /// before the first, the first two are extrapolated. Entries without a partner are ignored, and an empty ramp
    /// is black.
    static FcColour TableLERP(std::span<const FcColour> colours, std::span<const float> keys, float t);

    constexpr FcColour operator+(const FcColour& c) const { return {r + c.r, g + c.g, b + c.b}; }
    constexpr FcColour operator-(const FcColour& c) const { return {r - c.r, g - c.g, b - c.b}; }
    constexpr FcColour operator*(const FcColour& c) const { return {r * c.r, g * c.g, b * c.b}; }
    constexpr FcColour operator*(float scale) const { return {r * scale, g * scale, b * scale}; }
    constexpr FcColour& operator+=(const FcColour& c) { return *this = *this + c; }
    constexpr FcColour& operator*=(float scale) { return *this = *this * scale; }

    constexpr bool operator==(const FcColour&) const = default;
};
