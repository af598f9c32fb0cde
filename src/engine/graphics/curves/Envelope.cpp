/*
 * Builds and samples a curve of single numbers. New keys go through Insert, which keeps them in
 * order of time, and sampling goes through Locate, whose answer selects a key's own value, a
 * straight line or a spline.
 */
#include "engine/graphics/curves/Envelope.h"

#include <numeric>

// The mean time lies between the old key and the newer one, which Insert has found to come before
// the next key, so the order holds.
void FcEnvelopeKeyframe::Merge(const FcEnvelopeKeyframe& newer) {
    *this = {{std::midpoint(time, newer.time), newer.spline, newer.tension, newer.continuity, newer.bias},
             std::midpoint(value, newer.value)};
}

void FcEnvelope::AddKeyframe(float time, float value, bool spline, float tension, float continuity, float bias) {
    Insert({{time, spline, tension, continuity, bias}, value});
}

float FcEnvelope::GetValue(float time) const {
    if (m_keys.empty())
        return 0;
    const auto [from, to, before, after, fraction] = Locate(time);
    if (!to)
        return from->value;
    if (to->spline)
        return KochanekBartelsInterpolateKeyframes(fraction, before, *from, *to, after);
    return from->value + fraction * (to->value - from->value);
}

float FcEnvelope::KochanekBartelsInterpolateKeyframes(float fraction, const Keyframe* before, const Keyframe& from,
                                                      const Keyframe& to, const Keyframe* after) {
    const float change = to.value - from.value;
    return FSplineValue(
        fraction, before, from, to, after,
        {from.value, to.value, change, before ? from.value - before->value : 0, after ? after->value - to.value : 0});
}
