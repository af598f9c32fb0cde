#pragma once

#include <memory>

#include "game/presentation/director/cameras/Camera.h"

/// Frames the primary focus in the foreground and the secondary behind it.
class icTwoShotCamera : public iiCamera {
    ZELK_CLASS(icTwoShotCamera, iiCamera)

public:
    static inline float m_field_of_view = 1.1f;

    bool CanShoot(const sFocus& primary, const sFocus& secondary) const override { return HasBoth(primary, secondary); }
    void Cut(const sFocus&, const sFocus&) override {}
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;
};

/// Circles slowly around the midpoint of two ships, once in 40 seconds.
class icConversationCamera : public iiCamera {
    ZELK_CLASS(icConversationCamera, iiCamera)

public:
    static inline float m_field_of_view = 1.0f;
    /// Configured, but the camera turns at kTurnRate.
    static inline float m_rotation_rate = 0.1f;
    static constexpr float kTurnRate = kPi / 20;

    bool CanShoot(const sFocus& primary, const sFocus& secondary) const override { return HasBoth(primary, secondary); }
    void Cut(const sFocus&, const sFocus&) override { m_time = 0; }
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    float m_time = 0;
};

/// Looks from the primary focus's centre at the secondary, with a field of view that just frames it: the
/// target display's view of the target.
class icContactCamera : public iiCamera {
    ZELK_CLASS(icContactCamera, iiCamera)

public:
    bool CanShoot(const sFocus& primary, const sFocus& secondary) const override { return HasBoth(primary, secondary); }
    void Cut(const sFocus&, const sFocus&) override {}
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;
};

/// Looks back at a ship's crew position from just ahead of it, swaying slowly on a 30-second cycle of game time.
class icBridgeShotCamera : public iiCamera {
    ZELK_CLASS(icBridgeShotCamera, iiCamera)

public:
    /// Milliseconds of game time in one sway.
    static constexpr uint32_t kSwayPeriod = 30000;
    static constexpr float kSway = 0.4f;
    /// The downward tilt of the view, in radians (15 degrees).
    static constexpr float kTilt = 0.26179939f;

    explicit icBridgeShotCamera(float fov_scale = 1.0f) : m_fov_scale(fov_scale) {}

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    void Cut(const sFocus&, const sFocus&) override {}
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    float m_fov_scale;
};

/// Runs another camera with the two foci exchanged, so that its eye is relative to the secondary focus.
class icSwapCamera : public iiCamera {
    ZELK_CLASS(icSwapCamera, iiCamera)

public:
    icSwapCamera() = default;
    explicit icSwapCamera(std::unique_ptr<iiCamera> inner) { SetCamera(std::move(inner)); }

    /// Takes the inner camera's flags, with the two recut flags exchanged.
    void SetCamera(std::unique_ptr<iiCamera> inner);
    const iiCamera* Inner() const { return m_p_camera.get(); }

    bool CanShoot(const sFocus& primary, const sFocus& secondary) const override;
    void Cut(const sFocus& primary, const sFocus& secondary) override;
    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;
    const FcGenericVector<double>& UpdateGraphicsFocus(const sFocus& primary, const sFocus& secondary) override;

private:
    std::unique_ptr<iiCamera> m_p_camera;
};
