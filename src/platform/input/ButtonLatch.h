#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/frame/input/InputDevice.h"

/// Carries a key or button from events, which come at any time, to polls, which come once a frame. Every press is
/// seen by at least one poll, and two presses are kept apart by a poll that sees the button up. Each press carries
/// a word of the caller's (the keyboard's modifiers held at the press), handed back by the poll that shows it.
class fcButtonLatch {
public:
    void Set(bool held, uint32_t word = 0) {
        if (held && !m_held && m_unseen_presses < kMaxUnseenPresses)
            m_words[m_unseen_presses++] = word;
        m_held = held;
    }

    bool IsHeld() const { return m_held; }

    /// The value for the device's state.
    int32_t Poll() {
        m_polled_word = 0;
        if (m_seen_down) {
            m_seen_down = m_held && m_unseen_presses == 0;
            return m_seen_down ? FiInputDevice::kHeld : FiInputDevice::kUp;
        }
        if (m_unseen_presses == 0)
            return FiInputDevice::kUp;
        m_polled_word = m_words[0];
        std::shift_left(m_words.begin(), m_words.end(), 1);
        --m_unseen_presses;
        m_seen_down = true;
        return FiInputDevice::kJustPressed;
    }

    /// The word of the press that the last poll showed; 0 when it showed none.
    uint32_t PolledWord() const { return m_polled_word; }

private:
    /// Limits how much of what was pressed during a long stall is played back afterwards.
    static constexpr uint32_t kMaxUnseenPresses = 4;

    bool m_held = false;
    bool m_seen_down = false;
    uint32_t m_unseen_presses = 0;
    std::array<uint32_t, kMaxUnseenPresses> m_words{};
    uint32_t m_polled_word = 0;
};
