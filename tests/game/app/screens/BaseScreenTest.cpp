#include <algorithm>

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "game/app/screens/PlayerBaseScreen.h"
#include "game/app/skin/ShadyBar.h"
#include "tests/game/app/screens/ScreensFixture.h"

namespace {

class BaseScreenTest : public ScreensTest {
protected:
    BaseScreenTest() {
        for (const char* name : {"bay", "office", "tovik", "harl", "gunners"})
            WriteFile(std::string("base/") + name + ".ini", "[Class]\nname=FcSceneNode\n");
        Configure("main_bay_url", "ini:/base/bay");
        Configure("office_interior_url", "ini:/base/office");
        Configure("harl_url", "ini:/base/harl");
        Configure("dioramas_global", "g_all_dioramas");
        Configure("diorama_delay", 2.0f);
    }

    template <typename T>
    static void Configure(const char* key, const T& value) {
        FcConfig::Instance().SetValue("icSPPlayerBaseScreen", key, value);
    }

    void OpenBase() {
        StartOnTheMainMenu();
        OpenScreen("icSPPlayerBaseScreen", nullptr);
        RunFrames(1);
        ASSERT_NE(Base(), nullptr);
    }

    static icSPPlayerBaseScreen* Base() { return icSPPlayerBaseScreen::Instance(); }
    static void SetGlobal(const char* name, bool value) {
        FcScriptGlobal::Instance().Create(name, value, FcScriptGlobal::eGlobalType::Bool, FcScriptGlobal::kWritable);
    }
    /// Tasks that are listed and not halted.
    static int RunningTasks() {
        const FcScriptEngine& engine = FcScriptEngine::Instance();
        int count = 0;
        for (uint32_t position = 0; position < engine.TaskCount(); ++position)
            count += engine.Task(position).IsHalted() ? 0 : 1;
        return count;
    }
    static int CameraChanges() {
        const FakeSound* sound = FakeSoundDevice::Get().Find(icSPPlayerBaseScreen::kCameraChangeSound);
        return sound ? sound->plays : -1;
    }
};

TEST_F(BaseScreenTest, TheBaseOpensOnItsMainRoomWithOnlyTheMainBayUnlessAllAreOpen) {
    OpenBase();
    EXPECT_EQ(Stack(), "icMainMenuScreen icSPPlayerBaseScreen(icSPBaseScreen)");
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 10}));
    EXPECT_TRUE(Base()->IsLoaded(icSPPlayerBaseScreen::MAIN_BAY));
    EXPECT_FALSE(Base()->IsLoaded(icSPPlayerBaseScreen::HARL));
    // Every page then shows the main bay, and lingering changes nothing.
    Game().AddOverlayScreen("icSPHangarScreen");
    RunFrames(150);
    EXPECT_EQ(Base()->Diorama(), icSPPlayerBaseScreen::MAIN_BAY);
    EXPECT_EQ(CameraChanges(), 0);
}

TEST_F(BaseScreenTest, TheCaptionBarOpensWithTheBaseAndShutsWhenItGoes) {
    OpenBase();
    RunFrames(60);
    const icShadyBar& bar = icShadyBar::Vertical();
    EXPECT_EQ(bar.Width(), icSPPlayerBaseScreen::kCaptionBarWidth);
    EXPECT_FLOAT_EQ(bar.Opacity(), 1.0f);
    // The page waited for the bar, and is then shown.
    EXPECT_FALSE(bar.IsMoving());

    Game().PopScreen();
    RunFrames(1);
    EXPECT_EQ(bar.Width(), 0);
    EXPECT_EQ(bar.TargetWidth(), 0);
    EXPECT_FLOAT_EQ(bar.Opacity(), 0.0f);
}

TEST_F(BaseScreenTest, PagesChooseTheirDioramaAndLingeringCyclesThroughTheLoadedOnes) {
    SetGlobal("g_all_dioramas", true);
    OpenBase();
    ASSERT_TRUE(Base()->IsLoaded(icSPPlayerBaseScreen::HARL));
    EXPECT_FALSE(Base()->IsLoaded(icSPPlayerBaseScreen::TOVIK));

    Game().AddOverlayScreen("icSPHangarScreen");
    RunFrames(2);
    EXPECT_EQ(Base()->Diorama(), icSPPlayerBaseScreen::HARL);
    EXPECT_EQ(CameraChanges(), 1);
    EXPECT_GT(Base()->FritzTime(), 0);

    // Two seconds on one page move on to the next loaded diorama, past the unloaded ones.
    RunFrames(101);
    EXPECT_EQ(Base()->Diorama(), icSPPlayerBaseScreen::MAIN_BAY);
    RunFrames(101);
    EXPECT_EQ(Base()->Diorama(), icSPPlayerBaseScreen::OFFICE_INTERIOR);
    EXPECT_EQ(CameraChanges(), 3);

    // A page of the diorama on show neither restarts the clock nor sounds.
    Game().AddOverlayScreen("icSPInboxScreen");
    RunFrames(2);
    EXPECT_EQ(CameraChanges(), 3);
}

TEST_F(BaseScreenTest, ThePauseCommandPausesAndResumesAndTheBaseTasksStayHalted) {
    OpenBase();
    // Waiting tasks, which a frame never finishes.
    FcScriptEngine& engine = FcScriptEngine::Instance();
    for (const char* task : {"iBaseGUI.Idle", "iBaseGUI.Idle", "Errands.Idle"})
        engine.SuspendTask(engine.StartTask(task));
    RunFrames(1);
    ASSERT_EQ(RunningTasks(), 3);

    Tap(kKeyP);
    EXPECT_TRUE(Base()->IsPaused());
    EXPECT_EQ(Stack(), "icMainMenuScreen icSPPlayerBaseScreen(icSPBaseScreen icPauseScreen)");
    EXPECT_TRUE(FakeSoundDevice::Get().paused);
    EXPECT_TRUE(engine.IsPaused());
    EXPECT_EQ(RunningTasks(), 1);
    // Only the base hears anything while it is paused.
    Tap(kKeyQ);
    EXPECT_FALSE(Game().QuitRequested());

    // Losing the focus and getting it back leaves the pause as it was.
    Game().OnSuspend();
    RunFrames(2);
    Game().OnRestore();
    RunFrames(2);
    EXPECT_TRUE(Base()->IsPaused());

    Tap(kKeyP);
    EXPECT_FALSE(Base()->IsPaused());
    EXPECT_EQ(Stack(), "icMainMenuScreen icSPPlayerBaseScreen(icSPBaseScreen)");
    EXPECT_FALSE(FakeSoundDevice::Get().paused);
    EXPECT_FALSE(engine.IsPaused());
    EXPECT_EQ(RunningTasks(), 1);
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(BaseScreenTest, TheUndockKeyLaunchesFromTheMainRoomOnceAndNotOverAPageOrThePause) {
    constexpr int32_t kLaunched = 19;
    const auto launches = [&] { return std::ranges::count(scripts.values, kLaunched); };
    OpenBase();
    Tap(kKeyP);
    Tap(kKeyU);
    EXPECT_EQ(launches(), 0);
    Tap(kKeyP);
    Game().AddOverlayScreen("icSPHangarScreen");
    RunFrames(1);
    Tap(kKeyU);
    EXPECT_EQ(launches(), 0);
    Game().RemoveLastOverlay();
    RunFrames(1);

    // The room's Launch leaves the base at the end of the frame; a second press before then does not launch twice.
    Tap(kKeyU);
    EXPECT_EQ(launches(), 1);
    Tap(kKeyU);
    EXPECT_EQ(launches(), 1);
}

TEST_F(BaseScreenTest, LeavingTheBaseWhilePausedGivesTheGameBackItsInputAndSound) {
    OpenBase();
    Tap(kKeyP);
    ASSERT_TRUE(Base()->IsPaused());
    Game().PopScreen();
    RunFrames(2);
    EXPECT_EQ(Base(), nullptr);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_FALSE(FakeSoundDevice::Get().paused);
    EXPECT_TRUE(FnTimeWin32::IsGameTimerRunning());
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

}  // namespace
