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
    return m_axis.SegmentDistanceToPoint(sphere.Position()) <= m_radius_squared + sphere.RadiusSquared();
}

bool FcBoundingCylinder::IsIntersecting(const FcLine& line) const {
    return line.SegmentDistanceToSegment(m_axis) <= FSquare(line.Length()) + m_radius_squared;
}

bool FcBoundingCylinder::IsIntersecting(const FcBoundingCylinder& other) const {
    const float limit =
        FSquare(m_axis.Length()) + FSquare(other.m_axis.Length()) + other.m_radius_squared + m_radius_squared;
    return m_axis.SegmentDistanceToSegment(other.m_axis) <= limit;
}
