/*
 * Tests the console's line editor, its blocking input and its trace output without a real
 * terminal. Keys are written into a pipe that the console reads, and what it shows lands in a file
 * that the tests read back. The console must be opened while both stand in for the standard
 * descriptors, and closed before the next test opens it again.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/NativeConsole.h"
#include "tests/support/Files.h"

namespace {

using Console = FnNativeConsoleWin32;

/// Opens the console on a pipe for the keyboard and on the file "screen".
class NativeConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        int keyboard[2] = {};
        ASSERT_EQ(pipe(keyboard), 0);
        m_keyboard = keyboard[1];

        // The standard descriptors are replaced only while the console opens. They are put back
        // before the assertion, so the test program's own output does not end up in "screen".
        const int input = Swap(STDIN_FILENO, keyboard[0]);
        const int output = Swap(STDOUT_FILENO, creat("screen", S_IRWXU));
        const bool opened = Console::Open();
        close(Swap(STDIN_FILENO, input));
        close(Swap(STDOUT_FILENO, output));
        ASSERT_TRUE(opened);
    }
    void TearDown() override {
        Console::Close();
        close(m_keyboard);
    }

    /// Moves a descriptor into a standard one's place, and returns what was there.
    static int Swap(int standard, int replacement) {
        // The duplicate keeps the old stream open, since dup2 closes whatever the standard
        // descriptor referred to.
        const int previous = dup(standard);
        dup2(replacement, standard);
        close(replacement);
        return previous;
    }

    void Type(const std::string& keys) const { ASSERT_EQ(write(m_keyboard, keys.data(), keys.size()), keys.size()); }

    std::vector<FcString> TypeAndPoll(const std::string& keys) const {
        Type(keys);
        std::vector<FcString> lines;
        // Polls once more than there are keys, enough even if each call takes a single key.
        for (size_t i = 0; i <= keys.size(); ++i) {
            if (FcString line; Console::InputAsync(line))
                lines.push_back(line);
        }
        return lines;
    }

    int m_keyboard = -1;
};

TEST_F(NativeConsoleTest, LineEditorGathersKeysWithoutWaiting) {
    // The first backspace meets an empty line and shows nothing. The last one wipes the x, which
    // appears on the screen as back, space, back.
    EXPECT_THAT(TypeAndPoll("\bkix\b"), testing::IsEmpty());
    EXPECT_THAT(TypeAndPoll("ck\rquit\n"), testing::ElementsAre("kick", "quit"));
    EXPECT_EQ(ReadFile("screen"), "kix\b \bck\r\nquit\r\n");
}

TEST_F(NativeConsoleTest, OverlongLineIsCut) {
    EXPECT_THAT(TypeAndPoll(std::string(300, 'x') + "\n"), testing::ElementsAre(FcString(std::string(256, 'x'))));
}

TEST_F(NativeConsoleTest, BlockingInputGivesLinesUntilTheEnd) {
    // The empty line before "one" is skipped, \r\n ends a line once, and "two" is still delivered
    // though only the end of input finishes it.
    Type("\rone\r\ntwo");
    // Closing the writing end is what ends the input. The member becomes -1 so that TearDown does
    // not close a descriptor number that may be in use again.
    close(std::exchange(m_keyboard, -1));

    FcString line;
    EXPECT_TRUE(Console::Input(line));
    EXPECT_EQ(line, "one");
    EXPECT_TRUE(Console::Input(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(Console::Input(line));
    EXPECT_FALSE(Console::InputAsync(line));
}

TEST_F(NativeConsoleTest, ShowsTraceLinesOnlyWhileOpen) {
    Console::SetTitle("not for a file");
    FDebugTrace("shown\n");
    Console::Close();
    FDebugTrace("not shown\n");

    EXPECT_FALSE(Console::IsOpen());
    EXPECT_EQ(ReadFile("screen"), "shown\n");
}

}  // namespace
