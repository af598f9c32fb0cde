#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"

class FiSim;
class iiThrusterSim;
class icSolarSystem;

/// A sphere of a star system that notices which thrusting sims (ships and missiles) are inside it, and tells each as
/// it crosses the surface. Its system ticks one region a frame in turn for the general traffic, and checks the
/// player's ship against every region every frame. What being inside means (no faster-than-light travel, a speed
/// limit) the thrusting sim carries out itself.
///
/// Regions are made by content and scripts and handed to a system, which holds them while it is active.
class iiRegion : public FcObject {
    ZELK_CLASS(iiRegion, FcObject)

public:
    iiRegion(const FcGenericVector<double>& centre, float radius);
    ~iiRegion() override;

    const FcGenericVector<double>& Position() const { return m_centre; }
    float Radius() const { return m_radius; }
    const FcCompactArray<uint32_t>& Sims() const { return m_sims; }
    icSolarSystem* World() const { return m_p_world; }
    void SetWorld(icSolarSystem* world) { m_p_world = world; }

    /// One pass over the world's thrusting sims, the player's ship aside. The time step is not used.
    void Tick(float seconds);
    /// The same for the player's ship alone, wherever it is.
    void CheckPlayer();
    /// Every sim inside leaves.
    void ForceSimsToLeave();
    /// On the surface counts as inside.
    bool IsInside(const FcGenericVector<double>& position) const;

    virtual void OnSimEnter(iiThrusterSim& sim) = 0;
    virtual void OnSimLeave(iiThrusterSim& sim) = 0;

protected:
    iiRegion() = default;
    iiRegion(const iiRegion&) = default;
    iiRegion& operator=(const iiRegion&) = default;

private:
    bool ContainsSim(uint32_t id) const { return m_sims.Contains(id); }
    void Update(FiSim& sim);

    FcGenericVector<double> m_centre;
    float m_radius = 0;
    float m_radius_squared = 0;
    icSolarSystem* m_p_world = nullptr;
    FcCompactArray<uint32_t> m_sims;  ///< Identifiers, in order of entry.
};

/// Inside it, faster-than-light travel is inhibited.
class icLDSIRegion : public iiRegion {
    ZELK_CLASS(icLDSIRegion, iiRegion)

public:
    icLDSIRegion() = default;
    icLDSIRegion(const FcGenericVector<double>& centre, float radius) : iiRegion(centre, radius) {}
    icLDSIRegion(const icLDSIRegion&) = default;
    icLDSIRegion& operator=(const icLDSIRegion&) = default;

    void OnSimEnter(iiThrusterSim& sim) override;
    void OnSimLeave(iiThrusterSim& sim) override;
};

/// Inside it, faster-than-light travel is inhibited and speed is limited.
class icTrafficControlRegion : public icLDSIRegion {
    ZELK_CLASS(icTrafficControlRegion, icLDSIRegion)

public:
    icTrafficControlRegion() = default;
    icTrafficControlRegion(const FcGenericVector<double>& centre, float radius, float speed_limit)
        : icLDSIRegion(centre, radius), m_speed_limit(speed_limit) {}
    icTrafficControlRegion(const icTrafficControlRegion&) = default;
    icTrafficControlRegion& operator=(const icTrafficControlRegion&) = default;

    float SpeedLimit() const { return m_speed_limit; }
    /// The limit comes first, both ways.
    void OnSimEnter(iiThrusterSim& sim) override;
    void OnSimLeave(iiThrusterSim& sim) override;

private:
    float m_speed_limit = 0;
};
