#pragma once

#include "engine/graphics/curves/Curve.h"

struct FcEnvelopeKeyframe : FcKeyframe {
    float value = 0;

    /// Takes the mean of the two times and values, and the newer key's shape.
    void Merge(const FcEnvelopeKeyframe& newer);
};

/// One number over time, such as a light's intensity or a morph target's weight. Between two keys it follows a
/// straight line or a spline, as the later key says.
class FcEnvelope : public FcCurve<FcEnvelopeKeyframe> {
public:
    /// Keys may come in any order. One at the time of an existing key is averaged into it.
    void AddKeyframe(float time, float value, bool spline, float tension = 0, float continuity = 0, float bias = 0);

    /// 0 when there are no keys.
    float GetValue(float time) const;

    /// The spline's value `fraction` of the way from `from` to `to`. Their neighbours may be null.
    static float KochanekBartelsInterpolateKeyframes(float fraction, const Keyframe* before, const Keyframe& from,
                                                     const Keyframe& to, const Keyframe* after);
};
