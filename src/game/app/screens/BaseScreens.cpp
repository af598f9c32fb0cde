/*
 * Keeps the script engine and the comms panel going while the player is in the base, and tidies up
 * when its pages are left. icSPBaseScreen's constructor notes the tasks already listed, resumes
 * the engine and starts the act's script; its destructor looks for a client to decide whether to
 * halt only the tasks begun since or all of them. The other pages with code here act on shared
 * single instances of the inventory, mail store or loadout, and test for null as these may not
 * exist.
 */
#include "game/app/screens/BaseScreens.h"

#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/font/Font.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "game/app/client/Client.h"
#include "game/app/screens/PopUpCommsScreen.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/Comms.h"
#include "game/career/EmailStore.h"
#include "game/career/Inventory.h"
#include "game/career/Loadout.h"
#include "game/world/system/ScriptHooks.h"

ZELK_REGISTER(icSPBaseScreen);
ZELK_REGISTER(icSPCommsMainMenuScreen);
ZELK_REGISTER(icSPComputerCommsScreen);
ZELK_REGISTER(icSPComputerMenuScreen);
ZELK_REGISTER(icSPComputerPuzzleScreen);
ZELK_REGISTER(icSPComputerTradingScreen);
ZELK_REGISTER(icSPEncyclopaediaScreen);
ZELK_REGISTER(icSPHangarScreen);
ZELK_REGISTER(icSPInboxScreen);
ZELK_REGISTER(icSPLoadoutScreen);
ZELK_REGISTER(icSPManifestScreen);
ZELK_REGISTER(icSPManufacturingScreen);
ZELK_REGISTER(icSPMessagesScreen);
ZELK_REGISTER(icSPShipTypeScreen);
ZELK_REGISTER(icSPStatisticsScreen);
ZELK_REGISTER(icSPAddCargoScreen);
ZELK_REGISTER(icSPInventoryScreen);
ZELK_REGISTER(icSPRecyclingScreen);
ZELK_REGISTER(icSPArchiveScreen);
ZELK_REGISTER(icSPCustomiseScreen);

namespace {

constexpr const char* kDebugFont = "font:/fonts/ocrb_8pt";
constexpr FcPoint<float> kDebugInfoAt{5, 32};

void ResetInventoryWindows() {
    if (icInventory* inventory = icInventory::Instance())
        inventory->ResetWindows();
}

}  // namespace

icSPBaseScreen::icSPBaseScreen() {
    FcScriptEngine& scripts = FcScriptEngine::Instance();
    // The list must be taken before the hooks and the act's script run: HaltTheBasesOwnTasks
    // counts a task missing from it as begun here, so a later list would spare the base's own
    // tasks.
    for (uint32_t position = 0; position < scripts.TaskCount(); ++position)
        m_earlier_tasks.Add(scripts.Task(position).ID());
    scripts.Resume();
    delete icPopUpCommsScreen::Instance();
    icPopUpCommsScreen::SetInstance(new icPopUpCommsScreen);
    CallScriptHooks("Base", "enter");
    FcScriptEngine::Instance().CallFunction(icSPMasterScreen::ActBaseScript());
}

icSPBaseScreen::~icSPBaseScreen() {
    if (icComms* comms = icComms::Instance())
        comms->Abort(false);
    // The instance is cleared straight after the delete, so that nothing can reach the dead panel
    // through it.
    delete icPopUpCommsScreen::Instance();
    icPopUpCommsScreen::SetInstance(nullptr);
    CallScriptHooks("Base", "exit");
    // The flight's client lives on beneath a station's room that it opened, and its act waits on in its tasks for
    // the waves and the next docking.
    if (icClient::Instance()) {
        // Returning here also skips the pause below, which would stop the flight's tasks along
        // with the base's.
        HaltTheBasesOwnTasks();
        return;
    }
    FcScriptEngine& scripts = FcScriptEngine::Instance();
    scripts.HaltAllTasks();
    scripts.Pause();
}

void icSPBaseScreen::HaltTheBasesOwnTasks() const {
    FcScriptEngine& scripts = FcScriptEngine::Instance();
    // The identifiers are gathered before any task is halted, since halting could shift the
    // positions being walked. With tasks 3 and 4 noted at the start and 3, 4, 7 and 9 listed now,
    // 7 and 9 are halted.
    FcArray<uint32_t> begun_here;
    for (uint32_t position = 0; position < scripts.TaskCount(); ++position) {
        const uint32_t task = scripts.Task(position).ID();
        if (!m_earlier_tasks.Contains(task))
            begun_here.Add(task);
    }
    for (const uint32_t task : begun_here)
        scripts.HaltTask(task);
}

#define KAVRI_INVENTORY_SCREEN_BODY(Class) \
    void Class::OnDeactivate() {           \
        ResetInventoryWindows();           \
        Super::OnDeactivate();             \
    }

KAVRI_INVENTORY_SCREEN_BODY(icSPAddCargoScreen)
KAVRI_INVENTORY_SCREEN_BODY(icSPInventoryScreen)
KAVRI_INVENTORY_SCREEN_BODY(icSPRecyclingScreen)

void icSPArchiveScreen::OnDeactivate() {
    if (icEmailStore* mail = icEmailStore::Instance())
        mail->ResetWindows();
    Super::OnDeactivate();
}

void icSPCustomiseScreen::OnDeactivate() {
    Super::OnDeactivate();
    if (icLoadout* loadout = icLoadout::Instance())
        loadout->EndCustomisedLoadout();
}

void icSPCustomiseScreen::Render() {
    // The page is drawn first, so the developer's text lies over it. The font is loaded only once
    // both tests have passed.
    Super::Render();
    const icLoadout* loadout = icLoadout::Instance();
    if (!FcDeveloperMode::IsEnabled() || !loadout)
        return;
    const FcPtr<FcFont> font = FcResourceManager::Instance().Load<FcFont>(kDebugFont);
    FcPoint<float> cursor = kDebugInfoAt;
    loadout->RenderLoadoutDebugInfo(font.Get(), cursor);
}
