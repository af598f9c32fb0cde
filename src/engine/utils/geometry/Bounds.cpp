/*
 * Builds, grows, tests and transforms an axis-aligned box. Spheres, triangles and other boxes are
 * all added through AddPoint, which alone decides between starting a box and extending one. The
 * validity flag governs growth, copying and transforming, so corners left over from an earlier
 * state never leak into a new box.
 */
#include "engine/utils/geometry/Bounds.h"

#include "engine/utils/geometry/BoundingSphere.h"
#include "engine/utils/geometry/Transform.h"
#include "engine/utils/geometry/Triangle.h"

namespace {

// This is a partial order: (0, 1, 0) and (1, 0, 0) are each not at most the other. A NaN component
// also gives false, so Set then marks the box invalid.
bool IsAtMost(const FcVector& a, const FcVector& b) {
    return a.x <= b.x && a.y <= b.y && a.z <= b.z;
}

}  // namespace

FcBounds::FcBounds(const FcBoundingSphere& sphere) {
    const FcVector reach = FcVector(1, 1, 1) * sphere.Radius();
    AddPoint(sphere.Position() - reach);
    AddPoint(sphere.Position() + reach);
}

FcBounds::FcBounds(const FcTriangle& triangle) {
    for (const FcVector& vertex : triangle.Vertices())
        AddPoint(vertex);
}

FcBounds& FcBounds::operator=(const FcBounds& other) {
    m_valid = other.m_valid;
    if (m_valid) {
        m_min = other.m_min;
        m_max = other.m_max;
    }
    return *this;
}

void FcBounds::Set(const FcVector& min, const FcVector& max) {
    m_valid = IsAtMost(min, max);
    if (m_valid) {
        m_min = min;
        m_max = max;
    }
}

void FcBounds::AddPoint(const FcVector& point) {
    // Both corners must be chosen before the flag is raised, or a first point would be merged with
    // stale corners.
    m_min = m_valid ? FComponentMin(m_min, point) : point;
    m_max = m_valid ? FComponentMax(m_max, point) : point;
    m_valid = true;
}

void FcBounds::Add(const FcBounds& other) {
    if (other.m_valid) {
        // Two opposite corners are enough, because the sides of both boxes run along the same
        // axes.
        AddPoint(other.m_min);
        AddPoint(other.m_max);
    }
}

std::array<FcVector, 8> FcBounds::Corners() const {
    const auto [x0, y0, z0] = m_min;
    const auto [x1, y1, z1] = m_max;
    return {{{x0, y0, z0},
             {x1, y0, z0},
             {x1, y1, z0},
             {x0, y1, z0},
             {x0, y0, z1},
             {x1, y0, z1},
             {x1, y1, z1},
             {x0, y1, z1}}};
}

bool FcBounds::IsIntersecting(const FcVector& point) const {
    return IsAtMost(m_min, point) && IsAtMost(point, m_max);
}

bool FcBounds::IsIntersecting(const FcBounds& other) const {
    return IsAtMost(m_min, other.m_max) && IsAtMost(other.m_min, m_max);
}

bool FcBounds::IsIntersecting(const FcBoundingSphere& sphere) const {
    // Clamping the centre to the box gives the box's nearest point. For a box from 0 to 1 on each
    // axis, a centre at (3, 0.5, 0.5) gives (1, 0.5, 0.5). A centre inside is its own nearest
    // point, at distance 0.
    const FcVector nearest = FComponentMin(FComponentMax(sphere.Position(), m_min), m_max);
    return sphere.IsIntersecting(nearest);
}

void FcBounds::Transform(const FcMatrix4x4& matrix) {
    if (!m_valid)
        return;
    // Each row's contribution is independent of the others, so picking the lesser and greater
    // product per component finds the extremes without visiting eight corners. A row of (-2, 0, 0)
    // with x from 1 to 3 gives -2 and -6: the minimum takes -6 and the maximum -2.
    FcVector min = matrix.Translation();
    FcVector max = min;
    for (size_t axis = 0; axis < 3; ++axis) {
        const FcVector from_min = matrix.Row(axis) * m_min[axis];
        const FcVector from_max = matrix.Row(axis) * m_max[axis];
        min += FComponentMin(from_min, from_max);
        max += FComponentMax(from_min, from_max);
    }
    m_min = min;
    m_max = max;
}

void FcBounds::Transform(const FcTransform& transform) {
    Transform(transform.Matrix());
}
