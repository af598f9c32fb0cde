/*
 * Stores and samples a track of nine numbers per key. Adding a key packs position, angles and
 * scale into one array, which Insert files by time. Sampling runs the other way: Locate finds the
 * neighbouring keys, Interpolate blends the nine numbers, and only then do the three angles become
 * a quaternion. Change supplies the differences for both the straight line and the spline, so the
 * boundary-crossing flag acts on both alike.
 */
#include "engine/graphics/curves/MotionTrack.h"

#include <numeric>

#include "engine/utils/archive/Archive.h"

namespace {

// Thirteen floats take 52 bytes and the spline flag one. It must be kept in step with the fields
// that operator<< transfers for a key.
constexpr uint64_t kArchivedKeySize = 53;
/// Beyond this many turns, turns are not taken off one at a time: that would take too long, or change nothing.
constexpr float kMostTurnsToCount = 64;

/// How one interpolant changes from key to key; 0 when either key is missing.
float Change(const FcMotionKeyframe* from, const FcMotionKeyframe* to, size_t index, bool boundary_crossing) {
    if (!from || !to)
        return 0;
    const float change = to->interpolants[index] - from->interpolants[index];
    // From a heading of 3.0 to one of -3.0 the plain change is -6.0; FixAngle adds a turn and
    // gives about 0.283, the short way.
    return boundary_crossing && FcMotionTrack::IsAngularInterpolant(index) ? FcMotionTrack::FixAngle(change) : change;
}

}  // namespace

float FcMotionTrack::FixAngle(float angle) {
    // Written as a negation so that NaN takes this branch too. An infinite angle becomes NaN here,
    // and NaN fails both loop conditions below, so the loops end.
    if (!(std::abs(angle) <= kMostTurnsToCount * kTwoPi))
        angle = std::remainder(angle, kTwoPi);
    while (angle < -kPi)
        angle += kTwoPi;
    while (angle > kPi)
        angle -= kTwoPi;
    return angle;
}

// Each merge halves the weight of what was there: x values of 0, 4 and 4 added at one time give 2
// and then 3, not their mean.
void FcMotionKeyframe::Merge(const FcMotionKeyframe& newer) {
    time = std::midpoint(time, newer.time);
    spline = newer.spline;
    tension = std::midpoint(tension, newer.tension);
    continuity = std::midpoint(continuity, newer.continuity);
    bias = std::midpoint(bias, newer.bias);
    for (size_t i = 0; i < interpolants.size(); ++i)
        interpolants[i] = std::midpoint(interpolants[i], newer.interpolants[i]);
}

void FcMotionTrack::AddKeyframe(float time, const FcVector& position, const FcVector& angles, const FcVector& scale,
                                bool spline, float tension, float continuity, float bias) {
    Keyframe key{{time, spline, tension, continuity, bias}};
    SetInterpolants(key.interpolants, position, angles, scale);
    Insert(key);
}

// Adds the same amount to every key's position, so the changes between keys, and with them the
// shape of the path, stay as they were apart from rounding.
void FcMotionTrack::Offset(const FcVector& offset) {
    for (Keyframe& key : m_keys) {
        for (size_t axis = 0; axis < 3; ++axis)
            key.interpolants[axis] += offset[axis];
    }
}

FcMotionTrack::sFrame FcMotionTrack::GetFrame(float time) const {
    return m_keys.empty() ? sFrame() : GetInterpolants(Interpolate(Locate(time)));
}

void FcMotionTrack::GetFrame(float time, FcVector& position, FcUnitQuaternion& orientation, FcVector& scale) const {
    const sFrame frame = GetFrame(time);
    position = frame.position;
    orientation = frame.orientation;
    scale = frame.scale;
}

void FcMotionTrack::SetInterpolants(Interpolants& interpolants, const FcVector& position, const FcVector& angles,
                                    const FcVector& scale) {
    interpolants = {position.x, position.y, position.z, angles.x, angles.y, angles.z, scale.x, scale.y, scale.z};
}

FcMotionTrack::sFrame FcMotionTrack::GetInterpolants(const Interpolants& interpolants) {
    const auto [x, y, z, heading, pitch, bank, scale_x, scale_y, scale_z] = interpolants;
    return {{x, y, z}, FcUnitQuaternion::FromEulerAngles(heading, pitch, bank), {scale_x, scale_y, scale_z}};
}

FcMotionTrack::Interpolants FcMotionTrack::Interpolate(const sPlace& place) const {
    const auto [from, to, before, after, fraction] = place;
    if (to && to->spline)
        return KochanekBartelsInterpolateKeyframes(fraction, before, *from, *to, after, m_boundary_crossing);

    // Without a second key every Change is 0, so the first key's numbers come back as they are.
    Interpolants values = from->interpolants;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] += fraction * Change(from, to, i, m_boundary_crossing);
    return values;
}

FcMotionTrack::Interpolants FcMotionTrack::KochanekBartelsInterpolateKeyframes(float fraction, const Keyframe* before,
                                                                               const Keyframe& from, const Keyframe& to,
                                                                               const Keyframe* after,
                                                                               bool boundary_crossing) {
    Interpolants values{};
    for (size_t i = 0; i < values.size(); ++i) {
        // Across a half turn, the angle is taken to end the short way round from where it starts.
        const float start = from.interpolants[i];
        const float change = Change(&from, &to, i, boundary_crossing);
        const bool crossing = boundary_crossing && IsAngularInterpolant(i);
        // With the headings 3.0 and -3.0 the spline ends at about 3.283, the same direction as
        // -3.0. Ending at -3.0 itself would send the blend back through 0 while the tangents point
        // forward.
        values[i] =
            FSplineValue(fraction, before, from, to, after,
                         {start, crossing ? start + change : to.interpolants[i], change,
                          Change(before, &from, i, boundary_crossing), Change(&to, after, i, boundary_crossing)});
    }
    return values;
}

FcArchive& operator<<(FcArchive& archive, FcMotionTrack& track) {
    uint32_t count = track.KeyframeCount();
    archive << track.m_extend_mode << count;
    // The key size is a 64-bit constant, so the product cannot wrap for any count. When the check
    // fails the track is left without keys and the loop below has nothing to read.
    if (archive.IsLoading())
        track.m_keys.assign(archive.ExpectBytes(count * kArchivedKeySize) ? count : 0, {});

    for (FcMotionKeyframe& key : track.m_keys) {
        archive << key.time << key.spline << key.tension << key.continuity << key.bias;
        for (float& interpolant : key.interpolants)
            archive << interpolant;
    }
    return archive;
}
