#include <filesystem>
#include <functional>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

using namespace screens;
using testing::HasSubstr;
using testing::StartsWith;

/// The word over the paused game.
const Lettering& Paused() {
    static const Lettering word{"square721bdexbt_19pt", "PAUSED"};
    return word;
}

/// The options page's list: its top and left, and the rows, 20 pixels and a gap of 3 apart.
constexpr int32_t kOptionsTop = Desktop::kHeight / 3 - 30;
constexpr int32_t kOptionRowPitch = 23;
enum eOptionRow { kFullScreen, kResolution, kEffectsVolume };
/// The sliders' track, where the thumb's middle goes from none to all.
constexpr int32_t kTrackLeft = Desktop::kWidth / 2 - 250 + 250 + 19 + 3;
constexpr int32_t kTrackRight = Desktop::kWidth / 2 + 250 - 6 - 3;
/// A slider's thumb is this much brighter than the track on either side of it.
constexpr uint8_t kThumbLevel = 200;

/// Where a slider's thumb stands, from 0 to 1; none when no thumb shows on the row.
std::optional<float> SliderPosition(const Picture& screen, int32_t row) {
    constexpr int32_t kThumbTop = 4;
    constexpr int32_t kThumbBottom = 16;
    const int32_t top = kOptionsTop + row * kOptionRowPitch;
    for (int32_t x = kTrackLeft - 3; x <= kTrackRight + 3; ++x) {
        // The thumb is the first column, from the left, that is bright above and below the track.
        if (screen.Count(kThumbLevel, {x, top + kThumbTop, x + 1, top + kThumbTop + 2}) == 2 &&
            screen.Count(kThumbLevel, {x, top + kThumbBottom - 2, x + 1, top + kThumbBottom}) == 2) {
            constexpr int32_t kThumbHalfWidth = 3;
            return float(x + kThumbHalfWidth - kTrackLeft) / float(kTrackRight - kTrackLeft);
        }
    }
    return std::nullopt;
}

/// The page's buttons stand in the rows of the menus' column, Apply in the sixth.
constexpr int32_t kApplyRow = 5;

/// A focused button is marked with a square at either end of its box, where a plain one is dark.
std::function<bool(const Picture&)> IsButtonMarked(int32_t row) {
    return [row](const Picture& screen) {
        constexpr int32_t kMarkLeft = Desktop::kWidth / 2 - 150 + 12;
        constexpr int32_t kMarkSize = 8;
        const int32_t middle = Desktop::kHeight / 3 + row * 48 + 18;
        const FcRect<int32_t> mark(kMarkLeft, middle - kMarkSize / 2, kMarkLeft + kMarkSize, middle + kMarkSize / 2);
        return 2 * screen.Count(kVisible, mark) > mark.Width() * mark.Height();
    };
}

/// A focused row's label is drawn at full brightness, the others dimmed.
bool IsOptionFocused(const Picture& screen, int32_t row) {
    constexpr uint8_t kFocusedLabel = 240;
    constexpr int32_t kFewestPixels = 20;
    const int32_t top = kOptionsTop + row * kOptionRowPitch;
    return screen.Count(kFocusedLabel, {Desktop::kWidth / 2 - 250, top, Desktop::kWidth / 2 - 13, top + 20}) >
           kFewestPixels;
}

/// The front end and the frame round the flight, as a player meets them.
class MenusStoryTest : public GameTest {
protected:
    /// P pauses once the flight takes commands, which it does a little after it first shows.
    [[nodiscard]] bool Pause() {
        constexpr int kLooksPerPress = 120;
        return PressInFlightUntil(
            "p", [](const Picture& screen) { return Paused().IsIn(screen); }, kLooksPerPress);
    }
};

TEST_F(MenusStoryTest, AnOptionChangedAndAppliedIsInEffectAfterARestart) {
    ASSERT_TRUE(Start());
    Choose(kOptions);
    ASSERT_TRUE(Reads(Menu("Apply")));
    m_desktop.Do({"mousemove", "10", "10"});
    ASSERT_TRUE(Sees([](const Picture& screen) { return SliderPosition(screen, kEffectsVolume) > 0.95f; }));

    // The first key that the page takes gives the list the focus on its first row, whose label lights up; the next
    // two move down to the sound effects, and left turns them down by a tenth a press. Each key waits for what it
    // does, since two taps within one frame are one.
    constexpr int kLooksPerPress = 200;
    ASSERT_TRUE(PressUntil(
        "Down", [](const Picture& screen) { return IsOptionFocused(screen, kFullScreen); }, kLooksPerPress));
    for (const eOptionRow row : {kResolution, kEffectsVolume})
        ASSERT_TRUE(PressUntil(
            "Down", [row](const Picture& screen) { return IsOptionFocused(screen, row); }, kLooksPerPress));
    for (const float level : {0.9f, 0.8f, 0.7f}) {
        ASSERT_TRUE(PressUntil(
            "Left",
            [level](const Picture& screen) {
                const std::optional<float> position = SliderPosition(screen, kEffectsVolume);
                return position && *position > level - 0.05f && *position < level + 0.05f;
            },
            kLooksPerPress));
    }
    // Down through the other rows to Apply, which keeps the options; Escape goes back to the menu.
    constexpr int kLooksPerStep = 50;
    ASSERT_TRUE(PressUntil("Down", IsButtonMarked(kApplyRow), kLooksPerStep));
    m_desktop.Press("Return");
    m_desktop.Press("Escape");
    QuitFromMenu();
    EXPECT_THAT(ReadFile("zelk.ini"), HasSubstr("effects_volume = 0.7"));

    ASSERT_TRUE(Start());
    Choose(kOptions);
    ASSERT_TRUE(Reads(Menu("Apply")));
    m_desktop.Do({"mousemove", "10", "10"});
    EXPECT_TRUE(Sees([](const Picture& screen) {
        const std::optional<float> position = SliderPosition(screen, kEffectsVolume);
        return position && *position > 0.65f && *position < 0.75f;
    }));
    m_desktop.Press("Escape");
    QuitFromMenu();
}

TEST_F(MenusStoryTest, TheFocusedMenuItemStandsOutFromTheOthers) {
    ASSERT_TRUE(Start());
    m_desktop.Do({"mousemove", "10", "10"});
    const auto only = [](int32_t focused) {
        return [focused](const Picture& screen) {
            for (int32_t row = kNewGame; row <= kQuit; ++row)
                if (IsButtonMarked(row)(screen) != (row == focused))
                    return false;
            return true;
        };
    };
    // The first key that the menu takes puts the focus on its first row; the next moves it down. A pointer that is
    // seen to move only once the menu takes keys leaves it without a focus, and the first key places it again.
    constexpr int kLooksPerPress = 200;
    ASSERT_TRUE(PressUntil("Down", only(kNewGame), kLooksPerPress));
    EXPECT_TRUE(PressUntil("Down", only(kMultiplayer), kLooksPerPress));
}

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
