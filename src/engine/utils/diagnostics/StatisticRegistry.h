#pragma once

#include "engine/utils/diagnostics/StatisticComposite.h"

/// Owns the top-level groups under which all statistics are created. It is made on first use and outlives
/// every statistic, so static objects in any library may attach to it.
class FcStatisticRegistry {
public:
    static FcStatisticRegistry& Instance();

    FcStatistic* SystemStatistics() { return &m_system_statistics; }
    FcStatistic* UserStatistics() { return &m_user_statistics; }
    FcStatistic* SystemTimer() { return &m_system_timer; }
    FcStatistic* UserTimer() { return &m_user_timer; }
    FcStatistic* LoadTimer() { return &m_load_timer; }

    /// Zeroes the system and user timers for a new frame, in developer mode only.
    void ResetAllTimers();

private:
    friend FcStatistic& FStatisticHeapBytes();
    friend FcStatistic& FStatisticStringAllocCount();
    friend FcStatistic& FStatisticStringBytes();

    FcStatisticRegistry() = default;

    FcStatisticComposite m_system_statistics{"System statistics"};
    FcStatisticComposite m_user_statistics{"User statistics"};
    FcStatisticComposite m_system_timer{"System timer"};
    FcStatisticComposite m_user_timer{"User timer"};
    FcStatisticComposite m_load_timer{"Loading timer"};

    FcStatistic m_heap_bytes{"Heap bytes", &m_system_statistics};
    FcStatistic m_string_count{"String count", &m_system_statistics};
    FcStatistic m_string_bytes{"String bytes", &m_system_statistics};
    FcStatistic m_application_frame{"Application Frame"};
};

FcStatistic& FStatisticHeapBytes();
FcStatistic& FStatisticStringAllocCount();
FcStatistic& FStatisticStringBytes();
