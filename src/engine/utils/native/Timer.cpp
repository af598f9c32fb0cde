/*
 * Adds the time of finished runs to that of the current one.
 */
#include "engine/utils/native/Timer.h"

#include "engine/utils/native/Time.h"

void FcTimer::Reset() {
    m_start = FnTimeWin32::SystemMilliseconds();
    m_accumulated = 0;
}

void FcTimer::Start() {
    if (!std::exchange(m_running, true))
        m_start = FnTimeWin32::SystemMilliseconds();
}

void FcTimer::Stop() {
    // The elapsed time must be read before the flag is cleared, or the run ending here would not
    // be counted.
    m_accumulated = ElapsedMilliseconds();
    m_running = false;
}

uint32_t FcTimer::ElapsedMilliseconds() const {
    return m_accumulated + (m_running ? FnTimeWin32::SystemMilliseconds() - m_start : 0);
}
