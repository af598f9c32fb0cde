#include <gtest/gtest.h>

#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/script/ScriptEngine.h"
#include "game/app/screens/Movie.h"
#include "game/app/screens/PDAOverlayManager.h"
#include "game/app/screens/PDAScreens.h"
#include "game/app/skin/ShadyBar.h"
#include "tests/game/app/screens/ScreensFixture.h"
#include "tests/support/FakeMediaDevices.h"

namespace {

class MenusTest : public ScreensTest {
protected:
    MenusTest() {
        WriteFile("html/credits/credits.html", "<body>Made by<br>many<br>people");
        WriteFile("html/prison/ek.html", "<body>Ek speaks");
    }

    void WithMovieDevice(int movie_frames) {
        Configure("movie_device", FcString("FakeMovieDevice"));
        m_movie_frames = movie_frames;
    }
    void StartMenus() {
        StartOnTheMainMenu();
        if (FiMovieDevice::Instance())
            FakeMovieDevice::Get().movie_frames = m_movie_frames;
    }
    static icPDAOverlayManager* PDA() { return FCast<icPDAOverlayManager>(Game().CurrentScreen()); }
    /// Frames until the credits have gone, at most that many.
    int FramesOfCredits(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            RunFrames(1);
            if (!FCast<icCreditScreen>(Game().CurrentScreen()))
                return frame;
        }
        return -1;
    }

    /// A second of fading, in 20 ms frames, and a few more.
    static constexpr int kMusicFadeFrames = 60;

private:
    int m_movie_frames = 3;
};

TEST_F(MenusTest, ThePDAFadesItsPageInAndQuitsToTheMainMenu) {
    StartMenus();
    OpenScreen("icPDAOverlayManager", "icSPMainPDAScreen");
    EXPECT_EQ(Stack(), "icMainMenuScreen icPDAOverlayManager(icSPMainPDAScreen)");
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 2}));
    ASSERT_NE(PDA(), nullptr);
    // The bars are still, so the page fades in at three a second, in 20 ms frames.
    EXPECT_LT(PDA()->Fade(), 0.1f);
    RunFrames(4);
    EXPECT_GT(PDA()->Fade(), 0.1f);
    EXPECT_LT(PDA()->Fade(), 1.0f);
    RunFrames(14);
    EXPECT_EQ(PDA()->Fade(), 1.0f);

    // Another page hides and fades in again; a page that is not a script's keeps the fade.
    Game().AddOverlayScreen("icControlScreen");
    RunFrames(1);
    EXPECT_LT(PDA()->Fade(), 0.1f);
    RunFrames(20);
    Game().AddOverlayScreen("icPauseScreen");
    RunFrames(1);
    EXPECT_EQ(PDA()->Fade(), 1.0f);

    Game().PopScreensTo("icMainMenuScreen");
    RunFrames(2);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 2, 3, 1}));
}

TEST_F(MenusTest, OnlyTheTopPageOfThePDAIsActive) {
    StartMenus();
    OpenScreen("icPDAOverlayManager", "icSPMainPDAScreen");
    Game().AddOverlayScreen("icControlScreen");
    RunFrames(2);
    const auto& pages = PDA()->Overlays();
    // A page without its display has been deactivated.
    EXPECT_EQ(FCast<iiSPGUIScreen>(pages.Head().get())->WindowManager(), nullptr);
    EXPECT_NE(FCast<iiSPGUIScreen>(pages.Tail().get())->WindowManager(), nullptr);
    Game().RemoveLastOverlay();
    RunFrames(2);
    EXPECT_NE(FCast<iiSPGUIScreen>(PDA()->Overlays().Head().get())->WindowManager(), nullptr);
    // Built once more as it came back on top.
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 2, 3, 2}));
}

TEST_F(MenusTest, ThePDAsOwnMovieWithNoInterviewsOnPlaysNothing) {
    WithMovieDevice(1000);
    StartMenus();
    OpenScreen("icPDAOverlayManager", "icSPMainPDAScreen");
    RunFrames(3);
    ASSERT_NE(PDA()->OwnMovie(), nullptr);
    EXPECT_TRUE(PDA()->OwnMovie()->Entries().IsEmpty());
    EXPECT_FALSE(FakeMovieDevice::Get().IsPlaying());
    EXPECT_EQ(FakeMovieDevice::Get().movie, "");
}

TEST_F(MenusTest, ThePDAPlaysTheInterviewsThatAreOnUntilASetMovieTakesOver) {
    WithMovieDevice(1000);
    FcConfig::Instance().SetValue("icGUIMovie", "ek", true);
    StartMenus();
    OpenScreen("icPDAOverlayManager", "icSPMainPDAScreen");
    RunFrames(2);
    EXPECT_EQ(FakeMovieDevice::Get().movie, "\\movies\\ek");
    EXPECT_TRUE(PDA()->IsOwnMovieInUse());

    icPDAOverlayManager::SetMovie(new icMovie, true);
    RunFrames(1);
    EXPECT_EQ(PDA()->OwnMovie(), nullptr);
    EXPECT_FALSE(PDA()->IsOwnMovieInUse());

    // Without a movie to show, the PDA shows none of its own either.
    icPDAOverlayManager::SetMovie(nullptr, false);
    RunFrames(2);
    EXPECT_EQ(PDA()->OwnMovie(), nullptr);
    icPDAOverlayManager::SetMovie(nullptr, true);
    RunFrames(1);
    EXPECT_NE(PDA()->OwnMovie(), nullptr);

    // Leaving the PDA deletes the movie that was set.
    icPDAOverlayManager::SetMovie(new icMovie, true);
    Game().PopScreen();
    RunFrames(2);
    EXPECT_EQ(icPDAOverlayManager::Movie(), nullptr);
}

TEST_F(MenusTest, InterviewsTakeTurnsEachUntilItsTextHasScrolledThrough) {
    WithMovieDevice(100000);
    WriteFile("html/prison/harl.html", "<body>Harl speaks");
    FcConfig::Instance().SetValue("icGUIMovie", "ek", true);
    FcConfig::Instance().SetValue("icGUIMovie", "harl", true);
    StartMenus();
    OpenScreen("icPDAOverlayManager", "icSPMainPDAScreen");
    RunFrames(2);
    const FcString first = FakeMovieDevice::Get().movie;
    ASSERT_TRUE(first == "\\movies\\ek" || first == "\\movies\\harl") << first.CString();
    const icGUIMovie* movie = PDA()->OwnMovie();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->ShownText(), nullptr);
    // The text starts three quarters down its view and climbs 18 pixels a second until it has gone.
    const float seconds = (movie->ShownText()->Length() - movie->Scroll()) / icMovie::kScrollSpeed;
    RunFrames(static_cast<int>(seconds / 0.02f) - 10);
    EXPECT_EQ(FakeMovieDevice::Get().movie, first);
    RunFrames(20);
    EXPECT_NE(FakeMovieDevice::Get().movie, first);
    EXPECT_TRUE(FakeMovieDevice::Get().IsPlaying());
}

TEST_F(MenusTest, AMovieThatAPageChoosesPlaysOnceInThePDAWithTheBarAtItsWidth) {
    WithMovieDevice(100000);
    FcConfig::Instance().SetValue("icGUIMovie", "ek", true);
    StartMenus();
    OpenScreen("icPDAOverlayManager", "icSPMainPDAScreen");
    RunFrames(2);
    ASSERT_TRUE(PDA()->IsOwnMovieInUse());

    const auto call = [](const char* function, FcArgs args) {
        EXPECT_TRUE(FcScriptEngine::Instance().CallFunction(FcString("Gui.") + function, args)) << function;
        return args.ReturnValue().Bool();
    };
    EXPECT_FALSE(call("PlayMovie", FcArgs::Of("", "html:\\html\\prison\\ek", 200)));
    EXPECT_TRUE(call("PlayMovie", FcArgs::Of("\\movies\\outro", "html:\\html\\prison\\ek", 200)));
    const icMovie* movie = icPDAOverlayManager::Movie();
    ASSERT_NE(movie, nullptr);
    EXPECT_STREQ(movie->ClassName(), "icScriptMovie");
    EXPECT_EQ(FakeMovieDevice::Get().movie, "\\movies\\outro");
    EXPECT_EQ(icShadyBar::Vertical().TargetWidth(), 200);
    RunFrames(1);
    EXPECT_EQ(PDA()->OwnMovie(), nullptr);

    // Once its text has gone the movie stops, and nothing else starts in its place.
    ASSERT_NE(movie->ShownText(), nullptr);
    const float seconds = (movie->ShownText()->Length() - movie->Scroll()) / icMovie::kScrollSpeed;
    RunFrames(static_cast<int>(seconds / 0.02f) - 10);
    EXPECT_TRUE(FakeMovieDevice::Get().IsPlaying());
    RunFrames(20);
    EXPECT_FALSE(FakeMovieDevice::Get().IsPlaying());
    EXPECT_EQ(movie->ShownText(), nullptr);
    EXPECT_EQ(icPDAOverlayManager::Movie(), movie);

    // Hidden, the PDA shows neither that movie nor its own; stopped, its own interviews come back.
    EXPECT_TRUE(call("HideMovie", {}));
    RunFrames(2);
    EXPECT_EQ(icPDAOverlayManager::Movie(), nullptr);
    EXPECT_EQ(PDA()->OwnMovie(), nullptr);
    EXPECT_TRUE(call("StopMovie", {}));
    RunFrames(2);
    EXPECT_TRUE(PDA()->IsOwnMovieInUse());
    EXPECT_EQ(FakeMovieDevice::Get().movie, "\\movies\\ek");
}

TEST_F(MenusTest, CreditsRollToTheirEndWithOrWithoutAMovieDevice) {
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device);
        if (device)
            WithMovieDevice(5);
        StartMenus();
        Game().PushScreen("icCreditScreen");
        RunFrames(2);
        ASSERT_NE(FCast<icCreditScreen>(Game().CurrentScreen()), nullptr) << Stack();
        ASSERT_TRUE(FcSoundStreamManager::Instance()->IsPlaying(FcSoundStreamManager::kMusic));
        EXPECT_TRUE(FcScriptEngine::Instance().IsPaused());
        EXPECT_FLOAT_EQ(Game().FrameRateLimit(), icCreditScreen::kFrameRate);
        // One screen height and the text at 50 pixels a second, in 20 ms frames, and then they end at once: no
        // empty screen rolls on after the last line has gone.
        const auto* credits = FCast<icCreditScreen>(Game().CurrentScreen());
        const float rolled_frames = credits->Scroller().Length() / icCreditScreen::kScrollSpeed / 0.02f;
        const int frames = FramesOfCredits(2000);
        EXPECT_GT(frames, 300);
        EXPECT_LE(frames, rolled_frames + 3);
        EXPECT_EQ(Stack(), "icMainMenuScreen");
        // Their music fades out with them.
        RunFrames(kMusicFadeFrames);
        EXPECT_FALSE(FcSoundStreamManager::Instance()->IsPlaying(FcSoundStreamManager::kMusic));
        EXPECT_FALSE(FcScriptEngine::Instance().IsPaused());
        Game().Terminate();
    }
}

TEST_F(MenusTest, CreditsWaitForTheMovieAndTheSkipEndsThemAtOnce) {
    WithMovieDevice(100000);
    StartMenus();
    Game().PushScreen("icCreditScreen");
    RunFrames(2);
    EXPECT_EQ(FakeMovieDevice::Get().movie, icCreditScreen::kMovie);
    EXPECT_EQ(FramesOfCredits(2000), -1);
    FakeMovieDevice::Get().StopPlayback();
    EXPECT_EQ(FramesOfCredits(2), 2);

    Game().PushScreen("icCreditScreen");
    RunFrames(2);
    ASSERT_TRUE(FakeMovieDevice::Get().IsPlaying());
    Tap(kKeySpace);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_FALSE(FakeMovieDevice::Get().IsPlaying());
}

}  // namespace
