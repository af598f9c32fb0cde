#include "game/app/session/MasterScreen.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "game/career/Comms.h"
#include "game/career/EmailStore.h"
#include "game/career/Inventory.h"
#include "game/career/KillWatch.h"
#include "game/career/Loadout.h"
#include "game/career/Objectives.h"
#include "game/career/SaveGame.h"
#include "game/career/ScoreTable.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER_ABSTRACT(iiMasterScreen);

namespace {

template <typename T>
void Release(bool all) {
    if (all)
        delete T::Instance();
    else
        T::Destroy();
}

}  // namespace

void iiMasterScreen::CreateSessionSingletons() {
    // What the player's career remembers of the star systems: without it no body would show on the star map.
    icSaveGame::Create();
    icFactions::Create();
    icInventory::Create();
    icEmailStore::Create();
    icComms::Create();
    icObjectives::Create();
    icScoreTable::Create();
    icKillWatch::Create();
    FcSubsim::CreateCache();
    FiSim::CreateCache();
    icLoadout::Create();
}

void iiMasterScreen::DestroySessionSingletons(eRelease release) {
    const bool all = release == eRelease::All;
    Release<icLoadout>(all);
    FiSim::DestroyCache();
    FcSubsim::DestroyCache();
    Release<icKillWatch>(all);
    Release<icScoreTable>(all);
    Release<icObjectives>(all);
    Release<icComms>(all);
    Release<icInventory>(all);
    Release<icEmailStore>(all);
    Release<icFactions>(all);
    // The store goes only if the session made it: whoever else made one keeps it.
    icSaveGame::Destroy();
}
