/*
 * Drives the player's base screen through the running game: each test opens it over the main menu,
 * sends keys or overlay pages, advances frames, and checks what the base shows, plays and leaves
 * behind. Script activity is read in two ways: the fixture's packages append numbers to
 * scripts.values, and the helpers list the engine's tasks that are not halted. Settings and script
 * globals are put in place before the base opens, because the tests check its loaded dioramas
 * straight after opening. The script engine, registry and caption bar are reached through static
 * accessors, so state can outlast a screen.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/utils/object/Registry.h"
#include "game/app/client/Client.h"
#include "game/app/screens/PlayerBaseScreen.h"
#include "game/app/skin/ShadyBar.h"
#include "tests/game/app/screens/ScreensFixture.h"

namespace {

/// Counts the messages it hears.
class Listener : public FcObject {
public:
    void OnMessage(FcPtr<FmBase> /*message*/) override { ++heard; }
    int heard = 0;
};

class BaseScreenTest : public ScreensTest {
protected:
    BaseScreenTest() {
        // Files exist for all five names, but only bay, office and harl get a url below. Tovik
        // therefore stays unloaded even when the global opens every diorama.
        for (const char* name : {"bay", "office", "tovik", "harl", "gunners"})
            WriteFile(std::string("base/") + name + ".ini", "[Class]\nname=FcSceneNode\n");
        Configure("main_bay_url", "ini:/base/bay");
        Configure("office_interior_url", "ini:/base/office");
        Configure("harl_url", "ini:/base/harl");
        Configure("dioramas_global", "g_all_dioramas");
        // In seconds: at 20 ms a frame this is 100 frames, hence the runs of 101 below.
        Configure("diorama_delay", 2.0f);
    }

    // Hides the inherited Configure within this class and writes under the base screen's own
    // section instead.
    template <typename T>
    static void Configure(const char* key, const T& value) {
        FcConfig::Instance().SetValue("icSPPlayerBaseScreen", key, value);
    }

    // Returns void because ASSERT_NE needs that in a helper.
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
    static int RunningTasks() { return static_cast<int>(LiveTasks().size()); }
    // Walks the list by position but returns IDs, so a test can tell which task survived and not
    // only how many. A suspended task still counts as live.
    static std::vector<uint32_t> LiveTasks() {
        const FcScriptEngine& engine = FcScriptEngine::Instance();
        std::vector<uint32_t> live;
        for (uint32_t position = 0; position < engine.TaskCount(); ++position) {
            if (!engine.Task(position).IsHalted())
                live.push_back(engine.Task(position).ID());
        }
        return live;
    }
    /// A task that waits, as a story's does between its looks.
    static uint32_t StartWaiting(const char* function) {
        FcScriptEngine& engine = FcScriptEngine::Instance();
        const uint32_t task = engine.StartTask(function);
        // Idle is a bare return, so without the suspension the task would finish instead of
        // waiting.
        engine.SuspendTask(task);
        return task;
    }
    static int CameraChanges() {
        const FakeSound* sound = FakeSoundDevice::Get().Find(icSPPlayerBaseScreen::kCameraChangeSound);
        // The -1 keeps a sound that was not found apart from one that was found but has not
        // played, which gives 0.
        return sound ? sound->plays : -1;
    }
};

TEST_F(BaseScreenTest, TheBaseOpensOnItsMainRoomWithOnlyTheMainBayUnlessAllAreOpen) {
    OpenBase();
    EXPECT_EQ(Stack(), "icMainMenuScreen icSPPlayerBaseScreen(icSPBaseScreen)");
    // 1 is recorded by the main menu's script and 10 by the base's main room.
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 10}));
    EXPECT_TRUE(Base()->IsLoaded(icSPPlayerBaseScreen::MAIN_BAY));
    EXPECT_FALSE(Base()->IsLoaded(icSPPlayerBaseScreen::HARL));
    // Every page then shows the main bay, and lingering changes nothing.
    Game().AddOverlayScreen("icSPHangarScreen");
    // Three seconds, longer than the two-second delay, so a cycle would have shown by now.
    RunFrames(150);
    EXPECT_EQ(Base()->Diorama(), icSPPlayerBaseScreen::MAIN_BAY);
    EXPECT_EQ(CameraChanges(), 0);
}

TEST_F(BaseScreenTest, TheCaptionBarOpensWithTheBaseAndShutsWhenItGoes) {
    OpenBase();
    RunFrames(60);
    // Held by reference, so the checks after the pop read the bar's new state.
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
    // One change came from opening the hangar page and two from lingering.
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
    // The survivor is the Errands task; the two iBaseGUI tasks were halted by the pause.
    EXPECT_EQ(RunningTasks(), 1);
    // Only the base hears anything while it is paused, but for the quit and screenshot keys.
    Listener other;
    FcRegistry::Instance().DispatchMessage(other.ID(), FMakePtr<FmInputButton>(0u, 1u));
    EXPECT_EQ(other.heard, 0);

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
    // Still one: resuming the engine does not revive the halted base tasks.
    EXPECT_EQ(RunningTasks(), 1);
    FcRegistry::Instance().DispatchMessage(other.ID(), FMakePtr<FmInputButton>(0u, 1u));
    // One and not two: the message sent during the pause was dropped, not queued for later.
    EXPECT_EQ(other.heard, 1);

    Tap(kKeyP);
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(BaseScreenTest, TheUndockKeyLaunchesFromTheMainRoomOnceAndNotOverAPageOrThePause) {
    // The number that the fixture's Launch function records.
    constexpr int32_t kLaunched = 19;
    // Counts afresh over everything recorded so far, so the expected totals are cumulative.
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
    // The main room has to be on top again before the key can launch.
    Game().RemoveLastOverlay();
    RunFrames(1);

    // The room's Launch leaves the base at the end of the frame; a second press before then does not launch twice.
    Tap(kKeyU);
    EXPECT_EQ(launches(), 1);
    Tap(kKeyU);
    EXPECT_EQ(launches(), 1);
}

TEST_F(BaseScreenTest, LeavingTheRoomForTheFlightBeneathEndsOnlyWhatBeganInItOtherwiseEverything) {
    struct sCase {
        bool flight_beneath;
        bool story_goes_on;
    };
    StartOnTheMainMenu();
    for (const sCase& leaving : {sCase{true, true}, sCase{false, false}}) {
        SCOPED_TRACE(leaving.flight_beneath ? "over a flight" : "alone");
        // With a client beneath, the story must survive; without one, every task must end and the
        // engine stay paused.
        if (leaving.flight_beneath)
            icClient::Create();
        // The act of the flight waits for its waves; the room starts tasks of its own and of the act.
        const uint32_t story = StartWaiting("Errands.Idle");
        OpenScreen("icSPPlayerBaseScreen", nullptr);
        RunFrames(1);
        ASSERT_NE(Base(), nullptr);
        StartWaiting("iBaseGUI.Idle");
        StartWaiting("Errands.Idle");
        RunFrames(1);
        ASSERT_EQ(RunningTasks(), 3);

        Game().PopScreen();
        RunFrames(2);
        ASSERT_EQ(Base(), nullptr);
        // Compares IDs because the story and a task begun in the room both run Errands.Idle; a
        // count could not show that the right one lived.
        EXPECT_EQ(LiveTasks(), leaving.story_goes_on ? std::vector<uint32_t>{story} : std::vector<uint32_t>{});
        EXPECT_EQ(FcScriptEngine::Instance().IsPaused(), !leaving.story_goes_on);

        delete icClient::Instance();
        // The first case leaves its story alive, which would make the next count four instead of
        // three. The second leaves the engine paused, so it is resumed for whatever runs next.
        FcScriptEngine::Instance().HaltAllTasks();
        FcScriptEngine::Instance().Resume();
    }
}

TEST_F(BaseScreenTest, LeavingTheBaseWhilePausedGivesTheGameBackItsInputAndSound) {
    OpenBase();
    Tap(kKeyP);
    ASSERT_TRUE(Base()->IsPaused());
    // The base is popped with the pause page still open, so leaving must undo the pause without a
    // second press of P.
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
