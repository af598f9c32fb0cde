#include "engine/utils/geometry/Line.h"

namespace {

/// The quotient, or 0 where a degenerate line makes the divisor 0.
float QuotientOrZero(float dividend, float divisor) {
    return divisor == 0 ? 0 : dividend / divisor;
}

/// The gap between the point `s` directions along one line and the point `t` directions along another.
class cGap {
public:
    cGap(const FcLine& first, const FcLine& second)
        : m_offset(first.Origin() - second.Origin()), m_first(first.Direction()), m_second(second.Direction()) {}

    float Squared(float s, float t) const { return (m_offset + m_first * s - m_second * t).MagnitudeSquared(); }

    float BestS(float t) const {
        return QuotientOrZero(FDotProduct(m_second * t - m_offset, m_first), m_first.MagnitudeSquared());
    }
    float BestT(float s) const {
        return QuotientOrZero(FDotProduct(m_offset + m_first * s, m_second), m_second.MagnitudeSquared());
    }

    /// Where the first line comes closest to the second. If they are parallel, that is abreast of the second's origin.
    float ClosestS() const {
        const FcVector across = FCrossProduct(m_first, m_second);
        const float determinant = across.MagnitudeSquared();
        if (determinant < kTolerance)
            return BestS(0);
        return FDotProduct(FCrossProduct(m_second, m_offset), across) / determinant;
    }

private:
    FcVector m_offset;
    FcVector m_first;
    FcVector m_second;
};

}  // namespace

void FcLine::Set(const FcVector& start, const FcVector& end) {
    const FcVector segment = end - start;
    m_origin = start;
    m_direction = segment.Normalised();
    m_length = segment.Length();
}

void FcLine::NormalForm() {
    if (m_length < 0) {
        m_origin = End();
        m_length = -m_length;
    }
}

void FcLine::Transform(const FcMatrix4x4& matrix) {
    m_direction = matrix.TransformVector(m_direction);
    m_origin *= matrix;
}

void FcLine::Transform(float scale) {
    m_origin *= scale;
    m_length *= scale;
}

float FcLine::LineIntersection(const FcLine& other) const {
    // Cross the plane that holds the other line and faces this origin.
    const FcVector offset = other.m_origin - m_origin;
    const FcVector sideways = FCrossProduct(other.m_direction, offset.Normalised());
    const FcVector normal = FCrossProduct(other.m_direction, sideways).Normalised();
    return QuotientOrZero(FDotProduct(offset, normal), FDotProduct(Segment(), normal));
}

float FcLine::ClosestParameter(const FcVector& point) const {
    return QuotientOrZero(FDotProduct(point - m_origin, Segment()), FSquare(m_length));
}

float FcLine::DistanceAt(float t, const FcVector& point) const {
    return FDistanceSquared(point - m_origin, Segment() * t);
}

float FcLine::LineDistanceToPoint(const FcVector& point, float& t) const {
    t = ClosestParameter(point);
    return DistanceAt(t, point);
}

float FcLine::RayDistanceToPoint(const FcVector& point) const {
    const float t = ClosestParameter(point);
    return t > 0 ? DistanceAt(t, point) : kLargestFloat;
}

float FcLine::SegmentDistanceToPoint(const FcVector& point) const {
    // Beyond either end the distance is to that end, as it stands, not to a point worked out along the segment.
    const float projection = FDotProduct(point - m_origin, Segment());
    const float length_squared = FSquare(m_length);
    if (!(projection > 0))
        return FDistanceSquared(point, m_origin);
    if (projection >= length_squared)
        return FDistanceSquared(point, End());
    return DistanceAt(projection / length_squared, point);
}

float FcLine::LineDistanceToLine(const FcLine& other) const {
    // |P(s) - Q(t)|^2 = a s^2 + 2b s t + c t^2 + 2d s + 2e t + f, with P and Q stepping one direction at a time.
    const FcVector offset = m_origin - other.m_origin;
    const float a = FDotProduct(m_direction, m_direction);
    const float b = -FDotProduct(m_direction, other.m_direction);
    const float c = FDotProduct(other.m_direction, other.m_direction);
    const float d = FDotProduct(m_direction, offset);
    const float e = -FDotProduct(other.m_direction, offset);
    const float f = FDotProduct(offset, offset);
    const float determinant = std::abs(a * c - b * b);
    if (determinant >= kTolerance) {
        const float s = (b * e - c * d) / determinant;
        const float t = (b * d - a * e) / determinant;
        return std::abs(s * (a * s + b * t + 2 * d) + t * (b * s + c * t + 2 * e) + f);
    }
    // Nearly parallel: how far the other origin lies from this line. A line of no length is a point, so then it is
    // how far this origin lies from the other.
    if (a != 0)
        return std::abs(f - d * d / a);
    return std::abs(f - QuotientOrZero(e * e, c));
}

float FcLine::SegmentDistanceToSegment(const FcLine& other, float& s, float& t) const {
    // The gap is convex, so once each parameter has answered the other's clamping neither can do better.
    const cGap gap(*this, other);
    t = FClamped(gap.BestT(FClamped(gap.ClosestS(), 0, 1)), 0, 1);
    s = FClamped(gap.BestS(t), 0, 1);
    return gap.Squared(s, t);
}

float FcLine::SegmentDistanceToSegment(const FcLine& other) const {
    float s = 0;
    float t = 0;
    return SegmentDistanceToSegment(other, s, t);
}
