#pragma once

#include "game/sims/ordnance/Projectile.h"

/// A projectile that coasts from the launcher for a moment, then ignites and accelerates along its nose. It
/// strikes as a blast, then explodes and is gone.
class icRocket : public iiProjectile {
    ZELK_CLASS(icRocket, iiProjectile)

public:
    /// Seconds of coasting before ignition.
    static constexpr float kIgnitionAge = 0.6f;
    static const FcString m_ignition_channel_name;

    icRocket();
    /// The copy has not ignited.
    icRocket(const icRocket& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

    bool IsIgnited() const { return m_ignited; }
    float Acceleration() const { return m_acceleration; }

protected:
    void Integrate(float seconds) override;

private:
    float m_acceleration = 0;
    bool m_ignited = false;
};
