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

/// The tuning of a camera that keeps a zoomable distance from its focus, in focus radii.
struct sRangeSettings {
    float speed = 1.0f;
    float initial_range = 4.0f;
    float min_range = 2.0f;
    float max_range = 10.0f;
    float field_of_view = 1.2f;
};

/// A camera that stands off its focus by a range of focus radii and eases its place and orientation towards an
/// ideal each frame. Each kind has its own tuning.
///
/// It is a C++ base only: the kinds register as cameras, with iiCamera's class as their base.
class iiRangeCamera : public iiCamera {
public:
    float Range() const { return m_range; }

    bool CanShoot(const sFocus& primary, const sFocus&) const override { return HasPrimary(primary); }
    /// Starts twice the settled distance behind the focus, so that the camera closes in.
    void Cut(const sFocus& primary, const sFocus& secondary) override;

protected:
    explicit iiRangeCamera(const sRangeSettings& settings) : m_p_settings(&settings), m_range(settings.initial_range) {}

    const sRangeSettings* m_p_settings;
    float m_range;
    FcGenericVector<float> m_position;
    FcGenericUnitQuaternion<float> m_orientation;
};

/// A camera behind the ship whose distance the player zooms; it closes in faster the nearer it is.
class icChaseCamera : public iiRangeCamera {
    ZELK_CLASS(icChaseCamera, iiRangeCamera)

public:
    static inline sRangeSettings m_settings;

    icChaseCamera() : iiRangeCamera(m_settings) {}

    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;
};

/// A camera carried by a dolly sim, the secondary focus, in scripted scenes. It looks from the dolly at the primary
/// focus, or along the dolly's way, as the dolly says; without a dolly it keeps its last view, and before it has had
/// one it looks at the focus from behind.
class icDollyCamera : public iiRangeCamera {
    ZELK_CLASS(icDollyCamera, iiRangeCamera)

public:
    /// Only the field of view places it.
    static inline sRangeSettings m_settings;

    icDollyCamera() : iiRangeCamera(m_settings) {}

    void Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) override;

private:
    bool m_carried = false;  ///< A dolly has placed it.
};
