/*
 * Checks reading and writing of text files against a source and a sink that work on strings. The
 * line cases share one helper, which reads a stored string to its end and lists the lines, so an
 * expectation shows where the reader cut the text. The remaining cases cover reading by character,
 * writing, and a file bound to no stream.
 */
#include <gmock/gmock.h>

#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/Errors.h"
#include "engine/utils/streams/TextFile.h"
#include "tests/support/TextStreams.h"

namespace {

using testing::ElementsAre;

std::vector<std::string> LinesOf(const std::string& stored) {
    TextSource source(stored);
    FcTextFile text(&source);
    std::vector<std::string> lines;
    for (FcString line; !text.Eof();)
        lines.emplace_back(text.ReadString(line) ? line.CString() : "<failed>");
    return lines;
}

TEST(TextFileTest, EachKindOfLineEndEndsALine) {
    // The engine writes CR LF; other programs end lines with LF, and some with CR alone.
    EXPECT_THAT(LinesOf("ab\r\n\r\nc"), ElementsAre("ab\n", "\n", "c"));
    EXPECT_THAT(LinesOf("a\nb\r\n"), ElementsAre("a\n", "b\n"));
    EXPECT_THAT(LinesOf("a\rxy\r"), ElementsAre("a\n", "xy\n"));
    // Only a CR directly followed by LF is one end; LF then CR makes two.
    EXPECT_THAT(LinesOf("a\n\rb\r\r\nc\n\n"), ElementsAre("a\n", "\n", "b\n", "\n", "c\n", "\n"));
    // The length 6 keeps the NUL in the stored text. The b behind it is lost, yet the line end
    // after it still counts.
    EXPECT_THAT(LinesOf(std::string("a\0b\r\nc", 6)), ElementsAre("a", "c"));
    EXPECT_THAT(LinesOf(std::string(5000, 'x') + "\r\n"),
                ElementsAre(std::string(4095, 'x'), std::string(905, 'x') + "\n"));
}

TEST(TextFileTest, AnyCarriageReturnReadsAsALineFeedCharacter) {
    TextSource source("a\r\n\rx\r");
    FcTextFile text(&source);
    std::string read;
    for (char character = 0; text.ReadChar(character);)
        read += character;
    EXPECT_EQ(read, "a\n\nx\n");
    EXPECT_EQ(FDebugLastError(), FileError::kShortRead);

    // At the end of the text a line read still succeeds and empties the string.
    FcString line = "stale";
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_EQ(line, "");
}

TEST(TextFileTest, WritesStoredLineEndsAndCutsFormattedText) {
    TextSink sink;
    FcTextFile text(&sink);
    // Formatted output stops at 1023 characters: the 7 and 1022 of its 1999 blanks.
    EXPECT_TRUE(text.WriteString("a\nb") && text.WriteChar('\n') && text.WriteFormatted("%-2000d", 7));
    EXPECT_EQ(sink.Text(), "a\r\nb\r\n7" + std::string(1022, ' '));
}

TEST(TextFileTest, EverythingFailsWithoutAStream) {
    FcTextFile text;
    FcString line;
    char character = 0;
    EXPECT_FALSE(text.ReadChar(character) || text.ReadString(line) || text.WriteChar('a') || text.WriteString("") ||
                 text.IsReading() || text.Eof() || text.Size());
}

}  // namespace
