#pragma once

#include <cstdint>

class FiSim;

/// Which sim the player flies. The star systems, the cluster and the capsule jumps treat it apart from every other
/// sim: adding it to a system makes that system the active one, and it outlives a system's clearing out. It is the
/// ship of the player's pilot; where there is no such pilot, as on a server or in a test, whoever stands in for the
/// player names the sim here, held by identifier so that a sim that has gone answers null.
class icPlayerShip {
public:
    static FiSim* Get();
    static void Set(const FiSim* ship);
    static bool Is(const FiSim* sim) { return sim && sim == Get(); }

private:
    static uint32_t m_id;
};
