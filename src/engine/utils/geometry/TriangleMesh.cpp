/*
 * Fills a mesh's arrays and writes transformed copies into them. A triangle's number finds both
 * its record and its plane, and the plane count doubles as the triangle count. AddTriangle keeps
 * the two arrays in step; arrays handed over whole must already be so.
 */
#include "engine/utils/geometry/TriangleMesh.h"

#include "engine/utils/geometry/Transform.h"

void FcTriangleMesh::SetMaxTriangles(uint32_t count) {
    m_triangles.SetMaxSize(count);
    m_planes.SetMaxSize(count);
}

void FcTriangleMesh::AddVertices(std::span<const FcVector> vertices) {
    for (uint32_t i = 0; i < vertices.size(); ++i)
        m_vertices[i] = vertices[i];
}

void FcTriangleMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    const std::array corners{m_vertices[a], m_vertices[b], m_vertices[c]};
    const auto is_same = [&](const FcTriangleIndexed& other) {
        // Testing one corner first spares gathering all three from a record that already differs.
        return other.Vertex(0, m_vertices) == corners[0] && other.Get(m_vertices) == corners;
    };
    if (std::ranges::any_of(m_triangles, is_same))
        return;

    // Read before the plane is added, because TriangleCount counts planes. With 4 triangles
    // present, the new plane and record both take position 4.
    const uint32_t position = TriangleCount();
    m_planes.Add(FcPlane::FromPoints(corners[0], corners[1], corners[2]));
    m_triangles[position].Set(a, b, c, position);
}

FcTriangle FcTriangleMesh::Triangle(uint32_t triangle) const {
    const auto [a, b, c] = GetVertices(triangle);
    // The plane is found by the triangle's number, not by the record's own plane index, so the two
    // must agree.
    return {a, b, c, m_planes[triangle]};
}

void FcTriangleMesh::Transform(std::span<const FcVector> vertices, std::span<const FcPlane> planes,
                               const FcMatrix4x4& matrix) {
    for (uint32_t i = 0; i < vertices.size(); ++i)
        m_vertices[i] = vertices[i] * matrix;
    for (uint32_t i = 0; i < planes.size(); ++i) {
        m_planes[i] = planes[i] * matrix;
        m_planes[i].normal.Normalise();
    }
}

void FcTriangleMesh::Transform(std::span<const FcVector> vertices, std::span<const FcPlane> planes,
                               const FcTransform& transform) {
    for (uint32_t i = 0; i < vertices.size(); ++i)
        m_vertices[i] = transform.Transformed(vertices[i]);
    const FcMatrix4x4 first_link = transform.Matrix();
    for (uint32_t i = 0; i < planes.size(); ++i)
        m_planes[i] = planes[i] * first_link;
}
