#include "game/presentation/director/cameras/FollowCameras.h"

#include <algorithm>

#include "engine/utils/maths/Matrix3x3.h"

ZELK_REGISTER(icArcadeCamera, StaticProperty("speed", &m_speed), StaticProperty("range", &m_range),
              StaticProperty("field_of_view", &m_field_of_view));
ZELK_REGISTER(icChaseCamera, StaticProperty("speed", &m_speed), StaticProperty("initial_range", &m_initial_range),
              StaticProperty("min_range", &m_min_range), StaticProperty("max_range", &m_max_range),
              StaticProperty("field_of_view", &m_field_of_view));
ZELK_REGISTER(icDollyCamera, StaticProperty("speed", &m_speed), StaticProperty("initial_range", &m_initial_range),
              StaticProperty("min_range", &m_min_range), StaticProperty("max_range", &m_max_range),
              StaticProperty("field_of_view", &m_field_of_view));

namespace {

/// The follow cameras look at a point this far along the heading rather than at the ship.
constexpr float kLookAhead = 10000;
/// How far the arcade camera rides above its smoothed place, in focus radii.
constexpr float kArcadeLift = 1.2f;

FcGenericVector<float> UpOf(const FcGenericUnitQuaternion<float>& orientation) {
    return FcGenericMatrix3x3<float>(orientation).Row(1);
}

}  // namespace

void icArcadeCamera::Cut(const sFocus& primary, const sFocus&) {
    m_orientation = primary.m_quaternion;
    m_position = primary.m_orientation.Forward() * (2 * m_range * primary.m_radius);
}

void icArcadeCamera::Update(float seconds, const sFocus& primary, const sFocus&, const sInput*) {
    const float r = primary.m_radius;
    const FcGenericVector<float> desired = -primary.m_orientation.Forward() * (m_range * r);
    const float k = std::clamp(m_speed * seconds, 0.0f, 1.0f);
    m_position = m_position * (1 - k) + desired * k;
    m_orientation = FSlerp(m_orientation, primary.m_quaternion, k);
    const FcGenericVector<float> up = UpOf(m_orientation);
    SetPinhole(m_position + up * (kArcadeLift * r), primary.m_orientation.Forward() * kLookAhead, up, m_field_of_view);
}

void icChaseCamera::Cut(const sFocus& primary, const sFocus&) {
    m_range = m_initial_range;
    m_orientation = primary.m_quaternion;
    // Twice the settled distance, so that the camera closes in.
    m_position = -primary.m_orientation.Forward() * (primary.m_radius * m_range * 4);
}

void icChaseCamera::Update(float seconds, const sFocus& primary, const sFocus&, const sInput* input) {
    if (input)
        m_range *= 1 + seconds * input->m_zoom;
    m_range = std::clamp(m_range, m_min_range, m_max_range);
    const FcGenericVector<float> desired = -primary.m_orientation.Forward() * (2 * primary.m_radius * m_range);
    const float k = std::clamp(m_speed * m_max_range * seconds / m_range, 0.0f, 1.0f);
    m_position = m_position * (1 - k) + desired * k;
    m_orientation = FSlerp(m_orientation, primary.m_quaternion, k);
    SetPinhole(m_position, primary.m_orientation.Forward() * kLookAhead, UpOf(m_orientation), m_field_of_view);
}

void icDollyCamera::Cut(const sFocus& primary, const sFocus&) {
    m_range = m_initial_range;
    m_orientation = primary.m_quaternion;
    m_position = -primary.m_orientation.Forward() * (primary.m_radius * m_range * 4);
}

// The dolly sims of scripted scenes are not in the game yet, so no secondary focus is one and the camera keeps
// its last view, as it does for any secondary focus that is not a dolly.
void icDollyCamera::Update(float, const sFocus&, const sFocus&, const sInput*) {}
