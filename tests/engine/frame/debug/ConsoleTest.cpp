/*
 * Opens the developer console in a running game, prints lines to it and reads back what it draws.
 * The lines go into a ring whose size is taken from the settings at start-up, and keys toggle the
 * console and scroll the view over that ring. Render() clears the device first, so a picture holds
 * the console alone.
 */
#include "engine/frame/debug/Console.h"
#include "engine/utils/config/DeveloperMode.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/engine/frame/debug/Picture.h"
#include "tests/support/TraceCapture.h"

namespace {

class ConsoleTest : public GameTest {
protected:
    void Open(int32_t scrollback_lines) {
        // Has to precede StartWith(), because later changes of the setting do not resize the ring.
        FcConfig::Instance().SetValue("FcConsole", "scrollback_lines", scrollback_lines);
        StartWith({"A"},
                  "[FcConsole.Toggle]\nKeyboard, T\n[FcConsole.ScrollUp]\nKeyboard, U\n"
                  "[FcConsole.ScrollDown]\nKeyboard, D\n[FcConsole.ScrollToEnd]\nKeyboard, E\n");
        FcDeveloperMode::Enable(true);
        Tap(kKeyT);
    }

    static void Print(std::string_view letters) {
        for (const char letter : letters)
            FcConsole::Instance()->Print(FcString(letter) + "\n");
    }

    static FtPicture Render() {
        Device().Clear();
        FcConsole::Instance()->Render();
        return TakePicture(Device());
    }

    /// The last letter of each line, from the top down.
    static std::string Shown() {
        const FtPicture picture = Render();
        std::string letters;
        // Entry 0 is the shade and the lines follow from the foot up, so this walks backwards and
        // stops before 0. The console must be visible, as an empty picture would make the index
        // wrap around.
        for (size_t line = picture.size() - 1; line > 0; --line)
            letters += picture[line].back();
        return letters;
    }
};

TEST_F(ConsoleTest, TraceLinesFillTheTopHalfFromItsFootUpInDeveloperModeOnly) {
    const TraceCapture trace_to_console(kTraceAlways);
    Open(400);
    Print("abcdefghijklmnopqrstuvwxyz");
    FDebugTrace("Hello\n");
    const FtPicture picture = Render();
    // Lines are 13 pixels high, and 18 of them fit into the upper 240 pixels, which makes the
    // shade 234 high. "Hello" is at the foot and z above it, so the 18th line is j.
    ASSERT_EQ(picture.size(), 1u + 18);
    EXPECT_EQ(picture[0], "black 0,0-640,234");
    EXPECT_EQ(picture[1], "white 1,221 Hello");
    EXPECT_EQ(picture[18], "white 1,0 j");
    EXPECT_EQ(FcGraphicsEngine::Instance().VertexState().alpha, 1) << "The shade's alpha outlasts the console";

    FcDeveloperMode::Enable(false);
    EXPECT_EQ(Render(), FtPicture{});
    // The toggle key is ignored outside developer mode, so the console is still open afterwards.
    Tap(kKeyT);
    FcDeveloperMode::Enable(true);
    EXPECT_EQ(Render(), picture);
    Tap(kKeyT);
    EXPECT_EQ(Render(), FtPicture{});
}

TEST_F(ConsoleTest, ScrolledViewStaysPutAndShowsOnlyLinesThatWereWritten) {
    Open(6);
    Tap(kKeyD);
    Print("abc");
    Tap(kKeyU);
    Print("d");
    // The view was scrolled up by one to end at b, and the new line d does not move it.
    EXPECT_EQ(Shown(), "ab");

    Input().Press(kKeyU);
    RunFrames(5);
    Input().Release(kKeyU);
    // Holding the key stops at the oldest line. The surplus is not stored up, so a single step
    // down shows b again.
    EXPECT_EQ(Shown(), "a");
    Tap(kKeyD);
    EXPECT_EQ(Shown(), "ab");

    Tap(kKeyE);
    Tap(kKeyD);
    Print("efgh");
    // A ring of 6 shows 5 lines, one less than its size; a, b and c have dropped out.
    EXPECT_EQ(Shown(), "defgh");
}

TEST_F(ConsoleTest, RingKeepsItsSizeWhenTheSettingChanges) {
    Open(3);
    Print("abc");
    FcConfig::Instance().SetValue("FcConsole", "scrollback_lines", 100);
    FcConsole::StaticClass()->LoadConfiguration();
    Print("def");
    EXPECT_EQ(Shown(), "ef");
}

TEST_F(ConsoleTest, RingOfNoLinesKeepsOne) {
    Open(-5);
    Print("abc");
    FcConfig::Instance().SetValue("FcConsole", "scrollback_lines", 100);
    FcConsole::StaticClass()->LoadConfiguration();
    Print("def");
    Tap(kKeyU);
    // A negative size is raised to one line, and with one less than that on view nothing is left
    // to show.
    EXPECT_EQ(Shown(), "");
}

TEST_F(ConsoleTest, WithoutAFontNothingIsDrawn) {
    FcConfig::Instance().SetValue("FcConsole", "font_url", FcString("nonsense"));
    Open(400);
    Print("a");
    EXPECT_EQ(Render(), FtPicture{});
}

}  // namespace
