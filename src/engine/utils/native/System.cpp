#include "engine/utils/native/System.h"

#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Clock.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

/// A callback, and its address when it is a plain function. A callback may replace itself, so it runs from a
/// copy: of the address, which costs nothing, or else of the whole callback. The address is found when the
/// callback is set, since asking a callback what it holds costs as much as copying it.
class cCallback {
public:
    void Set(FnSystem::TickFunction function) {
        m_function = std::move(function);
        const Function* plain = m_function.target<Function>();
        m_p_plain = plain ? *plain : nullptr;
    }

    bool AsksToQuit() const {
        if (const Function plain = m_p_plain)
            return plain() == FnSystem::eTickResult::Quit;
        if (!m_function)
            return false;
        const FnSystem::TickFunction copy = m_function;
        return copy() == FnSystem::eTickResult::Quit;
    }

private:
    using Function = FnSystem::eTickResult (*)();

    FnSystem::TickFunction m_function;
    Function m_p_plain = nullptr;
};

struct sCallbacks {
    cCallback event_pump;
    cCallback game_tick;
};

sCallbacks& Callbacks() {
    static auto* const callbacks = new sCallbacks;
    return *callbacks;
}

/// A quit event that ProgressTick took off the queue, and that Tick has yet to report.
bool g_quit_pending = false;

}  // namespace

bool FnSystem::m_tick_recursion_enabled = false;

void FnSystem::StartUp() {
    constexpr double kMegahertz = 1e6;
    FnTimeWin32::SetClock(&FnTimeWin32::Clock());
    FDebugTraceEngine(kTraceWarning, "Approximate CPU frequency: %dMHz\n",
                      FTruncate(FnTimeWin32::CyclesPerSecond() / kMegahertz));
}

void FnSystem::SetEventPump(TickFunction pump) {
    Callbacks().event_pump.Set(std::move(pump));
}

void FnSystem::SetGameTick(TickFunction tick) {
    Callbacks().game_tick.Set(std::move(tick));
}

FnSystem::eTickResult FnSystem::Tick() {
    const bool quit = std::exchange(g_quit_pending, false) || Callbacks().event_pump.AsksToQuit() ||
                      Callbacks().game_tick.AsksToQuit();
    return quit ? eTickResult::Quit : eTickResult::Continue;
}

FnSystem::eTickResult FnSystem::ProgressTick() {
    static FcStatisticTimer timer("Progress tick", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (!m_tick_recursion_enabled)
        return eTickResult::Continue;

    const bool quit_event = Callbacks().event_pump.AsksToQuit();
    g_quit_pending |= quit_event;
    return Callbacks().game_tick.AsksToQuit() || quit_event ? eTickResult::Quit : eTickResult::Continue;
}

void FnSystem::Sleep(uint32_t milliseconds) {
    FnTimeWin32::Clock().Sleep(milliseconds);
}

void FnSystem::SleepSeconds(float seconds) {
    Sleep(FTruncate<uint32_t>(std::ceil(seconds * kMillisecondsPerSecond)));
}
