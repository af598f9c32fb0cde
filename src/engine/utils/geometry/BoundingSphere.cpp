/*
 * Grows a sphere round points and other spheres, and tests it against segments, boxes, cylinders
 * and triangles. The radius is held both plain and squared, and whatever changes one must change
 * the other, since some tests read the first and some the second. Box and cylinder tests are
 * handed to the other shape, so both ways of asking give the same answer.
 */
#include "engine/utils/geometry/BoundingSphere.h"

#include "engine/utils/geometry/BoundingCylinder.h"
#include "engine/utils/geometry/Transform.h"
#include "engine/utils/geometry/Triangle.h"

void FcBoundingSphere::Transform(const FcTransform& transform) {
    transform.Transform(m_centre);
}

void FcBoundingSphere::Add(const FcVector& point) {
    const float distance_squared = FDistanceSquared(point, m_centre);
    if (distance_squared > m_radius_squared) {
        m_radius_squared = distance_squared;
        m_radius = std::sqrt(distance_squared);
    }
}

void FcBoundingSphere::Add(const FcBoundingSphere& other) {
    const float distance = FDistance(other.m_centre, m_centre);
    // Centres this close give no usable direction to divide out below, so the larger sphere simply
    // wins.
    if (distance < kTolerance) {
        if (other.m_radius > m_radius)
            *this = other;
        return;
    }

    // The enclosing sphere spans from this sphere's far side to the other's.
    const FcVector towards_other = (other.m_centre - m_centre) / distance;
    // Radii of 1 with centres 4 apart give (1 + 4 + 1) / 2 = 3, and the centre then moves 3 - 1 =
    // 2 towards the other.
    const float radius = (m_radius + distance + other.m_radius) / 2;
    // A span no wider than this sphere means the other lies inside it: radii 5 and 1 at distance 2
    // give 4, so nothing changes.
    if (radius <= m_radius && radius > other.m_radius)
        return;
    if (radius > m_radius && radius <= other.m_radius) {
        *this = other;
        return;
    }
    // Reached also when rounding leaves the span no wider than either sphere.
    m_centre = m_centre - towards_other * m_radius + towards_other * radius;
    SetRadius(radius);
}

void FcBoundingSphere::Union(std::span<const FcBoundingSphere> spheres) {
    // Starting from the first sphere keeps the origin out of the result. Adding that sphere again
    // in the loop changes nothing. No spheres at all give a point at the origin.
    FcBoundingSphere all = spheres.empty() ? FcBoundingSphere() : spheres.front();
    for (const FcBoundingSphere& sphere : spheres)
        all.Add(sphere);
    *this = all;
}

bool FcBoundingSphere::IsIntersecting(const FcLine& segment) const {
    return segment.SegmentDistanceToPoint(m_centre) <= m_radius_squared;
}

bool FcBoundingSphere::IsIntersecting(const FcBounds& box) const {
    return box.IsIntersecting(*this);
}

bool FcBoundingSphere::IsIntersecting(const FcBoundingCylinder& cylinder) const {
    return cylinder.IsIntersecting(*this);
}

bool FcBoundingSphere::IsIntersecting(const FcTriangle& triangle) const {
    return FcBounds(*this).IsIntersecting(triangle.BoundingBox());
}

bool FcBoundingSphere::IsIntersecting2(const FcTriangle& triangle) const {
    if (std::ranges::any_of(triangle.Vertices(), [this](const FcVector& vertex) { return IsIntersecting(vertex); }))
        return true;
    if (std::abs(triangle.PlaneEquation().SignedDistance(m_centre)) >= m_radius)
        return false;

    // The segment runs one radius to each side of the centre along the normal, so it crosses the
    // face where the centre projects onto it.
    const FcVector reach = triangle.Normal() * m_radius;
    float t = 1;
    return triangle.IsIntersecting(FcLine(m_centre + reach, m_centre - reach), t);
}
