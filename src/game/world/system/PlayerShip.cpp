/*
 * Answers from the player's pilot if there is one, and otherwise from the identifier last given to
 * Set, zero meaning none.
 */
#include "game/world/system/PlayerShip.h"

#include "engine/sim/body/Sim.h"
#include "engine/utils/object/Registry.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"

uint32_t icPlayerShip::m_id = 0;

FiSim* icPlayerShip::Get() {
    // Whatever the pilot returns is final, even null: m_id is not tried.
    if (const icPlayerPilot* pilot = icPlayerPilot::Instance())
        return pilot->Ship();
    return m_id ? FCast<FiSim>(FcRegistry::Instance().FindInstance(m_id)) : nullptr;
}

void icPlayerShip::Set(const FiSim* ship) {
    m_id = ship ? ship->ID() : 0;
}
