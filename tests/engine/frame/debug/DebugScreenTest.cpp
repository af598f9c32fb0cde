/*
 * Turns on the debug displays with their keys and compares the text drawn over a running game. The
 * fixture starts screen A, binds the keys and enables developer mode. SteadyFrame() then steps the
 * clock by hand, which makes frame rates and timings exact enough to compare.
 */
#include "engine/utils/config/DeveloperMode.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/engine/frame/debug/Picture.h"

using testing::Contains;
using testing::EndsWith;
using testing::Not;

namespace {

class DebugScreenTest : public GameTest {
protected:
    DebugScreenTest() {
        StartWith({"A"},
                  "[Game.DevToggleProfile]\nKeyboard, P\n[Game.DevToggleStatistics]\nKeyboard, S\n"
                  "[Game.DevToggleTasks]\nKeyboard, T\n");
        FcDeveloperMode::Enable(true);
    }

    /// The last of enough frames of 30 ms for the smoothed frame time to settle.
    FtPicture SteadyFrame() {
        for (int frame = 0; frame < 8; ++frame) {
            // Clearing in each turn leaves the last frame alone in the picture. Steps of 30 ms
            // settle at 1000 / 30, shown as 33 fps.
            Device().Clear();
            clock.Advance(std::chrono::milliseconds(30));
            Game().Tick();
        }
        return TakePicture(Device());
    }
};

TEST_F(DebugScreenTest, FrameRateAndScreensAreListedWithTheOneInFrontWhite) {
    EXPECT_EQ(SteadyFrame(), (FtPicture{"white 548,5 33fps", "white 5,463 A"}));

    Game().PushScreen("FcScreenOverlayManager");
    Game().AddOverlayScreen("B");
    Game().AddOverlayScreen("C");
    // The stack is listed upwards from y = 463 in steps of 12 pixels, with overlays indented by 10
    // below their manager's name in the order of the stack. Only the topmost overlay is white; the
    // manager is grey like the covered screen.
    EXPECT_EQ(SteadyFrame(), (FtPicture{"white 548,5 33fps", "grey 5,463 A", "grey 5,451 FcScreenOverlayManager",
                                        "grey 15,439 B", "white 15,427 C"}));
}

TEST_F(DebugScreenTest, ProfileKeyGoesThroughRunTimeAndLoadTime) {
    const FtPicture plain = SteadyFrame();
    Tap(kKeyP);
    const FtPicture run_time = SteadyFrame();
    EXPECT_EQ(run_time.front(), "white 350,20 Run-timeprofile");
    EXPECT_THAT(run_time, Contains(EndsWith(" Gametick")));
    EXPECT_THAT(run_time, Contains(EndsWith(" Inputmapper")));
    // The clock moves between ticks and stands still during them, so no section takes any time and
    // the full 30 ms are left over.
    EXPECT_THAT(run_time, Contains(EndsWith(" 30ms"))) << "On a stepped clock the whole frame is untimed";

    Tap(kKeyP);
    const FtPicture load_time = SteadyFrame();
    EXPECT_EQ(load_time.front(), "white 350,20 Load-timeprofile");
    EXPECT_THAT(load_time, Not(Contains(EndsWith(" Inputmapper"))));

    // A third press turns the profile off again and completes the round.
    Tap(kKeyP);
    EXPECT_EQ(SteadyFrame(), plain);
}

TEST_F(DebugScreenTest, SwitchWorksButShowsNothingOutsideDeveloperMode) {
    FcDeveloperMode::Enable(false);
    // The key is obeyed here even though nothing appears; the statistics show up as soon as
    // developer mode is back on.
    Tap(kKeyS);
    EXPECT_EQ(SteadyFrame(), FtPicture{});

    FcDeveloperMode::Enable(true);
    const FtPicture picture = SteadyFrame();
    EXPECT_EQ(picture.front(), "white 50,50 Statistics:");
    EXPECT_THAT(picture, Contains(EndsWith(" Stringcount=")));
}

TEST_F(DebugScreenTest, TasksAreListedTenPixelsApart) {
    WritePackage("jobs", "export Wait() ret");
    FcScriptEngine& engine = FcScriptEngine::Instance();
    // The function returns at once, so the tasks are suspended to keep them alive until they are
    // listed.
    for (int i = 0; i < 2; ++i)
        engine.SuspendTask(engine.StartTask("Jobs.Wait"));
    Tap(kKeyT);
    EXPECT_THAT(SteadyFrame(), testing::ElementsAre(testing::_, testing::_, testing::MatchesRegex("white .*,50 .*Wait"),
                                                    testing::MatchesRegex("white .*,60 .*Wait")));
}

}  // namespace
