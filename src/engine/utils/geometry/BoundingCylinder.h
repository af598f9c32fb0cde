#pragma once

#include "engine/utils/geometry/Line.h"

class FcBoundingSphere;
class FcBounds;
class FcTransform;
class FcTriangle;

/// Everything within a radius of a line segment: a cylinder with rounded ends.
class FcBoundingCylinder {
public:
    FcBoundingCylinder() = default;
    FcBoundingCylinder(const FcLine& axis, float radius) : m_axis(axis) { SetRadius(radius); }

    void Reset() { *this = {}; }
    void SetLine(const FcLine& axis) { m_axis = axis; }
    void SetRadius(float radius) { m_radius_squared = radius * radius; }

    const FcLine& Line() const { return m_axis; }
    float Radius() const { return std::sqrt(m_radius_squared); }
    float RadiusSquared() const { return m_radius_squared; }

    /// These transform the axis as a line. The radius stays.
    void Transform(const FcMatrix3x3& rotation) { m_axis.Transform(rotation); }
    void Transform(const FcTransform& transform);

    bool IsIntersecting(const FcVector& point) const;
    /// The reach is the root of the summed squared radii, so a shallow overlap is not reported.
    bool IsIntersecting(const FcBoundingSphere& sphere) const;
    /// Rough tests, which measure from the start of each axis and allow for the lengths as they do for the radii.
    bool IsIntersecting(const FcLine& line) const;
    bool IsIntersecting(const FcBoundingCylinder& other) const;
    /// Boxes and triangles pass through a cylinder.
    bool IsIntersecting(const FcBounds&) const { return false; }
    bool IsIntersecting(const FcTriangle&) const { return false; }

    bool operator==(const FcBoundingCylinder&) const = default;

private:
    FcLine m_axis;
    float m_radius_squared = 0;
};
