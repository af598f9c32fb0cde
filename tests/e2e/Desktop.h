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

    Desktop();

    bool IsReady() const { return m_ready; }
    Picture Look() const;

    /// Runs xdotool, as in Do({"mousedown", "1"}). The input is on its way to the program afterwards.
    void Do(std::vector<std::string> actions) const;
    void Press(const std::string& key) const { Do({"key", key}); }

private:
    Process m_server;
    bool m_ready = false;
};
