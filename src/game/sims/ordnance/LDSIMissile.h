#pragma once

#include "game/sims/ordnance/Missile.h"

/// An LDS-inhibitor missile. Once armed it rides its own LDS drive at full speed toward its target, and fuses
/// when it is past the point of overtaking it in LDS or, out of LDS, once it is near. Its burst throws every LDS
/// drive in its field out of LDS and keeps it out for a while, and it leaves a waypoint on the spot for as long.
class icLDSIMissile : public icMissile {
    ZELK_CLASS(icLDSIMissile, icMissile)

public:
    /// The heading must be this close to the target (a cosine) for an LDS missile to fuse.
    static constexpr float kFuseAlignment = 0.4f;
    /// Out of LDS it fuses this near its target, in metres.
    static constexpr float kFuseDistance = 500.0f;

    icLDSIMissile();
    /// The copy is out of range until it has looked.
    icLDSIMissile(const icLDSIMissile& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;
    bool TargetInRange() const override { return m_in_range; }

private:
    /// Kept for the templates; nothing reads it.
    float m_conventional_explode_radius = 50;
    bool m_in_range = false;
};
