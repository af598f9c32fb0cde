#pragma once

#include <memory>
#include <optional>

#include "game/app/screens/SPGUIScreen.h"

// The pages of the front end and of the PDA. Each is created by its class name, usually inside the PDA.

/// The game's first screen.
KAVRI_SCRIPT_SCREEN(icMainMenuScreen, "iFrontendGUI.MainMenuScreen");
KAVRI_SCRIPT_SCREEN(icControlScreen, "iPDAGUI.ControlScreen");
KAVRI_SCRIPT_SCREEN(icFlightConfirmScreen, "iPDAGUI.FlightConfirmScreen");
KAVRI_SCRIPT_SCREEN(icModScreen, "iPDAGUI.ModScreen");
KAVRI_SCRIPT_SCREEN(icMoviesScreen, "iPDAGUI.MoviesScreen");
KAVRI_SCRIPT_SCREEN(icPDAConfirmScreen, "iPDAGUI.PDAConfirmScreen");
KAVRI_SCRIPT_SCREEN(icSPPDAControlsScreen, "iPDAGUI.SPPDAControlsScreen");
KAVRI_SCRIPT_SCREEN(icSPPDADeviceScreen, "iPDAGUI.SPPDADeviceScreen");
KAVRI_SCRIPT_SCREEN(icSPPDAGraphicsScreen, "iPDAGUI.SPPDAGraphicsScreen");
KAVRI_SCRIPT_SCREEN(icSPPDALoadScreen, "iPDAGUI.SPPDALoadScreen");
KAVRI_SCRIPT_SCREEN(icSPPDAResolutionScreen, "iPDAGUI.SPPDAResolutionScreen");
KAVRI_SCRIPT_SCREEN(icSPPDASaveScreen, "iPDAGUI.SPPDASaveScreen");
KAVRI_SCRIPT_SCREEN(icSPPDASoundScreen, "iPDAGUI.SPPDASoundScreen");

/// A page that a script chooses at run time: the function named by the string global "g_custom_gui_screen" when
/// the page is made. Without such a global the page builds nothing and fails.
class icCustomGUIScreen : public iiSPGUIScreen {
    ZELK_CLASS(icCustomGUIScreen, iiSPGUIScreen)

public:
    static inline const char* const kFunctionGlobal = "g_custom_gui_screen";

    icCustomGUIScreen();

protected:
    FcString ScriptFunction() const override { return m_function; }
    bool Initialise() override;

private:
    FcString m_function;
};

/// The restart page, over the vertical shady bar, which fades in across the whole display.
class icRestartScreen : public iiSPGUIScreen {
    ZELK_CLASS(icRestartScreen, iiSPGUIScreen)

public:
    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;
    void Render() override;

protected:
    FcString ScriptFunction() const override { return "iPDAGUI.RestartScreen"; }
};

/// The PDA opened at the base: the base's script tasks wait while it lives.
class icSPBasePDAScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPBasePDAScreen, iiSPGUIScreen)

public:
    icSPBasePDAScreen();
    ~icSPBasePDAScreen() override;
    icSPBasePDAScreen(const icSPBasePDAScreen&) = delete;
    icSPBasePDAScreen& operator=(const icSPBasePDAScreen&) = delete;

protected:
    FcString ScriptFunction() const override { return "iPDAGUI.SPBasePDAScreen"; }
};

/// The PDA opened in flight: the player cannot fly and comms wait while it lives. A network game keeps running
/// behind it, unless the page sits over the flight itself, which runs the game then.
class icSPFlightPDAScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPFlightPDAScreen, iiSPGUIScreen)

public:
    icSPFlightPDAScreen();
    ~icSPFlightPDAScreen() override;
    icSPFlightPDAScreen(const icSPFlightPDAScreen&) = delete;
    icSPFlightPDAScreen& operator=(const icSPFlightPDAScreen&) = delete;

    void Tick() override;
    /// Left for a page of the HUD, such as the star map, the PDA opened next marks the item that opened it.
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    FcString ScriptFunction() const override { return "iPDAGUI.SPFlightPDAScreen"; }

private:
    /// The item that opened a page of the HUD, for the next PDA of the flight; used once.
    static inline std::optional<sPlace> m_marked_for_hud_page;
};

/// The main pages of the PDA, which hold the shady bars' textures and sounds while they live.
class icSPMainPDAScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPMainPDAScreen, iiSPGUIScreen)

public:
    icSPMainPDAScreen();
    ~icSPMainPDAScreen() override;
    icSPMainPDAScreen(const icSPMainPDAScreen&) = delete;
    icSPMainPDAScreen& operator=(const icSPMainPDAScreen&) = delete;

protected:
    FcString ScriptFunction() const override { return "iPDAGUI.SPMainPDAScreen"; }
};

class icSPDemoMainScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPDemoMainScreen, iiSPGUIScreen)

public:
    icSPDemoMainScreen();
    ~icSPDemoMainScreen() override;
    icSPDemoMainScreen(const icSPDemoMainScreen&) = delete;
    icSPDemoMainScreen& operator=(const icSPDemoMainScreen&) = delete;

protected:
    FcString ScriptFunction() const override { return "iPDAGUI.SPDemoMainScreen"; }
};

/// The options page, which holds the options registry while it lives: its controls are bound to the class
/// properties through it.
class icSPPDAOptionsScreen : public iiSPGUIScreen {
    ZELK_CLASS(icSPPDAOptionsScreen, iiSPGUIScreen)

public:
    static inline const char* const kOptionsClass = "icOptions";

    icSPPDAOptionsScreen();
    ~icSPPDAOptionsScreen() override;
    icSPPDAOptionsScreen(const icSPPDAOptionsScreen&) = delete;
    icSPPDAOptionsScreen& operator=(const icSPPDAOptionsScreen&) = delete;

    /// Null while the game has no options registry.
    const FcObject* Options() const { return m_p_options.get(); }
    /// Live options follow their controls as the player moves them.
    void Tick() override;

protected:
    FcString ScriptFunction() const override { return "iPDAGUI.SPPDAOptionsScreen"; }
    /// A page built again, for a new display, registers its rows afresh rather than a second time.
    bool Initialise() override;

private:
    std::unique_ptr<FcObject> m_p_options;
};
