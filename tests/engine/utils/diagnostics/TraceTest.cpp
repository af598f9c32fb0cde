/*
 * Checks the exact text of trace lines, the record of the last error, and how start-up turns the
 * [Debug] section into trace and developer settings. The line tests capture the output in memory,
 * while the start-up tests go through zelk.ini and the log file. Trace level, developer mode and
 * configuration are shared by the whole process, so the tests put them back when done.
 */
#include <gmock/gmock.h>

#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/System.h"
#include "tests/support/Files.h"
#include "tests/support/TraceCapture.h"

namespace {

using eOption = FcDeveloperMode::eOption;

// Packs its arguments into the va_list that FDebugTraceMessage takes. The attribute lets the
// compiler check them against the format, which is parameter 2 with its values from 3 on.
[[gnu::format(printf, 2, 3)]] void TraceWithTag(const char* tag, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FDebugTraceMessage(kTraceDetail, tag, format, arguments);
    va_end(arguments);
}

TEST(TraceTest, LinesHaveATagColumnAndEndInALineFeed) {
    // Tag, colon and padding fill ten columns. The last character of a line is overwritten by the
    // line feed, so "ready" without one loses its y. A long message is cut so that the line has 20
    // + 1002 + 1 = 1023 characters.
    const struct {
        const char* tag;
        std::string message;
        std::string line;
    } cases[] = {
        {"VIDCORE7", "ready\n", "VIDCORE7: [unknown] ready\n"},
        {"NINELONG!", "ready\n", "NINELONG!:[unknown] ready\n"},
        {nullptr, "ready\n", "          [unknown] ready\n"},
        {"A", "ready", "A:        [unknown] read\n"},
        {"A", "", "A:        [unknown]\n"},
        {"A", std::string(2000, 'x'), "A:        [unknown] " + std::string(1002, 'x') + "\n"},
    };
    for (const auto& [tag, message, line] : cases) {
        const TraceCapture trace(kTraceAlways);
        TraceWithTag(tag, "%s", message.c_str());
        EXPECT_EQ(trace.Text(), line);
    }
}

TEST(TraceTest, TextALineQuotesShowsItsControlCharactersAsQuestionMarksAndTheLineStaysOne) {
    // Bytes 0x00 to 0x1f and 0x7f to 0x9f become question marks; those from 0xa0 up are kept. The
    // first literal is split after \xe7 because a hex escape would also swallow the a that
    // follows.
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"Ann: gg, \xe7"
         "a va?",
         "Ann: gg, \xe7"
         "a va?"},
        {"two\r\nZELK:     [unknown] forged\ttabbed", "two??ZELK:     [unknown] forged?tabbed"},
        {"\x1b[2J\x1b]0;title\x07red\x7f", "?[2J?]0;title?red?"},
        {"C1 \x80\x85\x9b\x9f and not \xa0\xe9\xff", "C1 ???? and not \xa0\xe9\xff"},
        {"ends in a line feed\n", "ends in a line feed?"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases) {
        const TraceCapture trace(kTraceAlways);
        // The line feed of the format itself survives; the ones inside the quoted text are
        // replaced, so that text cannot begin a line of its own.
        FDebugTraceEngine(kTraceAlways, "said \"%s\"\n", text.c_str());
        EXPECT_EQ(trace.Text(), "ZELK:     [unknown] said \"" + shown + "\"\n");
    }
}

TEST(TraceTest, EngineLinesAboveTheLevelAreDropped) {
    // The limit is inclusive: progress lines pass at the progress level, and warning lines, which
    // rank above it, do not.
    const TraceCapture trace(kTraceProgress);
    FDebugTraceEngine(kTraceProgress, "step %d\n", 1);
    FDebugTraceEngine(kTraceWarning, "step %d\n", 2);
    EXPECT_EQ(trace.Text(), "ZELK:     [unknown] step 1\n");
}

TEST(TraceTest, LastErrorIsRecordedEvenWhenSuppressedAndReadOnce) {
    FDebugSuppressErrors(true);
    // Suppression does not keep the error from being recorded. The first reading returns it and
    // resets it to 0.
    FDebugSignalError(0x1234);
    EXPECT_EQ(FDebugSuppressLevel(), 1);
    FDebugSuppressErrors(false);

    EXPECT_EQ(FDebugSuppressLevel(), 0);
    EXPECT_EQ(FDebugLastError(), 0x1234u);
    EXPECT_EQ(FDebugLastError(), 0u);
}

class StartUpTest : public testing::Test {
protected:
    // Starts once more with an empty section, so that later tests find the defaults.
    void TearDown() override { StartWith(""); }

    // Replays a program start. The old section is removed before loading so that keys from an
    // earlier start cannot linger, and tracing restarts before StartUp so that the new settings
    // take hold.
    static void StartWith(const std::string& debug_section) {
        WriteFile("zelk.ini", "[Debug]\n" + debug_section);
        FcConfig::Instance().RemoveSection("Debug");
        FcConfig::Instance().Load();
        FDebugRestartTrace();
        FnSystem::StartUp();
    }
};

TEST_F(StartUpTest, DefaultsAreQuietAndEndDeveloperMode) {
    FcDeveloperMode::Enable(true);
    // A single switch counts for nothing unless developer_mode is on too.
    StartWith("dev_memory = 1\n");

    EXPECT_EQ(FDebugLevel(), 0u);
    EXPECT_FALSE(FcDeveloperMode::IsEnabled());
    EXPECT_FALSE(FcDeveloperMode::IsEnabled(eOption::Memory));
    EXPECT_FALSE(std::filesystem::exists("zelk.log"));
}

TEST_F(StartUpTest, DebugSectionSetsTheDeveloperSwitches) {
    StartWith("developer_mode = 1\ndev_package_trace = 1\n");

    EXPECT_TRUE(FcDeveloperMode::IsEnabled(eOption::PackageTrace));
    EXPECT_FALSE(FcDeveloperMode::IsEnabled(eOption::PackageAssert));
    EXPECT_FALSE(FcDeveloperMode::IsEnabled(eOption::StringStatistics));
}

TEST_F(StartUpTest, LogIsEmptiedThenGetsTheHeaderAndEveryLineUnchanged) {
    WriteFile("zelk.log", "from an earlier run");
    StartWith("trace_to_log = 1\n");
    // The text is written as it stands, not used as a format, so %s and %n must reach the log
    // untouched.
    FDebugTrace("100%s %n\n");

    // The whole file must match, so a remnant of the earlier run would fail the test.
    EXPECT_THAT(
        ReadFile("zelk.log"),
        testing::MatchesRegex("-{182}\nZelk trace output started\nTime: [^\n]+\nUser: \"[^\n]*\" on \"[^\n]+\"\n"
                              "Operating system: Linux version [1-9][0-9]*\\.[0-9]+ \\[Build #[0-9]+\\]\n"
                              "Trace messages routed to log file\n-{182}\n"
                              "ZELK:     \\[unknown\\] Approximate CPU frequency: [0-9]+MHz\n100%s %n\n"));
}

TEST_F(StartUpTest, LogThatCannotBeCreatedStaysOff) {
    StartWith("trace_to_log = 1\nlog_file = logs/run.log\n");
    // The directory is missing at start-up, when the log is first wanted. Creating it afterwards
    // must not bring the log back.
    std::filesystem::create_directory("logs");
    FDebugTrace("late\n");

    EXPECT_TRUE(std::filesystem::is_empty("logs"));
}

}  // namespace
