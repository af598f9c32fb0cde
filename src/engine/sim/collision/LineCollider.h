#pragma once

#include "engine/sim/collision/Collider.h"

/// A segment from the sim's position along its forward axis. With a negative length it trails behind, as the path
/// of a bullet does. Lines pass through each other.
class FcLineCollider : public FiCollider {
    ZELK_CLASS(FcLineCollider, FiCollider)

public:
    FcLineCollider() = default;
    /// A length of 0 is taken as 1.
    explicit FcLineCollider(float length) { SetLength(length == 0 ? 1 : length); }

    std::unique_ptr<FcObject> Clone() const override;

    float Radius() const override { return m_half_length; }
    float HalfLength() const { return m_half_length; }
    float Length() const { return 2 * m_half_length; }
    void SetLength(float length) { m_half_length = length / 2; }

private:
    float m_half_length = 0;
};
