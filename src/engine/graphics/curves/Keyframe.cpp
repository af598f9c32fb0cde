#include "engine/graphics/curves/Keyframe.h"

float FSplineValue(float fraction, const FcKeyframe* before, const FcKeyframe& from, const FcKeyframe& to,
                   const FcKeyframe* after, const FcSplineSegment& segment) {
    // Each tangent mixes the changes on both sides of its key, scaled for uneven spacing. At an end of the curve this
    // segment's change stands in for the missing one.
    const float duration = to.time - from.time;
    float towards = (1 - from.tension) * (1 + from.continuity) * (1 + from.bias);
    float away = (1 - from.tension) * (1 - from.continuity) * (1 - from.bias);
    const float leaving =
        before ? (towards * segment.previous_change + away * segment.change) * duration / (to.time - before->time)
               : (towards + away) * segment.change * 0.5f;

    towards = (1 - to.tension) * (1 - to.continuity) * (1 + to.bias);
    away = (1 - to.tension) * (1 + to.continuity) * (1 - to.bias);
    const float arriving =
        after ? (towards * segment.change + away * segment.next_change) * duration / (after->time - from.time)
              : (towards + away) * segment.change * 0.5f;

    // The Hermite basis: the shares of the two keys' values and of the tangents at them.
    const float squared = fraction * fraction;
    const float cubed = squared * fraction;
    const float blend = 3 * squared - 2 * cubed;
    return (1 - blend) * segment.start + blend * segment.end + leaving * (cubed - 2 * squared + fraction) +
           arriving * (cubed - squared);
}
