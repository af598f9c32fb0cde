/*
 * Creates the single registry on first use and reaches its counters through it.
 */
#include "engine/utils/diagnostics/StatisticRegistry.h"

#include "engine/utils/config/DeveloperMode.h"

FcStatisticRegistry& FcStatisticRegistry::Instance() {
    // Never deleted, so static statistics destroyed at exit can still call Remove on their groups.
    static auto* const instance = new FcStatisticRegistry;
    return *instance;
}

void FcStatisticRegistry::ResetAllTimers() {
    if (!FcDeveloperMode::IsEnabled())
        return;
    // The load timer is left out and keeps adding up across frames.
    m_system_timer.Reset();
    m_user_timer.Reset();
}

FcStatistic& FStatisticHeapBytes() {
    return FcStatisticRegistry::Instance().m_heap_bytes;
}

FcStatistic& FStatisticStringAllocCount() {
    return FcStatisticRegistry::Instance().m_string_count;
}

FcStatistic& FStatisticStringBytes() {
    return FcStatisticRegistry::Instance().m_string_bytes;
}
