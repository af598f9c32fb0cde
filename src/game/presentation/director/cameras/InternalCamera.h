#pragma once

#include "game/presentation/director/cameras/Camera.h"

class FiSim;

/// The view from the pilot's seat, at the ship's crew position and looking straight ahead. In the player's own
/// cockpit the head turns a little into the steering and the eye is thrown against the ship's acceleration, both
/// eased; every other seat gets the plain, steady view. The eye never turns with the head, only the view does.
class icInternalCamera : public iiCamera {
    ZELK_CLASS(icInternalCamera, iiCamera)

public:
    static inline float m_neck_stiffness = 2.0f;
    static inline float m_acceleration_stiffness = 0.01f;
    static inline float m_acceleration_scale = 1.0f;
    static inline float m_yaw_ratio = 0.25f;
    static inline float m_pitch_ratio = 0.4f;
    static inline float m_roll_ratio = 0.25f;
    static inline FcGenericVector<float> m_lateral_ratio{-0.15f, -0.2f, -0.2f};
    static inline float m_focal_length = 100.0f;
    static inline float m_field_of_view = 1.1f;

    /// Whether the head and the acceleration move the view from this ship's seat: it is the player's ship, and the
    /// player neither zooms nor flies another ship by remote link.
    static bool IsPlayerCockpit(const FiSim& sim);

    const FcGenericVector<float>& Head() const { return m_head; }
    const FcGenericVector<float>& Lateral() const { return m_lateral; }

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

    /// Eases the head and the eye towards the steering and the acceleration of one frame.
    void Follow(float seconds, const FcGenericVector<float>& yoke, const FcGenericVector<float>& velocity,
                const FcGenericMatrix3x3<float>& seat);

private:
    FcGenericVector<float> m_head_eye;
    FcGenericVector<float> m_lateral;
    FcGenericVector<float> m_last_velocity;
    FcGenericVector<float> m_head;  ///< Yaw, pitch and roll, in radians.
};
