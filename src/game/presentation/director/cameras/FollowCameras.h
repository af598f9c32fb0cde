#pragma once

#include "engine/utils/maths/Quaternion.h"
#include "game/presentation/director/cameras/Camera.h"

/// A player camera that swings in from ahead of the ship and settles behind and above it, looking along the
/// ship's heading at a point far ahead.
class icArcadeCamera : public iiCamera {
    ZELK_CLASS(icArcadeCamera, iiCamera)

public:
    static inline float m_speed = 2.5f;
    static inline float m_range = 4.0f;  ///< In focus radii.
    static inline float m_field_of_view = 1.2f;

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    FcGenericVector<float> m_position;  ///< Smoothed, before the lift.
    FcGenericUnitQuaternion<float> m_orientation;
};

/// A camera behind the ship whose distance the player zooms; it closes in faster the nearer it is.
class icChaseCamera : public iiCamera {
    ZELK_CLASS(icChaseCamera, iiCamera)

public:
    static inline float m_speed = 1.0f;
    static inline float m_initial_range = 4.0f;
    static inline float m_min_range = 2.0f;
    static inline float m_max_range = 10.0f;
    static inline float m_field_of_view = 1.2f;

    icChaseCamera() : m_range(m_initial_range) {}

    float Range() const { return m_range; }

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    float m_range;
    FcGenericVector<float> m_position;
    FcGenericUnitQuaternion<float> m_orientation;
};

/// A camera carried by a dolly sim, the secondary focus, in scripted scenes. Without a dolly it keeps its view.
class icDollyCamera : public iiCamera {
    ZELK_CLASS(icDollyCamera, iiCamera)

public:
    static inline float m_speed = 1.0f;
    static inline float m_initial_range = 4.0f;
    static inline float m_min_range = 2.0f;
    static inline float m_max_range = 10.0f;
    static inline float m_field_of_view = 1.2f;

    icDollyCamera() : m_range(m_initial_range) {}

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    float m_range;
    FcGenericVector<float> m_position;
    FcGenericUnitQuaternion<float> m_orientation;
};
