#pragma once

#include "game/app/screens/SPGUIScreen.h"

// The pages of the player's base, shown inside the base screen. Each is created by its class name.

/// The base's main room. While it lives the scripts run, the pop-up comms panel exists and the act's base script
/// has been started; its end aborts the conversation and halts and pauses the scripts again. A station's room opened
/// over a flight that goes on after it ends only the tasks begun while it was up: the flight's story carries on.
class icSPBaseScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPBaseScreen, iiSPGUIScreen)

public:
    icSPBaseScreen();
    ~icSPBaseScreen() override;
    icSPBaseScreen(const icSPBaseScreen&) = delete;
    icSPBaseScreen& operator=(const icSPBaseScreen&) = delete;

protected:
    FcString ScriptFunction() const override { return "iBaseGUI.SPBaseScreen"; }

private:
    void HaltTheBasesOwnTasks() const;

    FcArray<uint32_t> m_earlier_tasks;  ///< The tasks that were listed when the room opened.
};

KAVRI_SCRIPT_SCREEN(icSPCommsMainMenuScreen, "iBaseGUI.SPCommsMainMenuScreen");
KAVRI_SCRIPT_SCREEN(icSPComputerCommsScreen, "iBaseGUI.SPComputerCommsScreen");
KAVRI_SCRIPT_SCREEN(icSPComputerMenuScreen, "iBaseGUI.SPComputerMenuScreen");
KAVRI_SCRIPT_SCREEN(icSPComputerPuzzleScreen, "SPComputerPuzzle.Main");
KAVRI_SCRIPT_SCREEN(icSPComputerTradingScreen, "iBaseGUI.SPTradingScreen");
KAVRI_SCRIPT_SCREEN(icSPEncyclopaediaScreen, "iBaseGUI.SPEncyclopaediaScreen");
KAVRI_SCRIPT_SCREEN(icSPHangarScreen, "iBaseGUI.SPHangarScreen");
KAVRI_SCRIPT_SCREEN(icSPInboxScreen, "iBaseGUI.SPInboxScreen");
KAVRI_SCRIPT_SCREEN(icSPLoadoutScreen, "iBaseGUI.SPLoadoutScreen");
KAVRI_SCRIPT_SCREEN(icSPManifestScreen, "iBaseGUI.SPManifestScreen");
KAVRI_SCRIPT_SCREEN(icSPManufacturingScreen, "iBaseGUI.SPManufacturingScreen");
KAVRI_SCRIPT_SCREEN(icSPMessagesScreen, "iBaseGUI.SPMessagesScreen");
KAVRI_SCRIPT_SCREEN(icSPShipTypeScreen, "iBaseGUI.SPShipTypeScreen");
KAVRI_SCRIPT_SCREEN(icSPStatisticsScreen, "iBaseGUI.SPStatisticsScreen");

/// The pages that show the inventory's windows, which are rebuilt whenever such a page is left.
#define KAVRI_INVENTORY_SCREEN(Class, function)                                 \
    class Class : public iiSPGUIScreen {                                        \
        ZELK_CLASS(Class, iiSPGUIScreen)                                        \
                                                                                \
    public:                                                                     \
        void OnDeactivate() override;                                           \
                                                                                \
    protected:                                                                  \
        FcString ScriptFunction() const override { return FcString(function); } \
    }

KAVRI_INVENTORY_SCREEN(icSPAddCargoScreen, "iBaseGUI.SPCargoScreen");
KAVRI_INVENTORY_SCREEN(icSPInventoryScreen, "iBaseGUI.SPInventoryScreen");
KAVRI_INVENTORY_SCREEN(icSPRecyclingScreen, "iBaseGUI.SPRecyclingScreen");

/// The e-mail archive, whose windows are rebuilt whenever it is left.
class icSPArchiveScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPArchiveScreen, iiSPGUIScreen)

public:
    void OnDeactivate() override;

protected:
    FcString ScriptFunction() const override { return "iBaseGUI.SPArchiveScreen"; }
};

/// Fitting out a ship. Leaving it ends the customised loadout; in developer mode it shows the loadout's workings.
class icSPCustomiseScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPCustomiseScreen, iiSPGUIScreen)

public:
    void OnDeactivate() override;
    void Render() override;

protected:
    FcString ScriptFunction() const override { return "iBaseGUI.SPCustomiseScreen"; }
};
