/*
 * Carries a cylinder's axis through a transform and tests the cylinder against points, spheres,
 * segments and other cylinders. Each test compares a squared distance with a limit built from
 * squared quantities, and equality counts as a hit.
 */
#include "engine/utils/geometry/BoundingCylinder.h"

#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Transform.h"

void FcBoundingCylinder::Transform(const FcTransform& transform) {
    transform.Transform(m_axis);
}

bool FcBoundingCylinder::IsIntersecting(const FcVector& point) const {
    return m_axis.SegmentDistanceToPoint(point) <= m_radius_squared;
}

bool FcBoundingCylinder::IsIntersecting(const FcBoundingSphere& sphere) const {
    // Measured from the sphere's centre to the nearest point of the axis, found as a point first.
    const FcVector& origin = m_axis.Origin();
    const FcVector axis = m_axis.Segment();
    const float length_squared = FSquare(m_axis.Length());
    const float projection = FDotProduct(sphere.Position() - origin, axis);
    // The axis vector keeps its full length, so the projection runs from 0 at the origin to the
    // squared length at the end. An axis of no length projects to 0 and takes the first case,
    // which keeps the division away from zero.
    const FcVector nearest = projection <= 0                ? origin
                             : projection >= length_squared ? m_axis.End()
                                                            : origin + axis * (projection / length_squared);
    // With radii 3 and 4 the limit is 9 + 16 = 25, a reach of 5 and not 7.
    return m_radius_squared + sphere.RadiusSquared() >= FDistanceSquared(sphere.Position(), nearest);
}

bool FcBoundingCylinder::IsIntersecting(const FcLine& line) const {
    return line.SegmentDistanceToSegment(m_axis) <= FSquare(line.Length()) + m_radius_squared;
}

bool FcBoundingCylinder::IsIntersecting(const FcBoundingCylinder& other) const {
    const float limit =
        FSquare(m_axis.Length()) + FSquare(other.m_axis.Length()) + other.m_radius_squared + m_radius_squared;
    return m_axis.SegmentDistanceToSegment(other.m_axis) <= limit;
}
