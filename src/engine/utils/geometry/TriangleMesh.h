#pragma once

#include "engine/utils/containers/Array.h"
#include "engine/utils/geometry/TriangleIndexed.h"

/// The shape of a collision hull: shared vertices, and for each triangle a record of indices and a plane.
class FcTriangleMesh {
public:
    /// Makes room for exactly this many, dropping any that no longer fit.
    void SetMaxVertices(uint32_t count) { m_vertices.SetMaxSize(count); }
    void SetMaxTriangles(uint32_t count);

    /// Writes over the vertices from the first on. Any beyond the new ones stay.
    void AddVertices(std::span<const FcVector> vertices);
    void SetVertices(const FcArray<FcVector>& vertices) { m_vertices = vertices; }
    void SetPlanes(const FcArray<FcPlane>& planes) { m_planes = planes; }
    void SetTriangles(const FcArray<FcTriangleIndexed>& triangles) { m_triangles = triangles; }

    /// Adds a triangle and its plane, unless one has the same corner positions in the same order already. An index past
    /// the last vertex adds zero vertices up to it, so check indices that come from a file.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);

    uint32_t VertexCount() const { return m_vertices.Count(); }
    uint32_t TriangleCount() const { return m_planes.Count(); }

    const FcArray<FcVector>& Vertices() const { return m_vertices; }
    const FcArray<FcPlane>& Planes() const { return m_planes; }
    const FcArray<FcTriangleIndexed>& Triangles() const { return m_triangles; }

    const FcTriangleIndexed& IndexedTriangle(uint32_t triangle) const { return m_triangles[triangle]; }
    const FcTriangleIndexed& operator[](uint32_t triangle) const { return m_triangles[triangle]; }
    const FcVector& TriangleVertex(uint32_t triangle, uint32_t corner) const {
        return m_triangles[triangle].Vertex(corner, m_vertices);
    }
    std::array<FcVector, 3> GetVertices(uint32_t triangle) const { return m_triangles[triangle].Get(m_vertices); }
    FcVector Centroid(uint32_t triangle) const { return m_triangles[triangle].Centroid(m_vertices); }
    FcTriangle Triangle(uint32_t triangle) const;

    /// Writes transformed copies of the given vertices and planes over this mesh's own. The records are not touched.
    void Transform(std::span<const FcVector> vertices, std::span<const FcPlane> planes, const FcMatrix4x4& matrix);
    /// The vertices go through the whole chain. The planes take the first link only, and are not renormalised.
    void Transform(std::span<const FcVector> vertices, std::span<const FcPlane> planes, const FcTransform& transform);

private:
    FcArray<FcVector> m_vertices;
    FcArray<FcPlane> m_planes;
    FcArray<FcTriangleIndexed> m_triangles;
};
