/*
 * Moves a triangle together with its stored plane, and answers line and distance queries against
 * it. Both queries first find a point on the plane, then ask Encloses whether that point belongs
 * to the triangle. They measure along the normal, so its length matters.
 */
#include "engine/utils/geometry/Triangle.h"

#include "engine/utils/geometry/Transform.h"

void FcTriangle::Transform(const FcMatrix4x4& matrix) {
    for (FcVector& vertex : m_vertices)
        vertex *= matrix;
    m_plane *= matrix;
    m_plane.normal.Normalise();
}

FcTriangle FcTriangle::Transformed(const FcMatrix4x4& matrix) const {
    FcTriangle copy = *this;
    copy.Transform(matrix);
    return copy;
}

void FcTriangle::Transform(const FcTransform& transform) {
    for (FcVector& vertex : m_vertices)
        transform.Transform(vertex);
    m_plane *= transform.Matrix();
    if (transform.Next())
        m_plane.d *= transform.Next()->Scale();
    m_plane.normal.Normalise();
}

bool FcTriangle::LineSegmentPlaneTest(const FcLine& line, float maximum, float& t) const {
    const float approach = FDotProduct(Normal(), line.Segment());
    if (approach > -kTolerance)
        return false;
    // With the plane at y = 0, the normal up, and a line from y = 2 dropping by 4, this is -2 /
    // -4, so t = 0.5.
    t = FDotProduct(Normal(), m_vertices[2] - line.Origin()) / approach;
    return t >= 0 && t < maximum;
}

bool FcTriangle::IsIntersecting(const FcLine& line, float& t) const {
    // A separate variable, because the plane test can write its result and still fail, and a miss
    // must leave the caller's limit alone.
    float crossing = 0;
    if (!LineSegmentPlaneTest(line, t, crossing) || !Encloses(line.Point(crossing)))
        return false;
    t = crossing;
    return true;
}

float FcTriangle::DistanceTo(const FcVector& point) const {
    const float height = FDotProduct(Normal(), point - m_vertices[0]);
    if (Normal() != FcVector() && Encloses(point - Normal() * height))
        return FSquare(height);
    return std::min({Edge(0).SegmentDistanceToPoint(point), Edge(1).SegmentDistanceToPoint(point),
                     Edge(2).SegmentDistanceToPoint(point)});
}
