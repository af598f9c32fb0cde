#pragma once

#include "game/presentation/director/cameras/Camera.h"

/// The director's basic cinematic shot: a camera dropped at a fixed point ahead of the moving focus, which then
/// flies past it. In fly-by mode it drops itself again once the focus has shrunk in the picture. The camera's
/// frame is centred on the camera itself, which stays put in the world.
class icDropCamera : public iiCamera {
    ZELK_CLASS(icDropCamera, iiCamera)

public:
    static inline float m_min_time = 1.5f;
    static inline float m_max_time = 2.0f;
    static inline float m_field_of_view = 1.0f;
    /// The camera never drops nearer than this, in focus radii.
    static constexpr float kMinDistance = 1.5f;
    /// A fly-by drops again once the focus looks smaller than this share of the field of view.
    static constexpr float kFlyByAngularRadius = 0.015f;
    /// Beyond this squared distance from the focus the director is asked for the chase camera.
    static constexpr float kMaxDistanceSquared = 100000000;

    explicit icDropCamera(bool fly_by = false, float scatter = 1.0f) : m_fly_by(fly_by), m_scatter(scatter) {}

    const FcGenericVector<float>& Offset() const { return m_offset; }
    const FcGenericVector<double>& WorldPosition() const { return m_world_position; }
    float Time() const { return m_time; }

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;
    const FcGenericVector<double>& UpdateGraphicsFocus(const sFocus& primary, const sFocus& secondary) override;

private:
    bool m_fly_by;
    FcGenericVector<float> m_offset;  ///< The camera's position less the focus's.
    FcGenericVector<float> m_up;
    FcGenericVector<double> m_world_position;
    float m_time = 0;  ///< Seconds before a fly-by may drop again.
    float m_time_scale = 1;
    float m_scatter;  ///< In focus radii.
    FcGenericVector<double> m_last_focus_position;
};
