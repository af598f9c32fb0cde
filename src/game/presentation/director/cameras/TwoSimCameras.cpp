/*
 * Frames shots from two foci, or from one focus and its crew seat, and adapts other cameras to
 * exchanged foci. The first four cameras work out eye, target and field of view afresh each frame,
 * relative to the primary focus, and the two-shot, contact and bridge shots leave the last view
 * standing when the geometry gives no direction. The swap camera passes its calls to an inner
 * camera with the foci exchanged, then copies the result into its own state.
 */
#include "game/presentation/director/cameras/TwoSimCameras.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/native/Time.h"
#include "game/sims/base/Sim.h"
#include "game/sims/systems/Crew.h"

ZELK_REGISTER(icTwoShotCamera, StaticProperty("field_of_view", &m_field_of_view));
ZELK_REGISTER(icConversationCamera, StaticProperty("field_of_view", &m_field_of_view),
              StaticProperty("rotation_rate", &m_rotation_rate));
ZELK_REGISTER(icContactCamera);
ZELK_REGISTER(icBridgeShotCamera);
ZELK_REGISTER(icSwapCamera);

void icTwoShotCamera::Update(float, const sFocus& primary, const sFocus& secondary, const sInput*) {
    const FcGenericVector<float> d(secondary.m_position - primary.m_position);
    const float length = d.Length();
    if (length < kTolerance)
        return;
    const FcGenericVector<float> u = d / length;

    float r1 = primary.m_radius;
    const float r2 = secondary.m_radius;
    float gap;
    if (length <= r1 + r2) {
        // The secondary's centre lies inside the primary, so the radius is cut to the separation
        // and the aim falls on that centre.
        if (r1 >= length) {
            gap = 0;
            r1 = length;
        } else {
            // Overlapping spheres: m below then works out as r1, so the aim lies on the primary's
            // surface.
            gap = length - r1;
        }
    } else {
        // The root keeps a distant secondary from dominating. Radii 50 and 30 at a separation of
        // 480 give 30 + 20 = 50, and m = 480 / (50 / 50 + 1) = 240, halfway.
        gap = r2 + std::sqrt(length - r1 - r2);
    }
    float m = r1 < kTolerance ? length : length / (gap / r1 + 1);
    m = std::clamp(m, 0.1f * length, length);
    const FcGenericVector<float> aim = u * m;

    // The angle at which a line through the aim point grazes the primary's sphere. The ratio
    // passes 1 when the spheres are less than one unit apart, as a root then exceeds its argument,
    // and the clamp keeps asin defined.
    const float alpha = std::asin(std::clamp(r1 / m, -1.0f, 1.0f));
    FcGenericMatrix3x3<float> turn;
    turn.SetRotation(primary.m_orientation.Up(), -alpha);
    const FcGenericVector<float> w = u * turn;
    // The second term reaches back from the aim to the point where the line of sight touches the
    // sphere, the first from there to the eye. With up square to u, the primary's centre then sits
    // a quarter of the field off axis, so its sphere spans from the middle of the picture to the
    // edge.
    const float distance = r1 / std::tan(m_field_of_view / 4) + std::cos(alpha) * m;
    SetPinhole(aim - w * distance, aim, primary.m_orientation.Up(), m_field_of_view);
}

void icConversationCamera::Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput*) {
    const FcGenericVector<float> d(secondary.m_position - primary.m_position);
    const FcGenericVector<float> u = d.Normalised();
    const FcGenericVector<float> mid = d / 2;
    const FcGenericVector<float> up = primary.m_orientation.Up().Normalised();
    const FcGenericVector<float> side = FCrossProduct(u, up);
    const float distance =
        (((primary.m_radius + secondary.m_radius) / 2 + d.Length()) / 2) / std::atan(m_field_of_view / 2);
    m_time += seconds;
    FcGenericMatrix3x3<float> turn;
    turn.SetRotation(up, m_time * kTurnRate);
    // Both points are relative to the primary; the eye circles the midpoint about the primary's up
    // axis as m_time grows.
    SetPinhole(mid - (side * turn) * distance, mid, up, m_field_of_view);
}

void icContactCamera::Update(float, const sFocus& primary, const sFocus& secondary, const sInput*) {
    const FcGenericVector<float> d(secondary.m_position - primary.m_position);
    const float length = d.Length();
    if (length < kTolerance)
        return;
    // The field narrows with distance, so the secondary keeps its size in the picture: a radius of
    // 100 at 1000 gives about 0.15 rad, at 2000 about 0.075.
    SetPinhole({}, d, primary.m_orientation.Up(), 1.5f * std::atan(secondary.m_radius / length));
}

void icBridgeShotCamera::Update(float, const sFocus& primary, const sFocus&, const sInput*) {
    const float r = primary.m_radius;
    FcGenericMatrix3x3<float> seat = primary.m_orientation;
    // Without a crew seat the shot centres on a point one radius ahead of the focus.
    FcGenericVector<float> place(0, 0, r);
    const auto* sim = FFind<iiSim>(primary.m_id);
    if (sim && sim->World()) {
        const auto crew = sim->Subsim(icCrew::StaticClassID());
        if (!crew.IsDone()) {
            seat.SetRotation(FcGenericUnitQuaternion<float>(crew.Current()->WorldOrientation()));
            place = crew.Current()->Position();
        }
    }
    const FcGenericVector<float> seat_eye = place * primary.m_orientation;

    // The remainder is taken in integers first, so the phase stays within one period and loses no
    // precision as game time grows.
    const double cycle = double(FnTimeWin32::GameTime() % kSwayPeriod) / kSwayPeriod;
    const float s = kSway * std::cos(2 * kPi * float(cycle));
    const FcGenericMatrix3x3<float> sway({std::cos(s), 0, std::sin(s)}, {0, 1, 0}, {-std::sin(s), 0, std::cos(s)});
    const FcGenericMatrix3x3<float> tilt({1, 0, 0}, {0, std::cos(kTilt), -std::sin(kTilt)},
                                         {0, std::sin(kTilt), std::cos(kTilt)});
    const FcGenericMatrix3x3<float> roll({std::cos(s / 4), -std::sin(s / 4), 0}, {std::sin(s / 4), std::cos(s / 4), 0},
                                         {0, 0, 1});
    // With row vectors the leftmost turn applies first. The roll leaves the forward row alone, so
    // it leans the picture without moving the eye.
    seat = roll * (tilt * (sway * seat));

    const FcGenericVector<float> eye = seat_eye + seat.Forward() * r;
    // A radius too small to shift the eye would leave no direction to look in and a division by
    // zero.
    if (eye != seat_eye)
        SetPinhole(eye, seat_eye, seat.Up(), std::atan(r / (seat_eye - eye).Length()) * m_fov_scale);
}

void icSwapCamera::SetCamera(std::unique_ptr<iiCamera> inner) {
    m_p_camera = std::move(inner);
    if (!m_p_camera)
        return;
    const FcFlags flags = m_p_camera->Flags();
    m_flags = flags;
    // Both flags are read from the copy, so setting the first cannot disturb the second. An inner
    // camera that recuts on its secondary must recut here on the primary, which it receives as its
    // secondary.
    m_flags.Set(icDirector::CF_RECUT_ON_FOCUS, flags.IsSet(icDirector::CF_RECUT_ON_SECONDARY));
    m_flags.Set(icDirector::CF_RECUT_ON_SECONDARY, flags.IsSet(icDirector::CF_RECUT_ON_FOCUS));
}

bool icSwapCamera::CanShoot(const sFocus& primary, const sFocus& secondary) const {
    return m_p_camera && m_p_camera->CanShoot(secondary, primary);
}

void icSwapCamera::Cut(const sFocus& primary, const sFocus& secondary) {
    if (!m_p_camera)
        return;
    m_p_camera->Cut(secondary, primary);
    m_camera = m_p_camera->EngineCamera();
}

void icSwapCamera::Update(float seconds, const sFocus& primary, const sFocus& secondary, const sInput* input) {
    if (!m_p_camera)
        return;
    m_p_camera->Update(seconds, secondary, primary, input);
    m_camera = m_p_camera->EngineCamera();
    // Kept for UpdateGraphicsFocus, which needs the eye of the same frame and so has to follow
    // Update.
    m_eye = m_p_camera->Eye();
}

const FcGenericVector<double>& icSwapCamera::UpdateGraphicsFocus(const sFocus& primary, const sFocus& secondary) {
    if (!m_p_camera)
        return iiCamera::UpdateGraphicsFocus(primary, secondary);
    // The inner camera's eye is relative to its own primary, which is the secondary here.
    return MoveGraphicsFocus(secondary.m_position + FcGenericVector<double>(m_eye));
}
