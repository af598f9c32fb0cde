#include "plugins/vidcore7/geometry/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

float FApproximateLength(const FcVector& vector) {
    constexpr float kMiddleWeight = 0.34375f;
    constexpr float kLeastWeight = 0.25f;
    std::array sizes{std::abs(vector.x), std::abs(vector.y), std::abs(vector.z)};
    std::ranges::sort(sizes);
    return sizes[2] + kMiddleWeight * sizes[1] + kLeastWeight * sizes[0];
}

FcVector FApproximatelyNormalised(const FcVector& vector) {
    const float length = FApproximateLength(vector);
    return length >= kTolerance ? vector / length : vector;
}

void sMesh::Clip(const sMesh& source, const FcPlane& plane) {
    stride = source.stride;
    has_normals = source.has_normals;
    floats = source.floats;
    indices.clear();
    for (size_t first = 0; first < source.indices.size(); first += 3)
        ClipTriangle(source, std::span(source.indices).subspan(first).first<3>(), plane);
}

void sMesh::ClipTriangle(const sMesh& source, std::span<const uint32_t, 3> corners, const FcPlane& plane) {
    const auto is_kept = [&](uint32_t index) { return plane.SignedDistance(source.Position(index)) > 0; };

    // Going round the triangle gives what is left of it, with up to four corners, in the same winding.
    std::array<uint32_t, 4> outline{};
    size_t count = 0;
    for (size_t corner = 0; corner < corners.size(); ++corner) {
        const uint32_t from = corners[corner];
        const uint32_t to = corners[(corner + 1) % corners.size()];
        if (is_kept(from))
            outline[count++] = from;
        // Always from the kept end, so that the triangle across the edge makes the very same point.
        if (is_kept(from) != is_kept(to))
            outline[count++] = is_kept(from) ? ClipEdge(source, from, to, plane) : ClipEdge(source, to, from, plane);
    }
    for (size_t last = 2; last < count; ++last)
        indices.insert(indices.end(), {outline[0], outline[last - 1], outline[last]});
}

/// Adds the vertex where the edge crosses the plane, and answers its index.
uint32_t sMesh::ClipEdge(const sMesh& source, uint32_t from, uint32_t to, const FcPlane& plane) {
    const float from_distance = plane.SignedDistance(source.Position(from));
    const float t = from_distance / (from_distance - plane.SignedDistance(source.Position(to)));

    const uint32_t index = VertexCount();
    for (uint32_t i = 0; i < stride; ++i)
        floats.push_back(FLerp(source.Vertex(from)[i], source.Vertex(to)[i], t));
    if (has_normals)
        Normal(index).Normalise();
    return index;
}
