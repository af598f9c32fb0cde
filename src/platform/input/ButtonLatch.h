#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/frame/input/InputDevice.h"

/// Carries a key or button from events, which come at any time, to polls, which come once a frame. Every press is
/// seen by at least one poll, and two presses are kept apart by a poll that sees the button up.
class fcButtonLatch {
public:
    void Set(bool held) {
        if (held && !m_held)
            m_unseen_presses = std::min(m_unseen_presses + 1, kMaxUnseenPresses);
        m_held = held;
    }

    /// The value for the device's state.
    int32_t Poll() {
        if (m_seen_down) {
            m_seen_down = m_held && m_unseen_presses == 0;
            return m_seen_down ? FiInputDevice::kHeld : FiInputDevice::kUp;
        }
        if (m_unseen_presses == 0)
            return FiInputDevice::kUp;
        --m_unseen_presses;
        m_seen_down = true;
        return FiInputDevice::kJustPressed;
    }

private:
    /// Limits how much of what was pressed during a long stall is played back afterwards.
    static constexpr uint32_t kMaxUnseenPresses = 4;

    bool m_held = false;
    bool m_seen_down = false;
    uint32_t m_unseen_presses = 0;
};
