/*
 * Checks what one pass of the game loop does and in which order, while running, limited in rate,
 * suspended or out of screens. The fixture's fake devices count frames and note calls, its screens
 * note events, and its clock moves only when stepped, so times and counts can be compared exactly.
 * RunFrames moves the clock before each pass; a bare Tick leaves it alone, which shows whether the
 * game itself has slept.
 */
#include "engine/frame/input/InputMapper.h"
#include "engine/sim/client/Client.h"
#include "engine/utils/native/System.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/support/LoopbackDevice.h"

namespace {

using FrameTest = GameTest;

// Makes itself the current client, so that the game finds it, and counts how often it is ticked.
class CountingClient : public FcClient {
public:
    CountingClient() { SetInstance(this); }
    void Tick() override { ++ticks; }

    int ticks = 0;
};

TEST_F(FrameTest, InputAndScriptsComeBeforeTheScreenWhichDrawsInsideTheFrame) {
    StartWith({"A"}, "[Fire]\nKeyboard, Space\n");
    FcInputMapper::Instance().Register(Game().CurrentScreen()->ID(), "Fire", 0, FcInputMapper::PRESSED);
    WritePackage("once", "export Run() call Probe.Act 0 ret");
    scripts.action = [](auto&, auto&) { NotedScreen::events.emplace_back("script"); };
    FcScriptEngine::Instance().StartTask("Once.Run");
    // Forgets the earlier calls at the tick, so that the BeginFrame found at the render must have
    // come between the two.
    NotedScreen::at["A tick"] = [] { Device().Clear(); };
    NotedScreen::at["A render"] = [] { EXPECT_THAT(Device().calls, testing::Contains("BeginFrame")); };

    Input().Press(kKeySpace);
    RunFrames();
    EXPECT_EQ(TakeEvents(), (FtEvents{"A message", "script", "A tick", "A render"}));
    EXPECT_EQ(Device().calls.back(), "EndFrame");
    // One tick from the frame in StartWith and one from the frame above.
    EXPECT_EQ(Sound().ticks, 2);
}

TEST_F(FrameTest, GameQuitsWithoutDrawingOnceItsLastScreenIsGone) {
    StartWith({"A"});
    EXPECT_EQ(FnSystem::Tick(), FnSystem::eTickResult::Continue);
    Game().PopScreen();
    EXPECT_EQ(FnSystem::Tick(), FnSystem::eTickResult::Quit);
    // StartWith drew one frame and the first Tick another; the pass that quits adds none.
    EXPECT_EQ(Device().frames, 2u);
}

TEST_F(FrameTest, FrameRateLimitSkipsEarlyPasses) {
    StartWith({"A"});
    Game().SetFrameRateLimit(30);
    EXPECT_FLOAT_EQ(Game().FrameRateLimit(), 30);
    RunFrames(9);  // The first is 40 ms after the game was made.
    // A limit of 30 asks for 33.3 ms between frames. The passes come at 40, 60 and so on to 200
    // ms, and those at 40, 80, 120, 160 and 200 draw. The 1 is the frame from StartWith.
    EXPECT_EQ(Device().frames, 1u + 5);

    // The clock stands still here, so any limit in force would skip the pass. Taken literally,
    // 1e-7 would mean one frame in ten million seconds.
    for (const float none : {0.0f, 1e-7f, -5.0f}) {
        Game().SetFrameRateLimit(none);
        const uint32_t before = Device().frames;
        Game().Tick();
        EXPECT_EQ(Device().frames, before + 1) << none;
    }
}

TEST_F(FrameTest, SuspendedGameSleepsAndItsTimeStandsStill) {
    StartWith({"A"});
    RunFrames(3);
    TakeEvents();
    Game().OnSuspend();
    // Suspending and restoring are both done twice, yet the screen must hear of each only once.
    Game().OnSuspend();
    EXPECT_TRUE(Device().suspended && Sound().suspended && Input().IsSuspended());

    const uint32_t app_time = FnTimeWin32::AppTime();
    const uint32_t system_time = FnTimeWin32::SystemMilliseconds();
    Game().Tick();
    Game().Tick();
    // The test does not step the clock here: two suspended passes sleep 100 ms each.
    EXPECT_EQ(FnTimeWin32::SystemMilliseconds() - system_time, 200u);
    EXPECT_EQ(FnTimeWin32::AppTime(), app_time);

    Game().OnRestore();
    Game().OnRestore();
    EXPECT_FALSE(Device().suspended || Sound().suspended || Input().IsSuspended());
    EXPECT_EQ(TakeEvents(), (FtEvents{"A suspend", "A resume"}));
    RunFrames(2);
    EXPECT_GT(FnTimeWin32::AppTime(), app_time);
}

TEST_F(FrameTest, SuspendedGameKeepsANetworkClientTickingAndTerminateEndsTheDevice) {
    // Without OnRestore the game stays suspended, which is the state this test is about.
    ASSERT_TRUE(Initialise());
    {
        CountingClient client;
        Game().Tick();
        EXPECT_EQ(client.ticks, 0);

        ASSERT_TRUE(FiNetworkDevice::Create(LoopbackDevice::m_static_class_name));
        FCast<LoopbackDevice>(FiNetworkDevice::Instance())->lobby = true;
        ASSERT_TRUE(client.InitialiseMultiPlayerFromLobby());
        const uint32_t system_time = FnTimeWin32::SystemMilliseconds();
        Game().Tick();
        EXPECT_EQ(client.ticks, 1);
        // With a network client the pass must not sleep, or the client would fall behind.
        EXPECT_EQ(FnTimeWin32::SystemMilliseconds(), system_time);
        client.Terminate();
    }
    Game().Terminate();
    EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
}

TEST_F(FrameTest, ScreenPushedWhileSuspendedIsActivatedOnceBeforeItResumes) {
    Game().PushScreen("A");
    // A pass before initialisation has to be harmless, and must not create the screen's events
    // twice.
    Game().Tick();  // Even before Initialise.
    ASSERT_TRUE(Initialise());
    RunFrames();
    EXPECT_EQ(TakeEvents(), FtEvents{"A create"});

    Game().OnRestore();
    RunFrames();
    EXPECT_EQ(TakeEvents(), (FtEvents{"A activate", "A resume", "A tick", "A render"}));
}

TEST_F(FrameTest, ViewportFollowsAResizedWindow) {
    // The window may move before the game is initialised, and this must do no harm.
    Game().OnMoveWindow();
    Start();
    Device().mode = {800, 500, 32};
    Game().OnMoveWindow();
    EXPECT_THAT(Device().calls, testing::Contains("OnMoveWindow"));
    EXPECT_EQ(FcGraphicsEngine::Instance().Viewport(), (FcGraphicsEngine::sViewport{0, 0, 800, 500}));
}

}  // namespace
