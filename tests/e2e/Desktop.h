#pragma once

#include <string>
#include <vector>

#include "tests/e2e/Picture.h"
#include "tests/support/Process.h"

/// A virtual display of the test's own, with a keyboard and a mouse. Programs that are started while it exists open
/// their windows on it, and play no sound.
class Desktop {
public:
    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;

    /// Its files, the frame buffer among them, go in that folder. The display of the desktop made last is that of
    /// every program that the test starts without naming one; Do and Environment name this one's. A desktop larger
    /// than the game's window shows where the window stands and how large it is.
    explicit Desktop(const std::string& folder = ".", int32_t width = kWidth, int32_t height = kHeight);

    bool IsReady() const { return m_ready; }
    Picture Look() const;

    /// Runs xdotool, as in Do({"mousedown", "1"}). The input is on its way to the program afterwards.
    void Do(std::vector<std::string> actions) const;
    void Press(const std::string& key) const { Do({"key", key}); }
    /// What a program needs in its environment to open its window here, as "env" takes it.
    std::vector<std::string> Environment() const { return {"DISPLAY=" + m_display}; }

private:
    std::string m_folder;
    std::string m_display;
    Process m_server;
    bool m_ready = false;
};
