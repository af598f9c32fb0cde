#pragma once

#include <chrono>
#include <functional>
#include <thread>

/// Waits for something that happens in its own time, such as a datagram's arrival. It goes by the real clock, and its
/// limit is far beyond what even a busy machine needs: it is there only so that a broken test ends.
[[nodiscard]] inline bool Eventually(const std::function<bool()>& condition) {
    using namespace std::chrono_literals;
    const auto limit = std::chrono::steady_clock::now() + 90s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}
