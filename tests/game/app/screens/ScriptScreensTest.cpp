/*
 * Runs the game against two small script packages and checks which screen scripts get called,
 * when, and in what order. Each scripted function records its own number, so the list in the
 * fixture shows the sequence of page builds. The tests queue screen changes on the game, run a few
 * frames so that they take effect, then compare the screen stack and the recorded numbers. A
 * separate test needs no running game and looks screen classes up by name in the registry.
 */
#include <gtest/gtest.h>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/frame/script/ScriptObject.h"
#include "game/app/screens/BaseScreens.h"
#include "game/app/screens/PDAScreens.h"
#include "game/app/screens/PopUpCommsScreen.h"
#include "tests/game/support/GameApp.h"
#include "tests/support/Scripts.h"

namespace {

constexpr std::string_view kScheme = "[Game.Quit]\nKeyboard, Q\n";

/// Pages that record a number when their script builds them.
constexpr std::string_view kFrontend = "export MainMenuScreen() pushi8 1 call Probe.Record 1 pop ret\n";
// The numbers differ from each other and from the main menu's 1, so a recorded list names its
// callers. Chosen matches no screen pushed here; it is reached through the custom page's global.
constexpr std::string_view kPDA =
    "export ControlScreen() pushi8 2 call Probe.Record 1 pop ret\n"
    "export ModScreen() pushi8 3 call Probe.Record 1 pop ret\n"
    "export Chosen() pushi8 4 call Probe.Record 1 pop ret\n";

class ScriptScreensTest : public GameAppTest {
protected:
    ScriptScreensTest() {
        // Both packages are written in the constructor so that they exist before a test body calls
        // Start.
        WritePackage("ifrontendgui", kFrontend);
        WritePackage("ipdagui", kPDA);
    }

    // As a member, this is constructed before the constructor's body writes the packages, and
    // destroyed before the base fixture is.
    ScopedScripts scripts;
};

TEST_F(ScriptScreensTest, TheGameOpensOnTheMainMenuThatItsScriptBuilds) {
    Start(kScheme);
    RunFrames(3);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1}));
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

// The list reads 1 for the menu, 2 for the page pushed over it, then 1 again when the pop uncovers
// the menu.
TEST_F(ScriptScreensTest, EveryActivationBuildsThePageAgain) {
    Start(kScheme);
    RunFrames(2);
    Game().PushScreen("icControlScreen");
    RunFrames(2);
    Game().PopScreen();
    RunFrames(2);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(ScriptScreensTest, ACustomPageRunsTheFunctionItsGlobalNamedWhenItWasMade) {
    Start(kScheme);
    RunFrames(2);
    Game().PushScreen("icCustomGUIScreen");
    RunFrames(2);
    // No global: nothing is called.
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1}));

    Game().PopScreen();
    const FcScriptString function("iPDAGUI.Chosen");
    FcScriptGlobal::Instance().Create(icCustomGUIScreen::kFunctionGlobal, &function,
                                      FcScriptGlobal::eGlobalType::String, FcScriptGlobal::kWritable);
    // The global has to exist before this push, as the page takes its function when it is made. No
    // frame runs between the pop and this push, so the menu underneath is not built again and the
    // list goes straight from 1 to 4.
    Game().PushScreen("icCustomGUIScreen");
    RunFrames(3);
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 4}));
}

TEST_F(ScriptScreensTest, OfTwoPagesInOneManagerOnlyTheUpperTicks) {
    Start(kScheme);
    RunFrames(2);
    Game().SetScreen("FcScreenOverlayManager");
    Game().AddOverlayScreen("icControlScreen");
    // The page added last is the upper one, and comes last in the stack's text.
    Game().AddOverlayScreen("icModScreen");
    RunFrames(2);
    ASSERT_EQ(Stack(), "FcScreenOverlayManager(icControlScreen icModScreen)");

    // Each ticking page ticks the comms panel: one page slides it 426 pixels a second, two would slide it twice.
    icPopUpCommsScreen panel;
    icPopUpCommsScreen::SetInstance(&panel);
    panel.OnBeginConversation();
    // The expected 213 pixels are half a second at 426 a second, which makes these 25 frames 20 ms
    // each and takes the panel from -200 to 13.
    RunFrames(25);
    EXPECT_EQ(panel.Y(), -200 + 213);
    EXPECT_EQ(panel.State(), icPopUpCommsScreen::SHOWN);
    // The panel is a local, so the shared pointer must be cleared before it goes out of scope. The
    // ASSERT stands before the panel is installed, and a failed EXPECT does not return, so this
    // line is still reached when a check fails.
    icPopUpCommsScreen::SetInstance(nullptr);
}

// Uses no fixture, so the classes must be registered without a game having started.
TEST(ScreenClassesTest, EveryScreenThatIsReachedByNameIsRegistered) {
    const FcRegistry& registry = FcRegistry::Instance();
    const char* const pages[] = {"icMainMenuScreen",
                                 "icControlScreen",
                                 "icCustomGUIScreen",
                                 "icFlightConfirmScreen",
                                 "icModScreen",
                                 "icMoviesScreen",
                                 "icPDAConfirmScreen",
                                 "icRestartScreen",
                                 "icSPBasePDAScreen",
                                 "icSPDemoMainScreen",
                                 "icSPFlightPDAScreen",
                                 "icSPMainPDAScreen",
                                 "icSPPDAControlsScreen",
                                 "icSPPDADeviceScreen",
                                 "icSPPDAGraphicsScreen",
                                 "icSPPDALoadScreen",
                                 "icSPPDAOptionsScreen",
                                 "icSPPDAResolutionScreen",
                                 "icSPPDASaveScreen",
                                 "icSPPDASoundScreen",
                                 "icSPBaseScreen",
                                 "icSPAddCargoScreen",
                                 "icSPArchiveScreen",
                                 "icSPCommsMainMenuScreen",
                                 "icSPComputerCommsScreen",
                                 "icSPComputerMenuScreen",
                                 "icSPComputerPuzzleScreen",
                                 "icSPComputerTradingScreen",
                                 "icSPCustomiseScreen",
                                 "icSPEncyclopaediaScreen",
                                 "icSPHangarScreen",
                                 "icSPInboxScreen",
                                 "icSPInventoryScreen",
                                 "icSPLoadoutScreen",
                                 "icSPManifestScreen",
                                 "icSPManufacturingScreen",
                                 "icSPMessagesScreen",
                                 "icSPRecyclingScreen",
                                 "icSPShipTypeScreen",
                                 "icSPStatisticsScreen"};
    for (const char* page : pages) {
        SCOPED_TRACE(page);
        const FcClass* record = registry.FindClass(page);
        // The checks below dereference the record, so a missing class ends the test here; the
        // trace puts the page's name in the failure.
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->IsDerivedFrom(iiSPGUIScreen::StaticClass()));
        // A page made from its name has to be a concrete class.
        EXPECT_FALSE(record->IsAbstract());
    }
    // These are screens but are not required to be script-built pages, so the check is against the
    // general screen base.
    for (const char* screen : {"icPDAOverlayManager", "icSPPlayerBaseScreen", "icPauseScreen", "icCreditScreen",
                               "icDebugScreen", "icDebugScreenShip", "icDebugScreenBounds"}) {
        SCOPED_TRACE(screen);
        const FcClass* record = registry.FindClass(screen);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->IsDerivedFrom(FiScreen::StaticClass()));
    }
    // For these, being registered is enough. EXPECT lets the loop go on, so one run reports each
    // missing name.
    for (const char* other : {"icMovie", "icGUIMovie", "icScroller", "icPopUpCommsScreen", "icWindowAvatarFactory",
                              "icListBoxAvatar", "icCustomisableWindowAvatar"})
        EXPECT_NE(registry.FindClass(other), nullptr) << other;
}

}  // namespace
