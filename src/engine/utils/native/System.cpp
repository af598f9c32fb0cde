#include "engine/utils/native/System.h"

#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Clock.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

struct sCallbacks {
    FnSystem::TickFunction event_pump;
    FnSystem::TickFunction game_tick;
};

sCallbacks& Callbacks() {
    static auto* const callbacks = new sCallbacks;
    return *callbacks;
}

/// A quit event that ProgressTick took off the queue, and that Tick has yet to report.
bool g_quit_pending = false;

/// Takes a copy, because a callback may replace itself.
bool AsksToQuit(FnSystem::TickFunction callback) {
    return callback && callback() == FnSystem::eTickResult::Quit;
}

}  // namespace

bool FnSystem::m_tick_recursion_enabled = false;

void FnSystem::StartUp() {
    constexpr double kMegahertz = 1e6;
    FnTimeWin32::SetClock(&FnTimeWin32::Clock());
    FDebugTraceEngine(kTraceWarning, "Approximate CPU frequency: %dMHz\n",
                      FTruncate(FnTimeWin32::CyclesPerSecond() / kMegahertz));
}

void FnSystem::SetEventPump(TickFunction pump) {
    Callbacks().event_pump = std::move(pump);
}

void FnSystem::SetGameTick(TickFunction tick) {
    Callbacks().game_tick = std::move(tick);
}

FnSystem::eTickResult FnSystem::Tick() {
    const bool quit =
        std::exchange(g_quit_pending, false) || AsksToQuit(Callbacks().event_pump) || AsksToQuit(Callbacks().game_tick);
    return quit ? eTickResult::Quit : eTickResult::Continue;
}

FnSystem::eTickResult FnSystem::ProgressTick() {
    static FcStatisticTimer timer("Progress tick", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (!m_tick_recursion_enabled)
        return eTickResult::Continue;

    const bool quit_event = AsksToQuit(Callbacks().event_pump);
    g_quit_pending |= quit_event;
    return AsksToQuit(Callbacks().game_tick) || quit_event ? eTickResult::Quit : eTickResult::Continue;
}

void FnSystem::Sleep(uint32_t milliseconds) {
    FnTimeWin32::Clock().Sleep(milliseconds);
}

void FnSystem::SleepSeconds(float seconds) {
    Sleep(FTruncate<uint32_t>(std::ceil(seconds * kMillisecondsPerSecond)));
}
