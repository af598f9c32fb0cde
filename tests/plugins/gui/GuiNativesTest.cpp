/*
 * Runs the script functions of the Gui package against a game, by direct call and from scripts
 * that build a page. Calls that change screens take effect when frames run, so the tests run
 * frames before they look at the stack or the current page. Windows are known to scripts by ID,
 * and refused calls come back as false or 0. The last tests build the game's own menu pages from
 * their content packages and press their buttons.
 */
#include "engine/frame/app/GUIScreen.h"
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/app/skin/WindowAvatar.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/plugins/ContentPackages.h"

namespace {

using testing::ElementsAre;

/// A page whose windows a script builds, as the game's menu pages are.
class ScriptedPage : public FcGUIScreen {
    ZELK_CLASS(ScriptedPage, FcGUIScreen)

public:
    // Static because the screen is made from its class name alone, with no way to pass it an
    // argument. It must be set before the page opens, and holds one builder at a time.
    static inline FcString builder;

private:
    bool Initialise() override { return FcScriptEngine::Instance().CallFunction(builder); }
};

ZELK_REGISTER(ScriptedPage);

class GuiNativesTest : public GameTest {
protected:
    // The arguments are taken by value, so the return value is read from this call's own copy and
    // the caller's stays as it was.
    static FtZibValue Call(const FcString& function, FcArgs args = {}) {
        EXPECT_TRUE(FcScriptEngine::Instance().CallFunction("Gui." + function, args)) << function.CString();
        return args.ReturnValue();
    }

    /// Opens a page built by the script text, which runs as the function "page.Build".
    void OpenPage(std::string_view build) {
        // The given text is only the body of the function; its header and its return are added
        // here. An empty text therefore builds a bare page.
        WritePackage("page", std::string("export Build ") + std::string(build) + " pushtrue ret");
        ScriptedPage::builder = "page.Build";
        // The first page of a test starts the game with itself as the only screen. A later one is
        // pushed on the running game and becomes current once frames have run.
        if (Game().IsInitialised()) {
            Game().PushScreen("ScriptedPage");
            RunFrames();
        } else {
            StartWith({"ScriptedPage"});
        }
    }

    static FcWindow* Top() { return FcGUIScreen::CurrentScreen()->TopWindow(); }
};

TEST_F(GuiNativesTest, ScreensChangeByClassNameAndOnlyScreenClassesAreTaken) {
    StartWith({"A"});
    EXPECT_TRUE(Call("PushScreen", FcArgs::Of("B")).Bool());
    EXPECT_TRUE(Call("PushScreen", FcArgs::Of("C")).Bool());
    RunFrames();
    EXPECT_EQ(Stack(), "A B C");

    // Both changes are asked for before a frame runs and must be carried out in order: the stack
    // goes back to A, and then B replaces it.
    EXPECT_TRUE(Call("PopScreensTo", FcArgs::Of("A")).Bool());
    EXPECT_TRUE(Call("SetScreen", FcArgs::Of("B")).Bool());
    RunFrames();
    EXPECT_EQ(Stack(), "B");

    // Neither a class that is no screen nor one that does not exist is made.
    EXPECT_FALSE(Call("PushScreen", FcArgs::Of("FcWindow")).Bool());
    EXPECT_FALSE(Call("SetScreen", FcArgs::Of("Nowhere")).Bool());
    EXPECT_FALSE(Call("OverlayScreen", FcArgs::Of("")).Bool());
    RunFrames();
    EXPECT_EQ(Stack(), "B");

    // The overlay manager is a screen like the others and is named in the stack with its pages in
    // brackets.
    EXPECT_TRUE(Call("PushScreen", FcArgs::Of("FcScreenOverlayManager")).Bool());
    EXPECT_TRUE(Call("OverlayScreen", FcArgs::Of("C")).Bool());
    RunFrames();
    EXPECT_EQ(Stack(), "B FcScreenOverlayManager(C)");

    // A second overlay covers C. Closing it uncovers C again, and closing C, the last one, removes
    // the manager as well.
    EXPECT_TRUE(Call("OverlayScreen", FcArgs::Of("A")).Bool());
    RunFrames();
    EXPECT_TRUE(Call("CloseOverlay").Bool());
    RunFrames();
    EXPECT_EQ(Stack(), "B FcScreenOverlayManager(C)");
    EXPECT_TRUE(Call("CloseOverlay").Bool()) << "the last page takes its manager";
    RunFrames();
    EXPECT_EQ(Stack(), "B");
    // There is no overlay manager left, so there is nothing to close.
    EXPECT_FALSE(Call("CloseOverlay").Bool());

    Call("PushScreen", FcArgs::Of("C"));
    RunFrames();
    EXPECT_TRUE(Call("PopScreen").Bool());
    RunFrames();
    EXPECT_EQ(Stack(), "B");
    EXPECT_FALSE(Game().QuitRequested());
    // The request to quit can be seen at once, with no frame in between.
    EXPECT_TRUE(Call("Quit").Bool());
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(GuiNativesTest, APageBuildsLabelledButtonsThatRunTheirScriptFunctions) {
    // A title that is a known key is replaced by its text. "Unknown key" has no entry and is shown
    // as it stands.
    FcLocalisedText::Instance().AddField("menu_new_game", "New game");
    WritePackage("choices", R"(export NewGame  newstr "chosen" mark  call Probe.Say 1  halt)");
    // Must be set before the page opens, because the windows get their avatars as they are made
    // and the casts below expect this factory's kind.
    FcConfig::Instance().SetValue("Game", "GUIAvatarFactory", FcString("icWindowAvatarFactory"));
    OpenPage(R"(
        pushi8 0  pushi8 40  pushi8 60  pushi16 200  pushi8 30  newstr "menu_new_game" mark  newstr "choices.NewGame" mark
        call Gui.CreateButton 7  call Gui.SetFirstFocus 1  pop
        pushi8 0  pushi8 10  pushi8 10  pushi16 300  pushi8 20  newstr "Unknown key" mark  call Gui.CreateText 6  pop
        collect)");

    // Back to front is the order in which the script made them: the button, then the text.
    const FcArray<FcWindow*> windows = Top()->ChildrenBackToFront();
    ASSERT_EQ(windows.Count(), 2u);
    auto* button = FCast<FcButton>(windows[0]);
    ASSERT_NE(button, nullptr);
    // The script gives position and size, the rectangle its edges: 40 + 200 = 240 and 60 + 30 =
    // 90.
    EXPECT_EQ(button->ViewAreaInParent(), FcRect<int>(40, 60, 240, 90));
    EXPECT_EQ(button->Title(), "New game");

    auto* text = FCast<FcStaticWindow>(windows[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Title(), "Unknown key");
    EXPECT_FALSE(text->AcceptFocus()) << "a click on a text reaches what lies beneath";
    // The pages centre a text's box on the display, so its words must sit in the middle of that box, as a button's.
    for (FcWindow* window : windows) {
        const auto* avatar = FCast<icCustomisableWindowAvatar>(window->Avatar());
        ASSERT_NE(avatar, nullptr);
        EXPECT_TRUE(avatar->IsCentred());
        EXPECT_EQ(avatar->Indent(), 0u);
    }

    EXPECT_EQ(FcGUIScreen::CurrentScreen()->WindowManager()->FirstControlFocus(), button);
    // Delivers the selection straight to the button, without mouse or keyboard. The function named
    // at its creation then runs and leaves its word in the probe.
    FcWindowManager::Deliver(*button, FcWindowManager::kControlFocusSelect);
    EXPECT_THAT(scripts.texts, ElementsAre("chosen"));
}

TEST_F(GuiNativesTest, WindowNativesRefuseWhatTheyCannotReach) {
    StartWith({"A"});
    // No GUI screen is current, so there is nothing to build in.
    EXPECT_EQ(Call("CreateText", FcArgs::Of(0, 0, 0, 10, 10, "x")).Unsigned(), 0u);
    EXPECT_FALSE(Call("SetCancelFunction", FcArgs::Of("page.Back")).Bool());
    EXPECT_FALSE(Call("DeleteWindow", FcArgs::Of(12345)).Bool());

    OpenPage("");
    // The page's own top window is not the script's to delete, though its ID is valid.
    EXPECT_FALSE(Call("DeleteWindow", FcArgs::Of(Top()->ID())).Bool());
    const uint32_t text = Call("CreateText", FcArgs::Of(0, 0, 0, 10, 10, "x")).Unsigned();
    ASSERT_NE(text, 0u);
    EXPECT_TRUE(Call("SetText", FcArgs::Of(text, "y")).Bool());
    EXPECT_EQ(FFind<FcWindow>(text)->Title(), "y");
    EXPECT_TRUE(Call("DeleteWindow", FcArgs::Of(text)).Bool());
    // The ID of a deleted window finds nothing, so a script that kept it gets false from SetText.
    EXPECT_EQ(FFind<FcWindow>(text), nullptr);
    EXPECT_FALSE(Call("SetText", FcArgs::Of(text, "z")).Bool());
}

}  // namespace

namespace {

/// The titles of the buttons of the current page, front to back.
std::vector<std::string> ButtonTitles(FcWindow& top) {
    std::vector<std::string> titles;
    for (FcWindow* window : top.ChildrenBackToFront()) {
        // The cast gives null for other windows, which leaves the page's plain texts out of the
        // list.
        if (FCast<FcButton>(window))
            titles.emplace_back(window->Title().View());
    }
    return titles;
}

TEST_F(GuiNativesTest, TheMainMenuStartsANewGameInTheFarReachOrQuits) {
    WriteContentPackage("iFrontendGUI");
    ScriptedPage::builder = "ifrontendgui.MainMenuScreen";
    StartWith({"ScriptedPage"});
    EXPECT_THAT(ButtonTitles(*Top()), ElementsAre("New game", "Multiplayer", "Options", "Credits", "Quit"));
    FcWindow* new_game = FcGUIScreen::CurrentScreen()->WindowManager()->FirstControlFocus();
    ASSERT_NE(new_game, nullptr);
    ASSERT_NE(new_game->NextControlFocus(), nullptr);
    EXPECT_EQ(new_game->NextControlFocus()->Title(), "Multiplayer");

    // No frame runs after this, so the menu and its buttons are still there for the steps to Quit
    // below.
    FcWindowManager::Deliver(*new_game, FcWindowManager::kControlFocusSelect);
    EXPECT_EQ(icSPMasterScreen::ActSpaceScript(), "iFarReachAct.Main");
    EXPECT_EQ(icSPMasterScreen::StartSystem(), "voroviriz");
    // These values belong to the class and would outlast this test's game, so they are emptied for
    // the tests that follow.
    icSPMasterScreen::SetActPackage("");
    icSPMasterScreen::SetStartSystem("");

    // Four steps along the focus order: Multiplayer, Options, Credits, Quit.
    FcWindow* quit = new_game->NextControlFocus()->NextControlFocus()->NextControlFocus()->NextControlFocus();
    ASSERT_NE(quit, nullptr);
    FcWindowManager::Deliver(*quit, FcWindowManager::kControlFocusSelect);
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(GuiNativesTest, TheNetworkPageJoinsOnlyTheServerTheGameWasStartedFor) {
    WriteContentPackage("iNetworkGUI");
    ScriptedPage::builder = "inetworkgui.NetworkScreen";
    StartWith({"ScriptedPage"});
    EXPECT_THAT(ButtonTitles(*Top()), ElementsAre("Join", "Back"));
    FcWindow* join = FcGUIScreen::CurrentScreen()->WindowManager()->FirstControlFocus();
    ASSERT_NE(join, nullptr);
    ASSERT_NE(join->NextControlFocus(), nullptr);
    EXPECT_EQ(join->NextControlFocus()->Title(), "Back");

    // No server was named and no network device made: the page stays.
    FcWindowManager::Deliver(*join, FcWindowManager::kControlFocusSelect);
    // Gives a screen change, had one been asked for, the frames it needs to show.
    RunFrames();
    EXPECT_STREQ(FcGUIScreen::CurrentScreen()->ClassName(), "ScriptedPage");
}

}  // namespace
