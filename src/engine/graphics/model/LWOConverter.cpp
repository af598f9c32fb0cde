/*
 * Cuts polygons into triangles, which Triangulate keeps in m_triangles until its next call.
 * ConvertToTriangleMesh runs it and copies the result into a mesh without the degenerate
 * triangles, which Triangles() still includes.
 */
#include "engine/graphics/model/LWOConverter.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/formats/LWO.h"
#include "engine/utils/geometry/Line.h"
#include "engine/utils/geometry/TriangleMesh.h"

namespace {

bool IsDegenerate(const FcVector& a, const FcVector& b, const FcVector& c) {
    // Coinciding points are ruled out first, because a and b must differ to define the line that c
    // is measured against.
    if (a == b || c == a || c == b)
        return true;
    float parameter = 0;
    return std::abs(FcLine(a, b).LineDistanceToPoint(c, parameter)) < kTolerance;
}

}  // namespace

void FcLWOConverter::Triangulate(const FcLWO& object) {
    const FcArray<FcVector>& points = object.Points();
    m_triangles.Clear();
    for (const auto& [indices, surface] : object.Polygons()) {
        // One bad index drops the whole polygon, before any index is used to reach into the
        // points.
        if (std::ranges::any_of(indices, [&](uint16_t index) { return index >= points.Count(); }))
            continue;
        // Five points give (0, 1, 2), (0, 2, 3) and (0, 3, 4); fewer than three give nothing.
        for (uint32_t k = 2; k < indices.Count(); ++k) {
            const uint16_t a = indices[0], b = indices[k - 1], c = indices[k];
            const FcVector normal = FCrossProduct(points[b] - points[a], points[c] - points[b]).Normalised();
            m_triangles.Add({.points = {a, b, c}, .surface = static_cast<uint16_t>(surface), .normal = normal});
        }
    }
}

bool FcLWOConverter::ConvertToTriangleMesh(const FcLWO& object, FcTriangleMesh& mesh) {
    Triangulate(object);

    const FcArray<FcVector>& points = object.Points();
    mesh.SetMaxVertices(points.Count());
    mesh.SetMaxTriangles(m_triangles.Count());
    // Unused points go in too, so that the triangles' indices hold for the mesh as well.
    mesh.AddVertices(points);
    for (const sTriangle& triangle : m_triangles) {
        const auto [a, b, c] = triangle.points;
        if (!IsDegenerate(points[a], points[b], points[c]))
            mesh.AddTriangle(a, b, c);
    }
    return true;
}
