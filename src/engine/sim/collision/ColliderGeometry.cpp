// The tests between bare shapes, of which the tests between colliders are made.

#include "engine/sim/collision/ColliderUtils.h"
#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Triangle.h"

namespace {

struct sSpherePair {
    FcBoundingSphere a;
    FcBoundingSphere b;
};

// The results keep a pointer to this pair instead of a copy, so it has to outlive the test. Each
// touching pair overwrites the last.
sSpherePair g_touching_spheres;

/// Whether a segment from the origin along z, either way, reaches a sphere that lies across that axis.
bool Reaches(float length, const FcBoundingSphere& sphere) {
    const float depth = sphere.Position().z;
    // A sphere that straddles the plane z = 0 is reached whatever the length.
    if (std::abs(depth) <= sphere.Radius())
        return true;
    // The sign of the length gives the direction. For a centre at (3, 0, 50) and a radius of 5, a
    // length of 52 passes the centre; 48 does not, but its end lies about 3.6 from the centre and
    // so inside.
    const bool passes_centre = depth > 0 ? length > depth : length < depth;
    return passes_centre || sphere.IsIntersecting(FcVector(0, 0, length));
}

}  // namespace

bool FcColliderUtils::BoundingSphereBoundingSphereTest(const FcBoundingSphere& a, const FcBoundingSphere& b,
                                                       FcCollisionResults& results) {
    if (!a.IsIntersecting(b))
        return false;
    g_touching_spheres = {a, b};
    // Only the overlap is settled here; the point and normal are left to the function handed over.
    results.SetColliderData(BoundingSphereBoundingSphereResults, &g_touching_spheres);
    return true;
}

void FcColliderUtils::BoundingSphereBoundingSphereResults(FcCollisionResults& results, const void* spheres) {
    const auto& [a, b] = *static_cast<const sSpherePair*>(spheres);
    const FcVector normal = (b.Position() - a.Position()).Normalised();
    const FcVector on_a = a.Position() + normal * a.Radius();
    const FcVector on_b = b.Position() - normal * b.Radius();
    // The point lies midway between the two surfaces along the line of centres. With radii 3 and 4
    // and centres 5 apart, the surfaces lie at 3 and 1 from the centre of a, and the point at 2.
    // The origin is added in double precision.
    results.SetPoint(results.Origin() + FcDoubleVector((on_a + on_b) / 2));
    results.SetNormal(normal);
}

bool FcColliderUtils::LineSegmentBoundingSphereTest(const FcLine& segment, const FcBoundingSphere& sphere,
                                                    FcCollisionResults& results) {
    const FcVector& centre = sphere.Position();
    const float radius = sphere.Radius();
    // The sphere must be given in the segment's own frame, with the segment starting at the origin
    // and running along z; only its length is used.
    if (std::abs(centre.x) > radius || std::abs(centre.y) > radius || !Reaches(segment.Length(), sphere))
        return false;
    results.SetPoint({0, 0, centre.z - radius});
    // For a centre at (3, 0, 50) and a radius of 4, the point is (0, 0, 46) and the normal (0.6,
    // 0, 0.8).
    results.SetNormal(FcVector(centre.x, centre.y, radius).Normalised());
    return true;
}

bool FcColliderUtils::LineSegmentPlaneTest(const FcLine& segment, const FcTriangle& triangle, float best, float& t) {
    const float approach = FDotProduct(segment.Segment(), triangle.Normal());
    // Only a segment running against the normal counts, which drops parallel ones and those from
    // behind, and keeps the divisor below away from zero.
    if (approach > -kTolerance)
        return false;
    // The fraction of the segment at which it meets the plane: starting 10 above it and descending
    // 40 gives -10 / -40 = 0.25.
    t = FDotProduct(triangle[0] - segment.Origin(), triangle.Normal()) / approach;
    return t < best;
}

bool FcColliderUtils::LineSegmentTriangleTest(const FcLine& segment, const FcTriangle& triangle, float& best,
                                              FcCollisionResults& results) {
    float t = 0;
    if (!LineSegmentPlaneTest(segment, triangle, best, t) ||
        !triangle.Encloses(segment.Point(t), FcTriangle::eUpright::NearlySo))
        return false;
    results.SetContact(FcDoubleVector(segment.Point(t)), triangle.Normal());
    // Lowering the limit makes a loop over many triangles end with the nearest hit. It changes
    // only on a hit.
    best = t;
    return true;
}

bool FcColliderUtils::IsIntersecting(const FcPlane& a, const FcPlane& b, FcLine& line) {
    const float cosine = FDotProduct(a.normal, b.normal);
    // For unit normals this is the squared sine of the angle between the planes, near zero when
    // they are parallel.
    const float determinant = 1 - FSquare(cosine);
    if (std::abs(determinant) < kTolerance)
        return false;
    // Planes satisfy normal · p + d = 0. With normals along x and y and d of -2 and -3, the origin
    // is (2, 3, 0).
    const FcVector origin = (a.normal * (b.d * cosine - a.d) + b.normal * (a.d * cosine - b.d)) / determinant;
    const FcVector along = FCrossProduct(a.normal, b.normal);
    line.SetOrigin(origin);
    line.SetDirection(along.Normalised());
    // The length is the sine of the angle between the planes, not an extent of the line.
    line.SetLength(along.Length());
    return true;
}
