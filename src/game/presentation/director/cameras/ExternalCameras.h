#pragma once

#include "game/presentation/director/cameras/Camera.h"

/// A free camera that the player turns around the ship and zooms. It keeps its direction and distance relative
/// to the focus as the focus moves, and turns only with the player's input.
class icExternalCamera : public iiCamera {
    ZELK_CLASS(icExternalCamera, iiCamera)

public:
    static inline float m_pan_rate = 3.7f;
    static inline float m_tilt_rate = 3.7f;
    static inline float m_roll_rate = 3.6f;
    static inline float m_zoom_rate = 2.2f;
    static inline float m_min_zoom = 1.0f;
    static inline float m_max_zoom = 150.0f;
    static inline float m_initial_zoom = 3.0f;
    static inline float m_field_of_view = 1.1f;

    float Zoom() const { return m_zoom; }
    const FcGenericVector<float>& Direction() const { return m_direction; }

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    float m_zoom = 0;                    ///< Distance, in radii.
    float m_focus_radius = 0;            ///< As it was at the cut.
    FcGenericVector<float> m_direction;  ///< From the eye towards the focus.
    FcGenericVector<float> m_down;
};

/// An over-the-shoulder view from behind the ship towards the secondary focus, the player's target.
class icTacticalCamera : public iiCamera {
    ZELK_CLASS(icTacticalCamera, iiCamera)

public:
    static inline float m_field_of_view = 1.1f;
    /// Where the eye sits, in focus radii behind and above the line of sight.
    static constexpr float kBehind = 2.8f;
    static constexpr float kAbove = 0.75f;

    bool CanShoot(const sFocus& primary, const sFocus& secondary) const override { return HasBoth(primary, secondary); }
    void Cut(const sFocus&, const sFocus&) override {}
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;
};

/// A camera that circles the ship slowly on a randomly tilted path, during the player's capsule jump.
class icOrbitCamera : public iiCamera {
    ZELK_CLASS(icOrbitCamera, iiCamera)

public:
    static constexpr float kFieldOfView = 1.25f;
    /// In focus radii.
    static constexpr float kOrbitRadius = 4;
    /// Radians of orbit per second.
    static constexpr float kOrbitRate = 0.5f;

    const FcGenericVector<float>& AxisB() const { return m_axis_b; }
    const FcGenericVector<float>& AxisC() const { return m_axis_c; }

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    FcGenericVector<float> m_axis_b;
    FcGenericVector<float> m_axis_c;
    float m_orbit_radius = 0;
    float m_orbit_time = 0;
};
