#include "tools/bake/Loft.h"

#include <cmath>

namespace {

/// Faces that meet at more than 24 degrees have a sharp edge between them.
constexpr float kCreaseCosine = 0.9135f;

/// Both halves of a model get the same pattern, and it runs along z wherever it can.
FcPoint<float> Projected(const FcVector& point, const FcVector& normal) {
    const FcVector facing(std::abs(normal.x), std::abs(normal.y), std::abs(normal.z));
    if (facing.z > facing.x && facing.z > facing.y)
        return {std::abs(point.x), point.y};
    return {facing.x > facing.y ? point.y : std::abs(point.x), -point.z};
}

}  // namespace

void FcLoft::AddBand(size_t band, float tile, bool mirrored, FcModelWriter::sPart& part) const {
    constexpr size_t kCorners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};            // Steps to the next ring and side.
    constexpr size_t kTriangles[2][6] = {{0, 1, 2, 0, 2, 3}, {2, 1, 0, 3, 2, 0}};  // A mirror reverses them.
    const FcVector flip(mirrored ? -1.0f : 1.0f, 1, 1);

    for (size_t side = 0; side < m_rings[band].points.size(); ++side) {
        const FcVector face_normal = FaceNormal(band, side);
        for (const size_t corner : kTriangles[mirrored])
            part.indices.push_back(static_cast<uint16_t>(part.vertices.size() + corner));

        for (const auto& corner : kCorners) {
            const size_t ring = band + corner[0];
            const FcVector& point = Point(ring, side + corner[1]);
            const FcVector normal = CornerNormal(ring, side + corner[1], face_normal);
            const auto uv = tile > 0 ? Projected(point / tile, face_normal) : FcPoint<float>(0.5f, m_rings[ring].v);
            part.vertices.push_back({FComponentProduct(point, flip), FComponentProduct(normal, flip), {uv, uv, uv}});
        }
    }
}

const FcVector& FcLoft::Point(size_t ring, size_t side) const {
    const std::vector<FcVector>& points = m_rings[ring].points;
    return points[side % points.size()];
}

FcVector FcLoft::FaceNormal(size_t band, size_t side) const {
    // The diagonals still span the face when one of its rings has shrunk to a point.
    return FCrossProduct(Point(band + 1, side + 1) - Point(band, side), Point(band + 1, side) - Point(band, side + 1))
        .Normalised();
}

FcVector FcLoft::CornerNormal(size_t ring, size_t side, const FcVector& face_normal) const {
    const size_t previous_side = side + m_rings[ring].points.size() - 1;
    FcVector sum;
    for (size_t band = ring > 0 ? ring - 1 : 0; band <= ring && band + 1 < m_rings.size(); ++band) {
        for (const FcVector& neighbour : {FaceNormal(band, previous_side), FaceNormal(band, side)}) {
            if (FDotProduct(neighbour, face_normal) > kCreaseCosine)
                sum += neighbour;
        }
    }
    return sum.Normalised();
}
