#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/utils/geometry/Triangle.h"

/// A triangle of a mesh, as positions in the mesh's vertex and plane arrays. The arrays are passed in, so the same
/// record serves a mesh and its transformed copies.
struct FcTriangleIndexed {
    using Vertices = std::span<const FcVector>;
    using Planes = std::span<const FcPlane>;

    std::array<uint32_t, 3> indices{};
    uint32_t plane = 0;

    FcTriangleIndexed() = default;
    FcTriangleIndexed(uint32_t a, uint32_t b, uint32_t c, uint32_t plane_index)
        : indices{a, b, c}, plane(plane_index) {}

    void Set(uint32_t a, uint32_t b, uint32_t c, uint32_t plane_index) { *this = {a, b, c, plane_index}; }

    const FcVector& Vertex(uint32_t corner, Vertices vertices) const { return vertices[indices[corner]]; }
    std::array<FcVector, 3> Get(Vertices vertices) const {
        return {Vertex(0, vertices), Vertex(1, vertices), Vertex(2, vertices)};
    }
    const FcVector& Normal(Planes planes) const { return planes[plane].normal; }
    FcVector Centroid(Vertices vertices) const { return FcTriangle::CalculateCentroid(Get(vertices)); }

    FcTriangle Triangle(Vertices vertices, Planes planes) const {
        return {Vertex(0, vertices), Vertex(1, vertices), Vertex(2, vertices), planes[plane]};
    }
    [[nodiscard]] FcTriangle Transform(Vertices vertices, Planes planes, const FcMatrix4x4& matrix) const {
        return Triangle(vertices, planes).Transformed(matrix);
    }
};
