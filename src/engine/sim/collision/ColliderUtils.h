#pragma once

#include "engine/sim/collision/CollisionResults.h"
#include "engine/utils/maths/Plane.h"

class FcBoundingSphere;
class FcLine;
class FcTriangle;
class FiCollider;

/// The tests between two colliders, and the geometry they are made of. Positions are subtracted in double
/// precision, and the shapes then meet in the frame of one of the sims, in floats.
///
/// A fast sphere is swept against a hull, and of two hulls the smaller against the larger. Only the swept one's own
/// step counts, and only once the two sims' bounds overlap, so a fast hull can still jump over something smaller.
///
/// The tests share scratch data, so results that are not yet valid must be calculated before the next test.
class FcColliderUtils {
public:
    /// Picks the test for the two kinds. The results are valid, and their normal points from the sim with the higher
    /// identifier to the one with the lower. Both colliders must have sims.
    static bool Check(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);

    // The colliders must be of the kinds named, and a hull must have triangles. The normal points from a to b.

    static bool CheckLineLine(const FiCollider&, const FiCollider&, FcCollisionResults&) { return false; }
    static bool CheckLineSphere(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckLineHull(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckSphereLine(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckSphereSphere(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckSphereHull(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckHullLine(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckHullSphere(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);
    static bool CheckHullHull(const FiCollider& a, const FiCollider& b, FcCollisionResults& results);

    // The geometry. Each of these leaves its results in the frame of its arguments.

    /// Leaves the point and the normal to the callback below, which adds the results' origin.
    static bool BoundingSphereBoundingSphereTest(const FcBoundingSphere& a, const FcBoundingSphere& b,
                                                 FcCollisionResults& results);
    static void BoundingSphereBoundingSphereResults(FcCollisionResults& results, const void* spheres);
    /// The segment runs along z from the origin; only its length is read. Along its side the sphere counts as a box.
    static bool LineSegmentBoundingSphereTest(const FcLine& segment, const FcBoundingSphere& sphere,
                                              FcCollisionResults& results);
    /// Whether the segment's line meets the front of the plane at a parameter below `best`, even one outside 0 to 1.
    static bool LineSegmentPlaneTest(const FcLine& segment, const FcTriangle& triangle, float best, float& t);
    /// The same within the triangle's edges. A hit lowers `best` to its parameter.
    static bool LineSegmentTriangleTest(const FcLine& segment, const FcTriangle& triangle, float& best,
                                        FcCollisionResults& results);
    /// The line in which two planes meet. False when they are parallel.
    static bool IsIntersecting(const FcPlane& a, const FcPlane& b, FcLine& line);

private:
    /// Sweeps one collider's bounding sphere through the other's triangles, over one more step of the same motion.
    /// Unless the mover is fixed to be a, it is the smaller of the two.
    static bool CheckFastMovingSphereSphere(const FiCollider& a, const FcVector& a_step, const FiCollider& b,
                                            const FcVector& b_step, FcCollisionResults& results, bool mover_fixed);
};
