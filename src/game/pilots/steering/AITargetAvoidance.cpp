// Collision avoidance. Between thinks the ship's collision prediction reports the most urgent body it may hit;
// during the think the controller decides whether the report matters and, if so, steers for a point beside
// the body instead of its target.

#include <algorithm>
#include <cmath>

#include "engine/utils/object/Registry.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"

namespace {

/// Keeps the direction to an obstacle defined when it lies exactly on the sim's centre.
constexpr float kObstacleBias = 0.0001f;
/// An avoidance vector this close to the line to the obstacle means the obstacle sits on the course.
constexpr float kOnCourseDot = 0.9998f;
/// The sideways share of the avoidance point never drops below this when the obstacle is beyond the target.
constexpr float kMinimumSidewaysShare = 0.05f;
/// Separation per unit of the other body's radius and per unit of one's own.
constexpr float kOtherRadiusShare = 1.1f;
constexpr float kOwnRadiusShare = 1.25f;

/// Missiles are the one kind that AvoidMissilesOnly minds; their class comes with the weapons.
bool IsMissile(const FiSim& sim) {
    const FcClass* missile = FcRegistry::Instance().FindClass("icMissile");
    return missile && sim.IsKindOf(missile);
}

}  // namespace

float icAITarget::AvoidanceFunction(float other_radius, float own_radius) {
    const float separation = kOtherRadiusShare * other_radius + kOwnRadiusShare * own_radius;
    if (separation < m_minimum_avoidance_radius && std::fabs(other_radius) >= kTolerance)
        return m_minimum_avoidance_radius;
    return separation;
}

float icAITarget::AvoidanceShare(float radius) {
    return std::max(kOtherRadiusShare, kOwnRadiusShare) * std::fabs(radius) + m_minimum_avoidance_radius / 2;
}

void icAITarget::SetAvoidanceParameters(const FcGenericVector<float>& vector, float collision_time, float urgency,
                                        uint32_t sim) {
    m_avoidance_vector = vector;
    m_best_smallest_collision_time = collision_time;
    m_best_greatest_urgency = urgency;
    m_avoidance_sim = sim;
    SetFlag(Avoiding);
}

void icAITarget::ResetAvoidance() {
    m_best_smallest_collision_time = m_max_avoidance_time;
    m_best_greatest_urgency = 0;
    m_avoidance_sim = 0;
    m_avoidance_vector = {};
    ClearFlag(Avoiding);
}

bool icAITarget::CheckAvoidanceException() const {
    const uint32_t exception = m_p_data->m_avoidance_exception;
    if (!exception)
        return false;
    const FiSim* excepted = FFind<FiSim>(exception);
    const FiSim* obstacle = FFind<FiSim>(m_avoidance_sim);
    if (!excepted || !obstacle)
        return true;
    // Whatever is attached to the excepted body is excepted with it.
    return excepted->StrongRoot() == obstacle->StrongRoot();
}

bool icAITarget::IsAvoiding() {
    if (IsFlagSet(AvoidanceChecked))
        return m_avoiding;
    SetFlag(AvoidanceChecked);
    m_avoiding = false;
    if (!IsFlagSet(Avoiding) || !m_p_ship || m_p_ship->IsLDSEngaged())
        return false;
    const cData& data = *m_p_data;
    if (data.IsFlagSet(cData::NoAvoidance) || data.m_avoidance_exception == m_avoidance_sim ||
        CheckAvoidanceException())
        return false;
    const FiSim* obstacle = FFind<FiSim>(m_avoidance_sim);
    if (!obstacle || (data.IsFlagSet(cData::AvoidMissilesOnly) && !IsMissile(*obstacle)))
        return false;
    // The contact must come before the target is reached.
    const FcGenericVector<float> travel =
        FcGenericVector<float>(obstacle->Position() - m_p_ship->Position()) - m_avoidance_vector;
    m_avoiding = m_scalar_distance * m_scalar_distance > travel.LengthSquared();
    return m_avoiding;
}

void icAITarget::FactorInAvoidance(FcGenericVector<float>& error) {
    const FiSim* obstacle = FFind<FiSim>(m_avoidance_sim);
    if (!obstacle)
        return;
    const float separation = AvoidanceFunction(obstacle->BoundsRadius(), m_p_sim->BoundsRadius());
    const FcGenericVector<float> rel = FcGenericVector<float>(obstacle->Position() - m_p_sim->Position()) +
                                       FcGenericVector<float>(0, 0, kObstacleBias);
    const FcGenericVector<float> d = rel - m_avoidance_vector;
    m_local_avoidance_offset = ToLocal(d);

    // Work in axes in which the obstacle lies straight ahead.
    const float distance = rel.Length();
    const FcGenericVector<float> n = rel / distance;
    const FcGenericUnitQuaternion<float> turn = FRotationBetween(FcGenericVector<float>(0, 0, 1), n);
    const FcGenericVector<float> a = FInverse(turn).Rotate(d);
    const float theta = std::atan2(std::sqrt(a.x * a.x + a.y * a.y), a.z);

    const bool beyond = distance > m_scalar_distance;
    float sideways = 1;
    float c = 0;
    if (beyond) {
        c = FDotProduct(m_avoidance_vector.Normalised(), n);
        sideways = std::clamp(1 - c, kMinimumSidewaysShare, 1.0f);
    }
    const float la = a.Length();
    FcGenericVector<float> p = turn.Rotate(la < kTolerance ? a : a / la * (std::cos(theta) * distance)) - rel;
    if (beyond && c > kOnCourseDot && m_p_target_sim && m_p_target_sim->Velocity().Length() < kTolerance)
        SetFlag(AvoidanceKeepsCourse);

    p = ToLocal(p.Normalised() * separation * m_avoidance_seperation_safety_increase_factor +
                rel * m_avoidance_vector_anchor_position_ratio);
    if (sideways != 1.0f) {
        p.x *= sideways;
        p.y *= sideways;
    }
    m_avoidance_point = p;
    error = p;
}
