/*
 * Starts and ends a single-player session. The constructor reads the static m_saved_game to choose
 * between loading a game, which leads to the base, and a new game, which leads into flight. The
 * destructor undoes the session in a fixed order: script hooks, singletons, script states,
 * leftover objects, then unreferenced packages and resources. m_entered ties the two together, so
 * that the exit hooks run only if the enter hooks did.
 */
#include "game/app/session/SPMasterScreen.h"

#include "engine/frame/app/Game.h"
#include "engine/frame/script/Package.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/Group.h"
#include "engine/utils/archive/Archive.h"
#include "engine/utils/object/Registry.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/Game.h"
#include "game/career/SaveGame.h"
#include "game/world/system/ScriptHooks.h"

namespace {

constexpr uint32_t kTraceAlways = 0;

}  // namespace

FcString icSPMasterScreen::m_saved_game;
FcString icSPMasterScreen::m_start_system;
FcString icSPMasterScreen::m_start_waypoint;
FcString icSPMasterScreen::m_act_package;

ZELK_REGISTER(icSPMasterScreen);

icSPMasterScreen::icSPMasterScreen() {
    // A single-player session plays as one, whatever the game before it was.
    icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER);
    // Only a store that is already there needs its geography reset, so this comes before
    // CreateSessionSingletons, which makes a missing one.
    if (icSaveGame* store = icSaveGame::Instance())
        store->ResetGeography();
    CreateSessionSingletons();
    FcGame* game = FcGame::Instance();

    if (!m_saved_game.IsEmpty()) {
        // An empty store pointer and a failed load are handled alike. Both leave m_entered false,
        // so the destructor calls no exit hooks.
        const bool loaded = icSaveGame::Instance() && icSaveGame::Instance()->LoadGame(m_saved_game);
        if (!loaded) {
            // The base would open on whatever the half-read game left, so the session ends before it begins.
            FDebugTraceLevel(kTraceAlways, "Could not load the saved game %s\n", m_saved_game.CString());
            if (game)
                game->PopScreen();
            return;
        }
        m_entered = true;
        CallScriptHooks("Session", "enter");
        if (game)
            game->PushScreen(kBaseScreen);
        return;
    }
    m_entered = true;
    // No state of an earlier session reaches the new one.
    FcScriptEngine::Instance().DestroyAllStates();
    CallScriptHooks("Session", "enter");
    // The "Game" hooks mark a new game only; a loaded one gets just the "Session" hooks.
    CallScriptHooks("Game", "enter");
    if (game)
        game->PushScreen(kFlightScreen);
}

icSPMasterScreen::~icSPMasterScreen() {
    icGame::RenderLoadingScreen();
    // The exit hooks run while the singletons and script states still exist, since either may be
    // needed by them.
    if (m_entered)
        CallScriptHooks("Session", "exit");
    DestroySessionSingletons(eRelease::Own);
    FcScriptEngine::Instance().DestroyAllStates();
    CleanUpScripts();
    // The purges come last, when the deletions above have let go of what they referred to.
    FcPackage::PurgeUnreferenced();
    FcResourceManager::Instance().PurgeUnreferencedResources();
}

void icSPMasterScreen::StaticSerialise(FcArchive& archive) {
    // The order of these fields is part of the saved-game layout. The name of the saved game
    // itself is not stored.
    archive << m_start_system << m_start_waypoint << m_act_package;
}

void icSPMasterScreen::CleanUpScripts() {
    FcRegistry& registry = FcRegistry::Instance();
    // Groups first, by identifier, since a root group deletes its subgroups with it.
    FcArray<uint32_t> roots;
    for (auto it = FcGroup::StaticClass()->InstanceIterator(); !it.IsDone(); it.Next())
        if (const auto* group = FCast<FcGroup>(it.Value()); group && !group->Parent())
            roots.Add(group->ID());
    // Identifiers are gathered first because deleting a group during the walk would change the
    // list being walked. Each is looked up again just before its deletion.
    for (const uint32_t id : roots)
        delete FCast<FcGroup>(registry.FindInstance(id));
    DeleteAllInstances(*FiSim::StaticClass());
    DeleteAllInstances(*FcSubsim::StaticClass());
}

bool icSPMasterScreen::DeleteOneInstance(const FcClass& record) {
    // The iterator is made afresh for each deletion, since a destructor may take other instances
    // with it and leave an older iterator pointing at one of them.
    auto it = record.InstanceIterator();
    if (!it.IsDone()) {
        delete it.Value();
        return true;
    }
    for (const FcClass* derived : record.DerivedClasses())
        if (DeleteOneInstance(*derived))
            return true;
    return false;
}

void icSPMasterScreen::DeleteAllInstances(const FcClass& record) {
    // With two instances of a class and one of a derived class, three calls return true and the
    // fourth ends the loop, unless a deletion takes others along. It relies on each deletion
    // removing the object from its class's instances.
    while (DeleteOneInstance(record)) {
    }
}
