#pragma once

#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/maths/Rect.h"

class FcBoundingSphere;
class FcTransform;
class FcTriangle;

/// An axis-aligned box. It starts invalid, which is to say empty, and can be grown point by point.
///
/// The intersection tests include the faces, and do not ask whether a box is valid.
class FcBounds {
public:
    FcBounds() = default;
    FcBounds(const FcVector& min, const FcVector& max) { Set(min, max); }
    FcBounds(float x_min, float y_min, float z_min, float x_max, float y_max, float z_max) {
        Set(x_min, y_min, z_min, x_max, y_max, z_max);
    }
    explicit FcBounds(const FcBoundingSphere& sphere);
    explicit FcBounds(const FcTriangle& triangle);
    FcBounds(const FcBounds& other) { *this = other; }
    /// An invalid box passes on its flag but not its corners.
    FcBounds& operator=(const FcBounds& other);

    /// A minimum above its maximum makes the box invalid.
    void Set(const FcVector& min, const FcVector& max);
    void Set(float x_min, float y_min, float z_min, float x_max, float y_max, float z_max) {
        Set({x_min, y_min, z_min}, {x_max, y_max, z_max});
    }

    void AddPoint(const FcVector& point);
    void AddPoint(float x, float y, float z) { AddPoint({x, y, z}); }
    void Add(const FcBounds& other);
    FcBounds& operator+=(const FcBounds& other) {
        Add(other);
        return *this;
    }

    void SetInvalid() { m_valid = false; }
    bool IsValid() const { return m_valid; }

    const FcVector& Min() const { return m_min; }
    const FcVector& Max() const { return m_max; }
    FcVector Size() const { return m_max - m_min; }
    FcVector Middle() const { return m_min + Size() * 0.5f; }

    float XMin() const { return m_min.x; }
    float YMin() const { return m_min.y; }
    float ZMin() const { return m_min.z; }
    float XMax() const { return m_max.x; }
    float YMax() const { return m_max.y; }
    float ZMax() const { return m_max.z; }
    float XSize() const { return Size().x; }
    float YSize() const { return Size().y; }
    float ZSize() const { return Size().z; }

    /// The face at the least z and then the one at the greatest, each going round from its least corner along x.
    std::array<FcVector, 8> Corners() const;

    bool IsIntersecting(const FcVector& point) const;
    bool IsIntersecting(const FcBounds& other) const;
    bool IsIntersecting(const FcBoundingSphere& sphere) const;

    /// Becomes the smallest box that holds the transformed corners.
    void Transform(const FcMatrix4x4& matrix);
    /// Applies the first link only.
    void Transform(const FcTransform& transform);

    /// The viewport pixels that the corners span under the graphics engine's current camera. An invalid box gives the
    /// largest rectangle there is, inside out. Defined with the graphics engine.
    FcRect<float> GetScreenBounds() const;

private:
    FcVector m_min;
    FcVector m_max;
    bool m_valid = false;
};
