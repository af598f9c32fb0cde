#pragma once

#include <cstdint>

/// What every key of a curve has besides its values: its time, and the shape of the curve as it passes.
struct FcKeyframe {
    float time = 0;       ///< Seconds.
    bool spline = false;  ///< The segment that ends at this key is a spline rather than a straight line.
    float tension = 0;
    float continuity = 0;
    float bias = 0;
};

/// What a curve does before its first key and after its last.
enum class FeExtendMode : int32_t {
    Hold = 0,
    Repeat = 1,
    Oscillate = 2,  ///< Repeats, every other time backward.
};

/// One of the values that two neighbouring keys carry, and how it changes over the segments about them. The change
/// over a segment that does not exist is never read.
struct FcSplineSegment {
    float start = 0;  ///< At the first key.
    float end = 0;    ///< At the second key.
    float change = 0;
    float previous_change = 0;  ///< Over the segment that ends at the first key.
    float next_change = 0;      ///< Over the segment that starts at the second key.
};

/// The Kochanek-Bartels spline's value for the given fraction of the way from `from` to `to`. Their neighbours are
/// null at the ends of the curve.
float FSplineValue(float fraction, const FcKeyframe* before, const FcKeyframe& from, const FcKeyframe& to,
                   const FcKeyframe* after, const FcSplineSegment& segment);
