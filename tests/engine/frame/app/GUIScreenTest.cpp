/*
 * Checks when a GUI screen builds its windows, loses them and builds them again, and when its
 * frame rate limit applies. MenuScreen counts its builds and keeps the ID of one window, so a test
 * can tell a rebuilt screen from one left alone. The screens are driven through the game's stack
 * and overlays, with frames run in between so that the changes take effect.
 */
#include "engine/frame/app/GUIScreen.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/screens/Errors.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/engine/frame/app/GameTest.h"

namespace {

class MenuScreen : public FcGUIScreen {
    ZELK_CLASS(MenuScreen, FcGUIScreen)

public:
    using FcGUIScreen::IsCloseRequested;

    int builds = 0;
    uint32_t window_id = 0;

private:
    // Runs once for each build of the windows, so what it registers and creates has to bear
    // repeating. Without a display there is no window manager, and the window is left out.
    bool Initialise() override {
        ++builds;
        FcInputMapper::Instance().Register(ID(), "Close", kCloseCommand, FcInputMapper::PRESSED);
        if (WindowManager()) {
            auto* window = new FcWindow(WindowManager());
            window->Set(TopWindow(), {10, 10, 110, 40});
            // Tests look the window up by ID, since a kept pointer would dangle once the screen is
            // covered.
            window_id = window->ID();
        }
        return true;
    }
};

ZELK_REGISTER(MenuScreen);

class GUIScreenTest : public GameTest {
protected:
    static MenuScreen* Menu() { return FCast<MenuScreen>(FcGUIScreen::CurrentScreen()); }
};

TEST_F(GUIScreenTest, WindowsGoWhenTheScreenIsCoveredAndAreBuiltAgainAfterwards) {
    StartWith({"MenuScreen"}, "[Close]\nKeyboard, Escape\n");
    MenuScreen& menu = *Menu();
    EXPECT_EQ(menu.WindowFrame()->Size(), FcRect<int>(0, 0, 640, 480));
    EXPECT_TRUE(FObjectExists(menu.window_id));
    EXPECT_GT(Game().FrameRateLimit(), 0);

    Game().PushScreen("A");
    // The menu is covered, so this key must not reach its close command; the same tap after
    // PopScreen must.
    Tap(kKeyEscape);
    EXPECT_EQ(FcGUIScreen::CurrentScreen(), nullptr);
    EXPECT_FALSE(FObjectExists(menu.window_id));
    EXPECT_FALSE(menu.IsCloseRequested());
    EXPECT_EQ(Game().FrameRateLimit(), 0);

    Game().PopScreen();
    RunFrames(2);
    Tap(kKeyEscape);
    EXPECT_EQ(menu.builds, 2);
    EXPECT_TRUE(FObjectExists(menu.window_id));
    EXPECT_TRUE(menu.IsCloseRequested());
}

TEST_F(GUIScreenTest, OverlayKeepsItsWindowsThroughARepeatedActivation) {
    Configure("full_screen", true);
    StartWith({"FcScreenOverlayManager"});
    Game().AddOverlayScreen("MenuScreen");
    // Putting a second overlay on top and taking it off activates the menu again, but its build
    // count has to stay at 1.
    Game().AddOverlayScreen("A");
    Game().RemoveLastOverlay();
    RunFrames();
    EXPECT_EQ(Menu()->builds, 1);
    EXPECT_EQ(Game().FrameRateLimit(), 0);
}

TEST_F(GUIScreenTest, WithoutAnAvatarFactoryThereIsNoDisplayButInitialiseStillRuns) {
    Start();
    // "Unknown" names no class, and FcWindow is a class but no avatar factory; both must end in
    // the same error.
    for (const FcString name : {"Unknown", "FcWindow", ""}) {
        FcConfig::Instance().SetValue("Game", "GUIAvatarFactory", name);
        Game().SetScreen("MenuScreen");
        RunFrames();
        // SetScreen makes a new MenuScreen each time round, so the count starts afresh.
        EXPECT_EQ(Menu()->builds, 1);
        EXPECT_EQ(Menu()->TopWindow() != nullptr, name.IsEmpty());
        EXPECT_EQ(FDebugLastError() == FrameError::kNoAvatarFactory, !name.IsEmpty());
    }
}

}  // namespace
