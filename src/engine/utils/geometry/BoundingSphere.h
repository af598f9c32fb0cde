#pragma once

#include <concepts>
#include <span>

#include "engine/utils/maths/Matrix4x4.h"

class FcBoundingCylinder;
class FcBounds;
class FcLine;
class FcTransform;
class FcTriangle;

/// A sphere round a sim, a hull or a model, grown point by point or sphere by sphere. It starts as a point at the
/// origin. Touching counts as intersecting.
class FcBoundingSphere {
public:
    FcBoundingSphere() = default;
    FcBoundingSphere(const FcVector& centre, float radius) : m_centre(centre) { SetRadius(radius); }

    void Reset() { *this = {}; }
    void SetPosition(const FcVector& centre) { m_centre = centre; }
    template <std::same_as<double> Double>
    void SetPosition(const FcGenericVector<Double>& centre) {
        m_centre = FcVector(centre);
    }
    void SetRadius(float radius) {
        m_radius = radius;
        m_radius_squared = radius * radius;
    }

    const FcVector& Position() const { return m_centre; }
    float Radius() const { return m_radius; }
    float RadiusSquared() const { return m_radius_squared; }

    /// These move the centre. The radius stays, even under a scale.
    void Transform(const FcMatrix4x4& matrix) { m_centre *= matrix; }
    void Transform(const FcMatrix3x3& rotation) { m_centre *= rotation; }
    void Transform(const FcTransform& transform);

    /// Grows, about the same centre, to reach the point.
    void Add(const FcVector& point);
    /// Becomes the smallest sphere that holds both.
    void Add(const FcBoundingSphere& other);
    /// Becomes the first of the spheres with each of the others added in turn.
    void Union(std::span<const FcBoundingSphere> spheres);

    /// Whether the squared distance between two points is at most `limit`.
    static bool IsIntersecting(const FcVector& a, const FcVector& b, float limit) {
        return FDistanceSquared(a, b) <= limit;
    }
    bool IsIntersecting(const FcVector& point) const { return IsIntersecting(m_centre, point, m_radius_squared); }
    bool IsIntersecting(const FcBoundingSphere& other) const {
        return IsIntersecting(m_centre, other.m_centre, FSquare(m_radius + other.m_radius));
    }
    bool IsIntersecting(const FcLine& segment) const;
    bool IsIntersecting(const FcBounds& box) const;
    bool IsIntersecting(const FcBoundingCylinder& cylinder) const;

    /// A loose test: whether the boxes round the two overlap.
    bool IsIntersecting(const FcTriangle& triangle) const;
    /// A tight test: whether the sphere holds a vertex or rests on the face. It misses a sphere that only cuts an edge.
    bool IsIntersecting2(const FcTriangle& triangle) const;

    bool operator==(const FcBoundingSphere& other) const {
        return m_centre == other.m_centre && m_radius_squared == other.m_radius_squared;
    }

private:
    FcVector m_centre;
    float m_radius = 0;
    float m_radius_squared = 0;
};
