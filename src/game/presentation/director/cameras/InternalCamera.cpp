/*
 * Builds the view from a seat in the primary focus and, in the player's own cockpit, lets steering
 * and acceleration disturb it. Update finds the seat, then either has Follow ease m_head and
 * m_lateral one step or clears them, and finally composes the eye and the view from both. Follow
 * works on the difference from the last frame's velocity, so that state must be carried from frame
 * to frame or reset as a whole.
 */
#include "game/presentation/director/cameras/InternalCamera.h"

#include <algorithm>
#include <cmath>

#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Crew.h"

ZELK_REGISTER(icInternalCamera, StaticProperty("neck_stiffness", &m_neck_stiffness),
              StaticProperty("acceleration_stiffness", &m_acceleration_stiffness),
              StaticProperty("acceleration_scale", &m_acceleration_scale), StaticProperty("yaw_ratio", &m_yaw_ratio),
              StaticProperty("pitch_ratio", &m_pitch_ratio), StaticProperty("roll_ratio", &m_roll_ratio),
              StaticProperty("lateral_ratio", &m_lateral_ratio), StaticProperty("focal_length", &m_focal_length),
              StaticProperty("field_of_view", &m_field_of_view));

namespace {

/// The head's turn, as yaw, pitch and roll taken in that order.
FcGenericMatrix3x3<float> HeadRotation(const FcGenericVector<float>& head) {
    // Quaternions take half angles; a head of zero gives (1, 0, 0, 0), no turn.
    const float cy = std::cos(head.x / 2), sy = std::sin(head.x / 2);
    const float cp = std::cos(head.y / 2), sp = std::sin(head.y / 2);
    const float cr = std::cos(head.z / 2), sr = std::sin(head.z / 2);
    const FcGenericUnitQuaternion<float> q(cr * cy * cp + sr * sy * sp, cr * cy * sp + sr * sy * cp,
                                           sy * cr * cp - sr * sp * cy, sr * cp * cy - sp * sy * cr);
    FcGenericMatrix3x3<float> rotation;
    rotation.SetRotation(q);
    return rotation;
}

}  // namespace

bool icInternalCamera::IsPlayerCockpit(const FiSim& sim) {
    if (!iiSim::PlayerPilot() || &sim != iiSim::PlayerShip())
        return false;
    // The player's own pilot also lets the view go steady while it zooms or flies another ship by remote link.
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    // With no icPlayerPilot instance the ship test alone decides. The factor must be exactly 1, so
    // the slightest zoom steadies the view.
    return !pilot || (!pilot->IsRemotePiloting() && pilot->ZoomFactor() == 1);
}

void icInternalCamera::Cut(const sFocus&, const sFocus&) {
    m_head_eye = m_lateral = m_last_velocity = m_head = {};
}

void icInternalCamera::Follow(float seconds, const FcGenericVector<float>& yoke, const FcGenericVector<float>& velocity,
                              const FcGenericMatrix3x3<float>& seat) {
    const FcGenericVector<float> target(m_yaw_ratio * yoke.x, m_pitch_ratio * yoke.y, -m_roll_ratio * yoke.z);
    // Closes a fixed share of the gap per second: at stiffness 2 a frame of 0.016 s covers 3.2% of
    // it.
    m_head += (target - m_head) * (m_neck_stiffness * seconds);

    FcGenericVector<float> acceleration = (velocity - m_last_velocity) / seconds;
    // Vectors are rows here, so multiplying by the seat goes from seat to world and its inverse
    // brings the acceleration back into the seat's axes. A singular matrix has no inverse, and the
    // world vector is then kept.
    if (std::abs(seat.Determinant()) > 0)
        acceleration = acceleration * seat.Inverse();
    acceleration = acceleration * m_acceleration_scale;
    for (int i = 0; i < 3; ++i) {
        // The clamp bounds the throw however hard the ship accelerates: with the default ratios
        // the eye settles at most 0.15 sideways and 0.2 along the other two axes. The negative
        // ratios move it against the acceleration.
        const float a = std::clamp(acceleration[i], -1.0f, 1.0f);
        m_lateral[i] += (a * m_lateral_ratio[i] - m_lateral[i]) * m_acceleration_stiffness * seconds;
    }
    m_last_velocity = velocity;
}

void icInternalCamera::Update(float seconds, const sFocus& primary, const sFocus&, const sInput*) {
    FcGenericMatrix3x3<float> seat;
    FcGenericVector<float> seat_position;
    const auto* sim = FFind<iiSim>(primary.m_id);
    if (sim) {
        seat = primary.m_orientation;
        // The first crew subsim found supplies the seat; without one the view sits at the focus's
        // origin, along its orientation.
        const auto crew = sim->Subsim(icCrew::StaticClassID());
        if (!crew.IsDone()) {
            seat.SetRotation(FcGenericUnitQuaternion<float>(crew.Current()->WorldOrientation()));
            seat_position = crew.Current()->Position();
        }
    }

    const auto* ship = FCast<icShip>(sim);
    // The order matters: IsPlayerCockpit has checked that there is a player pilot before the yoke
    // is read through it.
    if (ship && m_flags.IsSet(icDirector::CF_COCKPIT) && IsPlayerCockpit(*ship) && !ship->IsLDSEngaged()) {
        const iiPilot::sYoke& yoke = iiSim::PlayerPilot()->Yoke();
        Follow(seconds, {yoke.angular.yaw, yoke.angular.pitch, yoke.angular.roll}, ship->Velocity(), seat);
    } else {
        // Clearing all three means that the motion starts from rest when the cockpit view resumes.
        m_head = m_lateral = m_last_velocity = {};
    }

    const FcGenericVector<float> eye = (seat_position + m_lateral) * seat;
    // The head's turn stands on the left so that it applies in the seat's own axes before the seat
    // takes it to the world.
    const FcGenericMatrix3x3<float> view = HeadRotation(m_head) * seat;
    SetPinhole(eye, eye + view.Forward() * m_focal_length, view.Up(), m_field_of_view);
    m_head_eye = eye;
}
