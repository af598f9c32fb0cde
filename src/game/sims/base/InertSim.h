#pragma once

#include <memory>

#include "game/sims/base/Sim.h"

/// A sim with no drive and no mind of its own: a crate, a container, a rock or a piece of wreckage. It moves only
/// as it was set moving and as collisions push it. Its template gives it a box, and from the box Load derives
/// its radius, its mass and its moment of inertia, or, when it is immobile, no mass at all: nothing moves it.
///
/// In a network session every peer keeps it when it becomes uninteresting, so that the peers agree on it; in
/// single play it is passing matter and goes with the interest of its system. The server does not create it on
/// the clients, nor send its updates.
class icInertSim : public iiSim {
    ZELK_CLASS(icInertSim, iiSim)

public:
    /// Mass per cubic metre of the box.
    static constexpr float Density() { return 0.001f; }

    icInertSim();
    icInertSim(const icInertSim& other);
    icInertSim& operator=(const icInertSim&) = delete;
    ~icInertSim() override;

    std::unique_ptr<FcObject> Clone() const override;
    /// Sizes the sim from its box, or from its collision hull when it has one.
    bool Load(const FcINIFile& file) override;
    /// Runs the docking ports the sim carries, then moves it.
    void Simulate(float seconds) override;

    /// Across (x), up (y) and forward (z), in metres.
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float Length() const { return m_length; }
    bool IsImmobile() const { return m_immobile; }

private:
    float m_width = 0;
    float m_height = 0;
    float m_length = 0;
    bool m_immobile = false;
};
