// Lateral control: the velocity the sim should have along each of its axes, and the thrust that gets it there.
// Each axis is its own one-dimensional race: speed up towards the goal, then brake to arrive with the goal's
// velocity. The same solver turns the ship (see the angular control).

#include <algorithm>
#include <cmath>

#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/pilots/steering/AITarget.h"
#include "game/pilots/steering/Journey.h"
#include "game/sims/ship/Ship.h"

namespace {

/// Added along z before the direction of a full-speed run is taken, so that it always has one.
constexpr float kRunBias = 0.0001f;
/// Two ships head straight at each other when their courses are this close to opposite.
constexpr float kHeadOnDot = 0.9998f;
/// Damping never takes the accelerations below this share.
constexpr float kMinimumDamping = 0.01f;

// Axis 0 is x, 1 is y and any other number is z, so callers must keep to 0 to 2.
float Component(const FcGenericVector<float>& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Returns a reference, so the per-axis loops can write a result straight into a vector.
float& Component(FcGenericVector<float>& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Gives -1, 0 or 1. Zero has a sign of its own, so a sim at rest never counts as moving towards a
// distant goal.
int Sign(float value) {
    return (value > 0) - (value < 0);
}

}  // namespace

// The result is in the sim's own frame. A velocity given in the description wins over the target
// sim's, and with neither the sim should arrive at rest. m_vector_to_target must be up to date
// before the call, because the full-speed run takes its direction from it.
void icAITarget::ComputeTargetVelocity() {
    const cData& data = *m_p_data;
    if (data.IsFlagSet(cData::TargetVelocitySet)) {
        m_target_velocity =
            data.IsFlagSet(cData::LocalTargetVelocity) ? data.m_target_velocity : ToLocal(data.m_target_velocity);
        // A relative velocity is an offset from the target's motion: 10 ahead of a target that
        // moves at 50 the same way comes to 60.
        if (data.IsFlagSet(cData::RelativeTargetVelocity) && m_p_target_sim)
            m_target_velocity += ToLocal(m_p_target_sim->Velocity());
    } else if (m_p_target_sim) {
        // Two ships that steer for each other would otherwise chase each other's velocity for ever.
        const iiThrusterSim* target = FCast<iiThrusterSim>(m_p_target_sim);
        const icAITarget* other = FCast<icShip>(m_p_target_sim) ? target->AITarget() : nullptr;
        if (other && other->Data().m_target_sim == m_p_sim->ID())
            m_target_velocity = {};
        else
            m_target_velocity = ToLocal(m_p_target_sim->Velocity());
    } else {
        m_target_velocity = {};
    }
    if (data.IsFlagSet(cData::MaxSpeed)) {
        const FcGenericVector<float> run = (m_vector_to_target + FcGenericVector<float>(0, 0, kRunBias)).Normalised();
        // The run is added to the velocity found above and scaled by the direction error: 1 adds
        // the whole forward top speed, 0 adds half of it and -1 nothing.
        m_target_velocity += run * ((m_direction_error + 1) * 0.5f * m_p_sim->MaxSpeed(false).z);
    }
}

// The negative accelerations are expected as values of zero or below; the journey solver needs the
// two to have opposite signs.
void icAITarget::GetLateralConstraints(FcGenericVector<float>& positive, FcGenericVector<float>& negative,
                                       FcGenericVector<float>& max_speed) const {
    positive = m_p_sim->MaxPositiveAcceleration();
    negative = m_p_sim->MaxNegativeAcceleration();
    max_speed = m_p_sim->MaxSpeed(false);
}

// Acts only when both ships have each other as target and their goals overlap. With the ships 1000
// apart and each wanting to stop 100 short, both have 900 to go. The other's goal then lies 100
// ahead of this ship, and the average of 900 and 100 sends both to the middle at 500. Stopping 600
// short leaves 400 each, which does not overlap, so the error stays as it is.
void icAITarget::MeetHalfWay(FcGenericVector<float>& error) {
    const icShip* target_ship = FCast<icShip>(m_p_target_sim);
    const icAITarget* other = target_ship ? target_ship->AITarget() : nullptr;
    if (!other || other->m_p_target_sim != m_p_sim)
        return;
    const FcGenericVector<float> a = m_p_target_sim->DirectionToWorld(other->m_vector_to_target);
    const FcGenericVector<float> b = ToWorld(error);
    const FcGenericVector<float> c = Services().TargetVector();
    const float la = a.Length(), lb = b.Length(), lc = c.Length();
    // The lengths are divisors below, so a vector too short to have a direction ends the attempt.
    // This also covers a ship that has arrived, whose error is zero.
    if (la < kTolerance || lb < kTolerance || lc < kTolerance)
        return;
    if (la + m_scalar_distance > lc && m_scalar_distance < lc && la < lc && FDotProduct(a / la, b / lb) < -kHeadOnDot &&
        FDotProduct(c / lc, b / lb) > kHeadOnDot)
        error = (error + ToLocal(a + c)) * 0.5f;
}

// Runs in a fixed order: error to the goal, wanted velocity, meeting half way, avoidance, then one
// journey per axis and the yoke. Error and velocities are in the sim's frame. Each stage reads
// what the one before it left in the members or in the error, so they can't be swapped.
void icAITarget::ComputeLateralControl(float seconds) {
    cData& data = *m_p_data;
    FcGenericVector<float> error;
    float damping = 0;
    if (data.IsFlagSet(cData::HoldPosition)) {
        // Called for the members it updates, with its result ignored. The error stays zero and the
        // wanted velocity is zero, so the ship holds still where it is.
        ComputeTargetVector();
        m_target_velocity = {};
    } else {
        if (ComputeTargetVector()) {
            if (!IsFlagSet(AvoidanceTarget)) {
                m_vector_to_target = ToWorld({0, 0, 1});
                m_scalar_distance = 0;
            }
            if (!data.IsFlagSet(cData::NeverCompletePosition))
                SetFlag(PositionComplete);
        } else {
            error = m_vector_to_target;
            damping = m_lateral_damping_distance;
        }
        ComputeTargetVelocity();
    }
    MeetHalfWay(error);

    const bool avoiding = IsAvoiding();
    if (avoiding) {
        // With AvoidanceKeepsCourse the changed error is thrown away, but the rest of the pass
        // still treats the ship as avoiding: it gets the wider side speeds and can't complete its
        // position.
        const FcGenericVector<float> course = error;
        FactorInAvoidance(error);
        if (IsFlagSet(AvoidanceKeepsCourse))
            error = course;
    } else {
        m_avoidance_sim = 0;
    }

    const FcGenericVector<float> velocity = ToLocal(m_p_sim->Velocity());
    FcGenericVector<float> positive, negative, max_speed;
    GetLateralConstraints(positive, negative, max_speed);
    // Side axes may use the forward top speed while avoiding, so that the ship can dodge quickly.
    if (avoiding)
        max_speed.x = max_speed.y = max_speed.z;
    if (data.IsFlagSet(cData::FormationFollower) && m_p_target_sim)
        max_speed.z = std::max(max_speed.z, m_catch_up_velocity_ratio * std::fabs(m_p_target_sim->Velocity().z));

    // Far from the goal only the z axis is driven. The two side axes skip the counting below, so
    // neither count can reach three and this loop completes nothing on a far run.
    const bool far = m_scalar_distance > m_lds_entry_distance && !avoiding;
    float completion_velocity = data.m_completion_velocity;
    // As a ratio, the tolerance grows with the current speed: 0.1 at a speed of 200 allows 20. The
    // minimum keeps it from shrinking to nothing as the ship slows down.
    if (data.IsFlagSet(cData::CompleteVelocityIsRatio))
        completion_velocity = std::max(velocity.Length() * data.m_completion_velocity, m_min_completion_velocity);

    int velocity_matched = 0, matched = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float& request = Component(m_lateral_velocity_request, axis);
        if (far && axis < 2) {
            request = 0;
            continue;
        }
        const float wanted = Component(m_target_velocity, axis);
        const float current = Component(velocity, axis);
        float& e = Component(error, axis);
        // A negative tolerance switches its test off. The position is tested axis by axis, so with
        // a radius of 10 an error of 9 on each axis passes, although the goal is then about 15.6
        // away.
        const bool velocity_ok = completion_velocity < 0 || std::fabs(wanted - current) < completion_velocity;
        const bool position_ok = data.m_completion_radius < 0 || (std::fabs(e) < data.m_completion_radius && !avoiding);
        velocity_matched += velocity_ok;
        if (velocity_ok && position_ok) {
            request = wanted;
            e = 0;
            ++matched;
            continue;
        }
        // While avoiding, the side axes may ask for the peak velocity at once instead of building
        // up to it step by step.
        const bool step_limited = !(avoiding && axis < 2);
        ComputeJourneyComponent(e, current, wanted, Component(positive, axis), Component(negative, axis),
                                Component(max_speed, axis), seconds, damping, velocity_ok, m_drive_efficiency, request,
                                false, step_limited);
    }
    if (velocity_matched == 3)
        SetFlag(VelocityMatched);
    if (matched == 3 && !data.IsFlagSet(cData::NeverCompletePosition) && !avoiding)
        SetFlag(PositionComplete);

    // The yoke is a share of this one acceleration in both directions, while the journeys above
    // used the sim's own limits for each axis.
    const float m = m_p_sim->MaxAIAccel();
    ComputeLateralYoke(velocity, {m, m, m}, {-m, -m, -m}, max_speed, seconds);
    SetFlag(LateralControl);
}

// The values fill icJourney in the order of its fields, with the pilot's skill put in after the
// efficiency. Most are floats, so two in the wrong order would still compile.
void icAITarget::ComputeJourneyComponent(float distance, float velocity, float target_velocity,
                                         float max_positive_acceleration, float max_negative_acceleration,
                                         float max_speed, float seconds, float damping_distance, bool velocity_matched,
                                         float efficiency, float& request, bool exact_rest, bool step_limited) const {
    request = FJourneyRequest({distance, velocity, target_velocity, max_positive_acceleration,
                               max_negative_acceleration, max_speed, seconds, damping_distance, velocity_matched,
                               efficiency, m_skill_level, exact_rest, step_limited});
}

float FJourneyRequest(const icJourney& journey) {
    const float d = journey.distance, v = journey.velocity, vt = journey.target_velocity, dt = journey.seconds;
    const float skill = journey.skill;

    // a1 speeds the sim towards the goal, a2 brakes it.
    float a1 = (d >= 0 ? journey.positive_acceleration : journey.negative_acceleration) * skill;
    // For a goal behind, the two limits change places: the negative acceleration speeds the sim up
    // and the positive one brakes it.
    float a2 = (d >= 0 ? journey.negative_acceleration : journey.positive_acceleration) * skill;
    if (std::fabs(d) < journey.damping_distance) {
        // With 5 left of a damping distance of 20, both accelerations drop to a quarter.
        const float f = journey.damping_distance < kTolerance
                            ? 0
                            : std::max(std::fabs(d) / journey.damping_distance, kMinimumDamping);
        a1 *= f;
        a2 *= f;
    }
    a1 *= journey.efficiency;
    a2 *= journey.efficiency;

    // Equal accelerations leave no peak to solve for: the sim keeps its velocity, even beyond the top speed.
    if (std::fabs(a2 - a1) < kTolerance)
        return v;
    float request = v;
    // The peak is where speeding up from v at a1 meets braking to vt at a2, with both stretches
    // together covering d. For d = 100 from rest to rest at 10 and -10 this is the root of 1000,
    // about 31.6. Opposite signs of a1 and a2 keep the value under the root from going negative.
    float peak = std::sqrt((2 * a1 * a2 * d - vt * vt * a1 + v * v * a2) / (a2 - a1));
    if (d < 0)
        peak = -peak;
    // Time until the peak. It is zero or less when the sim is already at or past it, which means
    // it is time to brake.
    const float t = std::fabs(a1) < kTolerance ? 0 : (peak - v) / a1;
    if (t >= dt) {
        // At 5 towards the goal with an acceleration of 10 and a step of 0.1, a limited request is
        // 6. From rest, or when moving away, the peak itself is asked for.
        request = journey.step_limited && Sign(d) == Sign(v) ? v + a1 * dt : peak;
    } else if (t > 0) {
        // The peak falls inside the step: the steady speed that covers the same ground over the step.
        const float vm = v + a1 * t;
        const float r = dt - t;
        // A velocity that changes evenly from v to the request covers half their sum times dt, so
        // the request is twice the ground over dt, less v.
        request = dt < kTolerance ? v : 2 * ((vm + v) * 0.5f * t + vm * r + 0.5f * a2 * r * r) / dt - v;
    } else {
        // Asking for the arrival velocity at once makes the yoke brake. When the velocity already
        // matches, the remaining distance is closed within the step instead: 0.5 left in 0.1
        // seconds asks for 5 on top of vt.
        request = vt;
        if (journey.velocity_matched || journey.exact_rest)
            request = dt < kTolerance ? vt : d / dt + vt;
    }
    // The top speed times the skill must not be negative, as std::clamp needs its lower bound not
    // to exceed the upper one.
    return std::clamp(request, -journey.max_speed * skill, journey.max_speed * skill);
}

// In assisted mode the yoke is a share of the top speed, otherwise a share of the available
// acceleration held to -1 to 1.
void icAITarget::ComputeLateralYoke(const FcGenericVector<float>& velocity,
                                    const FcGenericVector<float>& positive_acceleration,
                                    const FcGenericVector<float>& negative_acceleration,
                                    const FcGenericVector<float>& max_speed, float seconds) {
    // The player's pilot can freeze every AI ship: each brakes to a halt and stays there.
    const icPlayerPilot* player = icPlayerPilot::Instance();
    const bool frozen = player && player->AIFrozen();
    if (IsFlagSet(AssistedMode)) {
        if (frozen) {
            // A zero yoke asks for zero speed here. Below it would only stop the thrust and let
            // the ship drift, so there the wanted velocity is zeroed instead.
            m_lateral_yoke = {};
            return;
        }
        for (int axis = 0; axis < 3; ++axis) {
            const float request = Component(m_lateral_velocity_request, axis);
            const float top = Component(max_speed, axis);
            Component(m_lateral_yoke, axis) = std::fabs(request) < kTolerance || top == 0 ? 0 : request / top;
        }
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float wanted = frozen ? 0 : Component(m_lateral_velocity_request, axis);
        // Going from 10 to 20 in 0.1 seconds needs 100; with an authority of 200 the yoke is 0.5.
        // A step of zero length asks for no thrust.
        const float needed = seconds > 0 ? (wanted - Component(velocity, axis)) / seconds : 0;
        float& yoke = Component(m_lateral_yoke, axis);
        if (needed >= 0) {
            const float authority = Component(positive_acceleration, axis);
            yoke = authority < kTolerance ? 0 : std::min(needed / authority, 1.0f);
        } else {
            // The limit is stored below zero, so it is negated to divide by its size and keep the
            // yoke negative.
            const float authority = -Component(negative_acceleration, axis);
            yoke = authority < kTolerance ? 0 : std::max(needed / authority, -1.0f);
        }
    }
}

// Takes a position relative to the sphere's centre and the velocity at which it closes in, so the
// point at a given time is position less velocity times time. For each axis it finds when the
// point crosses the plane through the centre and accepts a crossing inside the sphere. time and
// point are also written on failed tries, so they mean something only when the result is true.
bool icAITarget::Intercept(const FcGenericVector<float>& position, const FcGenericVector<float>& velocity, float radius,
                           float& time, FcGenericVector<float>& point) {
    constexpr int kMaximumHalvings = 32;
    constexpr float kCloseEnough = 4;
    const float radius_squared = radius * radius;
    bool found = false;
    for (int axis = 0; axis < 3 && !found; ++axis) {
        const float speed = Component(velocity, axis);
        if (std::fabs(speed) < kTolerance)
            continue;
        time = Component(position, axis) / speed;
        if (time < 0)
            continue;
        point = position - velocity * time;
        found = std::fabs(point.x) <= radius && std::fabs(point.y) <= radius && std::fabs(point.z) <= radius &&
                point.LengthSquared() <= radius_squared;
    }
    if (!found)
        return false;
    // The crossing of the plane lies inside the sphere; halve back towards now to find where it is entered.
    float lo = 0, hi = time, error = 1024;
    // From 1000 away at 100 with a radius of 200, the crossing is at 10 seconds and the halving
    // goes 5, 7.5, 8.75 and on towards 8. The error is a difference of squares, so 4 at that
    // radius is about 0.01 in distance. A start inside the sphere has no entry to find and ends
    // near time zero after the last halving.
    for (int i = 0; i < kMaximumHalvings && std::fabs(error) > kCloseEnough; ++i) {
        time = (lo + hi) / 2;
        point = position - velocity * time;
        error = point.LengthSquared() - radius_squared;
        (error < 0 ? hi : lo) = time;
    }
    return true;
}
