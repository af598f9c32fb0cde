#include "engine/sim/collision/HullContact.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/collision/CollisionResults.h"
#include "engine/sim/collision/HullMesh.h"
#include "engine/utils/geometry/Transform.h"

namespace {

/// The vertices and planes of the first hull, in the frame of the second. It keeps its storage from test to test.
FcTriangleMesh g_moved_mesh;

/// What the triangles that one hull has in a collision add up to.
struct sCutTriangles {
    /// `triangle` is that triangle of the mesh, in the common frame.
    void Add(const FcHullMesh& mesh, uint32_t index, const FcTriangle& triangle, const FcVector& line_of_centres) {
        normal_sum += triangle.Normal();
        const float facing = std::abs(FDotProduct(mesh.TriangleMesh().Triangle(index).Normal(), line_of_centres));
        if (facing > best_facing) {
            best_facing = facing;
            best = triangle;
            best_radius = mesh.BoundingSpheres()[index].Radius();
        }
    }

    bool IsEmpty() const { return best_facing < 0; }

    FcVector normal_sum;
    FcTriangle best;  ///< The one that faces most squarely along the line between the two sims.
    float best_facing = -1;
    float best_radius = 0;
};

FcTransform TransformBetween(const FiSim& from, const FiSim& to) {
    FcTransform transform;
    transform.SetRotation(from.OrientationMatrix() * to.OrientationMatrix().Transposed());
    transform.SetTranslation(to.PointToLocal(from.Position()));
    return transform;
}

FcVector ProjectedOnto(const FcTriangle& triangle, const FcVector& point) {
    return point - triangle.Normal() * triangle.PlaneEquation().SignedDistance(point);
}

}  // namespace

bool FFindHullContact(const FiSim& first_sim, const FcHullMesh& first, const FiSim& second_sim,
                      const FcHullMesh& second, FcCollisionResults& results) {
    const FcTransform transform = TransformBetween(first_sim, second_sim);
    const FcArray<FcSpacePartition::tPair>& candidates = second.Intersection(first, transform);
    if (candidates.IsEmpty())
        return false;
    g_moved_mesh.Transform(first.TriangleMesh().Vertices(), first.TriangleMesh().Planes(), transform);

    const FcVector line_of_centres = FPositionSubtract(first_sim.Position(), second_sim.Position());
    sCutTriangles first_cut;
    sCutTriangles second_cut;
    for (const auto& [in_second, in_first] : candidates) {
        const FcTriangle moved =
            first.TriangleMesh()[in_first].Triangle(g_moved_mesh.Vertices(), g_moved_mesh.Planes());
        const FcTriangle fixed = second.TriangleMesh().Triangle(in_second);
        if (FcBounds(moved).IsIntersecting(FcBounds(fixed)) && FcTriangle::CalculateIntersection(moved, fixed)) {
            first_cut.Add(first, in_first, moved, line_of_centres);
            second_cut.Add(second, in_second, fixed, line_of_centres);
        }
    }
    if (first_cut.IsEmpty())
        return false;

    // The smaller triangle tells best where the contact is, and the hull with the larger one which way it faces.
    const bool second_is_smaller = second_cut.best_radius < first_cut.best_radius;
    const FcVector point = second_is_smaller ? ProjectedOnto(first_cut.best, second_cut.best.Centroid())
                                             : ProjectedOnto(second_cut.best, first_cut.best.Centroid());
    const FcVector normal = second_is_smaller ? first_cut.normal_sum : -second_cut.normal_sum;
    results.SetContact(second_sim.PointToWorld(point), second_sim.DirectionToWorld(normal.Normalised()));
    return true;
}
