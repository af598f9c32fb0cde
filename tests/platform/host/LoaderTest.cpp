/*
 * Runs the loader as a child process against a settings file written by each test that needs one,
 * and judges it by exit status and captured output. The guest applications do the reporting: they
 * print what they were given or which calls reached them. Settings persist between runs through
 * the file in the working folder, so the order of runs within a test matters.
 */
#include <cstdlib>
#include <sstream>

#include <gmock/gmock.h>
#include <sys/wait.h>

#include "tests/support/Files.h"

using testing::HasSubstr;

namespace {

constexpr const char* kOffscreen = "SDL_VIDEODRIVER=offscreen";

struct Outcome {
    int status = 0;  ///< -1 when a signal ended the program.
    std::string output;
    std::string errors;
};

/// Runs the real program in the test's folder, with no display unless the environment gives one.
Outcome RunLoader(const std::string& arguments, const std::string& environment = "") {
    // With exec the program replaces the shell, so a fatal signal shows in the wait status. A
    // shell left in between could turn it into an ordinary exit code.
    const std::string command = "exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " +
                                environment + " '" + BesideProgram("loader") + "' " + arguments +
                                " </dev/null >output 2>errors";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile("output"), ReadFile("errors")};
}

// The guest adds one to its saved count and exits with it, so a lost save would give 1 again.
TEST(LoaderTest, SettingSavedByOneProcessIsBackInTheNext) {
    WriteFile("zelk.ini", "[FcApp]\nclass_name = guests.RunCounter\n");
    EXPECT_EQ(RunLoader("").status, 1);
    EXPECT_EQ(RunLoader("").status, 2);
    EXPECT_EQ(RunLoader("").status, 3);
}

TEST(LoaderTest, ClassFromTheCommandLineHoldsForThatRunOnly) {
    WriteFile("zelk.ini", "[FcApp]\nclass_name = FcMainApp\n");
    EXPECT_EQ(RunLoader("-ac guests.RunCounter 'two words'").output,
              "<-ac><guests.RunCounter><two words> -ac guests.RunCounter \"two words\"");
    EXPECT_THAT(ReadFile("zelk.ini"), HasSubstr("runs = 1"));
    // Had the first run saved its class, the counter would run again and exit with 2.
    EXPECT_EQ(RunLoader("").status, 0);
}

// The guest raises SIGINt at itself, so a status of 0 shows that the signal was handled rather
// than fatal.
TEST(LoaderTest, InterruptStopsAnApplicationWithoutAWindowInOrder) {
    const Outcome outcome = RunLoader("-ac guests.Daemon");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, "destroyed");
}

TEST(LoaderTest, GameHearsOfItsWindowAndIsShutDownInOrder) {
    WriteFile("zelk.ini", "[FcApp]\ndisplay_name = Title\n");
    for (const std::string ending : {"close", "signal"}) {
        const Outcome outcome = RunLoader("-ac guests.Tenant " + ending, kOffscreen);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        // The second frame posts two size changes and a move around the focus gain, yet one
        // OnMoveWindow is expected, after OnRestore.
        EXPECT_EQ(outcome.output,
                  "PreInitialise Title OnRestore Tick OnSuspend Tick OnRestore OnMoveWindow Tick Terminate destroyed ");
    }
}

// Only upper bounds, which a slow or busy machine meets all the more.
TEST(LoaderTest, LoopSleepsBetweenFrames) {
    const struct {
        std::string limit;
        double most_passes;  ///< A game with a low limit of its own turns most of them down.
    } cases[] = {{"0", 250}, {"5000", 250}, {"30", 1000}};
    // The guest times 100 intervals between its ticks, so 250 passes a second means at least 0.4
    // seconds.
    for (const auto& test : cases) {
        WriteFile("zelk.ini", "[Idler]\nlimit = " + test.limit + "\n");
        std::istringstream report(RunLoader("-ac guests.Idler", kOffscreen).output);
        double passes = 0;
        double processor_share = 0;
        // Stops here if the guest failed to print both figures, as the zeros would pass the upper
        // bounds.
        ASSERT_TRUE(report >> passes >> processor_share);
        EXPECT_LE(passes, test.most_passes) << test.limit;
        EXPECT_LT(processor_share, 0.5) << test.limit;
    }
}

TEST(LoaderTest, FailedStartUpGivesItsReason) {
    // Only the last case gets as far as this bad device: the one before it runs the same class but
    // fails earlier, for want of a display.
    WriteFile("zelk.ini", "[FcGame]\ninput_device = wrong.fcInputDevice\n");
    const struct {
        const char* arguments;
        const char* environment;
        const char* reason;
    } cases[] = {
        {"", "", "No application to run"},
        {"-ac guests.Stranger", "", "Cannot create an application of class \"guests.Stranger\""},
        {"-ac FcGame", "", "display"},
        {"-ac FcGame", kOffscreen, "Cannot create input device \"wrong.fcInputDevice\""},
    };
    for (const auto& test : cases) {
        const Outcome outcome = RunLoader(test.arguments, test.environment);
        EXPECT_EQ(outcome.status, EXIT_FAILURE) << test.reason;
        EXPECT_THAT(outcome.errors, HasSubstr(test.reason));
    }
}

}  // namespace
