#pragma once

#include <array>

#include "engine/utils/geometry/Bounds.h"
#include "engine/utils/geometry/Line.h"
#include "engine/utils/maths/Plane.h"

class FcTransform;

/// Three vertices and their plane, with the tests that collision is built on. Every test trusts the stored plane.
///
/// Lines hit the front face only: one that runs along the plane, or the way the normal points, always misses.
class FcTriangle {
public:
    FcTriangle() = default;
    FcTriangle(const FcVector& a, const FcVector& b, const FcVector& c, const FcPlane& plane)
        : m_vertices{a, b, c}, m_plane(plane) {}
    /// Works the plane out from the vertices.
    FcTriangle(const FcVector& a, const FcVector& b, const FcVector& c)
        : FcTriangle(a, b, c, FcPlane::FromPoints(a, b, c)) {}

    void Set(const FcVector& a, const FcVector& b, const FcVector& c, const FcPlane& plane) {
        *this = {a, b, c, plane};
    }

    const std::array<FcVector, 3>& Vertices() const { return m_vertices; }
    const FcVector& Vertex(uint32_t corner) const { return m_vertices[corner]; }
    const FcVector& operator[](uint32_t corner) const { return m_vertices[corner]; }
    const FcVector& Normal() const { return m_plane.normal; }
    const FcPlane& PlaneEquation() const { return m_plane; }

    /// From a corner to the next one round.
    FcLine Edge(uint32_t corner) const { return {m_vertices[corner], m_vertices[(corner + 1) % 3]}; }
    FcBounds BoundingBox() const { return FcBounds(*this); }

    static FcVector CalculateCentroid(const FcVector& a, const FcVector& b, const FcVector& c) {
        return (a + b + c) / 3;
    }
    static FcVector CalculateCentroid(const std::array<FcVector, 3>& v) { return CalculateCentroid(v[0], v[1], v[2]); }
    FcVector Centroid() const { return CalculateCentroid(m_vertices); }

    /// The normal keeps unit length, but the plane's distance is only right for a rigid transform.
    void Transform(const FcMatrix4x4& matrix);
    [[nodiscard]] FcTriangle Transformed(const FcMatrix4x4& matrix) const;
    /// The vertices go through the whole chain. The plane takes the first link, and the scale of the second.
    void Transform(const FcTransform& transform);

    /// Touching counts.
    static bool CalculateIntersection(const FcTriangle& a, const FcTriangle& b);
    bool IsIntersecting(const FcTriangle& other) const { return CalculateIntersection(*this, other); }

    /// Whether the line crosses the plane, inside the triangle or not, at a parameter from 0 up to but excluding
    /// `maximum`. `t` receives the parameter whenever the line faces the plane, in range or not.
    bool LineSegmentPlaneTest(const FcLine& line, float maximum, float& t) const;
    bool IsIntersectingPlane(const FcLine& line, float& t) const { return LineSegmentPlaneTest(line, 1, t); }

    /// Whether the line hits the triangle before the parameter `t`. A hit lowers `t` to its own parameter, so that
    /// testing many triangles in turn finds the nearest.
    bool IsIntersecting(const FcLine& line, float& t) const;

    /// The squared distance from the nearest point of the triangle.
    float DistanceTo(const FcVector& point) const;

    /// When a point's place in the triangle is solved the other way round: only when the first edge has no sideways
    /// part at all, or already when that part is too small to divide by without mostly dividing rounding error.
    enum class eUpright { Exactly, NearlySo };

    /// Whether a point of the plane lies within the edges, or on one.
    bool Encloses(const FcVector& point, eUpright upright = eUpright::Exactly) const;

private:
    std::array<FcVector, 3> m_vertices;
    FcPlane m_plane;
};
