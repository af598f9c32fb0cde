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

/// A point on the Kochanek-Bartels spline between two keys. The weights depend on the keys' times and shapes alone,
/// so one set serves all the values that the keys carry.
class FcSplineWeights {
public:
    /// For the given fraction of the way from `from` to `to`. Their neighbours are null at the ends of the curve.
    FcSplineWeights(float fraction, const FcKeyframe* before, const FcKeyframe& from, const FcKeyframe& to,
                    const FcKeyframe* after);

    /// How far a value has moved from its first key, given how it changes over the previous segment, this one and
    /// the next. The change over a segment that does not exist is given as 0.
    float Change(float previous, float current, float next) const {
        return m_previous * previous + m_current * current + m_next * next;
    }

private:
    float m_previous = 0;
    float m_current = 0;
    float m_next = 0;
};
