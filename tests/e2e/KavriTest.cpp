#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;
using testing::HasSubstr;

class KavriTest : public GameTest {
protected:
    /// From the main menu to flight, noting whether the loading screen's title showed on the way. The bar takes a
    /// second and a half to fill however fast the world is built, so the looks cannot miss it.
    [[nodiscard]] bool FlyThroughTheLoadingScreen() {
        const Lettering title{"square721bdexbt_19pt", "Loading"};
        Choose(kNewGame);
        bool loading_showed = false;
        m_flying = Sees([&](const Picture& screen) {
            loading_showed = loading_showed || title.IsIn(screen);
            return ShowsFlight(screen);
        });
        EXPECT_TRUE(loading_showed) << "The flight came without the loading screen before it";
        return m_flying;
    }

    /// Escape opens the PDA once the flight takes commands, which it does a little after it first shows.
    [[nodiscard]] bool OpenPDA() {
        constexpr int kLooksPerPress = 120;
        return PressInFlightUntil("Escape", ShowsPDA, kLooksPerPress);
    }
};

TEST_F(KavriTest, TheMainMenuShowsAndQuitEndsTheGameWithNothingAmiss) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Reads(Menu("Credits")));
}

TEST_F(KavriTest, ANewGameLoadsThroughTheLoadingScreenAndThePDAResumesTheFlightAndQuitsToTheMenu) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(FlyThroughTheLoadingScreen());

    ASSERT_TRUE(OpenPDA());
    Choose(kResume);
    EXPECT_TRUE(Sees(ShowsFlight));

    // Back on the main menu, which takes input again: its Quit ends the game.
    ASSERT_TRUE(OpenPDA());
    Choose(kQuitToMenu);
    m_flying = false;
    QuitFromMenu();
}

TEST_F(KavriTest, ThePDAsStarMapOpensOnTheShipsOwnSystem) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    ASSERT_TRUE(OpenPDA());
    Choose(kStarMap);
    EXPECT_TRUE(Reads(Page("SYSTEM:")));
    QuitFromFlight();
}

TEST_F(KavriTest, ASecondRunStartsFromTheRewrittenSettings) {
    const std::string first_settings = ReadFile("zelk.ini");
    ASSERT_TRUE(Start());
    QuitFromMenu();
    const std::string rewritten = ReadFile("zelk.ini");
    EXPECT_NE(rewritten, first_settings);
    EXPECT_THAT(rewritten, HasSubstr("kavri.icGame"));
    ASSERT_TRUE(Start());
}

}  // namespace
