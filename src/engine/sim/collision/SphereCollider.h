#pragma once

#include "engine/sim/collision/Collider.h"

/// A sphere about the sim's position. It follows the sim's radius.
class FcSphereCollider : public FiCollider {
    ZELK_CLASS(FcSphereCollider, FiCollider)

public:
    explicit FcSphereCollider(float radius = 0) { FcSphereCollider::SetRadius(radius); }
    explicit FcSphereCollider(const FiSim& sim);

    std::unique_ptr<FcObject> Clone() const override;

    float Radius() const override { return m_radius; }
    float RadiusSquared() const { return m_radius * m_radius; }
    /// Never below 0.
    void SetRadius(float radius) override { m_radius = std::max(radius, 0.f); }

    /// Circles the collider and the sim's bounds on the screen.
    void DebugRender() override;

private:
    float m_radius = 0;
};
