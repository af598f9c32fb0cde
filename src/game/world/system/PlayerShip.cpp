#include "game/world/system/PlayerShip.h"

#include "engine/sim/body/Sim.h"
#include "engine/utils/object/Registry.h"

uint32_t icPlayerShip::m_id = 0;

FiSim* icPlayerShip::Get() {
    return m_id ? FCast<FiSim>(FcRegistry::Instance().FindInstance(m_id)) : nullptr;
}

void icPlayerShip::Set(const FiSim* ship) {
    m_id = ship ? ship->ID() : 0;
}
