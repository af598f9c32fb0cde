#include <filesystem>

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptableBindings.h"
#include "engine/graphics/font/Font.h"
#include "engine/resources/manager/ResourceManager.h"
#include "game/app/client/Client.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/GameApp.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Scripts.h"

namespace {

constexpr std::string_view kScheme =
    "[Game.Quit]\nKeyboard, Q\n"
    "[SpaceFlight.Quit]\nKeyboard, Escape\n"
    "[SpaceFlight.Pause]\nKeyboard, P\n"
    "[SpaceFlight.PDA]\nKeyboard, Tab\n";

/// The moments of a session, as the hooks of the story package record them.
enum eMoment : int32_t {
    SESSION_ENTER = 1,
    GAME_ENTER,
    SPACE_ENTER,
    SYSTEM_ENTER,
    FINAL_SETUP,
    SPACE_EXIT,
    SYSTEM_EXIT,
    SESSION_EXIT,
    ACT,  ///< The act's own script.
};

/// Whole sessions of the game, started by the player as the main menu's script would, with a hook on every moment.
class SessionStoryTest : public GameAppTest {
protected:
    SessionStoryTest() {
        WritePackage("story",
                     "export SessionEnter() pushi8 1 call Probe.Record 1 pop ret\n"
                     "export GameEnter() pushi8 2 call Probe.Record 1 pop ret\n"
                     "export SpaceEnter() pushi8 3 call Probe.Record 1 pop ret\n"
                     "export SystemEnter() pushi8 4 call Probe.Record 1 pop ret\n"
                     "export FinalSetup() pushi8 5 call Probe.Record 1 pop call Probe.Act 0 pop ret\n"
                     "export SpaceExit() pushi8 6 call Probe.Record 1 pop ret\n"
                     "export SystemExit() pushi8 7 call Probe.Record 1 pop ret\n"
                     "export SessionExit() pushi8 8 call Probe.Record 1 pop ret\n"
                     "export Main() pushi8 9 call Probe.Record 1 pop call Probe.Act 0 pop ret\n");
        WriteFile("scripts.ini",
                  "[Session]\nenter[] = story.SessionEnter\nexit[] = story.SessionExit\n"
                  "[Game]\nenter[] = story.GameEnter\n"
                  "[Space]\nenter[] = story.SpaceEnter\nfinal_setup[] = story.FinalSetup\nexit[] = story.SpaceExit\n"
                  "[System]\nenter[] = story.SystemEnter\nexit[] = story.SystemExit\n");
        WriteFile("fonts/square721bdexbt_19pt.zrf", TestFont().Bytes());
        WriteFile("images/gui/gui.image", "size = 4 4\n");
        icSPMasterScreen::SetActPackage("story");
        // Time passes while a world is built, so that its progress ticks draw frames at the loading rate.
        FnSystem::SetEventPump([this] {
            clock.Advance(kLoadingStep);
            return FnSystem::eTickResult::Continue;
        });
    }
    ~SessionStoryTest() override {
        FnSystem::SetEventPump(nullptr);
        icSPMasterScreen::SetActPackage({});
    }

    static constexpr std::chrono::milliseconds kLoadingStep{100};

    /// The game again, as a player starts it once more in the same process.
    void Restart() {
        Game().Terminate();
        FcApp::Destroy();
        FcInputMapper::Destroy();
        FcApp::Create("icGame");
        Start(kScheme);
    }
    /// New game, from the main menu.
    void NewGame() {
        Game().PushScreen("icSPMasterScreen");
        RunFrames(3);
    }
    void BackToMenu() {
        Game().PopScreensTo("icMainMenuScreen");
        RunFrames(1);
        EXPECT_EQ(Stack(), "icMainMenuScreen");
    }
    static bool Flying() { return icClient::Instance() && icClient::Instance()->State() == FcClient::eState::Playing; }

    ScopedScripts scripts;
};

TEST_F(SessionStoryTest, TwoSessionsRunTheirHooksInOrderAndLeaveNothingBehind) {
    Start(kScheme);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        scripts.values.clear();
        const uint32_t frames_before = FCast<RecordingDevice>(FiGraphicsDevice::Instance())->frames;
        NewGame();
        ASSERT_TRUE(Flying());
        EXPECT_EQ(Stack(),
                  "icMainMenuScreen icSPMasterScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen)");
        // The loading screen drew a frame for each step that ticks.
        EXPECT_GE(FCast<RecordingDevice>(FiGraphicsDevice::Instance())->frames - frames_before, 27u);
        EXPECT_EQ(scripts.values,
                  (std::vector<int32_t>{SESSION_ENTER, GAME_ENTER, SYSTEM_ENTER, SPACE_ENTER, ACT, FINAL_SETUP}));

        // The PDA opens over the flight, which waits under it; from there the player leaves for the main menu.
        Tap(kKeyTab);
        EXPECT_EQ(Stack(),
                  "icMainMenuScreen icSPMasterScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen) "
                  "icPDAOverlayManager(icSPFlightPDAScreen)");
        scripts.values.clear();
        icSpaceFlightScreenOverlay::QuitToPDA();
        RunFrames(1);
        EXPECT_EQ(Stack(), "icMainMenuScreen");
        EXPECT_EQ(scripts.values, (std::vector<int32_t>{SPACE_EXIT, SYSTEM_EXIT, SESSION_EXIT}));
        EXPECT_EQ(icCluster::Instance(), nullptr);
        EXPECT_EQ(icFactions::Instance(), nullptr);

        Tap(kKeyQ);
        EXPECT_TRUE(Game().QuitRequested());
        Restart();
    }
}

TEST_F(SessionStoryTest, QuitPressedWhileLoadingIsTakenAndTheWorldStillComesUpWhole) {
    Start(kScheme);
    // The act's script runs in the middle of the build: the player presses quit there.
    scripts.action = [](FcArgs&, FcScriptTask&) { FakeInputDevice::Get().Tap(kKeyQ); };
    NewGame();
    EXPECT_TRUE(Game().QuitRequested());
    EXPECT_NE(icClient::Instance(), nullptr);
    EXPECT_EQ(icClient::LoadProgress().m_pass, icClient::LOAD_IDLE);
}

TEST_F(SessionStoryTest, LeavingTheFlightWhileItsWorldIsBuiltIsKeptUntilItStands) {
    Start(kScheme);
    // The flight's own quit, pressed in the middle of the build: it is not lost, and the world is not pulled down
    // from inside its own build either.
    scripts.action = [](FcArgs&, FcScriptTask&) { FakeInputDevice::Get().Tap(kKeyEscape); };
    NewGame();
    RunFrames(2);
    EXPECT_EQ(Stack().rfind("icMainMenuScreen icSPMasterScreen icSPPlayerBaseScreen", 0), 0u) << Stack();
    EXPECT_EQ(icClient::Instance(), nullptr);
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{SESSION_ENTER, GAME_ENTER, SYSTEM_ENTER, SPACE_ENTER, ACT,
                                                    FINAL_SETUP, SPACE_EXIT, SYSTEM_EXIT}));
}

TEST_F(SessionStoryTest, LeavingAFlightWhoseWorldFailsWhileItIsBuiltEndsTheSessionAsTheFailureDoes) {
    Start(kScheme);
    // The act is missing, so the build fails after the player has pressed quit in one of its frames.
    icSPMasterScreen::SetActPackage("lost");
    bool pressed = false;
    FnSystem::SetEventPump([&] {
        clock.Advance(kLoadingStep);
        if (!pressed && icClient::LoadProgress().m_pass == icClient::LOAD_BUILDING) {
            pressed = true;
            FakeInputDevice::Get().Tap(kKeyEscape);
        }
        return FnSystem::eTickResult::Continue;
    });
    NewGame();
    RunFrames(2);
    ASSERT_TRUE(pressed);
    // Not the base of a session whose world never stood: the main menu, from where a new game is tried again.
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_EQ(icClient::Instance(), nullptr);
    EXPECT_EQ(icCluster::Instance(), nullptr);
}

TEST_F(SessionStoryTest, QuitWhilePausedLeavesForTheBaseWithInputAndSoundBack) {
    Start(kScheme);
    NewGame();
    ASSERT_TRUE(Flying());
    Tap(kKeyP);
    EXPECT_TRUE(FakeSoundDevice::Get().paused);
    EXPECT_TRUE(FcScriptableBindings::Instance().Suspended());
    // The pause lets only the flight's own commands through, and its quit is one of them.
    Tap(kKeyEscape);
    EXPECT_EQ(Stack().rfind("icMainMenuScreen icSPMasterScreen icSPPlayerBaseScreen", 0), 0u) << Stack();
    EXPECT_EQ(icClient::Instance(), nullptr);
    EXPECT_FALSE(FakeSoundDevice::Get().paused);
    EXPECT_FALSE(FcScriptableBindings::Instance().Suspended());
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(SessionStoryTest, PausedGameStillOpensThePDAAndQuits) {
    Start(kScheme);
    NewGame();
    ASSERT_TRUE(Flying());
    Tap(kKeyP);
    ASSERT_NE(Stack().find("icPauseScreen"), std::string::npos) << Stack();

    // The PDA takes the place of the pause screen, and the game stays paused under it.
    Tap(kKeyTab);
    EXPECT_EQ(Stack(),
              "icMainMenuScreen icSPMasterScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen) "
              "icPDAOverlayManager(icSPFlightPDAScreen)");
    EXPECT_TRUE(FakeSoundDevice::Get().paused);
    EXPECT_FALSE(FcScriptableBindings::Instance().Suspended());

    // Back in the flight, the player's pause is on again by itself, and only the pause key ends it.
    Game().PopScreen();
    RunFrames(2);
    ASSERT_NE(Stack().find("icPauseScreen"), std::string::npos) << Stack();
    EXPECT_TRUE(FakeSoundDevice::Get().paused);
    EXPECT_TRUE(FcScriptableBindings::Instance().Suspended());
    Tap(kKeyP);
    EXPECT_EQ(Stack().find("icPauseScreen"), std::string::npos) << Stack();
    EXPECT_FALSE(FakeSoundDevice::Get().paused);

    // A PDA opened over a running flight leaves it running as it closes.
    Tap(kKeyTab);
    ASSERT_NE(Stack().find("icSPFlightPDAScreen"), std::string::npos) << Stack();
    Game().PopScreen();
    RunFrames(2);
    EXPECT_EQ(Stack().find("icPauseScreen"), std::string::npos) << Stack();
    EXPECT_FALSE(FakeSoundDevice::Get().paused);

    // Paused again: the application's own quit is heard.
    Tap(kKeyP);
    ASSERT_NE(Stack().find("icPauseScreen"), std::string::npos) << Stack();
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(SessionStoryTest, OnlyTheFlightShowsNoPointerAndThePauseAndThePDAShowOne) {
    Start(kScheme);
    RunFrames(1);
    EXPECT_TRUE(FakeInputDevice::Get().ShowsPointer()) << Stack();
    NewGame();
    ASSERT_TRUE(Flying());
    RunFrames(1);
    EXPECT_FALSE(FakeInputDevice::Get().ShowsPointer()) << Stack();

    Tap(kKeyP);
    ASSERT_NE(Stack().find("icPauseScreen"), std::string::npos) << Stack();
    EXPECT_TRUE(FakeInputDevice::Get().ShowsPointer());
    Tap(kKeyP);
    ASSERT_EQ(Stack().find("icPauseScreen"), std::string::npos) << Stack();
    EXPECT_FALSE(FakeInputDevice::Get().ShowsPointer());

    Tap(kKeyTab);
    ASSERT_NE(Stack().find("icSPFlightPDAScreen"), std::string::npos) << Stack();
    RunFrames(1);  // The PDA draws from the frame after it is pushed.
    EXPECT_TRUE(FakeInputDevice::Get().ShowsPointer());
    Game().PopScreen();
    RunFrames(2);
    EXPECT_FALSE(FakeInputDevice::Get().ShowsPointer()) << Stack();
}

TEST_F(SessionStoryTest, WorldKeepsBuildingSilentlyBehindAWindowThatLostTheFocus) {
    Start(kScheme);
    // The window loses the focus as the act starts; the final setup looks at the game a few frames later.
    int calls = 0;
    bool building_in_background = false;
    bool sound_paused = false;
    scripts.action = [&](FcArgs&, FcScriptTask&) {
        if (calls++ == 0) {
            Game().OnSuspend();
            return;
        }
        building_in_background = Game().IsLoadingInBackground() && !Game().IsSuspended();
        sound_paused = FakeSoundDevice::Get().paused;
    };
    NewGame();
    EXPECT_TRUE(building_in_background);
    EXPECT_TRUE(sound_paused);
    // Once the world is up the game waits for the window like any other.
    EXPECT_TRUE(Game().IsSuspended());
    EXPECT_FALSE(Game().IsLoadingInBackground());

    Game().OnRestore();
    RunFrames(1);
    EXPECT_FALSE(Game().IsSuspended());
    EXPECT_FALSE(FakeSoundDevice::Get().paused);
    EXPECT_TRUE(Flying());
}

TEST_F(SessionStoryTest, MissingClusterActOrLoadingTextureHangsNothingAndTheNextStartFlies) {
    Start(kScheme);
    struct sCase {
        const char* what;
        const char* file;  ///< Taken away, or null.
        const char* act;   ///< The act's package.
        bool flies;
    };
    const sCase cases[] = {
        {"no cluster", "geog/clusters.ini", "story", false},
        {"no act", nullptr, "lost", false},
        {"no loading texture", "images/gui/gui.image", "story", true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string kept = c.file ? ReadFile(c.file) : std::string();
        if (c.file)
            std::filesystem::remove(c.file);
        icSPMasterScreen::SetActPackage(c.act);
        NewGame();
        RunFrames(2);
        EXPECT_EQ(Flying(), c.flies);
        if (!c.flies) {
            // The failed flight ends the session and the player is back at the main menu, with the world it began
            // gone and the loading's 10 frames a second with it. No network page is left to say it was refused.
            EXPECT_EQ(Stack(), "icMainMenuScreen");
            EXPECT_EQ(icCluster::Instance(), nullptr);
            EXPECT_EQ(icClient::Instance(), nullptr);
            EXPECT_NE(Game().FrameRateLimit(), 10);
            EXPECT_FALSE(FcClient::WasRejected());
            EXPECT_EQ(icClient::LoadProgress().m_pass, icClient::LOAD_IDLE);
        }
        BackToMenu();
        if (c.file)
            WriteFile(c.file, kept);
        icSPMasterScreen::SetActPackage("story");

        NewGame();
        EXPECT_TRUE(Flying());
        BackToMenu();
    }
}

}  // namespace

namespace {

using LoadingScreenTest = GameAppTest;

TEST_F(LoadingScreenTest, BarFillsItsShareOfTheFrameBelowTheMiddleWhichDeveloperModeDrawsWhite) {
    Start("");
    WriteFile("images/gui/gui.image", "size = 32 32\n");
    icClient client;
    icClient::AcquireLoadingResources();
    auto& device = *FCast<RecordingDevice>(FiGraphicsDevice::Instance());
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const auto window = graphics.Viewport();
    struct sCase {
        int32_t width;
        int32_t height;
        int32_t scale;  ///< Of the frame and the bar, which grow with the screen.
        bool developer;
    };
    for (const sCase c : {sCase{640, 480, 1, false}, sCase{640, 480, 1, true}, sCase{1024, 768, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.developer ? " developer" : ""));
        FcDeveloperMode::Enable(c.developer);
        graphics.SetViewport({0, 0, c.width, c.height}, false);
        device.Clear();
        client.PaintLoadingScreen(0.5f);
        ASSERT_GE(device.draws.size(), 2u);
        // The frame is centred, 22 pixels below the line that divides the height at 0.618, and its border of 7
        // lies round it.
        const int32_t frame_left = (c.width - 192 * c.scale) / 2;
        const auto frame_top = static_cast<int32_t>(float(c.height) * 0.61804694f) + 22;
        const auto& corner = device.draws[device.draws.size() - 9].vertices;
        ASSERT_EQ(corner.size(), 4u);
        EXPECT_EQ(corner[0].x, frame_left - 7);
        EXPECT_EQ(corner[0].y, frame_top - 7);
        EXPECT_EQ(corner[3].x - corner[0].x, 7);
        EXPECT_EQ(corner[0].state.b, c.developer ? 1.0f : 0.0f);
        const auto& top_edge = device.draws[device.draws.size() - 8].vertices;
        ASSERT_EQ(top_edge.size(), 4u);
        EXPECT_EQ(top_edge[3].x - top_edge[0].x, 192 * c.scale);
        // Half of the bar's 176 pixels, in the middle of the pulse.
        const auto& bar = device.draws.back().vertices;
        ASSERT_EQ(bar.size(), 4u);
        EXPECT_EQ(bar[1].x, frame_left + 8 * c.scale);
        EXPECT_EQ(bar[1].y, frame_top + 4 * c.scale);
        EXPECT_EQ(bar[2].x, frame_left + (8 + 88) * c.scale);
        EXPECT_EQ(bar[0].y, frame_top + 12 * c.scale);
        // The pulse goes on from load to load, so the bar's red tells where it stands; its green follows.
        const float pulse = (bar[0].state.r - 0.6f) / 0.4f;
        EXPECT_GE(pulse, -1.0f);
        EXPECT_LE(pulse, 1.0f);
        EXPECT_NEAR(bar[0].state.g, 0.749f * pulse + 0.4494f * (1 - pulse), 1e-5f);
        EXPECT_FLOAT_EQ(bar[0].state.b, 0.0f);
    }
    FcDeveloperMode::Enable(false);
    graphics.SetViewport(window, false);
    icClient::ReleaseLoadingResources();
}

TEST_F(LoadingScreenTest, AClientThatEndsWhileLoadingHoldsNoFontOfItsScreen) {
    Start("");
    WriteFile("fonts/square721 bdex bt_19pt.zrf", TestFont().Bytes());
    const FcPtr<FcFont> title = FcResourceManager::Instance().Load<FcFont>("font:/fonts/square721 bdex bt_19pt");
    ASSERT_TRUE(title);
    const uint32_t references = title->ReferenceCount();
    {
        icClient client;
        icClient::AcquireLoadingResources();
        EXPECT_GT(title->ReferenceCount(), references);
    }
    EXPECT_EQ(title->ReferenceCount(), references);
}

}  // namespace
