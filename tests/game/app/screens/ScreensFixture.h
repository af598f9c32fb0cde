#pragma once

#include <string>
#include <string_view>

#include "tests/game/support/GameApp.h"
#include "tests/support/Scripts.h"

/// The game started on its main menu, with script packages for the pages that record what they build:
/// the main menu 1, the PDA's pages 2 and up, the base's 10 and up.
class ScreensTest : public GameAppTest {
protected:
    static constexpr std::string_view kScheme =
        "[Game.Quit]\nKeyboard, Q\n"
        "[Game.MovieSkip]\nKeyboard, Space\n"
        "[SpaceFlight.Pause]\nKeyboard, P\n"
        "[icPlayerPilot.Undock]\nKeyboard, U\n";

    ScreensTest() {
        Configure("width", 640);
        Configure("height", 480);
        WritePackage("ifrontendgui", "export MainMenuScreen() pushi8 1 call Probe.Record 1 pop ret\n");
        WritePackage("ipdagui",
                     "export SPMainPDAScreen() pushi8 2 call Probe.Record 1 pop ret\n"
                     "export ControlScreen() pushi8 3 call Probe.Record 1 pop ret\n");
        WritePackage("ibasegui",
                     "export SPBaseScreen() pushi8 10 call Probe.Record 1 pop ret\n"
                     "export SPHangarScreen() pushi8 11 call Probe.Record 1 pop ret\n"
                     "export SPInboxScreen() pushi8 12 call Probe.Record 1 pop ret\n"
                     "export Launch() pushi8 19 call Probe.Record 1 pop pushtrue ret\n"
                     "export Idle() ret\n");
        WritePackage("errands", "export Idle() ret\n");
        WriteFile("fonts/handelgothic bt_8pt.zrf", TestFont().Bytes());
        WriteFile("fonts/square721 bdex bt_8pt.zrf", TestFont().Bytes());
        WriteFile("fonts/square721 bdex bt_19pt.zrf", TestFont().Bytes());
    }

    void StartOnTheMainMenu() {
        Start(kScheme);
        RunFrames(2);
        ASSERT_EQ(Stack(), "icMainMenuScreen");
    }

    /// What a page's button does through the "Gui" natives: a screen, with a first page in it.
    void OpenScreen(const char* screen, const char* page) {
        Game().PushScreen(screen);
        if (page)
            Game().AddOverlayScreen(page);
        RunFrames(1);
    }

    ScopedScripts scripts;
};
