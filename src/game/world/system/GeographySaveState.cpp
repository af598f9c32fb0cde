// What the save game records of a system's bodies, told by the body itself: a body is known by its system's name
// and its geography index.

#include "game/career/SaveGame.h"
#include "game/world/system/Geography.h"
#include "game/world/system/SolarSystem.h"

void icSaveGame::SetHidden(const icSolarSystem& system, const icGeography& body, bool hidden) {
    SetHidden(system.Name(), body.GeographyIndex(), hidden);
}

void icSaveGame::SetMapHidden(const icSolarSystem& system, const icGeography& body, bool hidden) {
    SetMapHidden(system.Name(), body.GeographyIndex(), hidden);
}

void icSaveGame::SetDestroyed(const icSolarSystem& system, const icGeography& body, bool destroyed) {
    SetDestroyed(system.Name(), body.GeographyIndex(), destroyed);
}

void icSaveGame::SetKnown(const icSolarSystem& system, const icGeography& body, bool known) {
    SetFlag(system.Name(), body.GeographyIndex(), GF_Unknown, !known);
}
