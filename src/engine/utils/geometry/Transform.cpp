/*
 * Stores the parts of one link and applies a chain of links to points, lines and directions.
 * Setters store a value and raise its flag, and ApplyLink consults the flags to decide what to do.
 * The walk follows the next pointers until null, so every linked transform must outlive its use
 * and the chain must not loop back.
 */
#include "engine/utils/geometry/Transform.h"

#include "engine/utils/geometry/Line.h"

void FcTransform::Reset() {
    m_flags.Clear();
    m_p_next = nullptr;
}

void FcTransform::SetTranslation(const FcVector& translation) {
    m_translation = translation;
    m_flags.Set(eFlag::Translation);
}

void FcTransform::SetRotation(const FcMatrix3x3& rotation) {
    m_rotation = rotation;
    m_flags.Set(eFlag::Rotation);
}

void FcTransform::SetScale(float scale) {
    m_scale = scale;
    m_flags.Set(eFlag::Scale);
}

void FcTransform::SetMatrix(const FcMatrix4x4& matrix) {
    m_matrix = matrix;
    m_flags.Set(eFlag::Matrix);
}

FcMatrix4x4 FcTransform::Matrix() const {
    // The scale multiplies the rotation but not the translation, which matches the order in
    // ApplyLink.
    return m_flags.IsSet(eFlag::Matrix) ? m_matrix : FcMatrix4x4(m_translation, m_rotation * m_scale);
}

void FcTransform::Transform(FcVector& point) const {
    for (const FcTransform* link = this; link; link = link->m_p_next)
        link->ApplyLink(point);
}

FcVector FcTransform::Transformed(FcVector point) const {
    Transform(point);
    return point;
}

void FcTransform::Transform(FcLine& line) const {
    for (const FcTransform* link = this; link; link = link->m_p_next)
        link->ApplyLink(line);
}

void FcTransform::TransformVector(FcVector& vector) const {
    if (m_flags.IsSet(eFlag::Matrix))
        vector = m_matrix.TransformVector(vector);
    if (m_p_next)
        m_p_next->Transform(vector);
}

void FcTransform::ApplyLink(FcVector& point) const {
    if (m_flags.IsSet(eFlag::Matrix)) {
        point *= m_matrix;
        // Returning here keeps the separate parts from being applied on top of the matrix.
        return;
    }
    if (m_flags.IsSet(eFlag::Rotation))
        point *= m_rotation;
    // An unset scale reads as 1, so no flag test is needed. Scaling must precede the translation:
    // (1, 0, 0) with scale 2 and translation (5, 0, 0) becomes (7, 0, 0), where the reverse order
    // would give 12.
    point *= Scale();
    if (m_flags.IsSet(eFlag::Translation))
        point += m_translation;
}

void FcTransform::ApplyLink(FcLine& line) const {
    if (m_flags.IsSet(eFlag::Matrix)) {
        line.Transform(m_matrix);
        return;
    }
    if (m_flags.IsSet(eFlag::Rotation))
        line.Transform(m_rotation);
    // Scaling goes into the length, so the direction stays a unit vector.
    line.Transform(Scale());
}
