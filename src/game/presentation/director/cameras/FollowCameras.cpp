#include "game/presentation/director/cameras/FollowCameras.h"

#include <algorithm>

#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/object/Registry.h"
#include "game/sims/objects/Waypoints.h"

ZELK_REGISTER(icArcadeCamera, StaticProperty("speed", &m_speed), StaticProperty("range", &m_range),
              StaticProperty("field_of_view", &m_field_of_view));
// The chase and dolly cameras are tuned alike, each in its own section.
#define ZELK_RANGE_CAMERA_PROPERTIES(settings)                                                              \
    StaticProperty("speed", &settings.speed), StaticProperty("initial_range", &settings.initial_range),     \
        StaticProperty("min_range", &settings.min_range), StaticProperty("max_range", &settings.max_range), \
        StaticProperty("field_of_view", &settings.field_of_view)

ZELK_REGISTER(icChaseCamera, ZELK_RANGE_CAMERA_PROPERTIES(m_settings));
ZELK_REGISTER(icDollyCamera, ZELK_RANGE_CAMERA_PROPERTIES(m_settings));

namespace {

/// The follow cameras look at a point this far along the heading rather than at the ship.
constexpr float kLookAhead = 10000;
/// How far the arcade camera rides above its smoothed place, in focus radii.
constexpr float kArcadeLift = 1.2f;
/// A dolly camera that no dolly has carried stands this many initial ranges behind its focus, as a cut chase
/// camera does.
constexpr float kUncarriedRange = 4;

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

void iiRangeCamera::Cut(const sFocus& primary, const sFocus&) {
    m_range = m_p_settings->initial_range;
    m_orientation = primary.m_quaternion;
    m_position = -primary.m_orientation.Forward() * (primary.m_radius * m_range * 4);
}

void icChaseCamera::Update(float seconds, const sFocus& primary, const sFocus&, const sInput* input) {
    if (input)
        m_range *= 1 + seconds * input->m_zoom;
    m_range = std::clamp(m_range, m_settings.min_range, m_settings.max_range);
    const FcGenericVector<float> desired = -primary.m_orientation.Forward() * (2 * primary.m_radius * m_range);
    const float k = std::clamp(m_settings.speed * m_settings.max_range * seconds / m_range, 0.0f, 1.0f);
    m_position = m_position * (1 - k) + desired * k;
    m_orientation = FSlerp(m_orientation, primary.m_quaternion, k);
    SetPinhole(m_position, primary.m_orientation.Forward() * kLookAhead, UpOf(m_orientation), m_settings.field_of_view);
}

void icDollyCamera::Update(float, const sFocus& primary, const sFocus& secondary, const sInput*) {
    const icDolly* dolly = FFind<icDolly>(secondary.m_id);
    if (!dolly) {
        // Until a dolly has carried it there is no view to keep, and the camera's own would be from the middle of
        // the focus: it stands behind the focus and looks at it instead.
        if (!m_carried)
            SetPinhole(
                -primary.m_orientation.Forward() * (primary.m_radius * m_settings.initial_range * kUncarriedRange), {},
                primary.m_orientation.Up(), m_settings.field_of_view);
        return;
    }
    m_carried = true;
    switch (dolly->UseOrientation()) {
        case icDolly::VO_Dolly:
        case icDolly::VO_Forward: m_orientation = secondary.m_quaternion; break;
        case icDolly::VO_Default: m_orientation = primary.m_quaternion; break;
        case icDolly::VO_Sim:
            // A sim that has gone leaves the camera looking the way it last did.
            if (const FiSim* sim = dolly->OrientationSim())
                m_orientation = sim->Orientation();
            break;
    }
    const FcGenericMatrix3x3<float> axes(m_orientation);
    const FcGenericVector<float> eye(FPositionSubtract(secondary.m_position, primary.m_position));
    const FcGenericVector<float> target =
        dolly->UseOrientation() == icDolly::VO_Forward ? eye + axes.Row(2) : FcGenericVector<float>{};
    SetPinhole(eye, target, axes.Row(1), m_settings.field_of_view);
}
