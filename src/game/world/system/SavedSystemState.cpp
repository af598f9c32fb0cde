// What the save game remembers of a system's bodies, asked by the system itself: a system is known by its name.

#include "game/career/SaveGame.h"
#include "game/world/system/SolarSystem.h"

uint32_t icSaveGame::Flags(const icSolarSystem& system, uint32_t index) const {
    return Flags(system.Name(), index);
}

bool icSaveGame::IsHidden(const icSolarSystem& system, uint32_t index) const {
    return IsHidden(system.Name(), index);
}

bool icSaveGame::IsHiddenOnMap(const icSolarSystem& system, uint32_t index) const {
    return IsHiddenOnMap(system.Name(), index);
}

bool icSaveGame::IsDestroyed(const icSolarSystem& system, uint32_t index) const {
    return IsDestroyed(system.Name(), index);
}

bool icSaveGame::IsKnown(const icSolarSystem& system, uint32_t index) const {
    return IsKnown(system.Name(), index);
}
