#include "tests/e2e/Desktop.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/Eventually.h"
#include "tests/support/Files.h"

namespace {

/// The server picks a free display and prints its number once it is listening. Its frame buffer is a file.
std::vector<std::string> ServerCommand(const std::string& folder, int32_t width, int32_t height) {
    const std::string mode = std::to_string(width) + "x" + std::to_string(height) + "x24";
    return {"sh", "-c",
            "exec Xvfb -displayfd 3 -screen 0 " + mode + " -fbdir '" + folder +
                "' -br -nocursor -nolisten tcp -noreset 3>'" + folder + "/display.txt'"};
}

}  // namespace

Desktop::Desktop(const std::string& folder, int32_t width, int32_t height)
    : m_folder(folder), m_server(ServerCommand(folder, width, height), folder + "/xvfb.txt") {
    const std::string display_file = m_folder + "/display.txt";
    m_ready = Eventually([&] { return ReadFile(display_file).ends_with('\n') || !m_server.IsRunning(); }) &&
              m_server.IsRunning();
    EXPECT_TRUE(m_ready) << "Xvfb did not start: " << m_server.Output();

    const std::string number = ReadFile(display_file);
    m_display = ":" + number.substr(0, number.find('\n'));
    setenv("DISPLAY", m_display.c_str(), true);
    setenv("SDL_VIDEODRIVER", "x11", true);
    setenv("ALSOFT_DRIVERS", "null", true);
    // The software renderer would take every core, and tests run side by side.
    setenv("LP_NUM_THREADS", "2", true);
}

Picture Desktop::Look() const {
    return Picture::FromXWD(ReadFile(m_folder + "/Xvfb_screen0"));
}

void Desktop::Do(std::vector<std::string> actions) const {
    actions.insert(actions.begin(), {"env", "DISPLAY=" + m_display, "xdotool"});
    Process xdotool(actions, "xdotool.txt");
    EXPECT_EQ(xdotool.Wait(), 0) << xdotool.Output();
}
