// The tests of FcTriangle that work in a coordinate plane or along a coordinate axis. The triangle-triangle test is
// Möller's interval overlap method, in its form without divisions.

#include <optional>

#include "engine/utils/geometry/Triangle.h"

namespace {

using FlatPoint = FcPoint<float>;
using FlatTriangle = std::array<FlatPoint, 3>;
/// The signed distances of a triangle's corners from a plane.
using Heights = std::array<float, 3>;

size_t DominantAxis(const FcVector& v) {
    const FcVector size = FComponentMax(v, -v);
    if (size.x > size.y)
        return size.x > size.z ? 0 : 2;
    return size.z > size.y ? 2 : 1;
}

FlatPoint Flatten(const FcVector& point, size_t dropped_axis) {
    return {dropped_axis == 0 ? point.y : point.x, dropped_axis == 2 ? point.y : point.z};
}

FlatTriangle Flatten(const FcTriangle& triangle, size_t dropped_axis) {
    return {Flatten(triangle[0], dropped_axis), Flatten(triangle[1], dropped_axis), Flatten(triangle[2], dropped_axis)};
}

float Cross(const FlatPoint& a, const FlatPoint& b) {
    return a.x * b.y - a.y * b.x;
}

/// Whether numerator / denominator lies from 0 to 1.
bool IsFraction(float numerator, float denominator) {
    if (denominator > 0)
        return numerator >= 0 && numerator <= denominator;
    return denominator < 0 && numerator <= 0 && numerator >= denominator;
}

bool AnyEdgesCross(const FlatTriangle& a, const FlatTriangle& b) {
    for (size_t i = 0; i < 3; ++i) {
        const FlatPoint edge_a = a[(i + 1) % 3] - a[i];
        for (size_t j = 0; j < 3; ++j) {
            const FlatPoint edge_b = b[(j + 1) % 3] - b[j];
            const FlatPoint offset = b[j] - a[i];
            const float turn = Cross(edge_a, edge_b);
            if (IsFraction(Cross(offset, edge_b), turn) && IsFraction(Cross(offset, edge_a), turn))
                return true;
        }
    }
    return false;
}

bool AreOnOneSide(const Heights& heights) {
    return heights[0] * heights[1] > 0 && heights[0] * heights[2] > 0;
}

bool IsStrictlyInside(const FlatPoint& point, const FlatTriangle& triangle) {
    const auto side = [&](size_t i) { return Cross(triangle[(i + 1) % 3] - triangle[i], point - triangle[i]); };
    return AreOnOneSide({side(0), side(1), side(2)});
}

bool CoplanarTrianglesOverlap(const FcTriangle& a, const FcTriangle& b) {
    const size_t dropped_axis = DominantAxis(a.Normal());
    const FlatTriangle flat_a = Flatten(a, dropped_axis);
    const FlatTriangle flat_b = Flatten(b, dropped_axis);
    return AnyEdgesCross(flat_a, flat_b) || IsStrictlyInside(flat_a[0], flat_b) || IsStrictlyInside(flat_b[0], flat_a);
}

Heights HeightsAbove(const FcPlane& plane, const FcTriangle& triangle) {
    return {plane.SignedDistance(triangle[0]), plane.SignedDistance(triangle[1]), plane.SignedDistance(triangle[2])};
}

/// The corner that the plane parts from the other two; none when all three lie in the plane.
std::optional<uint32_t> LoneCorner(const Heights& heights) {
    if (heights[0] * heights[1] > 0)
        return 2;
    if (heights[0] * heights[2] > 0)
        return 1;
    if (heights[1] * heights[2] > 0 || heights[0] != 0)
        return 0;
    if (heights[1] != 0)
        return 1;
    if (heights[2] != 0)
        return 2;
    return std::nullopt;
}

/// The stretch of an axis over which a triangle cuts a plane. Its ends are `first` and `second` over `denominator`,
/// in double precision because comparing two of these multiplies five lengths together.
struct sCut {
    double first = 0;
    double second = 0;
    double denominator = 0;
};

sCut CutAlong(size_t axis, const FcTriangle& triangle, const Heights& heights, uint32_t lone) {
    const uint32_t next = (lone + 1) % 3;
    const uint32_t last = (lone + 2) % 3;
    const double apex = triangle[lone][axis];
    const double height = heights[lone];
    const double drop_to_next = height - heights[next];
    const double drop_to_last = height - heights[last];
    const double denominator = drop_to_next * drop_to_last;
    return {apex * denominator + (triangle[next][axis] - apex) * height * drop_to_last,
            apex * denominator + (triangle[last][axis] - apex) * height * drop_to_next, denominator};
}

bool CutsOverlap(const sCut& a, const sCut& b) {
    const auto [a_low, a_high] = std::minmax({a.first * b.denominator, a.second * b.denominator});
    const auto [b_low, b_high] = std::minmax({b.first * a.denominator, b.second * a.denominator});
    return a_high >= b_low && b_high >= a_low;
}

}  // namespace

bool FcTriangle::CalculateIntersection(const FcTriangle& a, const FcTriangle& b) {
    const Heights b_heights = HeightsAbove(a.m_plane, b);
    if (AreOnOneSide(b_heights))
        return false;
    const Heights a_heights = HeightsAbove(b.m_plane, a);
    if (AreOnOneSide(a_heights))
        return false;

    const std::optional<uint32_t> a_lone = LoneCorner(a_heights);
    const std::optional<uint32_t> b_lone = LoneCorner(b_heights);
    if (!a_lone || !b_lone)
        return CoplanarTrianglesOverlap(a, b);

    // Both triangles cut the line where the planes meet, so any axis that the line runs along will do to compare them.
    const size_t axis = DominantAxis(FCrossProduct(a.Normal(), b.Normal()));
    return CutsOverlap(CutAlong(axis, a, a_heights, *a_lone), CutAlong(axis, b, b_heights, *b_lone));
}

bool FcTriangle::Encloses(const FcVector& point, eUpright upright) const {
    const size_t dropped_axis = DominantAxis(Normal());
    const FlatPoint offset = Flatten(point - m_vertices[0], dropped_axis);
    const FlatPoint edge1 = Flatten(m_vertices[1] - m_vertices[0], dropped_axis);
    const FlatPoint edge2 = Flatten(m_vertices[2] - m_vertices[0], dropped_axis);

    // offset = alpha * edge1 + beta * edge2. Solve for beta first, dividing by the first edge's x only when it has one
    // (or, if asked, one large enough that the quotient is not mostly rounding error).
    const bool first_edge_upright = upright == eUpright::NearlySo ? std::abs(edge1.x) < kTolerance : edge1.x == 0;
    const float beta = first_edge_upright ? offset.x / edge2.x : Cross(edge1, offset) / Cross(edge1, edge2);
    if (!(beta >= 0 && beta <= 1))
        return false;
    const float alpha =
        first_edge_upright ? (offset.y - beta * edge2.y) / edge1.y : (offset.x - beta * edge2.x) / edge1.x;
    return !(alpha < 0 || alpha + beta > 1);
}
