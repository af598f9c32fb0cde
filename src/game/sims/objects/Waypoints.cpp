/*
 * Provides a mark that destroys itself when its age passes its lifetime, and a dolly that travels
 * in a straight line from one sim toward another. The dolly's SetMotion fixes the direction, speed
 * and first phase, and each Simulate then advances a small state machine: accelerate, cruise,
 * decelerate, idle. The phases share one countdown, which is reloaded at each change of phase.
 */
#include "game/sims/objects/Waypoints.h"

#include <cmath>

#include "engine/utils/archive/BitArchive.h"

ZELK_REGISTER(icTimedWaypoint);
ZELK_REGISTER(icDolly);

namespace {

/// Marks that are not lit.
constexpr float kUnlit = -1;

}  // namespace

icTimedWaypoint::icTimedWaypoint() {
    SetSensorVisibility(true);
    SetIndestructible(true);
    SetSimFlag(FcFlags{kKeepWhenUninteresting});
    SetBrightness(kUnlit);
}

std::unique_ptr<FcObject> icTimedWaypoint::Clone() const {
    return std::make_unique<icTimedWaypoint>(*this);
}

void icTimedWaypoint::Think(float seconds) {
    m_age += seconds;
    // The comparison is strict: a lifetime of 5 still stands at an age of exactly 5 and ends on
    // the next tick.
    if (m_age > m_lifetime)
        Destroy();
    FiSim::Think(seconds);
}

void icTimedWaypoint::WriteCreatePacket(FcBitArchive& archive) {
    iiSim::WriteCreatePacket(archive);
    // The age goes along with the lifetime, so a mark received halfway through its life has only
    // the rest of it left.
    archive << m_lifetime << m_age;
}

void icTimedWaypoint::ReadCreatePacket(FcBitArchive& archive) {
    iiSim::ReadCreatePacket(archive);
    if (archive.HasFailed())
        return;
    float lifetime = 0, age = 0;
    archive << lifetime << age;
    if (archive.HasFailed())
        return;
    // Numbers that are not would keep the mark for ever, or end it at once: it goes on its next tick.
    m_lifetime = std::isfinite(lifetime) ? lifetime : 0;
    m_age = std::isfinite(age) ? age : 0;
}

// The dolly.

icDolly::icDolly() {
    SetSensorType(eSensorType(4));
    SetType(T_Dolly);
    SetSimFlag(FcFlags{kKeepWhenUninteresting});
    SetIndestructible(true);
    SetSensorVisibility(false);
    ClearSimFlag(FcFlags{kCreateOnServer});
    SetBrightness(kUnlit);
}

// Only the base is copied from the other dolly: its motion and its view are not taken over, and
// the set-up calls are made again here.
icDolly::icDolly(const icDolly& other) : iiSim(other) {
    SetSimFlag(FcFlags{kKeepWhenUninteresting});
    SetIndestructible(true);
    SetSensorVisibility(false);
    ClearSimFlag(FcFlags{kCreateOnServer});
    SetBrightness(kUnlit);
}

std::unique_ptr<FcObject> icDolly::Clone() const {
    return std::make_unique<icDolly>(*this);
}

void icDolly::SetUseSimOrientation(const FiSim* sim) {
    m_view = VO_Sim;
    // The sim is kept by identifier and looked up at each use, so no pointer is left behind if it
    // goes; null is stored as 0.
    m_orientation_sim = sim ? sim->ID() : 0;
}

FiSim* icDolly::OrientationSim() const {
    return FFind<FiSim>(m_orientation_sim);
}

void icDolly::SetMotion(const FiSim& from, const FiSim& to, float time, float ramp_time) {
    FcVector direction = FPositionSubtract(to.Position(), from.Position());
    const float distance = direction.Length();
    // Two sims in the same place give no direction, and normalising a vector of almost no length
    // is avoided.
    if (distance >= kTolerance)
        direction = direction.Normalised();
    // The acceleration is added tick by tick to the present velocity, so the dolly must start from
    // rest.
    SetVelocity({});
    m_elapsed = 0;
    m_total_time = time;
    // Written as a negated comparison so that a time of NaN, which fails every comparison, also
    // lands here instead of reaching the division below.
    if (!(std::abs(time) >= kMinMotionTime)) {
        // No time to travel in: there at once, and still.
        SetPosition(to.Position());
        m_phase = P_Idle;
        m_acceleration = {};
        m_ramp_time = m_phase_time_left = 0;
        return;
    }
    SetPosition(from.Position());
    const float speed = distance / time;
    if (std::abs(ramp_time) >= kTolerance) {
        m_phase = P_Accelerating;
        // For a distance of 100, a time of 10 and a ramp of 2, the cruising speed is 10 and the
        // acceleration 5 along the line.
        m_acceleration = direction * (speed / ramp_time);
        m_ramp_time = m_phase_time_left = ramp_time;
    } else {
        m_phase = P_Cruising;
        SetVelocity(direction * speed);
        m_acceleration = {};
        // The zero ramp matters later: the decelerating phase is then loaded with no time and ends
        // on its first tick without moving.
        m_ramp_time = 0;
        m_phase_time_left = time;
    }
}

void icDolly::Simulate(float seconds) {
    m_elapsed += seconds;
    // The position comes from Integrate alone; the base's Simulate is not called here.
    Integrate(seconds);
}

void icDolly::Integrate(float seconds) {
    // The velocity is read when this is called, so a case that changes it first moves at the new
    // speed.
    const auto move = [&] { SetPosition(Position() + FcDoubleVector(Velocity() * seconds)); };
    switch (m_phase) {
        case P_Accelerating:
            m_phase_time_left -= seconds;
            if (m_phase_time_left < 0) {
                m_phase = P_Cruising;
                // A ramp at each end is taken off the total: 10 - 2 * 2 leaves 6 seconds of
                // cruising. The tick that changes phase moves at the velocity already reached, and
                // the time it overran is not carried over.
                m_phase_time_left = m_total_time - 2 * m_ramp_time;
            } else {
                SetVelocity(Velocity() + m_acceleration * seconds);
            }
            move();
            break;
        case P_Cruising:
            m_phase_time_left -= seconds;
            if (m_phase_time_left < 0) {
                m_phase = P_Decelerating;
                // Braking lasts as long as the ramp up did and takes off the same acceleration.
                // The changing tick still moves at cruising speed.
                m_phase_time_left = m_ramp_time;
            }
            move();
            break;
        case P_Decelerating:
            m_phase_time_left -= seconds;
            if (m_phase_time_left < 0) {
                // Once idle the position is no longer advanced, until SetMotion starts a new
                // journey.
                m_phase = P_Idle;
            } else {
                SetVelocity(Velocity() - m_acceleration * seconds);
                move();
            }
            break;
        case P_Idle: break;
    }
}
