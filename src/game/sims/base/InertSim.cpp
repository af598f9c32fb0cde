#include "game/sims/base/InertSim.h"

ZELK_REGISTER(icInertSim);

icInertSim::icInertSim() {
    ClearSimFlag(kKeepWhenUninteresting);
}

icInertSim::icInertSim(const icInertSim& other) : iiSim(other) {}

icInertSim::~icInertSim() = default;

std::unique_ptr<FcObject> icInertSim::Clone() const {
    return std::make_unique<icInertSim>(*this);
}
