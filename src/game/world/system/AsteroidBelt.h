#pragma once

#include <memory>

#include "game/world/system/Geography.h"

/// A flat ring of rocks round its parent body: the band between radius - width and radius + width in the belt's own
/// x-z plane, width thick on each side of it. While the camera is in the band, the asteroid field is on.
class icAsteroidBelt : public icGeography {
    ZELK_CLASS(icAsteroidBelt, icGeography)

public:
    /// Whether a point lies in the band of a belt of that place, axes, radius and half width.
    static bool IsInsideBand(const FcGenericVector<double>& point, const FcGenericVector<double>& centre,
                             const FcMatrix3x3& axes, float radius, float width);

    icAsteroidBelt();
    /// Copies the width; the copy is centred on the origin, outside, and visible to sensors.
    icAsteroidBelt(const icAsteroidBelt& other);
    ~icAsteroidBelt() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// Where a belt's record in the system file holds its radius and width, which the system reads into it.
    static constexpr uint32_t kRadiusOffset = 308;
    static constexpr uint32_t kWidthOffset = 312;

    float Width() const { return m_width; }
    void SetWidth(float width) { m_width = width; }
    const FcGenericVector<double>& Centre() const { return m_centre; }
    void SetCentre(const FcGenericVector<double>& centre);
    bool IsInside() const;
    bool WasInside() const { return m_inside; }
    void Think(float seconds) override;
    /// Its system stops being active: it leaves, handing back what it switched on.
    void DestroyAvatar() override { Leave(); }
    /// Leaves, as its system stops being active.
    void Leave();

private:
    float m_width = 0;
    FcGenericVector<double> m_centre;
    bool m_centre_known = false;
    bool m_inside = false;
};
