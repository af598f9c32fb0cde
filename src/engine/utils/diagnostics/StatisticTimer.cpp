/*
 * Measures time in cycles and folds it into the inherited counter whenever the timer is stopped or
 * read.
 */
#include "engine/utils/diagnostics/StatisticTimer.h"

#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

constexpr double kMicrosecondsPerSecond = 1e6;

}  // namespace

FcStatisticTimer::FcStatisticTimer(const char* name, FcStatistic* parent) : FcStatistic(name, parent) {
    // Only a direct child of the load group counts in milliseconds; the unit is chosen once, here.
    const bool times_loading = parent == FcStatisticRegistry::Instance().LoadTimer();
    m_units_per_second = times_loading ? kMillisecondsPerSecond : kMicrosecondsPerSecond;
}

void FcStatisticTimer::Start() {
    // Starting a timer that is already running drops the interval since its last start.
    m_start = FnTimeWin32::SystemCycles64();
}

void FcStatisticTimer::Stop() {
    FoldRunningTime();
    m_start.reset();
}

void FcStatisticTimer::Reset() {
    FcStatistic::Reset();
    m_start.reset();
}

int32_t FcStatisticTimer::Value() const {
    FoldRunningTime();
    return FcStatistic::Value();
}

void FcStatisticTimer::FoldRunningTime() const {
    if (!m_start)
        return;
    const uint64_t now = FnTimeWin32::SystemCycles64();
    // If less than the measuring cost has passed, min makes the difference 0 instead of a huge
    // unsigned number: now 1000, start 990 and cost 20 give 1000 - 1000.
    const uint64_t cycles = now - std::min(now, *m_start + FnTimeWin32::SystemCyclesCost());
    const int32_t units = FTruncate(static_cast<double>(cycles) * m_units_per_second / FnTimeWin32::CyclesPerSecond());
    // A timer is never a constant object: it is a static that parts of the engine start and stop.
    const_cast<FcStatisticTimer*>(this)->IncrementValue(units);
    m_start = now;
}
