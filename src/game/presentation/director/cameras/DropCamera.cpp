/*
 * Drops a camera at a fixed world point ahead of a moving focus and keeps it aimed at the focus as
 * that passes. Cut picks the point; each Update takes the focus's own movement off the stored
 * offset, so position and offset go on describing the same point. UpdateGraphicsFocus centres the
 * frame there, which is why Update puts the eye at the origin.
 */
#include "game/presentation/director/cameras/DropCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Random.h"

ZELK_REGISTER(icDropCamera, StaticProperty("min_time", &m_min_time), StaticProperty("max_time", &m_max_time),
              StaticProperty("field_of_view", &m_field_of_view));

void icDropCamera::Cut(const sFocus& primary, const sFocus&) {
    const float r = primary.m_radius;
    const FcGenericVector<float>& v = primary.m_velocity;
    FcGenericVector<float> heading = v.Normalised();
    if (std::abs(heading.LengthSquared() - 1) > 0.001f)  // At rest: ahead of the nose.
        heading = primary.m_orientation.Forward();

    const float framing = r / std::tan(m_field_of_view / 2);
    // Sorting the two tuned times lets them be set in either order.
    const float lo = std::min(m_min_time, m_max_time);
    const float hi = std::max(m_min_time, m_max_time);
    m_time = FnRandom::Uniform(lo, hi) * m_time_scale;

    // A radius of 100 at speed 200, with 1.5 s and a field of view of 1.0, gives 300 + 183 = 483,
    // well above the floor of 150.
    const float distance = std::max(v.Length() * m_time + framing, kMinDistance * r);
    m_offset = FnRandom::UnitVector() * (m_scatter * r) + heading * distance;
    m_up = primary.m_orientation.Up();
    m_last_focus_position = primary.m_position;
    m_world_position = primary.m_position + FcGenericVector<double>(m_offset);
}

void icDropCamera::Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput*) {
    m_offset -= FcGenericVector<float>(primary.m_position - m_last_focus_position);
    m_last_focus_position = primary.m_position;
    if (m_fly_by) {
        m_time -= seconds;
        if (m_time < 0 && std::atan(primary.m_radius / m_offset.Length()) < kFlyByAngularRadius * m_field_of_view)
            Cut(primary, secondary);
    }
    SetPinhole({}, -m_offset, m_up, m_field_of_view);
}

const FcGenericVector<double>& icDropCamera::UpdateGraphicsFocus(const sFocus&, const sFocus&) {
    const FcGenericVector<double>& focus = MoveGraphicsFocus(m_world_position);
    if (m_offset.LengthSquared() > kMaxDistanceSquared) {
        if (icDirector* director = icDirector::Instance())
            director->ChangeCamera(icDirector::CAM_CHASE);
    }
    return focus;
}
