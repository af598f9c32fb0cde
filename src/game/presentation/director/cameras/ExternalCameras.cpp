/*
 * Places three cameras around the primary focus, with eye and target given relative to it. The
 * external one turns a stored direction and down vector by the player's input, the tactical one
 * derives its whole view from the two foci each frame, and the orbit one runs along a circle
 * chosen at its cut. The external and orbit cameras need Cut before Update, since Cut sets their
 * axes and radii.
 */
#include "game/presentation/director/cameras/ExternalCameras.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Random.h"

ZELK_REGISTER(icExternalCamera, StaticProperty("pan_rate", &m_pan_rate), StaticProperty("tilt_rate", &m_tilt_rate),
              StaticProperty("roll_rate", &m_roll_rate), StaticProperty("zoom_rate", &m_zoom_rate),
              StaticProperty("min_zoom", &m_min_zoom), StaticProperty("max_zoom", &m_max_zoom),
              StaticProperty("initial_zoom", &m_initial_zoom), StaticProperty("field_of_view", &m_field_of_view));
ZELK_REGISTER(icTacticalCamera, StaticProperty("field_of_view", &m_field_of_view));
ZELK_REGISTER(icOrbitCamera);

namespace {

FcGenericVector<float> Column(const FcGenericMatrix3x3<float>& m, size_t column) {
    return {m(0, column), m(1, column), m(2, column)};
}

}  // namespace

void icExternalCamera::Cut(const sFocus& primary, const sFocus&) {
    const FcGenericMatrix3x3<float>& m = primary.m_orientation;
    m_zoom = m_initial_zoom;
    // The eye starts ahead of, above and to the right of the focus.
    m_direction = (-(m.Right() + m.Up() + m.Forward())).Normalised();
    // Not yet square to m_direction; the first Update with input straightens the pair.
    m_down = -m.Up();
    m_focus_radius = primary.m_radius;
}

void icExternalCamera::Update(float seconds, const sFocus&, const sFocus&, const sInput* input) {
    if (input) {
        const float a = m_pan_rate * input->m_pan * seconds;
        const float b = m_tilt_rate * input->m_tilt * seconds;
        const float c = m_roll_rate * input->m_roll * seconds;
        // The step is proportional to the zoom itself: from 3.0, an input of 1 held for 0.1 s at
        // rate 2.2 adds 0.66.
        m_zoom = std::clamp(m_zoom + input->m_zoom * m_zoom * m_zoom_rate * seconds, m_min_zoom, m_max_zoom);

        // The turn is taken in the camera's own frame, as the player sees it.
        const FcGenericVector<float> d = m_direction.Normalised();
        const FcGenericVector<float> u = m_down;
        const FcGenericVector<float> s = FCrossProduct(u, d).Normalised();
        // The part of u square to d, at unit length, so m_down need not stay exactly perpendicular
        // between frames.
        const FcGenericVector<float> t = FCrossProduct(d, s);
        const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        const float cc = std::cos(c), sc = std::sin(c);
        const float w = sc * cb - sb * sa * cc;
        m_direction = d * (cb * ca) + t * sb + s * (cb * sa);
        m_down = d * (-sb * ca) + t * (w * sc + cc * cb) + s * w;
    }
    const FcGenericVector<float> eye = m_direction * -(m_focus_radius * m_zoom);
    SetPinhole(eye, {}, -m_down, m_field_of_view);
}

void icTacticalCamera::Update(float, const sFocus& primary, const sFocus& secondary, const sInput*) {
    const FcGenericVector<float> d(secondary.m_position - primary.m_position);
    const FcGenericVector<float> up = primary.m_orientation.Up();
    // This first call turns m_camera towards the target, because the eye below is offset along
    // that orientation's axes. A radius of 50 puts it 140 behind and 37.5 above.
    SetPinhole({}, d, up, m_field_of_view);
    const float r = primary.m_radius;
    const FcGenericVector<float> eye =
        -m_camera.m_orientation.Forward() * (kBehind * r) + m_camera.m_orientation.Up() * (kAbove * r);
    SetPinhole(eye, d, up, m_field_of_view);
}

void icOrbitCamera::Cut(const sFocus& primary, const sFocus&) {
    m_axis_c = Column(primary.m_orientation, 2);
    // Separate statements fix the order of the draws, which constructor arguments would leave
    // unspecified.
    const float u1 = FnRandom::Fraction();
    const float u2 = FnRandom::Fraction();
    const float u3 = FnRandom::Fraction();
    const FcGenericVector<float> r = FcGenericVector<float>(0.8f + 0.2f * u3, 2 * u2 - 1, 2 * u1 - 1).Normalised();
    m_axis_b = FCrossProduct(m_axis_c, r).Normalised();
    m_orbit_radius = kOrbitRadius * primary.m_radius;
    m_orbit_time = 0;
}

void icOrbitCamera::Update(float seconds, const sFocus& primary, const sFocus&, const sInput*) {
    // Taken before the time advances, so a cut starts at angle 0, on m_axis_b. A full turn lasts 2
    // * pi / 0.5, about 12.6 s.
    const float angle = m_orbit_time * kOrbitRate;
    const FcGenericVector<float> eye = (m_axis_b * std::cos(angle) + m_axis_c * std::sin(angle)) * m_orbit_radius;
    SetPinhole(eye, {}, Column(primary.m_orientation, 1), kFieldOfView);
    m_orbit_time += seconds;
}
