#pragma once

#include <cstdint>
#include <limits>

class iiSim;
class iiThrusterSim;

/// The way ahead of a ship under LDS. The drive carries a ship along its nose far faster than it can turn or
/// brake, so a run has to end short of whatever fixed body lies in its path: a planet or a sun before the reach
/// of its heat, a station before its hull. A run that the player flies keeps the stand-off from such a body that
/// the autopilot keeps from its target, slows down towards it the way the autopilot does, and may only begin as
/// far away from it as the autopilot's may.
class icLDSClearance {
public:
    /// Looks along the ship's nose at the fixed bodies of its world.
    static icLDSClearance Ahead(const iiThrusterSim& ship);

    /// Metres the ship may still go under LDS; infinite with the way clear, below zero within the stand-off.
    double Room() const { return m_room; }
    /// A run may begin: the body in the way is farther off than the autopilot's LDS starts from its target.
    bool AllowsEngaging() const;
    /// The fastest LDS speed in frames of this length that still stops within the room: as the autopilot does,
    /// each frame covers a fixed share of what is left. Infinite with the way clear.
    float SpeedLimit(float seconds) const;

    /// How near a ship's path may pass the body's centre: its hull, and the reach of the heat of planets and
    /// suns.
    static float KeepOutRadius(const iiSim& body);

private:
    double m_room = std::numeric_limits<double>::infinity();
};
