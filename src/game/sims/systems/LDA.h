#pragma once

#include "engine/utils/maths/Vector.h"
#include "game/sims/systems/ShipSystem.h"

/// Point defence: a system that may stop a weapon before it hurts the ship. It covers a cone about its own
/// forward axis; a stop raises a field in the direction of the hit, and the effect of the stop shows where the
/// hit meets the ship's hull. The ship offers each weapon hit to its LDAs in turn, and the first that stops it
/// cancels the damage.
class iiLDA : public iiShipSystem {
    ZELK_CLASS(iiLDA, iiShipSystem)

public:
    /// The hull's semi-axes as shares of the ship's width, height and length.
    static constexpr float kHullWidthShare = 0.65f;
    static constexpr float kHullHeightShare = 0.5f;
    static constexpr float kHullLengthShare = 0.85f;

    iiLDA();
    iiLDA(const iiLDA&) = default;

    bool Load(const FcINIFile& file) override;
    /// The next tick asks for full power.
    void Simulate(float seconds) override;

    /// Whether the system stops a weapon that reaches the point, travelling in the direction given (world axes).
    /// The identifier is the weapon's; the implementations here do not use it.
    virtual bool AttemptIntercept(const FcGenericVector<double>& point, uint32_t weapon,
                                  const FcGenericVector<float>& direction) = 0;

    /// A world direction in the system's own frame.
    FcGenericVector<float> WorldToLocalDirection(const FcGenericVector<float>& direction) const;
    /// Shows the stop on the ship's hull, where the line through the point along the direction meets it.
    void ShowImpactEffect(const FcGenericVector<double>& point, const FcGenericVector<float>& local) const;

    float CoverageCosine() const { return m_coverage_cosine; }
    float FieldCosine() const { return m_field_cosine; }

private:
    float m_coverage = 0;  ///< Full angle of the cone, degrees.
    float m_field_coverage = 0;
    float m_coverage_cosine = 1;  ///< Of the half angle.
    float m_field_cosine = 1;
};
