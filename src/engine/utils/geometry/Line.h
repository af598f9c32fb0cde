#pragma once

#include "engine/utils/maths/Matrix4x4.h"

/// A line, a ray and a segment in one: an origin, a unit direction and a length.
///
/// A parameter along the line counts segment lengths: 0 is the origin and 1 the end. All distances are squared.
class FcLine {
public:
    FcLine() = default;
    FcLine(const FcVector& start, const FcVector& end) { Set(start, end); }

    void Set(const FcVector& start, const FcVector& end);
    void SetOrigin(const FcVector& origin) { m_origin = origin; }
    void SetLength(float length) { m_length = length; }
    void SetDirection(const FcVector& direction) { m_direction = direction; }
    /// Points the line along the orientation's forward axis.
    void SetDirection(const FcMatrix3x3& orientation) { m_direction = orientation.Forward(); }

    const FcVector& Origin() const { return m_origin; }
    const FcVector& Direction() const { return m_direction; }
    float Length() const { return m_length; }
    /// From the origin to the end.
    FcVector Segment() const { return m_direction * m_length; }
    FcVector End() const { return m_origin + Segment(); }
    FcVector Point(float t) const { return m_origin + Segment() * t; }

    /// Describes a segment of negative length from its other end.
    void NormalForm();

    /// Turns the direction and leaves the origin where it is.
    void Transform(const FcMatrix3x3& rotation) { m_direction *= rotation; }
    /// Moves the origin and turns the direction. The length stays.
    void Transform(const FcMatrix4x4& matrix);
    /// Scales the origin and the length.
    void Transform(float scale);

    /// The parameter on this line at which it meets `other`, or passes it when the two are skew. 0 when they are
    /// parallel.
    float LineIntersection(const FcLine& other) const;

    /// `t` receives the parameter of the closest point.
    float LineDistanceToPoint(const FcVector& point, float& t) const;
    /// kLargestFloat unless the point lies ahead of the origin.
    float RayDistanceToPoint(const FcVector& point) const;
    float SegmentDistanceToPoint(const FcVector& point) const;

    float LineDistanceToLine(const FcLine& other) const;
    /// Rays always count as touching.
    float RayDistanceToRay(const FcLine&) const { return 0; }
    /// Measures between the two direction vectors as laid from their origins; the lengths take no part. `s` and `t`
    /// receive how far along this direction and the other the closest points lie, from 0 to 1.
    float SegmentDistanceToSegment(const FcLine& other, float& s, float& t) const;
    float SegmentDistanceToSegment(const FcLine& other) const;

    bool operator==(const FcLine&) const = default;

private:
    float ClosestParameter(const FcVector& point) const;
    float DistanceAt(float t, const FcVector& point) const;

    FcVector m_origin;
    FcVector m_direction;
    float m_length = 0;
};
