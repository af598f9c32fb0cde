#include "engine/sim/body/SimMemento.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimSession.h"

namespace {

/// As peers have always scaled it, a few steps short of 180 / pi.
constexpr double kDegreesPerRadian = 57.295779513082266;
constexpr double kAngleWithoutHistory = 1;
/// In a turn as sharp as this, or sharper, the oldest position says nothing about the present course.
constexpr double kSharpTurn = 90;

/// How much of the way to the prediction one step goes.
constexpr double kServerPositionShare = 0.5;
constexpr double kClientPositionShare = 0.25;
constexpr float kOrientationShare = 0.5f;
constexpr float kVelocityShare = 0.5f;

}  // namespace

FiSimMemento::FiSimMemento(const FiSim* sim) : m_sim_id(sim ? sim->ID() : 0) {}

void FiSimMemento::Simulate(float seconds) {
    FPositionAdd(m_snapshot.position, m_snapshot.velocity * seconds);
    m_snapshot.orientation = FSpun(m_snapshot.orientation, m_snapshot.angular_velocity, seconds);
    m_time += seconds;
}

FiSim* FiSimMemento::Sim() const {
    return FFind<FiSim>(m_sim_id);
}

void FiSimMemento::SetCollisionInfo(const FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    m_collision = {other.ID(), point, normal};
    m_collided = true;
}

bool FiSimMemento::AddRecentPacketDetails(const FcDoubleVector& position, float time) {
    if (!FiSim::IsWithin(position, FiSim::kWorldRange) || !std::isfinite(time))
        return false;

    // A report can also be absurd for how far it is from the last one in how little time. Then it is as if it had
    // never come, so that the prediction, and all that is steered by it, stays within bounds.
    const std::array<sReport, kHistoryLength> recent = m_recent;
    const uint32_t recent_count = m_recent_count;
    std::shift_right(m_recent.begin(), m_recent.end(), 1);
    m_recent.front() = {position, time};
    m_recent_count = std::min(m_recent_count + 1, kHistoryLength);
    const FcDoubleVector velocity = Prediction();
    if (!FiSim::IsWithin(velocity, FiSim::kAbsurdSpeed)) {
        m_recent = recent;
        m_recent_count = recent_count;
        return false;
    }

    ResetAccumulatedDelta();
    FPositionAdd(position, FcVector(velocity) * m_network_delay, m_target_position);
    return true;
}

bool FiSimMemento::AddRecentPacketDetails(float time) {
    return m_recent_count == 0 || AddRecentPacketDetails(m_recent.front().position, time);
}

void FiSimMemento::AddRecentOrientation(const FcUnitQuaternion& orientation) {
    m_target_orientation = orientation;
    m_orientation_received = true;
}

double FiSimMemento::AngleOfEmbrace() const {
    if (!HasFullHistory())
        return kAngleWithoutHistory;
    const auto& [newest, middle, oldest] = m_recent;
    const double cosine =
        FDotProduct((oldest.position - middle.position).Normalised(), (newest.position - middle.position).Normalised());
    return std::acos(FClamped(cosine, -1, 1)) * kDegreesPerRadian;
}

FcVector FiSimMemento::PredictedVelocity() const {
    return FcVector(Prediction());
}

FcDoubleVector FiSimMemento::Prediction() const {
    const auto& [newest, middle, oldest] = m_recent;
    const double last_interval = double{newest.time} - middle.time;
    const double first_interval = double{middle.time} - oldest.time;
    if (!HasFullHistory() || last_interval == 0 || first_interval == 0)
        return {};

    // Reports out of order can span no time at all, and then no parabola passes through them.
    const double span = last_interval + first_interval;
    if (AngleOfEmbrace() <= kSharpTurn || span == 0)
        return (newest.position - middle.position) / last_interval;

    // The slope, at the newest report, of the parabola through all three, weighted as peers weight it.
    const double newest_weight = 1 / last_interval + 1 / span;
    const double middle_weight = 1 / last_interval + 1 / first_interval;
    return newest.position * newest_weight - middle.position * middle_weight +
           oldest.position * last_interval / (first_interval * span);
}

FcDoubleVector FiSimMemento::InterpolatePosition(const FcDoubleVector& current, float seconds) {
    if (!HasFullHistory())
        return current;
    FPositionAdd(m_target_position, PredictedVelocity() * seconds);
    const double share = FtSimSession::Current().is_server ? kServerPositionShare : kClientPositionShare;
    return FLerp(current, m_target_position, share);
}

FcUnitQuaternion FiSimMemento::InterpolateOrientation(const FcUnitQuaternion& current, float seconds) {
    if (!m_orientation_received)
        return current;
    m_target_orientation = FSpun(m_target_orientation, m_recent_angular_velocity, seconds);
    return FSlerp(current, m_target_orientation, kOrientationShare);
}

FcVector FiSimMemento::InterpolateVelocity(const FcVector& current, float) const {
    return FLerp(current, PredictedVelocity(), kVelocityShare);
}
