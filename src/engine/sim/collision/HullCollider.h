#pragma once

#include "engine/sim/collision/HullMesh.h"
#include "engine/sim/collision/SphereCollider.h"

/// A mesh of triangles, inside a bounding sphere that is tested first. Without a mesh, or with one that has no
/// triangles, it collides as a sphere of the sim's radius.
class FcHullCollider : public FiCollider {
    ZELK_CLASS(FcHullCollider, FiCollider)

public:
    FcHullCollider() = default;
    /// The name is a request of the type "collision_hull".
    FcHullCollider(const FiSim& sim, const FcString& hull_name);

    /// The copy shares the mesh.
    std::unique_ptr<FcObject> Clone() const override;

    float Radius() const override { return m_sphere.Radius(); }
    /// Has an effect only without triangles.
    void SetRadius(float radius) override;
    void SetSim(FiSim* sim) override;
    void DebugRender() override;

    const FcHullMesh* Mesh() const { return m_p_mesh.Get(); }
    bool HasTriangles() const { return m_p_mesh && m_p_mesh->TriangleCount() > 0; }
    const FcSphereCollider& SphereCollider() const { return m_sphere; }

    float Scale() const { return m_scale; }
    /// Resizes the bounding sphere and the debug drawing. The triangles collide at their stored size.
    void SetScale(float scale);

private:
    FcPtr<FcHullMesh> m_p_mesh;
    FcSphereCollider m_sphere;
    float m_scale = 1;
};
