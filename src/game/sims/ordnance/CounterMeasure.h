#pragma once

#include <cstdint>

#include "game/sims/ordnance/Missile.h"
#include "game/sims/ordnance/Projectile.h"

class icCounterMeasure;

/// A missile that a counter-measure can draw off. Its level says how hard it is to fool: level 0 takes any decoy
/// near its target, level 1 only one right on it. Once the decoy is gone it goes back to its old target if it is
/// still near enough, and otherwise gives up.
class icSimTrackingMissile : public icMissile {
    ZELK_CLASS(icSimTrackingMissile, icMissile)

public:
    static inline float m_max_range_for_decoying_level_zero_missile = 500;
    static inline float m_min_range_for_stopping_level_one_missile_reacquisition = 5000;

    icSimTrackingMissile() = default;
    icSimTrackingMissile(const icSimTrackingMissile& other);

    std::unique_ptr<FcObject> Clone() const override;

    void Decoy(const icCounterMeasure& decoy);
    void OnDecoyGone(const icCounterMeasure& decoy);

    float Level() const { return m_level; }
    bool IsDecoyed() const { return m_decoyed_from != 0; }

private:
    float m_level = 1.0f;
    uint32_t m_decoyed_from = 0;  ///< The target it was drawn from.
};

/// A decoy. Once its engage time has run it draws the decoyable missiles aimed at the ship that launched it, and
/// lets them go again when it is gone. Touching a missile destroys both; touching anything else, only itself.
class icCounterMeasure : public iiProjectile {
    ZELK_CLASS(icCounterMeasure, iiProjectile)

public:
    /// The sensor type of missiles, which a counter-measure destroys on contact.
    static constexpr uint32_t kMissileSensorType = 1;

    icCounterMeasure();
    icCounterMeasure(const icCounterMeasure& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnLaunch() override { m_engage_timer = m_engage_time; }
    void Simulate(float seconds) override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

protected:
    void Integrate(float seconds) override { IntegrateKinematic(seconds); }

private:
    float m_engage_time = 5.0f;
    float m_engage_timer = 0;
};
