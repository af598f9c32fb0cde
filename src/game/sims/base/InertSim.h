#pragma once

#include <memory>

#include "game/sims/base/Sim.h"

/// A sim with no drive and no mind of its own: a rock, a piece of wreckage. It moves only as it was set moving and
/// as collisions push it, and, being passing matter, does not outlive its system's becoming inactive.
class icInertSim : public iiSim {
    ZELK_CLASS(icInertSim, iiSim)

public:
    icInertSim();
    icInertSim(const icInertSim& other);
    icInertSim& operator=(const icInertSim&) = delete;
    ~icInertSim() override;

    std::unique_ptr<FcObject> Clone() const override;
};
