#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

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

/// The pause screen's tint covers the display much as the PDA's grid does, so the word tells one from the other.
bool PausedFlight(const Picture& screen) {
    return Paused().IsIn(screen);
}
bool PDAOverThePause(const Picture& screen) {
    return ShowsPDA(screen) && !Paused().IsIn(screen);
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

/// A focused button is marked with a square at either end of its box, where a plain one is dark. The marks stand
/// level with its line of text, which the box holds at its top: half the menu font's 16 pixels below it.
std::function<bool(const Picture&)> IsButtonMarked(int32_t row) {
    return [row](const Picture& screen) {
        constexpr int32_t kMarkLeft = Desktop::kWidth / 2 - 150 + 12;
        constexpr int32_t kMarkSize = 8;
        constexpr int32_t kLineMiddle = 8;
        const int32_t middle = Desktop::kHeight / 3 + row * 48 + kLineMiddle;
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

/// A focused row's label has a mark in front of its text, in the bright orange that nothing else there is drawn in.
std::function<bool(const Picture&)> IsOptionMarked(int32_t row, int32_t window_left, int32_t window_top) {
    return [=](const Picture& screen) {
        constexpr int32_t kMarkLeft = 2;
        constexpr int32_t kMarkSize = 8;
        constexpr int32_t kFewestPixels = kMarkSize * kMarkSize / 2;
        const int32_t top = window_top + kOptionsTop + row * kOptionRowPitch;
        const int32_t left = window_left + Desktop::kWidth / 2 - 250 + kMarkLeft;
        return screen.Count(screens::kBright, {left, top, left + kMarkSize, top + 20}) >= kFewestPixels;
    };
}

/// A ticked check box is filled in its middle, where an empty one shows the page's dark ground.
std::function<bool(const Picture&)> IsTicked(int32_t row, int32_t window_left, int32_t window_top) {
    return [=](const Picture& screen) {
        constexpr int32_t kBoxMiddle = 250 + 19 + 8;
        constexpr int32_t kFewestPixels = 8;
        const int32_t middle = window_top + kOptionsTop + row * kOptionRowPitch + 10;
        const int32_t left = window_left + Desktop::kWidth / 2 - 250 + kBoxMiddle;
        return screen.Count(screens::kBright, {left - 2, middle - 2, left + 2, middle + 2}) >= kFewestPixels;
    };
}

/// What the sound device has played so far, as its wave writer keeps it: 16-bit samples, the channels interleaved.
struct sRecording {
    uint32_t channels = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;

    /// The loudest sample of the last seconds, from 0 to 1; 0 while the recording is not that long.
    [[nodiscard]] double LoudestOfLast(double seconds) const {
        const auto count = static_cast<size_t>(seconds * rate * channels);
        if (count == 0 || samples.size() < count)
            return 0;
        int32_t loudest = 0;
        for (size_t i = samples.size() - count; i < samples.size(); ++i)
            loudest = std::max(loudest, std::abs(int32_t{samples[i]}));
        return loudest / 32768.0;
    }
};

/// The writer puts its header first and fills in the sizes only as it closes, so the samples are all that follow
/// the "data" chunk's header. An empty recording while there is none yet, or while its format is not read.
sRecording ReadRecording(const std::string& path) {
    const std::string bytes = ReadFile(path);
    const auto little = [&](size_t at, size_t width) {
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
        return value;
    };
    sRecording recording;
    const size_t format = bytes.find("fmt ");
    const size_t data = bytes.find("data");
    constexpr size_t kChunkHeader = 8;
    constexpr uint32_t kBitsPerSample = 16;
    if (format == std::string::npos || data == std::string::npos || data < format ||
        little(format + kChunkHeader + 14, 2) != kBitsPerSample)
        return recording;
    recording.channels = little(format + kChunkHeader + 2, 2);
    recording.rate = little(format + kChunkHeader + 4, 4);
    const size_t first = data + kChunkHeader;
    recording.samples.resize((bytes.size() - first) / sizeof(int16_t));
    std::memcpy(recording.samples.data(), bytes.data() + first, recording.samples.size() * sizeof(int16_t));
    return recording;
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

/// The game's window, of the size that its settings give, in the middle of a desktop larger than itself.
class WindowOnALargerDesktopTest : public GameTest {
protected:
    static constexpr int32_t kDesktopWidth = 1280;
    static constexpr int32_t kDesktopHeight = 1024;
    static constexpr int32_t kWindowLeft = (kDesktopWidth - Desktop::kWidth) / 2;
    static constexpr int32_t kWindowTop = (kDesktopHeight - Desktop::kHeight) / 2;

    WindowOnALargerDesktopTest() : GameTest(kDesktopWidth, kDesktopHeight) {}

    /// Moves the pointer to a point of the window.
    void Point(int32_t x, int32_t y) const {
        m_desktop.Do({"mousemove", std::to_string(kWindowLeft + x), std::to_string(kWindowTop + y)});
    }
    /// Chooses a row of a menu column, as Choose does in a window that covers the desktop; by default the window
    /// is of the desktop's size.
    void ChooseInWindow(int32_t row, int32_t width = Desktop::kWidth, int32_t height = Desktop::kHeight) {
        Point(kPointerRest, kPointerRest);
        const Picture before = m_desktop.Look();
        Point(width / 2, height / 3 + kFirstRowMiddle - Desktop::kHeight / 3 + row * kRowHeight);
        EXPECT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(before) > 0; }));
        m_desktop.Press("Return");
    }
    /// Where the pointer goes out of the way, in the window's top left corner, where the game draws it and nothing
    /// else.
    static constexpr int32_t kPointerRest = 10;
    static bool ShowsPointerAtRest(const Picture& screen) {
        constexpr int32_t kArrowWidth = 8;
        constexpr int32_t kArrowHeight = 12;
        constexpr int32_t kFewestPixels = 10;
        const int32_t left = kWindowLeft + kPointerRest;
        const int32_t top = kWindowTop + kPointerRest;
        return screen.Count(screens::kBright, {left, top, left + kArrowWidth, top + kArrowHeight}) >= kFewestPixels;
    }
    /// Something drawn in the desktop's bottom right corner, beyond the window: there the PDA's pages print the
    /// game's version once the picture covers the desktop.
    static bool ShowsInDesktopCorner(const Picture& screen) {
        constexpr int32_t kCorner = 100;
        constexpr int32_t kFewestPixels = 10;
        return screen.Count(kVisible, {kDesktopWidth - 2 * kCorner, kDesktopHeight - kCorner / 2, kDesktopWidth,
                                       kDesktopHeight}) > kFewestPixels;
    }
};

TEST_F(WindowOnALargerDesktopTest, FullScreenAppliedFromTheWindowCoversTheDesktopAtOnce) {
    ASSERT_TRUE(Start());
    ChooseInWindow(kOptions);
    ASSERT_TRUE(Reads(Menu("Apply")));
    EXPECT_FALSE(ShowsInDesktopCorner(m_desktop.Look()));

    // The pointer moved on the page leaves it without a focus, and the first key after that puts it on the first
    // row, full screen, which Return ticks; Apply puts it in place at once.
    Point(kPointerRest, kPointerRest);
    ASSERT_TRUE(Sees(ShowsPointerAtRest));
    constexpr int kLooksPerPress = 200;
    ASSERT_TRUE(PressUntil("Down", IsOptionMarked(kFullScreen, kWindowLeft, kWindowTop), kLooksPerPress));
    ASSERT_TRUE(PressUntil("Return", IsTicked(kFullScreen, kWindowLeft, kWindowTop), kLooksPerPress));
    ChooseInWindow(kApplyRow);
    EXPECT_TRUE(Sees(ShowsInDesktopCorner));
    QuitFromFlight();
}

/// Where a page lays out its column of buttons on a display of some size, placed somewhere on the desktop: the main
/// menu and the options from a third of the way down, the network page from the middle, a row every 48 pixels, each
/// button 300 wide about the middle. A button's text stands at the top of its box.
struct sDisplayArea {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};
enum eColumnStart { kFromAThird = 3, kFromTheMiddle = 2 };
/// Where the full-screen picture is not sharp enough for the lettering to be read, the line of the button's text:
/// bright pixels across the box's top, where the rows of another layout would leave a gap.
std::function<bool(const Picture&)> ShowsButtonTextAt(const sDisplayArea& area, eColumnStart start, int32_t row) {
    return [=](const Picture& screen) {
        constexpr int32_t kHalfLine = 100;
        constexpr int32_t kTextHeight = 20;
        constexpr int32_t kFewestPixels = 30;
        const int32_t middle = area.left + area.width / 2;
        const int32_t top = area.top + area.height / start + row * 48;
        return screen.Count(screens::kBright, {middle - kHalfLine, top, middle + kHalfLine, top + kTextHeight}) >=
               kFewestPixels;
    };
}

std::function<bool(const Picture&)> IsLaidOutFor(const sDisplayArea& area, const char* text, eColumnStart start,
                                                 int32_t row) {
    return [=](const Picture& screen) {
        constexpr int32_t kButtonWidth = 300;
        constexpr int32_t kButtonHeight = 36;
        constexpr int32_t kSlack = 4;
        const int32_t left = area.left + area.width / 2 - kButtonWidth / 2;
        const int32_t top = area.top + area.height / start + row * 48;
        return Lettering("ocrb_18pt", text)
            .Find(screen, {left - kSlack, top - kSlack, left + kButtonWidth, top + kButtonHeight})
            .has_value();
    };
}

TEST_F(WindowOnALargerDesktopTest, AResolutionAppliedInAWindowResizesItAndEveryPageFollows) {
    ASSERT_TRUE(Start());
    ChooseInWindow(kOptions);
    ASSERT_TRUE(Reads(Menu("Apply")));

    // The resolution row goes down from the window's own 1024x768 to 800x600, and Apply gives the window that size
    // at once, where it stands, and keeps it for the next start. Every page shown after it is laid out for it.
    Point(kPointerRest, kPointerRest);
    ASSERT_TRUE(Sees(ShowsPointerAtRest));
    constexpr int kLooksPerPress = 200;
    ASSERT_TRUE(PressUntil("Down", IsOptionMarked(kFullScreen, kWindowLeft, kWindowTop), kLooksPerPress));
    ASSERT_TRUE(PressUntil("Down", IsOptionMarked(kResolution, kWindowLeft, kWindowTop), kLooksPerPress));
    const Lettering smaller("square721bdexbt_8pt", "800x600x32");
    ASSERT_TRUE(PressUntil(
        "Left", [&](const Picture& screen) { return smaller.IsIn(screen); }, kLooksPerPress));
    ChooseInWindow(kApplyRow);
    constexpr int32_t kWidth = 800;
    constexpr int32_t kHeight = 600;
    const sDisplayArea window{kWindowLeft, kWindowTop, kWidth, kHeight};
    EXPECT_TRUE(Sees(IsLaidOutFor(window, "Apply", kFromAThird, kApplyRow)));

    // The main menu letters its rows smaller on a smaller display, so it is read by where its first row stands.
    m_desktop.Press("Escape");
    EXPECT_TRUE(Sees(ShowsButtonTextAt(window, kFromAThird, kNewGame))) << "the main menu";
    ChooseInWindow(kMultiplayer, kWidth, kHeight);
    EXPECT_TRUE(Sees(IsLaidOutFor(window, "Join", kFromTheMiddle, 0))) << "the network page";
    m_desktop.Press("Escape");
    EXPECT_TRUE(Sees(ShowsButtonTextAt(window, kFromAThird, kNewGame)));
    QuitFromFlight();
    const std::string settings = ReadFile("zelk.ini");
    EXPECT_THAT(settings, HasSubstr("width = 800"));
    EXPECT_THAT(settings, HasSubstr("height = 600"));
}

TEST_F(WindowOnALargerDesktopTest, FullScreenAtAnotherResolutionLaysOutEveryPageAfresh) {
    ASSERT_TRUE(Start());
    ChooseInWindow(kOptions);
    ASSERT_TRUE(Reads(Menu("Apply")));

    // Full screen, at the desktop's own 1280x1024 rather than the window's 1024x768.
    Point(kPointerRest, kPointerRest);
    ASSERT_TRUE(Sees(ShowsPointerAtRest));
    constexpr int kLooksPerPress = 200;
    ASSERT_TRUE(PressUntil("Down", IsOptionMarked(kFullScreen, kWindowLeft, kWindowTop), kLooksPerPress));
    ASSERT_TRUE(PressUntil("Return", IsTicked(kFullScreen, kWindowLeft, kWindowTop), kLooksPerPress));
    ASSERT_TRUE(PressUntil("Down", IsOptionMarked(kResolution, kWindowLeft, kWindowTop), kLooksPerPress));
    // From the window's 1024x768x32 four steps on: 1152x864, 1280x720, 1280x960 and 1280x1024, each of 32 bits. Each
    // step waits for the row's text to change.
    const FcRect<int32_t> value_box(kWindowLeft + Desktop::kWidth / 2 + 19, kWindowTop + kOptionsTop + kOptionRowPitch,
                                    kWindowLeft + Desktop::kWidth / 2 + 250,
                                    kWindowTop + kOptionsTop + kOptionRowPitch + 20);
    constexpr int32_t kStepsToTheDesktopsMode = 4;
    for (int32_t step = 0; step < kStepsToTheDesktopsMode; ++step) {
        const Picture before = m_desktop.Look();
        ASSERT_TRUE(PressUntil(
            "Right",
            [&](const Picture& screen) {
                for (int32_t y = value_box.top; y < value_box.bottom; ++y)
                    for (int32_t x = value_box.left; x < value_box.right; ++x)
                        if (std::abs(int(screen.Level(x, y)) - int(before.Level(x, y))) > 100)
                            return true;
                return false;
            },
            kLooksPerPress));
    }
    ChooseInWindow(kApplyRow);

    // The page that applied it is built again for the new display, and so is each page after it.
    const sDisplayArea screen{0, 0, kDesktopWidth, kDesktopHeight};
    EXPECT_TRUE(Sees(IsLaidOutFor(screen, "Apply", kFromAThird, kApplyRow))) << "the options page";
    // The page built again takes keys a little after it shows. The main menu's first row stands where the window's
    // layout had none, a third of the way down the screen.
    const auto options_shown = IsLaidOutFor(screen, "Apply", kFromAThird, kApplyRow);
    EXPECT_TRUE(PressUntil(
        "Escape",
        [&](const Picture& picture) {
            return !options_shown(picture) && ShowsButtonTextAt(screen, kFromAThird, kNewGame)(picture);
        },
        kLooksPerPress))
        << "the main menu";
    m_desktop.Do({"mousemove", std::to_string(kDesktopWidth / 2),
                  std::to_string(kDesktopHeight / 3 + 18 + kMultiplayer * kRowHeight)});
    m_desktop.Press("Return");
    EXPECT_TRUE(Sees(ShowsButtonTextAt(screen, kFromTheMiddle, 0))) << "the network page";
    QuitFromFlight();
    const std::string settings = ReadFile("zelk.ini");
    EXPECT_THAT(settings, HasSubstr("full_screen = 1"));
    EXPECT_THAT(settings, HasSubstr("width = 1280"));
}

/// A menu column that the focus story walks: how many rows it has and how the story comes to it. Options is the third
/// row of each.
struct sMenuColumn {
    const char* name;
    int32_t rows;
    bool in_flight;
};

TEST_F(MenusStoryTest, EachMenuMarksOneItemThatTheKeysMoveRoundTheRingAndFindAgainAfterTheMouse) {
    ASSERT_TRUE(Start());
    constexpr int32_t kOptionsRow = 2;
    constexpr int kLooksPerPress = 200;
    const auto only = [](int32_t rows, std::optional<int32_t> marked) {
        return [=](const Picture& screen) {
            for (int32_t row = 0; row < rows; ++row)
                if (IsButtonMarked(row)(screen) != (row == marked))
                    return false;
            return true;
        };
    };
    for (const sMenuColumn& column : {sMenuColumn{"the main menu", kQuit + 1, false},
                                      sMenuColumn{"the PDA over the flight", kQuitToMenu + 1, true}}) {
        SCOPED_TRACE(column.name);
        if (column.in_flight) {
            ASSERT_TRUE(Fly());
            ASSERT_TRUE(PressInFlightUntil("Escape", ShowsPDA, kLooksPerPress));
        }
        const int32_t last = column.rows - 1;
        const auto marked = [&](std::optional<int32_t> row) { return only(column.rows, row); };
        // A pointer that moves while nothing else does leaves the column without a mark, and the first key marks the
        // item that had it, the first row, as the column opened. The others step through the column, which is a
        // ring: up from the first row goes to the last, and down from the last back to the first.
        m_desktop.Do({"mousemove", "10", "10"});
        ASSERT_TRUE(Sees(marked(std::nullopt)));
        ASSERT_TRUE(PressUntil("Down", marked(0), kLooksPerPress));
        ASSERT_TRUE(PressUntil("Down", marked(1), kLooksPerPress));
        ASSERT_TRUE(PressUntil("Up", marked(0), kLooksPerPress));
        ASSERT_TRUE(PressUntil("Up", marked(last), kLooksPerPress));
        ASSERT_TRUE(PressUntil("Down", marked(0), kLooksPerPress));

        // A nudge of the mouse takes the mark away, and Return puts it back where it was without choosing; the next
        // Return chooses.
        ASSERT_TRUE(PressUntil("Down", marked(1), kLooksPerPress));
        ASSERT_TRUE(PressUntil("Down", marked(kOptionsRow), kLooksPerPress));
        m_desktop.Do({"mousemove", "12", "14"});
        ASSERT_TRUE(Sees(marked(std::nullopt)));
        m_desktop.Press("Return");
        ASSERT_TRUE(Sees(marked(kOptionsRow)));
        m_desktop.Press("Return");
        // The options show their sliders, whose lettering over the flight is not that of the main menu.
        ASSERT_TRUE(Sees([](const Picture& screen) { return SliderPosition(screen, kEffectsVolume).has_value(); }));
        // Back from the options, the item that opened them is marked.
        ASSERT_TRUE(PressUntil("Escape", marked(kOptionsRow), kLooksPerPress));
    }
}

TEST_F(MenusStoryTest, ThePDAOpenedAfterItsStarMapMarksTheStarMap) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    constexpr int kLooksPerPress = 200;
    const auto only = [](std::optional<int32_t> marked) {
        return [=](const Picture& screen) {
            for (int32_t row = kResume; row <= kQuitToMenu; ++row)
                if (IsButtonMarked(row)(screen) != (row == marked))
                    return false;
            return true;
        };
    };
    ASSERT_TRUE(PressInFlightUntil("Escape", ShowsPDA, kLooksPerPress));
    m_desktop.Do({"mousemove", "10", "10"});
    ASSERT_TRUE(Sees(only(std::nullopt)));
    ASSERT_TRUE(PressUntil("Down", only(kResume), kLooksPerPress));
    ASSERT_TRUE(PressUntil("Down", only(kStarMap), kLooksPerPress));
    ASSERT_TRUE(PressUntil(
        "Return", [](const Picture& screen) { return Page("SYSTEM:").IsIn(screen); }, kLooksPerPress));

    // The star map's key closes it, back to the flight; the PDA opened again marks the item that opened the map.
    ASSERT_TRUE(PressUntil(
        "Tab", [](const Picture& screen) { return !Page("SYSTEM:").IsIn(screen) && ShowsFlight(screen); },
        kLooksPerPress));
    ASSERT_TRUE(PressInFlightUntil("Escape", ShowsPDA, kLooksPerPress));
    m_desktop.Do({"mousemove", "12", "14"});
    ASSERT_TRUE(Sees(only(std::nullopt)));
    EXPECT_TRUE(PressUntil("Down", only(kStarMap), kLooksPerPress));

    // Chosen with the same mark, Resume is marked the next time: the star map's mark is used once.
    ASSERT_TRUE(PressUntil("Up", only(kResume), kLooksPerPress));
    ASSERT_TRUE(PressUntil("Return", ShowsFlight, kLooksPerPress));
    ASSERT_TRUE(PressInFlightUntil("Escape", ShowsPDA, kLooksPerPress));
    m_desktop.Do({"mousemove", "10", "10"});
    ASSERT_TRUE(Sees(only(std::nullopt)));
    EXPECT_TRUE(PressUntil("Down", only(kResume), kLooksPerPress));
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

TEST_F(MenusStoryTest, TheCreditsMusicStopsWithTheCredits) {
    // The sound device writes what it plays to a file, as it would play it.
    const std::string recording = (std::filesystem::current_path() / "played.wav").string();
    WriteFile("openal.conf", "[general]\nsample-type = int16\n[wave]\nfile = " + recording + "\n");
    setenv("ALSOFT_CONF", (std::filesystem::current_path() / "openal.conf").c_str(), true);
    setenv("ALSOFT_DRIVERS", "wave", true);
    ASSERT_TRUE(Start());
    constexpr double kAudible = 0.02;
    constexpr double kSilent = 0.001;
    constexpr double kListenSeconds = 2;
    // The menu has no music of its own.
    const auto silent = [&] { return ReadRecording(recording).LoudestOfLast(kListenSeconds) < kSilent; };
    ASSERT_TRUE(Awaits(silent)) << "Nothing was recorded, or the menu was never quiet";
    Choose(kCredits);
    // The music fades in over a few seconds.
    ASSERT_TRUE(Awaits([&] { return ReadRecording(recording).LoudestOfLast(kListenSeconds) > kAudible; }))
        << "The credits' music never played";

    m_desktop.Press("Escape");
    ASSERT_TRUE(Reads(Menu("New game")));
    // It fades out as the credits go, and the menu is quiet again, for good.
    ASSERT_TRUE(Awaits(silent)) << "The music went on in the menu";
    const size_t heard = ReadRecording(recording).samples.size();
    constexpr double kLaterSeconds = 6;
    ASSERT_TRUE(Awaits([&] {
        const sRecording later = ReadRecording(recording);
        return later.samples.size() > heard + size_t(kLaterSeconds * later.rate * later.channels);
    }));
    EXPECT_LT(ReadRecording(recording).LoudestOfLast(kLaterSeconds), kSilent);
}

/// The mission clock, under the shields' panel.
constexpr FcRect<int32_t> kMissionClock(912, 250, 1012, 272);

/// The number of pixels of the mission clock that differ plainly between the two pictures.
int32_t ClockChanges(const Picture& before, const Picture& after) {
    constexpr int kPlainly = 40;
    int32_t changes = 0;
    for (int32_t y = kMissionClock.top; y < kMissionClock.bottom; ++y)
        for (int32_t x = kMissionClock.left; x < kMissionClock.right; ++x)
            changes += std::abs(int(before.Level(x, y)) - int(after.Level(x, y))) > kPlainly ? 1 : 0;
    return changes;
}

TEST_F(MenusStoryTest, InDeveloperModeThePauseKeyStopsTheGamesClockAndStartsItAgain) {
    SwitchOnDeveloperMode();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    // A clock that runs changes its hundredths from one look to the next; one that is stopped stands for seconds.
    constexpr int32_t kFewestChanges = 20;
    const auto runs = [&] {
        const Picture before = m_desktop.Look();
        return Sees([&](const Picture& screen) { return ClockChanges(before, screen) >= kFewestChanges; });
    };
    // A few pixels may flicker with the HUD's lines.
    constexpr int32_t kMostFlicker = 4;
    const auto stands = [&] {
        const Picture before = m_desktop.Look();
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return ClockChanges(before, m_desktop.Look()) <= kMostFlicker;
    };
    ASSERT_TRUE(runs());

    // P pauses and ends the pause, as it does without developer mode; after it the flight surely takes keys, so that
    // each press of Pause below is one switch of the clock.
    ASSERT_TRUE(Pause());
    m_desktop.Press("p");
    ASSERT_TRUE(Sees([](const Picture& screen) { return !Paused().IsIn(screen); }));
    ASSERT_TRUE(runs());

    m_desktop.Press("Pause");
    ASSERT_TRUE(Awaits(stands));
    EXPECT_TRUE(stands());
    m_desktop.Press("Pause");
    EXPECT_TRUE(runs()) << "a second Pause did not start the clock again";
}

TEST_F(MenusStoryTest, APauseOutlastsThePDAOpenedOverItAndOnlyThePauseKeyEndsIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    constexpr int32_t kFewestChanges = 20;
    constexpr int32_t kMostFlicker = 4;
    const auto runs = [&] {
        const Picture before = m_desktop.Look();
        return Sees([&](const Picture& screen) { return ClockChanges(before, screen) >= kFewestChanges; });
    };
    const auto stands = [&] {
        const Picture before = m_desktop.Look();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return ClockChanges(before, m_desktop.Look()) <= kMostFlicker;
    };
    ASSERT_TRUE(runs());
    ASSERT_TRUE(Pause());

    // Escape opens the PDA over the paused flight, and Escape closes it again: the game is still paused.
    constexpr int kLooksPerPress = 200;
    ASSERT_TRUE(PressUntil("Escape", PDAOverThePause, kLooksPerPress));
    ASSERT_TRUE(PressUntil(
        "Escape", [](const Picture& screen) { return !ShowsPDA(screen) || PausedFlight(screen); }, kLooksPerPress));
    ASSERT_TRUE(Sees(PausedFlight));
    EXPECT_TRUE(stands()) << "the clock ran on after the PDA closed";

    m_desktop.Press("p");
    ASSERT_TRUE(Sees([](const Picture& screen) { return !Paused().IsIn(screen); }));
    EXPECT_TRUE(runs());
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
    // Resume goes back to the flight, still paused as it was.
    ASSERT_TRUE(Sees(PausedFlight));
    QuitFromFlight();
}

}  // namespace
