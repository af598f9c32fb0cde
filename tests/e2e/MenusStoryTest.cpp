#include <filesystem>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;
using testing::HasSubstr;
using testing::StartsWith;

constexpr uint8_t kVisible = 24;
/// A part of the display that the PDA covers with its grid and nothing else.
constexpr FcRect<int32_t> kPDAGrid(0, 450, 400, 700);
enum eFlightPDARow { kResume, kStarMap, kOptions, kQuitToMenu };

bool ShowsPDA(const Picture& picture) {
    constexpr int32_t kGridPixels = 8000;
    return picture.Count(kVisible, kPDAGrid) > kGridPixels && !ShowsFlight(picture);
}

/// The word over the paused game.
const Lettering& Paused() {
    static const Lettering word{"square721bdexbt_19pt", "PAUSED"};
    return word;
}

/// The front end and the frame round the flight, as a player meets them.
class MenusStoryTest : public GameTest {
protected:
    /// P pauses once the flight takes commands, which it does a little after it first shows.
    [[nodiscard]] bool Pause() {
        constexpr int kLooksPerPress = 120;
        return Awaits([&] {
            if (ShowsFlight(m_desktop.Look()))
                m_desktop.Press("p");
            for (int look = 0; look < kLooksPerPress; ++look)
                if (Paused().IsIn(m_desktop.Look()))
                    return true;
            return false;
        });
    }
};

TEST_F(MenusStoryTest, ASecondStartSaysTheGameIsRunningAndLeavesTheFirstAlone) {
    ASSERT_TRUE(Start());
    const std::string log = ReadFile("zelk.log");
    ASSERT_THAT(log, HasSubstr("Zelk trace output started"));

    Process second({BesideProgram("loader")}, "second.txt");
    const std::optional<int> status = second.Wait();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_THAT(second.Output(), HasSubstr("Kavri is already running"));

    // The first goes on with its own log, and answers its menu.
    EXPECT_TRUE(m_game->IsRunning());
    EXPECT_THAT(ReadFile("zelk.log"), StartsWith(log));
    QuitFromMenu();
}

TEST_F(MenusStoryTest, WhilePausedEscapeOpensThePDAAndCtrlXQuits) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    ASSERT_TRUE(Pause());
    m_desktop.Press("F12");
    EXPECT_TRUE(Awaits([] { return std::filesystem::exists("shot0000.bmp"); }));

    m_desktop.Press("Escape");
    ASSERT_TRUE(Sees(ShowsPDA));
    Choose(kResume);
    ASSERT_TRUE(Sees(ShowsFlight));

    ASSERT_TRUE(Pause());
    QuitFromFlight();
}

}  // namespace
