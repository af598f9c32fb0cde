/*
 * Plays movies on a fake device and watches the screen that FcMovie::Play() puts on the stack.
 * While that screen is in front, scripts, the game timer and sound are held; when the movie ends,
 * fails or is skipped, the screen leaves and the game goes on. The fixture names the device in the
 * configuration, so a test that wants another has to change it before StartWith().
 */
#include "engine/frame/app/Movie.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/support/FakeMediaDevices.h"

namespace {

class MovieScreenTest : public GameTest {
protected:
    MovieScreenTest() { Configure("movie_device", FcString("FakeMovieDevice")); }

    static FakeMovieDevice& Player() { return FakeMovieDevice::Get(); }

    static void ExpectGameHeld(bool held) {
        EXPECT_EQ(FcScriptEngine::Instance().IsPaused(), held);
        EXPECT_EQ(FnTimeWin32::IsGameTimerRunning(), !held);
        EXPECT_EQ(Sound().suspended, held);
        EXPECT_FLOAT_EQ(Game().FrameRateLimit(), held ? 150 : 0);
    }
};

TEST_F(MovieScreenTest, GameIsHeldUntilThePlayerSkipsTheMovie) {
    StartWith({"A"}, "[Game.MovieSkip]\nKeyboard, Escape\n");
    // The timer has to be running beforehand, or its stopping and restarting could not be
    // observed.
    FnTimeWin32::GameTimerStart();
    Player().movie_frames = 100;
    FcMovie::Play("movie:/intro", true);
    RunFrames(2);
    EXPECT_EQ(Player().movie, "movie:/intro");
    EXPECT_TRUE(Player().option);
    EXPECT_EQ(Player().viewport, FcRect<int32_t>(0, 0, 640, 480));
    EXPECT_EQ(Player().frames_shown, 2);
    ExpectGameHeld(true);

    // Coming back from suspension must not release what the movie still holds.
    Game().OnSuspend();
    Game().OnRestore();
    ExpectGameHeld(true);

    Tap(kKeyEscape);
    RunFrames();
    EXPECT_EQ(Stack(), "A");
    ExpectGameHeld(false);
}

TEST_F(MovieScreenTest, ScreenGoesWhenItsMovieEndsOrCannotBePlayed) {
    StartWith({"A", "B"});
    // The turns share one stack, and each expects to begin with "A B". "pop" takes B away as well,
    // so it has to come last.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"intro", 3, "A B"}, {"broken", 0, "A B"}, {"pop", 3, "A"}};
    for (const auto& [movie, frames, stack] : cases) {
        Player().movie_frames = frames;
        FcMovie::Play(movie, false);
        RunFrames(frames + 1);
        EXPECT_EQ(Stack(), "A B cMovieScreen") << movie;
        RunFrames();
        EXPECT_EQ(Stack(), stack) << movie;
    }
}

TEST_F(MovieScreenTest, CoveredMovieScreenLeavesTheSkipToTheScreenOnTop) {
    StartWith({"A"}, "[Game.MovieSkip]\nKeyboard, Escape\n");
    FcMovie::Play("intro", false);
    Game().PushScreen("B");
    RunFrames();
    EXPECT_EQ(Stack(), "A cMovieScreen B");

    // The screen on top shows a movie of its own in a window.
    Player().Play("window", false, false);
    // Both movies use the same device, so a covered screen that still answered Escape would stop
    // the movie of the screen on top.
    Tap(kKeyEscape);
    RunFrames();
    EXPECT_TRUE(Player().IsPlaying());
}

TEST_F(MovieScreenTest, WithoutADeviceNothingIsShown) {
    Configure("movie_device", FcString());
    StartWith({"A"});
    FcMovie::Play("intro", false);
    RunFrames();
    EXPECT_EQ(Stack(), "A");
}

}  // namespace
