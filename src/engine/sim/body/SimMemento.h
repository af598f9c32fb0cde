#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/maths/Matrix3x3.h"

class FiSim;

/// What one machine remembers about a sim that it exchanges with a peer. A sender keeps in it the state last sent
/// and a collision still to be reported. A receiver keeps in it the last three positions that arrived, predicts
/// from them where the remote sim is now, and steers its own copy smoothly towards that.
///
/// Sims make their own mementos (FiSim::CreateMemento); the client and the server own them. Times are in seconds.
class FiSimMemento {
public:
    struct sSnapshot {
        FcDoubleVector position;
        FcUnitQuaternion orientation;
        FcVector velocity;
        FcVector angular_velocity;
        FcVector momentum;
        FcVector angular_momentum;
        float mass = 0;
        FcMatrix3x3 moment_of_inertia = FcMatrix3x3() * 0;
    };

    struct sCollision {
        uint32_t other_id = 0;
        FcDoubleVector point;
        FcVector normal;
    };

    explicit FiSimMemento(const FiSim* sim);
    virtual ~FiSimMemento() = default;

    /// Moves the snapshot on at its own velocities, as the peer's copy will have moved. An override calls this one.
    virtual void Simulate(float seconds);

    /// Null once the sim is gone.
    FiSim* Sim() const;
    const sSnapshot& Snapshot() const { return m_snapshot; }

    /// The game time that the snapshot stands for.
    float Time() const { return m_time; }
    void SetTime(float time) { m_time = time; }
    /// For the owner's schedule.
    float LastUpdateTime() const { return m_last_update_time; }
    void SetLastUpdateTime(float time) { m_last_update_time = time; }
    /// Every received packet resets it.
    float AccumulatedDelta() const { return m_accumulated_delta; }
    void IncDelta(float seconds) { m_accumulated_delta += seconds; }
    void ResetAccumulatedDelta() { m_accumulated_delta = 0; }
    /// How old a packet is taken to be when it arrives.
    void SetNetworkDelay(float seconds) { m_network_delay = seconds; }

    // The collision to report.

    void SetCollisionInfo(const FiSim& other, const FcDoubleVector& point, const FcVector& normal);
    bool Collided() const { return m_collided; }
    void ResetCollisionFlag() { m_collided = false; }

    // What has been received.

    /// False when the report is refused, as one that is not finite, lies beyond the world, or would have the sim move
    /// faster than anything can. It then changes nothing.
    bool AddRecentPacketDetails(const FcDoubleVector& position, float time);
    /// For a packet without a position: repeats the last one, if there is one (and with none, refuses nothing).
    bool AddRecentPacketDetails(float time);
    void AddRecentOrientation(const FcUnitQuaternion& orientation);
    void AddRecentVelocity(const FcVector& velocity) { m_recent_velocity = velocity; }
    void AddRecentAngularVelocity(const FcVector& angular_velocity) { m_recent_angular_velocity = angular_velocity; }

    /// The angle in degrees at the middle one of the last three positions: 180 on a straight course. 1 with fewer.
    double AngleOfEmbrace() const;
    /// Zero until three positions with different times have arrived.
    FcVector PredictedVelocity() const;

    /// Each call moves the prediction on, and answers a pose a fixed share of the way from `current` to it. They
    /// answer `current` until three positions, or one orientation, have arrived.
    FcDoubleVector InterpolatePosition(const FcDoubleVector& current, float seconds);
    FcUnitQuaternion InterpolateOrientation(const FcUnitQuaternion& current, float seconds);
    /// Halfway to the predicted velocity.
    FcVector InterpolateVelocity(const FcVector& current, float seconds) const;

protected:
    FiSimMemento(const FiSimMemento&) = default;
    FiSimMemento& operator=(const FiSimMemento&) = default;

private:
    friend class FiSim;

    static constexpr uint32_t kHistoryLength = 3;

    struct sReport {
        FcDoubleVector position;
        float time = 0;
    };

    bool HasFullHistory() const { return m_recent_count == kHistoryLength; }
    /// The predicted velocity before it is rounded to floats. Reports that would make it absurd are refused.
    FcDoubleVector Prediction() const;

    // What every update reads or writes comes first, so that a server that keeps a memento for each sim and client
    // reads few cache lines of each.
    uint32_t m_sim_id = 0;
    float m_time = 0;
    bool m_collided = false;
    uint8_t m_packet_count = 0;  ///< Update packets sent to the peer, which wrap.
    sSnapshot m_snapshot;
    sCollision m_collision;

    float m_last_update_time = 0;
    float m_accumulated_delta = 0;
    float m_network_delay = 0;

    std::array<sReport, kHistoryLength> m_recent;  ///< Newest first.
    uint32_t m_recent_count = 0;
    FcVector m_recent_velocity;
    FcVector m_recent_angular_velocity;
    FcDoubleVector m_target_position;
    FcUnitQuaternion m_target_orientation;
    bool m_orientation_received = false;
};
