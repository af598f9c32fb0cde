// The tests between bare shapes, of which the tests between colliders are made.

#include "engine/sim/collision/ColliderUtils.h"
#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Triangle.h"

namespace {

struct sSpherePair {
    FcBoundingSphere a;
    FcBoundingSphere b;
};

sSpherePair g_touching_spheres;

/// Whether a segment from the origin along z, either way, reaches a sphere that lies across that axis.
bool Reaches(float length, const FcBoundingSphere& sphere) {
    const float depth = sphere.Position().z;
    if (std::abs(depth) <= sphere.Radius())
        return true;
    const bool passes_centre = depth > 0 ? length > depth : length < depth;
    return passes_centre || sphere.IsIntersecting(FcVector(0, 0, length));
}

size_t LargestAxis(const FcVector& v) {
    const size_t larger = std::abs(v.x) > std::abs(v.y) ? 0 : 1;
    return std::abs(v[larger]) > std::abs(v.z) ? larger : 2;
}

/// Whether a point of the triangle's plane lies within its edges, as seen along the axis that it faces most.
bool Encloses(const FcTriangle& triangle, const FcVector& point) {
    const size_t axis = LargestAxis(triangle.Normal());
    const FcVector first_edge = triangle[1] - triangle[0];
    const FcVector second_edge = triangle[2] - triangle[0];
    const FcVector offset = point - triangle[0];

    const float area = FCrossProduct(first_edge, second_edge)[axis];
    const float along_first = FCrossProduct(offset, second_edge)[axis] / area;
    const float along_second = FCrossProduct(first_edge, offset)[axis] / area;
    return along_first >= 0 && along_second >= 0 && along_first + along_second <= 1;
}

}  // namespace

bool FcColliderUtils::BoundingSphereBoundingSphereTest(const FcBoundingSphere& a, const FcBoundingSphere& b,
                                                       FcCollisionResults& results) {
    if (!a.IsIntersecting(b))
        return false;
    g_touching_spheres = {a, b};
    results.SetColliderData(BoundingSphereBoundingSphereResults, &g_touching_spheres);
    return true;
}

void FcColliderUtils::BoundingSphereBoundingSphereResults(FcCollisionResults& results, const void* spheres) {
    const auto& [a, b] = *static_cast<const sSpherePair*>(spheres);
    const FcVector normal = (b.Position() - a.Position()).Normalised();
    const FcVector on_a = a.Position() + normal * a.Radius();
    const FcVector on_b = b.Position() - normal * b.Radius();
    results.SetPoint(results.Origin() + FcDoubleVector((on_a + on_b) / 2));
    results.SetNormal(normal);
}

bool FcColliderUtils::LineSegmentBoundingSphereTest(const FcLine& segment, const FcBoundingSphere& sphere,
                                                    FcCollisionResults& results) {
    const FcVector& centre = sphere.Position();
    const float radius = sphere.Radius();
    if (std::abs(centre.x) > radius || std::abs(centre.y) > radius || !Reaches(segment.Length(), sphere))
        return false;
    results.SetPoint({0, 0, centre.z - radius});
    results.SetNormal(FcVector(centre.x, centre.y, radius).Normalised());
    return true;
}

bool FcColliderUtils::LineSegmentPlaneTest(const FcLine& segment, const FcTriangle& triangle, float best, float& t) {
    const float approach = FDotProduct(segment.Segment(), triangle.Normal());
    if (approach > -kTolerance)
        return false;
    t = FDotProduct(triangle[0] - segment.Origin(), triangle.Normal()) / approach;
    return t < best;
}

bool FcColliderUtils::LineSegmentTriangleTest(const FcLine& segment, const FcTriangle& triangle, float& best,
                                              FcCollisionResults& results) {
    float t = 0;
    if (!LineSegmentPlaneTest(segment, triangle, best, t) || !Encloses(triangle, segment.Point(t)))
        return false;
    results.SetContact(FcDoubleVector(segment.Point(t)), triangle.Normal());
    best = t;
    return true;
}

bool FcColliderUtils::IsIntersecting(const FcPlane& a, const FcPlane& b, FcLine& line) {
    const float cosine = FDotProduct(a.normal, b.normal);
    const float determinant = 1 - FSquare(cosine);
    if (std::abs(determinant) < kTolerance)
        return false;
    const FcVector origin = (a.normal * (b.d * cosine - a.d) + b.normal * (a.d * cosine - b.d)) / determinant;
    const FcVector along = FCrossProduct(a.normal, b.normal);
    line.SetOrigin(origin);
    line.SetDirection(along.Normalised());
    line.SetLength(along.Length());
    return true;
}
