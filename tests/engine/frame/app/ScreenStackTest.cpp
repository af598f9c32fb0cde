/*
 * Drives the game's stack of screens with noted screens that log their calls, and compares the
 * logs with the expected order. Requests such as PushScreen() or PopScreen() are queued and
 * carried out in a later frame, so most tests make requests, run a frame and then read the log. A
 * FcScreenOverlayManager on top of the stack runs several overlays at once. The later tests run
 * frames from inside a screen's own call, where carrying out a request at once would delete the
 * screen that is still executing.
 */
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/screens/Errors.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/System.h"
#include "tests/engine/frame/app/GameTest.h"

namespace {

constexpr const char* kManager = "FcScreenOverlayManager";
constexpr const char* kFireScheme = "[Fire]\nKeyboard, Space\n";

class ScreenStackTest : public GameTest {
protected:
    // Lets ProgressTick() run a whole frame while another is in progress, which the tests of
    // nested frames rely on.
    ScreenStackTest() { FnSystem::TickRecursionEnable(); }

    // Valid only while a manager is the current screen, as the cast is dereferenced unchecked.
    static FcScreenOverlayManager& Manager() { return *FCast<FcScreenOverlayManager>(Game().CurrentScreen()); }
    static void ListenForFire(const FiScreen& screen) {
        FcInputMapper::Instance().Register(screen.ID(), "Fire", 0, FcInputMapper::PRESSED);
    }

    FtEvents EventsOfAFrame() {
        RunFrames();
        return TakeEvents();
    }

    void AddOverlays(std::initializer_list<const char*> overlays) {
        for (const char* overlay : overlays)
            Game().AddOverlayScreen(overlay);
    }
};

TEST_F(ScreenStackTest, OnlyTheScreenThatEndsUpOnTopIsActivated) {
    Start();
    Game().SetScreen("A");
    Game().PushScreen("B");
    // Nothing is on the stack until a frame carries the requests out.
    EXPECT_EQ(Stack(), "");
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"A create", "B create", "B activate", "B tick", "B render"}));

    Game().PushScreen("C");
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"C create", "B deactivate", "C activate", "C tick", "C render"}));

    Game().PopScreensTo("A");
    // B is uncovered for a moment on the way down to A, but is deleted without being activated.
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"C deactivate", "C delete", "B delete", "A activate", "A tick", "A render"}));

    Game().SetScreen("B");
    // The old screen is gone before the new one is created, so the two do not exist side by side.
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"A deactivate", "A delete", "B create", "B activate", "B tick", "B render"}));

    // Names are matched by case: "b" is not found, so B is popped too, and the empty stack asks
    // the game to quit.
    Game().PopScreensTo("b");
    RunFrames();
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(ScreenStackTest, RefusedRequestSignalsAnErrorAndChangesNothing) {
    const std::pair<std::function<void()>, uint32_t> cases[] = {
        {[] { Game().PushScreen("Unknown"); }, FrameError::kInvalidArgument},
        {[] { Game().PushScreen("FcMainApp"); }, FrameError::kInvalidArgument},
        {[] { Game().AddOverlayScreen("B"); }, FrameError::kInvalidState},
        {[] { Game().RemoveLastOverlay(); }, FrameError::kInvalidState},
        {[] { Game().RemoveOverlaysAfter("B"); }, FrameError::kInvalidState},
    };
    Start();
    Game().PopScreen();
    RunFrames();
    EXPECT_EQ(FDebugLastError(), FrameError::kInvalidState);

    for (const auto& [request, error] : cases) {
        // Puts an ordinary screen on top for each request. The overlay requests are refused
        // because A is no overlay manager, and the push queued before the refusal still goes
        // through.
        Game().PushScreen("A");
        request();
        EXPECT_THAT(EventsOfAFrame(), testing::Contains("A activate"));
        EXPECT_EQ(FDebugLastError(), error);
        EXPECT_STREQ(Game().CurrentScreen()->ClassName(), "A");
    }
}

TEST_F(ScreenStackTest, OverlaysRunTogetherFromTheBottomUp) {
    Start();
    Game().SetScreen(kManager);
    AddOverlays({"A", "B"});
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"A create", "B create", "A activate", "B activate", "A tick", "B tick",
                                          "A render", "B render"}));
    EXPECT_STREQ(Manager().TopmostScreen()->ClassName(), "B");
    // A base class matches as well, so asking for FiScreen gives the topmost overlay whatever its
    // class.
    EXPECT_EQ(Manager().TopOfClass("FiScreen"), Manager().Top());
    EXPECT_EQ(Manager().TopOfClass("A"), Manager().Overlays().Head().get());
    EXPECT_EQ(Manager().TopOfClass("C"), nullptr);

    Manager().SendMessage(FMakePtr<FmInputButton>());
    Game().OnSuspend();
    Game().OnRestore();
    EXPECT_EQ(TakeEvents(), (FtEvents{"A message", "B message", "A suspend", "B suspend", "A resume", "B resume"}));

    Game().RemoveLastOverlay();
    // A has been active all along, yet is activated again on becoming the topmost overlay.
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"B deactivate", "B delete", "A activate", "A tick", "A render"}));

    AddOverlays({"B", "C"});
    EventsOfAFrame();
    Game().RemoveOverlaysAfter("A");
    // Unlike RemoveLastOverlay(), this deletes from the top down without deactivating the overlays
    // first.
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"C delete", "B delete", "A activate", "A tick", "A render"}));

    // Remove() acts at once and hands the overlay to the caller, so A is deactivated but not
    // deleted. Removing it a second time finds nothing.
    std::unique_ptr<FiScreen> removed = Manager().Remove(Manager().Top());
    EXPECT_EQ(TakeEvents(), FtEvents{"A deactivate"});
    EXPECT_EQ(Manager().Remove(removed.get()), nullptr);
    // Without overlays the manager itself counts as the topmost screen.
    EXPECT_EQ(Manager().TopmostScreen(), &Manager());
}

TEST_F(ScreenStackTest, UnregisterInputFindsAStackedScreenOrAnOverlayOfTheTopOne) {
    StartWith({"A", kManager}, kFireScheme);
    AddOverlays({"B", "C"});
    EventsOfAFrame();
    ListenForFire(*Game().Screens().Tail());
    for (const auto& overlay : Manager().Overlays())
        ListenForFire(*overlay);

    // A is on the stack, B is an overlay of the manager, and "Unknown" is neither and does no
    // harm. C is not named, so it alone still gets the button.
    for (const char* name : {"A", "B", "Unknown"})
        Game().UnregisterInput(name);
    Input().Press(kKeySpace);
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"C message", "B tick", "C tick", "B render", "C render"}));
}

TEST_F(ScreenStackTest, DroppedRequestsDeleteTheirScreens) {
    StartWith({"A", "A"});
    // Runs while the pop is being carried out, with the push of B still waiting. Clearing drops
    // that push, and the push of C made afterwards stands.
    NotedScreen::at["A delete"] = [] {
        Game().ClearAllScreens();
        Game().PushScreen("C");
    };
    Game().PopScreen();
    Game().PushScreen(FiScreen::CreateScreenInstance("B"));
    EXPECT_THAT(EventsOfAFrame(), testing::Contains("B delete"));
    EXPECT_EQ(Stack(), "C");

    Game().PushScreen(FiScreen::CreateScreenInstance("B"));
    Game().Terminate();
    // B was created by the test but never reached the stack. The waiting request owns it, so
    // Terminate() has to delete it.
    EXPECT_EQ(TakeEvents(), (FtEvents{"B create", "C deactivate", "C delete", "B delete"}));
}

TEST_F(ScreenStackTest, FramesInsideAScreensCallLeaveEveryRequestUntilItReturns) {
    StartWith({"A", "B"});
    NotedScreen::at["B tick"] = [] {
        Game().PushScreen("C");
        Game().PopScreen();
        Game().PushScreen(kManager);
        Game().AddOverlayScreen("C");
        FnSystem::ProgressTick();
        EXPECT_EQ(Stack(), "A B");
    };
    // The nested frame ticks and renders B in full before the outer one goes on to render, hence
    // two ticks followed by two renders.
    EXPECT_EQ(EventsOfAFrame(), (FtEvents{"B tick", "B tick", "B render", "B render"}));
    EXPECT_EQ(Stack(), "A B");

    RunFrames();
    // The requests are carried out in the order they were made: C is pushed and popped again, then
    // the manager comes and takes the other C as its overlay.
    EXPECT_EQ(Stack(), std::string("A B ") + kManager + "(C)");
    EXPECT_FALSE(Game().QuitRequested());
}

TEST_F(ScreenStackTest, NoRequestDeletesAnOverlayDuringItsOwnCall) {
    const std::function<void()> requests[] = {
        [] { Game().RemoveLastOverlay(); }, [] { Game().RemoveOverlaysAfter("A"); }, [] { Game().PopScreen(); },
        [] { Game().SetScreen("C"); },      [] { Game().PopScreensTo("C"); },
    };
    StartWith({"C"}, kFireScheme);
    for (const char* event : {"B activate", "B tick", "B render", "B message"}) {
        for (const auto& request : requests) {
            SCOPED_TRACE(event);
            NotedScreen::at[event] = [&request] {
                request();
                FnSystem::ProgressTick();
                // Some requests leave their manager on the stack for the next turn, so only the
                // end of the stack is compared.
                EXPECT_THAT(Stack(), testing::EndsWith("(A B)"));
            };
            Game().PushScreen(kManager);
            AddOverlays({"A", "B"});
            RunFrames();
            // A request made during the frame above waits for the next one, so the manager is
            // still on top and B can be given the key. Tap() then delivers the message and lets
            // the waiting request run.
            ListenForFire(*Manager().Top());
            Tap(kKeySpace);
            EXPECT_THAT(TakeEvents(), testing::Contains("B delete"));
        }
    }
}

TEST_F(ScreenStackTest, FrameInsideAConstructorNeitherQuitsNorOvertakesThePush) {
    Start();
    // This frame runs while the stack is still empty and A is half built. It must not take that
    // for the end of the game, nor let B get in below A.
    NotedScreen::at["A create"] = [] { FnSystem::ProgressTick(); };
    Game().PushScreen("A");
    Game().PushScreen("B");
    RunFrames();
    EXPECT_EQ(Stack(), "A B");
    EXPECT_FALSE(Game().QuitRequested());
}

}  // namespace
