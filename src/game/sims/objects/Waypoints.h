#pragma once

#include <cstdint>

#include "engine/utils/maths/Scalar.h"
#include "game/sims/base/Sim.h"

/// A waypoint that goes by itself once its lifetime has passed, such as the mark an LDSI missile leaves. Its
/// create packet carries the time it has left, so that a client's copy lasts as long as the server's.
class icTimedWaypoint : public iiSim {
    ZELK_CLASS(icTimedWaypoint, iiSim)

public:
    icTimedWaypoint();
    icTimedWaypoint(const icTimedWaypoint& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float seconds) override;
    void WriteCreatePacket(FcBitArchive& archive) override;
    void ReadCreatePacket(FcBitArchive& archive) override;

    void SetLifetime(float lifetime) { m_lifetime = lifetime; }
    float Lifetime() const { return m_lifetime; }
    float Age() const { return m_age; }

private:
    float m_lifetime = 0;
    float m_age = 0;
};

/// An invisible sim that carries a camera from one sim's place toward another's, at a steady speed or with a
/// ramp up and down at either end, and says which way the camera should look. Scripts drive it.
class icDolly : public iiSim {
    ZELK_CLASS(icDolly, iiSim)

public:
    enum ePhase : uint32_t { P_Idle = 0, P_Accelerating = 1, P_Cruising = 2, P_Decelerating = 3 };
    enum eViewOrientation : uint32_t {
        VO_Dolly = 0,
        VO_Default = 1,
        VO_Sim = 2,      ///< That of the orientation sim.
        VO_Forward = 3,  ///< Along the direction of travel.
    };

    /// A motion shorter than this is no motion: the dolly is put at its goal at once.
    static constexpr float kMinMotionTime = kTolerance;

    icDolly();
    /// The copy starts idle.
    icDolly(const icDolly& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float) override {}
    void Simulate(float seconds) override;

    /// From one sim's place toward the other's over the time, with ramps of that length at both ends.
    void SetMotion(const FiSim& from, const FiSim& to, float time, float ramp_time);
    void SetUseDollyOrientation(bool use) { m_view = use ? VO_Dolly : VO_Default; }
    /// Looks the way the sim does, for as long as it exists.
    void SetUseSimOrientation(const FiSim* sim);
    void SetUseFowardOrientation() { m_view = VO_Forward; }
    eViewOrientation UseOrientation() const { return m_view; }
    /// Null once the sim is gone.
    FiSim* OrientationSim() const;
    ePhase Phase() const { return m_phase; }

protected:
    void Integrate(float seconds) override;

private:
    ePhase m_phase = P_Idle;
    FcVector m_acceleration;
    float m_phase_time_left = 0;
    float m_elapsed = 0;
    float m_ramp_time = 0;
    float m_total_time = 0;
    eViewOrientation m_view = VO_Default;
    uint32_t m_orientation_sim = 0;
};
