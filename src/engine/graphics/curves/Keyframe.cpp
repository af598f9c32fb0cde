#include "engine/graphics/curves/Keyframe.h"

FcSplineWeights::FcSplineWeights(float fraction, const FcKeyframe* before, const FcKeyframe& from, const FcKeyframe& to,
                                 const FcKeyframe* after) {
    // The Hermite basis: the share of the change itself, and of the tangents at its two ends.
    const float squared = fraction * fraction;
    const float cubed = squared * fraction;
    const float blend = 3 * squared - 2 * cubed;
    const float leaving = (cubed - 2 * squared + fraction) * (1 - from.tension);
    const float arriving = (cubed - squared) * (1 - to.tension);

    // Each tangent mixes the changes on both sides of its key, scaled for uneven spacing. At an end of the curve this
    // segment's change stands in for the missing one.
    const float duration = to.time - from.time;
    const float leaving_scale = leaving * (before ? duration / (to.time - before->time) : 0.5f);
    const float arriving_scale = arriving * (after ? duration / (after->time - from.time) : 0.5f);
    m_current = blend + leaving_scale * (1 - from.continuity) * (1 - from.bias) +
                arriving_scale * (1 - to.continuity) * (1 + to.bias);
    (before ? m_previous : m_current) += leaving_scale * (1 + from.continuity) * (1 + from.bias);
    (after ? m_next : m_current) += arriving_scale * (1 + to.continuity) * (1 - to.bias);
}
