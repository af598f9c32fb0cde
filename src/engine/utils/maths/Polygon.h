#pragma once

#include <utility>
#include <vector>

#include "engine/utils/maths/Plane.h"

/// A flat loop of points, with the plane of the first three. With fewer points the plane is zero.
template <typename T>
class FcGenericPolygon {
public:
    using Vector = FcGenericVector<T>;

    FcGenericPolygon() = default;
    explicit FcGenericPolygon(std::vector<Vector> points) : m_points(std::move(points)) {
        if (m_points.size() >= 3)
            m_plane = FcGenericPlane<T>::FromPoints(m_points[0], m_points[1], m_points[2]);
    }

    /// Converts the points, and finds the plane anew in this precision.
    template <typename U>
    explicit FcGenericPolygon(const FcGenericPolygon<U>& other)
        : FcGenericPolygon(std::vector<Vector>(other.Points().begin(), other.Points().end())) {}

    const FcGenericPlane<T>& Plane() const { return m_plane; }
    const std::vector<Vector>& Points() const { return m_points; }

private:
    FcGenericPlane<T> m_plane;
    std::vector<Vector> m_points;
};

using FcPolygon = FcGenericPolygon<float>;
