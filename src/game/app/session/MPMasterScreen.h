#pragma once

#include "game/app/screens/SPGUIScreen.h"
#include "game/app/session/MasterScreen.h"

/// A network game's session lasts as long as one of these lies on the screen stack: made, it creates the session's
/// singletons that are missing and opens the PDA on the network screen; deleted, it deletes them all again, those
/// that were there before it too. It draws nothing and runs no script hooks.
class icMPMasterScreen : public iiMasterScreen {
    ZELK_CLASS(icMPMasterScreen, iiMasterScreen)

public:
    static inline const char* const kPDAManager = "icPDAOverlayManager";
    static inline const char* const kNetworkScreen = "icNetworkScreen";

    icMPMasterScreen();
    ~icMPMasterScreen() override;
    icMPMasterScreen(const icMPMasterScreen&) = delete;
    icMPMasterScreen& operator=(const icMPMasterScreen&) = delete;
};

/// The way into multiplayer. It makes sure that a network device exists, and shows the network page, or after a
/// game that rejected the player the rejection page with the reason. The server browser's answers arrive while it
/// is up.
class icNetworkScreen : public iiSPGUIScreen {
    ZELK_CLASS(icNetworkScreen, iiSPGUIScreen)

public:
    static inline const char* const kNetworkFunction = "iNetworkGUI.NetworkScreen";
    static inline const char* const kRejectionFunction = "iNetworkGUI.RejectionScreen";

    void Tick() override;

protected:
    FcString ScriptFunction() const override;
    bool Initialise() override;

private:
    /// Creates the configured device when there is none; a failure is only traced.
    static void EnsureNetworkDevice();
};

/// A placeholder page with a notice that its script builds.
KAVRI_SCRIPT_SCREEN(icNotYetImplementedScreen, "iFrontendGUI.NotYetImplementedScreen");
