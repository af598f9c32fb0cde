#pragma once

#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Matrix4x4.h"

class FcLine;

/// One link in a chain of transforms, which collision code applies without multiplying matrices first.
///
/// A link rotates, scales and translates, in that order, skipping whatever has not been set. Once given a matrix it
/// applies that instead. Then the next link has its turn. A new link changes nothing.
class FcTransform {
public:
    /// Switches everything off and ends the chain here. The stored values stay, and Matrix still reads them.
    void Reset();

    void SetTranslation(const FcVector& translation);
    void SetRotation(const FcMatrix3x3& rotation);
    void SetScale(float scale);
    void SetMatrix(const FcMatrix4x4& matrix);

    /// The link is not owned.
    void SetNext(const FcTransform* next) { m_p_next = next; }
    const FcTransform* Next() const { return m_p_next; }

    const FcVector& Translation() const { return m_translation; }
    const FcMatrix3x3& Rotation() const { return m_rotation; }
    float Scale() const { return m_flags.IsSet(eFlag::Scale) ? m_scale : 1; }

    /// This link alone, as a matrix.
    FcMatrix4x4 Matrix() const;
    /// This link's rotation and translation alone.
    FcMatrix4x4 TransformNoScale() const { return {m_translation, m_rotation}; }

    /// Takes a point through the whole chain.
    void Transform(FcVector& point) const;
    [[nodiscard]] FcVector Transformed(FcVector point) const;

    /// Takes a line through the whole chain. Its origin follows matrices and scales, but not rotations or translations.
    void Transform(FcLine& line) const;

    /// Turns a direction by this link's matrix, if it has one, and takes it through the later links as a point.
    void TransformVector(FcVector& vector) const;

private:
    enum class eFlag : uint32_t { Rotation = 1, Scale = 2, Translation = 4, Matrix = 8 };

    void ApplyLink(FcVector& point) const;
    void ApplyLink(FcLine& line) const;

    FcFlags m_flags;
    FcVector m_translation;
    FcMatrix3x3 m_rotation;
    float m_scale = 1;
    FcMatrix4x4 m_matrix;
    const FcTransform* m_p_next = nullptr;
};
