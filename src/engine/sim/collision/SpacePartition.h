#pragma once

#include <cstdint>
#include <span>

#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Bounds.h"
#include "engine/utils/object/Tree.h"

class FcTriangleMesh;

/// A node of the bounding-volume tree over a hull's triangles. It splits them into octants about their mean
/// position, down to leaves of one or two. Triangles that no split can part stay together in a larger leaf.
class FcSpacePartition : public FcTree {
    ZELK_CLASS(FcSpacePartition, FcTree)

public:
    /// A triangle of one mesh and a triangle of another.
    struct tPair {
        bool operator==(const tPair&) const = default;

        uint32_t first = 0;
        uint32_t second = 0;
    };

    FcSpacePartition() = default;
    /// Builds the tree over the listed triangles, of which there must be some. There is a sphere for each of the
    /// mesh's.
    FcSpacePartition(const FcTriangleMesh& mesh, std::span<const FcBoundingSphere> spheres,
                     const FcArray<uint32_t>& triangles);

    bool IsLeaf() const { return FirstChild() == nullptr; }
    cChildren<FcSpacePartition> Parts() const { return Children<FcSpacePartition>(); }
    /// Empty except in a leaf.
    const FcArray<uint32_t>& Triangles() const { return m_triangles; }

    /// Holds the spheres of all the triangles below.
    const FcBoundingSphere& Sphere() const { return m_sphere; }
    /// Holds the triangles themselves.
    const FcBounds& Bounds() const { return m_bounds; }

private:
    FcArray<uint32_t> m_triangles;
    FcBoundingSphere m_sphere;
    FcBounds m_bounds;
};
