#pragma once

#include <memory>

#include "engine/resources/manager/Resource.h"
#include "engine/sim/collision/SpacePartition.h"
#include "engine/utils/geometry/TriangleMesh.h"

class FcBoundingCylinder;
class FcTransform;

/// The triangles of a collision hull: the resource of the type "collision_hull", read from a LightWave object. It
/// finds the triangles that are worth an exact test against a sphere, a swept sphere or another hull.
///
/// All meshes share the arrays that the queries return, so a result lasts until the next query of its kind.
class FcHullMesh : public FiResource {
    ZELK_CLASS(FcHullMesh, FiResource)

public:
    FcHullMesh() = default;
    /// The copy has no triangles.
    FcHullMesh(const FcHullMesh& other) : FiResource(other) {}

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(FiFile* stream) override;
    void Default() override {}

    const FcTriangleMesh& TriangleMesh() const { return m_mesh; }
    uint32_t TriangleCount() const { return m_mesh.TriangleCount(); }
    /// One about each triangle's centroid.
    const FcArray<FcBoundingSphere>& BoundingSpheres() const { return m_spheres; }
    const FcBounds& Bounds() const { return m_bounds; }
    /// How far the triangles reach from the origin. It is worked out on each call.
    float Radius() const;

    /// The triangles whose spheres meet the shape.
    const FcArray<uint32_t>& Search(const FcBoundingSphere& sphere) const;
    const FcArray<uint32_t>& Search(const FcBoundingCylinder& cylinder) const;
    /// The pairs of a triangle of this mesh and one of the other that may touch, each once. The transform takes the
    /// other mesh into this one's frame.
    const FcArray<FcSpacePartition::tPair>& Intersection(const FcHullMesh& other, const FcTransform& transform) const;

    /// Draws the triangles and their normals, for debugging.
    void Render(const FcMatrix4x4& transform) const;

private:
    void BuildBoundingVolumes();

    FcTriangleMesh m_mesh;
    FcArray<FcBoundingSphere> m_spheres;
    FcBounds m_bounds;
    std::unique_ptr<FcSpacePartition> m_p_partition;  ///< Null without triangles.
};
