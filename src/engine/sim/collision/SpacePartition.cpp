/*
 * Builds a bounding-volume tree by recursion. Each node encloses its triangles in a sphere and a
 * box, then sorts them into octants about the mean of their sphere centres. With two or more
 * occupied octants it adopts a child for each; otherwise it is a leaf and keeps the list.
 */
#include "engine/sim/collision/SpacePartition.h"

#include "engine/utils/geometry/TriangleMesh.h"

ZELK_REGISTER(FcSpacePartition);

namespace {

constexpr uint32_t kLargestLeaf = 2;

using Octants = std::array<FcArray<uint32_t>, 8>;

/// Searches report triangles in the reverse of this order, and a sweep takes the first that it hits.
uint32_t OctantOf(const FcVector& point, const FcVector& mean) {
    // A point with a smaller z, a larger x and an equal y gives 4 + 2 + 0 = 6.
    return (point.z < mean.z ? 4 : 0) + (point.x < mean.x ? 0 : 2) + (point.y < mean.y ? 1 : 0);
}

Octants SplitIntoOctants(std::span<const FcBoundingSphere> spheres, const FcArray<uint32_t>& triangles) {
    FcVector mean;
    for (const uint32_t triangle : triangles)
        mean += spheres[triangle].Position();
    mean /= static_cast<float>(triangles.Count());

    Octants octants;
    for (const uint32_t triangle : triangles)
        octants[OctantOf(spheres[triangle].Position(), mean)].Add(triangle);
    return octants;
}

}  // namespace

FcSpacePartition::FcSpacePartition(const FcTriangleMesh& mesh, std::span<const FcBoundingSphere> spheres,
                                   const FcArray<uint32_t>& triangles)
    : m_sphere(spheres[triangles[0]]) {
    for (const uint32_t triangle : triangles) {
        m_sphere.Add(spheres[triangle]);
        m_bounds.Add(FcBounds(mesh.Triangle(triangle)));
    }

    const Octants octants = triangles.Count() > kLargestLeaf ? SplitIntoOctants(spheres, triangles) : Octants();
    // Counts the occupied octants. A list too short to split gives 0. Triangles with coincident
    // centres share one octant and give 1, and a child made from that same list would recurse
    // without end.
    if (std::ranges::count(octants, false, &FcArray<uint32_t>::IsEmpty) < 2) {
        m_triangles = triangles;
        return;
    }
    for (const FcArray<uint32_t>& octant : octants) {
        if (!octant.IsEmpty())
            Adopt(std::make_unique<FcSpacePartition>(mesh, spheres, octant));
    }
}
