/*
 * Decides whether two colliders touch, and where, by looking up a test for their pair of shapes.
 * Check sorts each collider into a line, a sphere or a hull, runs the table's entry, and then
 * settles the results and the way the normal points. A pair in the opposite order goes through
 * CheckSwapped to the same test. Between a hull and a sphere or another hull, fast motion leads to
 * a sweep, and otherwise the triangles are compared.
 */
#include "engine/sim/collision/ColliderUtils.h"

#include <optional>

#include "engine/sim/body/Sim.h"
#include "engine/sim/collision/HullCollider.h"
#include "engine/sim/collision/HullContact.h"
#include "engine/sim/collision/LineCollider.h"
#include "engine/utils/geometry/BoundingCylinder.h"

namespace {

using PairTest = bool (*)(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);

enum eKind { kLine, kSphere, kHull, kKindCount };

// Rows are the kind of the first collider and columns that of the second, in the order of eKind: a
// hull against a line is kPairTests[2][0], CheckHullLine. A new kind needs a row and a column.
constexpr PairTest kPairTests[kKindCount][kKindCount] = {
    {FcColliderUtils::CheckLineLine, FcColliderUtils::CheckLineSphere, FcColliderUtils::CheckLineHull},
    {FcColliderUtils::CheckSphereLine, FcColliderUtils::CheckSphereSphere, FcColliderUtils::CheckSphereHull},
    {FcColliderUtils::CheckHullLine, FcColliderUtils::CheckHullSphere, FcColliderUtils::CheckHullHull},
};

std::optional<eKind> KindOf(const FiCollider& collider) {
    if (FCast<FcLineCollider>(&collider))
        return kLine;
    if (FCast<FcSphereCollider>(&collider))
        return kSphere;
    // A hull without triangles counts as a sphere, so the tests chosen for kHull can use its mesh
    // unchecked.
    if (const auto* hull = FCast<FcHullCollider>(&collider))
        return hull->HasTriangles() ? kHull : kSphere;
    return std::nullopt;
}

bool CheckSwapped(PairTest test, const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    // The test sees b first, so its normal points from b to a until Negate turns it. A miss must
    // return before that, since Negate would calculate a contact that does not exist.
    if (!test(b, a, results))
        return false;
    results.Negate();
    return true;
}

const FcHullMesh& MeshOf(const FiCollider& hull) {
    return *static_cast<const FcHullCollider&>(hull).Mesh();
}

FcLine Segment(const FcVector& origin, const FcVector& direction, float length) {
    FcLine segment;
    segment.SetOrigin(origin);
    segment.SetDirection(direction);
    segment.SetLength(length);
    return segment;
}

FcLine SegmentInFrameOf(const FiSim& frame, const FiCollider& line) {
    return Segment(frame.PointToLocal(line.Sim()->Position()),
                   frame.DirectionToLocal(line.Sim()->OrientationMatrix().Forward()),
                   static_cast<const FcLineCollider&>(line).Length());
}

void MoveToWorld(const FiSim& frame, FcCollisionResults& results) {
    // SetContact also marks the results valid, so a later Negate only flips this normal and runs
    // no callback.
    results.SetContact(frame.PointToWorld(FcVector(results.Point())), frame.DirectionToWorld(results.Normal()));
}

/// The normal points from the target to the mover.
bool Sweep(const FiCollider& mover, const FcVector& step, const FiCollider& target, FcCollisionResults& results) {
    const FiSim& frame = *target.Sim();
    const FcLine path =
        Segment(frame.PointToLocal(mover.Sim()->Position()), frame.DirectionToLocal(step).Normalised(), step.Length());
    const float radius = mover.Radius();

    const FcHullMesh& mesh = MeshOf(target);
    for (const uint32_t index : mesh.Search(FcBoundingCylinder(path, radius))) {
        const FcTriangle triangle = mesh.TriangleMesh().Triangle(index);
        float t = 0;
        // The path of the mover's centre has to meet the triangle's plane, and the mover's sphere,
        // placed at that point, has to touch the triangle itself.
        if (triangle.LineSegmentPlaneTest(path, 1, t) &&
            FcBoundingSphere(path.Point(t), radius).IsIntersecting2(triangle)) {
            // The contact lies at the front of the mover where it is now, not where the path meets
            // the plane. Only this short offset passes through floats.
            const FcVector nose = frame.DirectionToWorld(path.Direction() * radius);
            results.SetContact(mover.Sim()->Position() + FcDoubleVector(nose),
                               frame.DirectionToWorld(triangle.Normal()));
            return true;
        }
    }
    return false;
}

/// Gives both steps, and tells whether either is longer than its sim's radius.
bool EitherMovesFast(const FiCollider& a, FcVector& a_step, const FiCollider& b, FcVector& b_step) {
    // Both calls must run, because each fills in a step that the sweep may need. Joined directly
    // by ||, a fast a would leave b_step unset.
    const bool a_is_fast = a.FastMoving(a_step);
    return b.FastMoving(b_step) || a_is_fast;
}

}  // namespace

bool FcColliderUtils::Check(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    const std::optional<eKind> a_kind = KindOf(a);
    const std::optional<eKind> b_kind = KindOf(b);
    // An unknown kind has to be ruled out before the table is indexed. Such a collider touches
    // nothing.
    if (!a_kind || !b_kind || !kPairTests[*a_kind][*b_kind](a, b, results))
        return false;
    // Normalise calculates only if it has to turn the normal, so this call makes the results valid
    // in the other case too.
    results.Calculate();
    results.Normalise(*a.Sim(), *b.Sim());
    return true;
}

bool FcColliderUtils::CheckSphereLine(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    return CheckSwapped(CheckLineSphere, a, b, results);
}

bool FcColliderUtils::CheckHullLine(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    return CheckSwapped(CheckLineHull, a, b, results);
}

bool FcColliderUtils::CheckHullSphere(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    return CheckSwapped(CheckSphereHull, a, b, results);
}

bool FcColliderUtils::CheckSphereSphere(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    const FcDoubleVector& origin = b.Sim()->Position();
    results.SetOrigin(origin);
    // With b as the origin the numbers stay small: sims at x = 1000003 and 1000000 give centres at
    // 3 and 0. Near 1000000 a float moves in steps of 0.0625.
    return BoundingSphereBoundingSphereTest({FPositionSubtract(a.Sim()->Position(), origin), a.Radius()},
                                            {FcVector(), b.Radius()}, results);
}

bool FcColliderUtils::CheckLineSphere(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    const FiSim& frame = *a.Sim();
    const FcBoundingSphere sphere(frame.PointToLocal(b.Sim()->Position()), b.Radius());
    if (!LineSegmentBoundingSphereTest(SegmentInFrameOf(frame, a), sphere, results))
        return false;
    MoveToWorld(frame, results);
    return true;
}

bool FcColliderUtils::CheckLineHull(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    const FiSim& frame = *b.Sim();
    FcLine segment = SegmentInFrameOf(frame, a);
    segment.NormalForm();
    if (!FcBoundingSphere(FcVector(), b.Radius()).IsIntersecting(segment))
        return false;

    const FcHullMesh& mesh = MeshOf(b);
    // Each hit lowers this and replaces the results, so the hit with the lowest parameter is the
    // one that remains.
    float best = kLargestFloat;
    bool hit = false;
    for (uint32_t index = 0; index < mesh.TriangleCount(); ++index) {
        if (mesh.BoundingSpheres()[index].IsIntersecting(segment))
            hit |= LineSegmentTriangleTest(segment, mesh.TriangleMesh().Triangle(index), best, results);
    }
    if (!hit)
        return false;
    MoveToWorld(frame, results);
    results.Negate();
    return true;
}

bool FcColliderUtils::CheckSphereHull(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    if (!CheckSphereSphere(a, b, results))
        return false;
    // The hull's sim can accept the hit of the two spheres as it is, and then neither the sweep
    // nor the triangles are consulted.
    if (const FcFlags answer = b.Sim()->OnCollider(FiSim::kBoundingSphereHit);
        answer.IsSet(FiSim::kAcceptBoundingSphere)) {
        if (answer.IsSet(FiSim::kCalculateResults))
            results.Calculate();
        return true;
    }
    if (FcVector a_step, b_step; EitherMovesFast(a, a_step, b, b_step))
        return CheckFastMovingSphereSphere(a, a_step, b, b_step, results, true);

    // The triangles only decide whether there is a contact. It stays that of the two spheres.
    const FcBoundingSphere sphere(b.Sim()->PointToLocal(a.Sim()->Position()), a.Radius());
    const FcHullMesh& mesh = MeshOf(b);
    return std::ranges::any_of(mesh.Search(sphere), [&](uint32_t index) {
        return sphere.IsIntersecting(mesh.TriangleMesh().Triangle(index));
    });
}

bool FcColliderUtils::CheckHullHull(const FiCollider& a, const FiCollider& b, FcCollisionResults& results) {
    if (FcVector a_step, b_step; EitherMovesFast(a, a_step, b, b_step))
        return CheckFastMovingSphereSphere(a, a_step, b, b_step, results, false);

    // The simpler hull is the one that is transformed.
    const PairTest meet = [](const FiCollider& guest, const FiCollider& host, FcCollisionResults& contact) {
        return FFindHullContact(*guest.Sim(), MeshOf(guest), *host.Sim(), MeshOf(host), contact);
    };
    // With 200 triangles in a and 50 in b, b is the guest. The contact then points from b to a,
    // and CheckSwapped turns it round.
    const bool a_is_simpler = MeshOf(a).TriangleCount() <= MeshOf(b).TriangleCount();
    return a_is_simpler ? meet(a, b, results) : CheckSwapped(meet, a, b, results);
}

bool FcColliderUtils::CheckFastMovingSphereSphere(const FiCollider& a, const FcVector& a_step, const FiCollider& b,
                                                  const FcVector& b_step, FcCollisionResults& results,
                                                  bool mover_fixed) {
    // Sweep's normal points from the target to the mover. With radii of 2 for a and 1 for b, b
    // moves and the normal already runs from a to b. With 1 and 2, or equal radii, a moves and the
    // normal must be turned.
    if (!mover_fixed && b.Radius() < a.Radius())
        return Sweep(b, b_step, a, results);
    if (!Sweep(a, a_step, b, results))
        return false;
    results.Negate();
    return true;
}
