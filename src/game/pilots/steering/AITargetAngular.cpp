// Angular control: what to face, how far there is still to turn about each axis, and the turn rates that get
// there, solved per axis as the lateral control solves its axes.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/pilots/ai/AIServices.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/base/ThrusterSim.h"

namespace {

// Each step turns a wanted facing into yaw, pitch and roll angles in m_angles, then into a turn
// rate per axis, then into a yoke between -1 and 1. ComputeAngularControl runs the chain:
// ChooseFacing fills the angles, the loop solves each axis or marks it as matched,
// ComputeAngularYoke scales the requests, and PredictOrientation reads that yoke, so it has to
// come last. Angles and rates are in radians and in the ship's own axes.
constexpr float kHalfTurn = std::numbers::pi_v<float>;

// Lets the per-axis loops index the Euler fields: 0 is yaw, 1 is pitch, and any other index falls
// through to roll.
float& Axis(icEuler& e, int axis) {
    return axis == 0 ? e.yaw : axis == 1 ? e.pitch : e.roll;
}

float Axis(const icEuler& e, int axis) {
    return axis == 0 ? e.yaw : axis == 1 ? e.pitch : e.roll;
}

}  // namespace

// Works in place and on absolute size, so the effect depends on the vector's length. The result
// need not keep unit length; the angle methods use only ratios of components, and a vector cleared
// to zero gives zero angles through atan2.
void icAITarget::ClampDirectionVector(FcGenericVector<float>& vector) {
    for (float* c : {&vector.x, &vector.y, &vector.z})
        if (std::fabs(*c) < m_distance_angle_clamp)
            *c = 0;
}

// Yaw is the rate about y and pitch the rate about x. Roll runs opposite to the rate about z, a
// sign PredictOrientation has to undo.
icEuler icAITarget::AngularVelocityToEuler(const FcGenericVector<float>& rate) {
    return {rate.y, rate.x, -rate.z};
}

void icAITarget::ComputeAnglesForDirection(const FcGenericVector<float>& direction, float roll_to_pitch_angle) {
    FcGenericVector<float> d = direction;
    ClampDirectionVector(d);
    m_angles = {};
    // An axis the ship may not turn about keeps angle 0 from the reset above, so the later steps
    // see nothing left to turn there.
    if (!IsFlagSet(SettingPitch))
        m_angles.yaw = std::atan2(d.x, d.z);
    if (!IsFlagSet(SettingYaw))
        m_angles.pitch = std::atan2(-d.y, std::sqrt(d.x * d.x + d.z * d.z));
    // Close to the nose, x and y are both tiny and their ratio swings wildly, so no roll is asked
    // for and it stays 0.
    if (std::fabs(m_angles.pitch) <= m_minimum_roll_angle && std::fabs(m_angles.yaw) <= m_minimum_roll_angle)
        return;
    // Roll the target into the pitch plane, above or below the nose, whichever is nearer.
    float roll = std::atan2(d.x, d.y);
    // Half a turn either way puts the target in the same plane, so the roll never needs to exceed
    // a quarter turn: 135 degrees becomes -45, with the target below the nose.
    if (roll > kHalfTurn / 2)
        roll -= kHalfTurn;
    else if (roll < -kHalfTurn / 2)
        roll += kHalfTurn;
    // ... or, when pitching is not allowed or the roll is large, a quarter turn less, into the yaw plane.
    if (IsFlagSet(SettingYaw) || std::fabs(roll) > roll_to_pitch_angle)
        roll += roll > 0 ? -kHalfTurn / 2 : kHalfTurn / 2;
    m_angles.roll = roll;
}

void icAITarget::ComputeAnglesForNormal(const FcGenericVector<float>& normal) {
    FcGenericVector<float> n = normal;
    ClampDirectionVector(n);
    // The angle from the ship's up axis to the wanted normal: a normal along +x gives a quarter
    // turn, one along +y gives 0.
    float roll = std::atan2(n.x, n.y);
    if (roll > kHalfTurn)
        roll -= 2 * kHalfTurn;
    else if (roll < -kHalfTurn)
        roll += 2 * kHalfTurn;
    // Overwrites the small yaw and pitch left over from facing the direction, so from here on only
    // the roll is worked off.
    m_angles = {0, 0, roll};
}

// The rightmost factor acts first: the ship's own offset is taken out, then come the flip, the
// target orientation and the reference's attitude. Changing the order of the products changes the
// facing. ToLocal then brings the result into the ship's axes.
void icAITarget::ApplyOrientationOffsets(FcGenericVector<float>& vector, bool flip) const {
    const cData& data = *m_p_data;
    const iiSim* reference = Services().Target();
    FcGenericUnitQuaternion<float> q;
    if (data.IsFlagSet(cData::RelativeTargetOrientation) && reference)
        q = reference->Orientation();
    if (data.IsFlagSet(cData::TargetOrientationSet))
        q = q * data.m_target_orientation;
    if (flip)
        q = q * FcGenericUnitQuaternion<float>(0, 0, 1, 0);
    if (data.IsFlagSet(cData::ShipOrientationSet))
        q = q * FInverse(data.m_ship_orientation);
    vector = ToLocal(q.Rotate(vector));
}

// Without a target, or when its turning is not to be followed, the wanted rate is zero and the
// ship comes to rest on its facing.
icEuler icAITarget::GetTargetAngularVelocity() const {
    if (!m_p_target_sim || !m_p_data->IsFlagSet(cData::AngularVelocity))
        return {};
    return AngularVelocityToEuler(ToLocal(m_p_target_sim->AngularVelocity()));
}

void icAITarget::GetAngularConstraints(icEuler& positive, icEuler& negative, icEuler& max_speed) const {
    const FcGenericVector<float> degrees = m_p_sim->AngularAcceleration();
    positive = {FDegreesToRadians(degrees.x), FDegreesToRadians(degrees.y), FDegreesToRadians(degrees.z)};
    negative = {-positive.yaw, -positive.pitch, -positive.roll};
    max_speed = m_p_sim->MaxAngularSpeedEuler();
}

void icAITarget::ComputeAngularYoke(const icEuler& request, const icEuler& max_speed) {
    const float boost = IsFlagSet(AssistedMode) ? 1.0f : m_p_sim->TurnRateBoost();
    for (int axis = 0; axis < 3; ++axis) {
        const float r = Axis(request, axis);
        const float top = boost * Axis(max_speed, axis);
        // Testing top for zero avoids a division by zero. With a top rate of 0.5, a request of 0.2
        // gives 0.4 and a request of 0.8 is held at 1.
        Axis(m_angular_yoke, axis) = std::fabs(r) < kTolerance || top == 0 ? 0 : std::clamp(r / top, -1.0f, 1.0f);
    }
}

void icAITarget::ChooseFacing(const icEuler& rates, const icEuler& target_rates, float seconds) {
    const cData& data = *m_p_data;
    m_angles = {};
    if (data.IsFlagSet(cData::OrientationComponent) && !IsFlagSet(LDS)) {
        // OrientForNormal alone has no effect: without a direction or a target to face, the angles
        // stay zero.
        if (!data.IsFlagSet(cData::OrientForDirection) && !data.IsFlagSet(cData::OrientForTarget))
            return;
        FcGenericVector<float> direction =
            data.IsFlagSet(cData::OrientForTarget) ? Services().TargetVector() : FcGenericVector<float>(0, 0, 1);
        ApplyOrientationOffsets(direction, data.IsFlagSet(cData::FlipForDirection));
        ComputeAnglesForDirection(direction, m_default_roll_to_pitch_angle);
        if (!data.IsFlagSet(cData::OrientForNormal))
            return;
        // A turning target moves the goal a little each step; allow for that before the nose counts as aligned.
        const auto slack = [&](float wanted, float current) {
            // A target turning at 0.2 rad/s with a step of 0.05 s earns 0.01 rad of slack, but
            // only while the ship's rate already matches.
            return std::fabs(wanted - current) < m_angular_completion_velocity ? std::fabs(wanted) * seconds : 0;
        };
        const float yaw_slack = slack(target_rates.yaw, rates.yaw);
        const float pitch_slack = slack(target_rates.pitch, rates.pitch);
        if (std::fabs(m_angles.yaw) < m_angle_to_roll_normal + yaw_slack &&
            std::fabs(m_angles.pitch) < m_angle_to_roll_normal + pitch_slack) {
            FcGenericVector<float> normal(0, 1, 0);
            ApplyOrientationOffsets(normal, data.IsFlagSet(cData::FlipForNormal));
            ComputeAnglesForNormal(normal);
        }
        return;
    }
    if (IsFlagSet(LDS)) {
        ComputeAnglesForDirection(m_direction_to_target, m_default_roll_to_pitch_angle);
    } else if (data.IsFlagSet(cData::CombinedTarget)) {
        // Near the point the ship holds its attitude while it settles.
        if (m_scalar_distance > m_orientation_free_distance + data.m_completion_radius || IsFlagSet(VelocityMatched))
            ComputeAnglesForDirection(m_direction_to_target, m_default_roll_to_pitch_angle);
    }
}

void icAITarget::ComputeAngularControl(float seconds) {
    ComputeTargetVector();
    const icEuler rates = AngularVelocityToEuler(ToLocal(m_p_sim->AngularVelocity()));
    const icEuler target_rates = GetTargetAngularVelocity();
    ChooseFacing(rates, target_rates, seconds);

    // Must follow ChooseFacing, which resets and refills the angles read in the loop.
    icEuler positive, negative, max_speed;
    GetAngularConstraints(positive, negative, max_speed);
    const bool lds = IsFlagSet(LDS);
    int matched = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float angle = Axis(m_angles, axis);
        const float rate = Axis(rates, axis);
        const float wanted = Axis(target_rates, axis);
        bool rate_matched = false;
        if (!lds) {
            float threshold = m_angular_completion_distance;
            rate_matched = std::fabs(wanted - rate) < m_angular_completion_velocity;
            if (rate_matched && std::fabs(wanted) >= kTolerance)
                threshold += std::fabs(wanted) * seconds;
            if (rate_matched && std::fabs(angle) < threshold) {
                // A matched axis goes on turning at the target's rate rather than stopping, or it
                // would fall behind at once.
                Axis(m_angular_velocity_request, axis) = wanted;
                ++matched;
                continue;
            }
        }
        ComputeJourneyComponent(angle, rate, wanted, Axis(positive, axis), Axis(negative, axis), Axis(max_speed, axis),
                                seconds, m_angular_damping_distance, rate_matched, m_thruster_efficiency,
                                Axis(m_angular_velocity_request, axis), lds, false);
    }
    // Under LDS no axis is ever counted as matched, so the flag cannot be set there.
    if (matched == 3 && !m_p_data->IsFlagSet(cData::NeverCompleteOrientation))
        SetFlag(OrientationComplete);
    ComputeAngularYoke(m_angular_velocity_request, max_speed);
    SetFlag(AngularControl);
    PredictOrientation(seconds, rates, max_speed);
}

void icAITarget::PredictOrientation(float seconds, const icEuler& rates, const icEuler& max_speed) {
    icEuler turn;
    // Averages the present rate and the rate the yoke asks for: a top rate of 1, yoke 0.5, present
    // rate 0.1 and step 0.1 s give 0.03 rad.
    for (int axis = 0; axis < 3; ++axis)
        Axis(turn, axis) = (Axis(max_speed, axis) * Axis(m_angular_yoke, axis) + Axis(rates, axis)) * 0.5f * seconds;
    FcGenericUnitQuaternion<float> step;
    step.SetEulerAngles(turn.yaw, turn.pitch, -turn.roll);
    // The step stands on the right because its angles are about the ship's own axes.
    FcGenericUnitQuaternion<float> next = m_p_sim->Orientation() * step;
    next.Normalise();
    m_target_orientation = next;
}
