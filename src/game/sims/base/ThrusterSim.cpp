/*
 * Turns a pilot's demands into force and torque, within limits derived from a sim's size, density
 * and accelerations. Load computes maximum thrust and torque before it sets mass and inertia,
 * because those setters derive further limits from them, both then and whenever the body changes
 * later. Counters track overlapping speed-limit and LDS-inhibit regions, so that only leaving the
 * last one lifts the effect. The LDS drive is a pointer into the subsims, found again when they
 * change, and a running drive narrows what the sim can collide with.
 */
#include "game/sims/base/ThrusterSim.h"

#include <cmath>
#include <numbers>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/collision/Collider.h"
#include "engine/utils/archive/Archive.h"
#include "engine/utils/archive/MathsArchive.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/streams/INIFile.h"
#include "game/career/Log.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/world/effects/ElectricEffectAvatar.h"

// The three maxima are read-only because Load derives them from the other properties. The two
// lateral ratios are static, so one value serves all sims of the class.
ZELK_REGISTER_ABSTRACT(
    iiThrusterSim, Property("acceleration", &iiThrusterSim::m_acceleration), Property("speed", &iiThrusterSim::m_speed),
    Property("yaw_accel", &iiThrusterSim::m_yaw_accel), Property("pitch_accel", &iiThrusterSim::m_pitch_accel),
    Property("roll_accel", &iiThrusterSim::m_roll_accel), Property("yaw_rate", &iiThrusterSim::m_yaw_rate),
    Property("pitch_rate", &iiThrusterSim::m_pitch_rate), Property("roll_rate", &iiThrusterSim::m_roll_rate),
    Property("width", &iiThrusterSim::m_width), Property("height", &iiThrusterSim::m_height),
    Property("length", &iiThrusterSim::m_length), Property("turn_rate_boost", &iiThrusterSim::m_turn_rate_boost),
    Property("ignore_speed_limit", &iiThrusterSim::m_ignore_speed_limit),
    Property("max_thrust", &iiThrusterSim::m_max_thrust).ReadOnly(),
    Property("max_angular_speed", &iiThrusterSim::m_max_angular_speed).ReadOnly(),
    Property("max_torque", &iiThrusterSim::m_max_torque).ReadOnly(),
    StaticProperty("min_xy_lateral_acceleration_ratio", &iiThrusterSim::m_min_xy_lateral_acceleration_ratio),
    StaticProperty("min_xy_lateral_velocity_ratio", &iiThrusterSim::m_min_xy_lateral_velocity_ratio));

namespace {

/// The AI flies with this much more than the best acceleration of any one axis.
constexpr float kAIAccelerationBoost = 1.42f;
// From the moment of inertia of a solid box: mass times the sum of two squared sides, divided by
// twelve.
constexpr float kOneTwelfth = 0.083333336f;

// Weights of the maneuverability rating: the forward axis and roll count most.
constexpr float kRatingAccelerationScale = 0.0016666f;
// The scales are reciprocals of the value that earns a full mark: here a weighted speed of 4000,
// and for acceleration about 600.
constexpr float kRatingSpeedScale = 0.00025f;
constexpr float kRatingTurnScale = 0.003f;

constexpr const char* kInfectionEffect = "ini:/sfx/infection/node";
constexpr float kInfectionEffectSize = 15;

// Nothing times it; it is listed with the other timers.
FcStatisticTimer g_avoidance_timer("AI: Avoidance", FcStatisticRegistry::Instance().UserTimer());

}  // namespace

iiThrusterSim::iiThrusterSim() {
    SetSensorType(eSensorType(2));
    SetSensorVisibility(true);
    ClearSimFlag(kKeepWhenUninteresting);
}

// The drive pointer is left out of the list, as it would lead to the other sim's subsim;
// SetupSystems finds the copy's own.
iiThrusterSim::iiThrusterSim(const iiThrusterSim& other)
    : iiSim(other),
      m_width(other.m_width),
      m_height(other.m_height),
      m_length(other.m_length),
      m_maneuverability(other.m_maneuverability),
      m_alien_infection_damage(other.m_alien_infection_damage),
      m_max_thrust(other.m_max_thrust),
      m_max_torque(other.m_max_torque),
      m_yaw_rate(other.m_yaw_rate),
      m_pitch_rate(other.m_pitch_rate),
      m_roll_rate(other.m_roll_rate),
      m_acceleration(other.m_acceleration),
      m_speed(other.m_speed),
      m_yaw_accel(other.m_yaw_accel),
      m_pitch_accel(other.m_pitch_accel),
      m_roll_accel(other.m_roll_accel),
      m_max_angular_speed(other.m_max_angular_speed),
      m_turn_rate_boost(other.m_turn_rate_boost),
      m_ai_acceleration(other.m_ai_acceleration),
      m_ignore_speed_limit(other.m_ignore_speed_limit) {
    // Subsims were cloned by the engine's copy before this class existed, so link them again here. A derived
    // class's override runs from its own copy.
    iiThrusterSim::SetupSystems();
}

iiThrusterSim::~iiThrusterSim() = default;

// The values carry no names, so their order is the format: moving, adding or dropping a line makes
// existing archives read wrongly.
void iiThrusterSim::Serialise(FcArchive& archive) {
    iiSim::Serialise(archive);
    archive << m_acceleration;
    archive << m_speed;
    archive << m_yaw_accel;
    archive << m_pitch_accel;
    archive << m_roll_accel;
    archive << m_yaw_rate;
    archive << m_pitch_rate;
    archive << m_roll_rate;
    archive << m_width;
    archive << m_height;
    archive << m_length;
    archive << m_ignore_speed_limit;
    archive << m_ai_acceleration;
    archive << m_max_thrust;
    archive << m_max_torque;
    archive << m_max_angular_speed;
    archive << m_ai_thrusters;
}

// The steps build on each other: dimensions, collider and radius, mass, limits, and last the
// setters that use those limits. m_loading holds back SetupSystems while subsims are being
// attached, so that it runs once at the end; the failure path has to reset it too.
bool iiThrusterSim::Load(const FcINIFile& file) {
    m_loading = true;
    if (!iiSim::Load(file)) {
        m_loading = false;
        return false;
    }
    // Only the size of these values counts, so a rate of -45 becomes 45. Negative limits would
    // turn the clamps in ComputeForceAndTorque inside out.
    for (float* value : {&m_yaw_rate, &m_pitch_rate, &m_roll_rate, &m_yaw_accel, &m_pitch_accel, &m_roll_accel,
                         &m_width, &m_height, &m_length})
        *value = std::fabs(*value);
    m_turn_rate_boost = std::max(m_turn_rate_boost, 1.0f);

    SetRadius(CalculateRadius(m_length, m_width, m_height));
    AttachCollider(FiCollider::Create(this, file, 1.0f));
    CheckDimensions(m_length, m_width, m_height);
    // Worked out a second time so that the radius agrees with the dimensions as CheckDimensions
    // leaves them.
    SetRadius(CalculateRadius(m_length, m_width, m_height));

    const float mass = m_width * m_length * m_height * Density();
    // Files give degrees. The order is x for pitch, y for yaw and z for roll, the same as for the
    // demand and torque vectors.
    m_max_angular_speed = FcVector(m_pitch_rate, m_yaw_rate, m_roll_rate) * FDegreesToRadians(1);
    // Sideways and vertical limits are raised to at least a share of the forward one. With a ratio
    // of 0.5 and 100 forward, 20 sideways becomes 50. This must come before the thrust is
    // computed, or the thrust would miss the raise.
    m_acceleration.x = std::max(m_acceleration.x, m_acceleration.z * m_min_xy_lateral_acceleration_ratio);
    m_acceleration.y = std::max(m_acceleration.y, m_acceleration.z * m_min_xy_lateral_acceleration_ratio);
    m_speed.x = std::max(m_speed.x, m_speed.z * m_min_xy_lateral_velocity_ratio);
    m_speed.y = std::max(m_speed.y, m_speed.z * m_min_xy_lateral_velocity_ratio);
    m_max_thrust = m_acceleration * mass;

    // A solid box.
    FcMatrix3x3 inertia = FcMatrix3x3() * 0;
    // Turning about an axis involves the two sides across it: length and height for pitch, length
    // and width for yaw, height and width for roll.
    inertia(0, 0) = mass * kOneTwelfth * (m_length * m_length + m_height * m_height);
    inertia(1, 1) = mass * kOneTwelfth * (m_length * m_length + m_width * m_width);
    inertia(2, 2) = mass * kOneTwelfth * (m_height * m_height + m_width * m_width);
    m_max_torque = FcVector(inertia(0, 0) * m_pitch_accel, inertia(1, 1) * m_yaw_accel, inertia(2, 2) * m_roll_accel) *
                   FDegreesToRadians(1);

    // By now m_max_torque.x no longer holds the marker kLimitsNotDerived, so these two calls also
    // derive the AI's acceleration and recompute the angular accelerations.
    SetMass(mass);
    SetMomentOfInertia(inertia);
    ComputeManeuverability();
    m_loading = false;
    SetupSystems();
    return true;
}

// Thrust is fixed, so a heavier sim gets a lower AI acceleration. With a best axis of 5000 and a
// mass of 100 it is 5000 * 1.42 / 100 = 71. A mass near zero gives 0 instead of a division by
// zero. Before the limits are derived only the base class is told.
void iiThrusterSim::SetMass(float mass) {
    FiSim::SetMass(mass);
    if (m_max_torque.x == kLimitsNotDerived)
        return;
    m_ai_acceleration = std::fabs(mass) < kTolerance
                            ? 0
                            : std::max({m_max_thrust.x, m_max_thrust.y, m_max_thrust.z}) * kAIAccelerationBoost / mass;
}

// Acceleration is torque divided by inertia, turned back into degrees, so twice the inertia halves
// it. Only the diagonal of the tensor is used, and an entry near zero gives 0.
void iiThrusterSim::SetMomentOfInertia(const FcMatrix3x3& tensor) {
    FiSim::SetMomentOfInertia(tensor);
    if (m_max_torque.x == kLimitsNotDerived)
        return;
    // Thrust and torque stay; what they can do to the new body changes.
    const auto accel = [](float torque, float inertia) {
        return std::fabs(inertia) < kTolerance ? 0 : FRadiansToDegrees(torque / inertia);
    };
    m_pitch_accel = accel(m_max_torque.x, tensor(0, 0));
    m_yaw_accel = accel(m_max_torque.y, tensor(1, 1));
    m_roll_accel = accel(m_max_torque.z, tensor(2, 2));
}

// Rates agility from 0 to 1, with turning worth three fifths and acceleration and speed one fifth
// each. Marks of 0.5 for turning, 1 for acceleration and 0.25 for speed give (1.5 + 1 + 0.25) *
// 0.2 = 0.55. Each mark is clamped first, so an extreme value in one cannot make up for the
// others.
void iiThrusterSim::ComputeManeuverability() {
    const float a = (3 * m_acceleration.z + m_acceleration.y + m_acceleration.x) * 0.2f;
    const float s = (3 * m_speed.z + m_speed.y + m_speed.x) * 0.2f;
    const float r = std::clamp((2 * m_roll_rate + m_pitch_rate + m_yaw_rate) * 0.25f * kRatingTurnScale, 0.0f, 1.0f);
    const float a_rating = std::clamp(a * kRatingAccelerationScale, 0.0f, 1.0f);
    const float s_rating = std::clamp(s * kRatingSpeedScale, 0.0f, 1.0f);
    m_maneuverability = (3 * r + a_rating + s_rating) * 0.2f;
}

// All axes shrink by the same factor, which keeps their proportions: a speed of (100, 100, 400)
// under a limit of 200 becomes (50, 50, 200).
FcVector iiThrusterSim::LimitedSpeed() const {
    const float fastest = std::max({m_speed.x, m_speed.y, m_speed.z});
    if (fastest > m_speed_limit)
        return m_speed * (m_speed_limit / fastest);
    return m_speed;
}

FcVector iiThrusterSim::MaxSpeed(bool ignore_limit) const {
    return IsSpeedLimited() && !ignore_limit ? LimitedSpeed() : m_speed;
}

// With AI thrusters each axis gets the same thrust. Multiplying by the mass cancels the division
// in SetMass, which leaves the best axis's thrust times the AI boost.
FcVector iiThrusterSim::MaxThrust() const {
    if (m_ai_thrusters) {
        const float thrust = m_ai_acceleration * Mass();
        return {thrust, thrust, thrust};
    }
    return m_max_thrust;
}

// Works in the sim's own axes, and force and torque come out in them. Turning always steers
// towards a rate; lateral input is a share of thrust, or in velocity mode a share of top speed.
// The granted vectors cap the result in both directions and must not be negative; seconds is a
// divisor and must not be zero.
void iiThrusterSim::ComputeForceAndTorque(float seconds, const icEuler& angular, const FcVector& lateral,
                                          bool velocity_mode, const FcVector& granted_thrust,
                                          const FcVector& granted_torque, FcVector& force, FcVector& torque) {
    const FcMatrix3x3 to_local = OrientationMatrix().Inverse();
    // Roll is negated because its demand runs opposite to rotation about the z axis.
    const FcVector demand(angular.pitch, angular.yaw, -angular.roll);
    const FcVector spin = AngularVelocity() * to_local;
    const FcMatrix3x3& inertia = MomentOfInertia();
    const float boost = velocity_mode ? 1.0f : m_turn_rate_boost;
    const FcVector& fastest_turn = MaxAngularSpeed();
    for (int axis = 0; axis < 3; ++axis) {
        // The torque that would reach the wanted rate within this one step. With a top rate of 1,
        // a demand of 0.5, a spin of 0.2, an inertia of 1000 and 0.1 seconds it is 0.3 * 1000 /
        // 0.1 = 3000; a grant of 2000 cuts it to 2000, and later steps make up the rest.
        const float wanted = (fastest_turn[axis] * demand[axis] * boost - spin[axis]) * inertia(axis, axis) / seconds;
        torque[axis] = std::min(std::max(wanted, -granted_torque[axis]), granted_torque[axis]);
    }
    // The part of the grant that was used, summed over the axes without sign. A grant of nothing
    // counts as fully used, which avoids dividing by zero.
    const auto share = [](const FcVector& used, const FcVector& granted) {
        const float total = granted.x + granted.y + granted.z;
        if (std::fabs(total) < kTolerance)
            return 1.0f;
        return (std::fabs(used.x) + std::fabs(used.y) + std::fabs(used.z)) / total;
    };
    m_total_torque_ratio = share(torque, granted_torque);

    if (!velocity_mode) {
        for (int axis = 0; axis < 3; ++axis)
            force[axis] = lateral[axis] * granted_thrust[axis];
    } else {
        // Only this mode heeds a speed limit. A lateral demand of zero asks for zero speed, so the
        // thrusters brake any drift.
        const FcVector reachable = MaxSpeed(false);
        const FcVector velocity = Velocity() * to_local;
        for (int axis = 0; axis < 3; ++axis) {
            const float wanted = (reachable[axis] * lateral[axis] - velocity[axis]) * Mass() / seconds;
            force[axis] = std::min(std::max(wanted, -granted_thrust[axis]), granted_thrust[axis]);
        }
    }
    m_total_force_ratio = share(force, granted_thrust);
}

// Regions may overlap, and the strictest limit met so far stays in force until the sim has left
// them all: after entering 500 and then 300, it remains 300 even once the inner region is left.
// The log is given this effective limit, not the region's own.
void iiThrusterSim::EnterSpeedLimitRegion(float limit) {
    ++m_speed_limit_count;
    m_speed_limit = std::min(m_speed_limit, limit);
    if (icLog* log = icLog::Instance(); log && IsPlayerShip())
        log->LogEvent(icLog::E_EnteringTrafficControlRegion, FcString(), FTruncate<int>(m_speed_limit));
}

// The limit goes unused because single limits are not remembered, only their count and minimum. A
// leave without a matching enter is ignored, so the unsigned count cannot wrap around.
void iiThrusterSim::LeaveSpeedLimitRegion(float /*limit*/) {
    if (m_speed_limit_count == 0)
        return;
    if (--m_speed_limit_count > 0)
        return;
    // Out of every region: a later one, however lenient, must not inherit the old limit.
    m_speed_limit = kNoSpeedLimit;
    if (icLog* log = icLog::Instance(); log && IsPlayerShip())
        log->LogEvent(icLog::E_LeavingTrafficControlRegion);
}

void iiThrusterSim::EnterLDSInhibitRegion(icLDSIRegion& region) {
    // The count is raised first in the condition, so it is kept for all sims, while only the
    // player's first region is announced.
    if (++m_lds_inhibit_count != 1 || !IsPlayerShip())
        return;
    if (icLog* log = icLog::Instance())
        log->LogEvent(icLog::E_EnteringLDSIRegion);
    // The player's pilot tells the player which region holds the drive back.
    if (icPlayerPilot* player = icPlayerPilot::Instance())
        player->SetLDSIRegion(&region);
}

void iiThrusterSim::LeaveLDSInhibitRegion(icLDSIRegion& /*region*/) {
    // The order of the tests matters: zero is caught before the decrement, and the decrement
    // happens before the player test, so other sims are counted down as well.
    if (m_lds_inhibit_count == 0 || --m_lds_inhibit_count != 0 || !IsPlayerShip())
        return;
    if (icLog* log = icLog::Instance())
        log->LogEvent(icLog::E_LeavingLDSIRegion);
    if (icPlayerPilot* player = icPlayerPilot::Instance())
        player->SetLDSIRegion(nullptr);
}

bool iiThrusterSim::IsLDSEngaged() const {
    return m_p_lds_drive && m_p_lds_drive->State() == icLDSDrive::Running;
}

bool iiThrusterSim::IsLDSWarmingUp() const {
    return m_p_lds_drive && m_p_lds_drive->State() == icLDSDrive::WarmingUp;
}

bool iiThrusterSim::IsLDSRunningOrWarmingUp() const {
    return IsLDSEngaged() || IsLDSWarmingUp();
}

// A drive that is running or warming up also counts as available; only a missing, inhibited or
// broken one does not.
bool iiThrusterSim::IsLDSAvailable() const {
    return m_p_lds_drive && m_p_lds_drive->State() != icLDSDrive::Inhibited && m_p_lds_drive->IsWorking();
}

// Clearing the pointer first means a drive that is gone is not kept. With several drives the last
// in subsim order wins.
void iiThrusterSim::SetupSystems() {
    m_p_lds_drive = nullptr;
    for (FcSubsim* subsim : SubsimArray())
        if (auto* drive = FCast<icLDSDrive>(subsim))
            m_p_lds_drive = drive;
}

void iiThrusterSim::OnAttachSubsim(FcSubsim& subsim) {
    if (!m_loading)
        SetupSystems();
    iiSim::OnAttachSubsim(subsim);
}

void iiThrusterSim::OnDetachSubsim(FcSubsim& subsim) {
    if (!m_loading)
        SetupSystems();
    iiSim::OnDetachSubsim(subsim);
}

// A sim on its way to dock must be able to touch its partner, so that pair is exempt. With the LDS
// drive running only planets can be hit; while it is still warming up, collisions are as usual.
bool iiThrusterSim::CanCollideWith(const FiSim& other) const {
    if (!FiSim::CanCollideWith(other) || IsDockingTo(FCast<iiSim>(&other)))
        return false;
    if (!IsLDSEngaged())
        return true;
    const auto* game_sim = FCast<iiSim>(&other);
    return game_sim && game_sim->Type() == T_Planet;
}

// Looks only at direct children, which is where AlienInfectionEffect puts the node. The avatar
// keeps ownership of what is returned.
icElectricEffectAvatar* iiSim::ElectricEffect(const FiSceneNode& avatar) {
    for (FiSceneNode* child : avatar.ChildNodes())
        if (auto* effect = FCast<icElectricEffectAvatar>(child))
            return effect;
    return nullptr;
}

// Can be called repeatedly with the same value: switching on stops if an effect is already there,
// and switching off without one deletes null, which does nothing. Without an avatar there is
// nothing to carry the effect.
void iiThrusterSim::AlienInfectionEffect(bool on) {
    FiSceneNode* avatar = Avatar();
    if (!avatar)
        return;
    icElectricEffectAvatar* effect = ElectricEffect(*avatar);
    if (!on) {
        delete effect;
        return;
    }
    if (effect)
        return;
    if (auto node = FCast<icElectricEffectAvatar>(FcObject::Create(kInfectionEffect))) {
        // The node is set up before Adopt, because the move leaves this pointer empty.
        node->FitToSim(*this, kInfectionEffectSize);
        node->SetTime(0);
        node->RemoveLight();
        avatar->Adopt(std::move(node));
    }
}

bool iiThrusterSim::IsAlienEffectOn() const {
    return Avatar() && ElectricEffect(*Avatar());
}

void iiThrusterSim::Simulate(float seconds) {
    // The damage is per second, so the step length does not change the total: 20 a second over
    // 0.05 seconds takes 1 point. The sim's own ID is given as the source, and the damage is
    // applied before the base class simulates the step.
    if (m_alien_infection_damage > 0)
        ApplyDamage(seconds * m_alien_infection_damage, DS_Catastrophic, ID());
    iiSim::Simulate(seconds);
}
