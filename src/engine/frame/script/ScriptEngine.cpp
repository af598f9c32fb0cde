/*
 * Shares a slice of each frame among the scheduled tasks, one turn after another, and runs
 * synchronous calls in a separate pool of reusable tasks. A task's natives can call back into the
 * engine during a turn and start, halt or discard tasks, so after a turn a task is looked up again
 * by identifier. A task that is discarded while one of its natives is still on the stack moves to
 * the retired list and is deleted later. States are tied to tasks only through a map of
 * identifiers, so a task can go while its state remains.
 */
#include "engine/frame/script/ScriptEngine.h"

#include "engine/frame/script/ScriptHeap.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"
#include "engine/utils/native/Timer.h"

int32_t FcScriptEngine::m_overall_timeslice = 5;
int32_t FcScriptEngine::m_task_timeslice = 2;

// clang-format off
ZELK_REGISTER(FcScriptEngine,
              StaticProperty("overall_timeslice", &m_overall_timeslice),
              StaticProperty("task_timeslice", &m_task_timeslice));
// clang-format on

namespace {

/// Synchronous calls nest on the processor's stack, which a script must not be able to exhaust.
constexpr uint32_t kMaxNestedCalls = 200;

// The group has to stay above the statistics that take its address, since members are built in the
// order of their declaration.
struct sStatistics {
    FcStatisticTimer execution_time{"Scripting: Execution time", FcStatisticRegistry::Instance().UserTimer()};
    FcStatisticComposite group{"Scripting", FcStatisticRegistry::Instance().UserStatistics()};
    FcStatistic total_tasks{"Total tasks", &group};
    FcStatistic active_tasks{"Active tasks", &group};
    FcStatistic instructions{"Instructions", &group};
    FcStatistic instructions_per_second{"Instructions per second", &group};
};

sStatistics& Statistics() {
    static sStatistics statistics;
    return statistics;
}

// Both the wake time set by SleepTask and the time given to Execute come from here, so the two can
// be compared.
float AppSeconds() {
    return FMillisecondsToSeconds(FnTimeWin32::AppTime());
}

}  // namespace

FcScriptEngine& FcScriptEngine::Instance() {
    static FcScriptEngine engine;
    return engine;
}

FcScriptEngine::FcScriptEngine() = default;

FcScriptEngine::~FcScriptEngine() {
    Destroy();
}

// Can be called from a native of a running task. That task then waits in the retired list, which
// is left alone here, until the native has returned.
void FcScriptEngine::Destroy() {
    HaltAllTasks();
    Discard(m_call_pool);
    DestroyAllStates();
    m_held_states.RemoveAll();
    m_turn = 0;
    // An engine made through the class registry has no claim on the objects of the singleton's scripts.
    if (this == &Instance())
        FcScriptHeap::Instance().DeleteAll();
}

void FcScriptEngine::Tick() {
    if (!m_running || m_ticking || m_tasks.IsEmpty())
        return;

    const FcScopedTimer timing(Statistics().execution_time);
    // A native that calls Tick would otherwise start a second round of turns while its own task is
    // in the middle of one.
    m_ticking = true;
    const uint32_t instructions = RunTurns();
    m_ticking = false;
    if (FcDeveloperMode::IsEnabled())
        ReportStatistics(instructions);
}

uint32_t FcScriptEngine::RunTurns() {
    FcTimer timer;
    timer.Start();
    uint32_t instructions = 0;

    // Application time stands still within a frame, so after a round in which nothing happened nothing will.
    for (uint32_t idle_turns = 0; idle_turns < m_tasks.Count();) {
        const int64_t time_left = int64_t{m_overall_timeslice} - timer.ElapsedMilliseconds();
        if (time_left <= 0)
            break;
        // The turn carries over from frame to frame, so tasks that got no time in this frame come
        // first in the next. With three tasks, position 2 is followed by 0. The comparison also
        // covers a list that has become shorter.
        if (++m_turn >= m_tasks.Count())
            m_turn = 0;

        // The reference stays good even if a native empties the list during Execute: Discard keeps
        // a busy task alive, and the retired tasks are deleted only after its last use below.
        FcScriptTask& task = *m_tasks[m_turn];
        // With slices of 5 and 2 milliseconds, turns that use up their budget get 2, 2 and then
        // the 1 that is left.
        const auto budget = static_cast<uint32_t>(std::clamp<int64_t>(m_task_timeslice, 0, time_left));
        const uint32_t executed = task.Execute(AppSeconds(), budget);
        instructions += executed;
        // A halted task must restart the count because its removal shortens the list. With three
        // tasks, the first idle and the second halted, a count of 2 would meet a list of 2, and
        // the third would miss its turn.
        idle_turns = executed > 0 || task.IsHalted() ? 0 : idle_turns + 1;

        // Its natives may have moved it in the list, or taken it out.
        if (uint32_t position = 0; task.IsHalted() && FindTask(task.ID(), position))
            DestroyTask(position);
        DeleteRetiredTasks();
    }
    return instructions;
}

void FcScriptEngine::ReportStatistics(uint32_t instructions) const {
    const auto active = std::ranges::count_if(m_tasks, [](const auto& task) { return task->IsRunning(); });
    // Relates the instructions to the time allowed, not the time used: 1000 instructions in a
    // slice of 5 milliseconds give 200000 a second. A slice of 0 gives 0 instead of a division by
    // zero.
    const double rate =
        m_overall_timeslice > 0 ? static_cast<double>(instructions) * kMillisecondsPerSecond / m_overall_timeslice : 0;

    sStatistics& statistics = Statistics();
    statistics.total_tasks.SetValue(static_cast<int32_t>(m_tasks.Count()));
    statistics.active_tasks.SetValue(static_cast<int32_t>(active));
    statistics.instructions.SetValue(static_cast<int32_t>(instructions));
    statistics.instructions_per_second.SetValue(FTruncate(rate));
}

bool FcScriptEngine::CallFunction(const FcString& name, FcArgs& args) {
    FcScriptTask* task = SpareTask();
    if (!task) {
        FDebugTraceEngine(kTraceAlways, "The call to \"%s\" is nested too deeply\n", name.CString());
        return false;
    }
    task->SetName(name);
    // The name may belong to a window that the script deletes.
    const bool finished = task->Call(FcString(name), args);
    // The script may have destroyed the engine's tasks, this one included, so the task must not be
    // touched after this line.
    DeleteRetiredTasks();
    return finished;
}

// A call made from within another finds the outer task in use and takes the next, so the pool
// grows to the deepest nesting so far and is then reused. Null means that the limit is reached
// with no task idle.
FcScriptTask* FcScriptEngine::SpareTask() {
    for (const auto& task : m_call_pool) {
        if (task->IsIdle())
            return task.get();
    }
    return m_call_pool.Count() < kMaxNestedCalls ? m_call_pool.Add(std::make_unique<FcScriptTask>()).get() : nullptr;
}

// The task is in the list before it starts, and one that fails to start is taken out again by its
// position. The starter must therefore not remove tasks before it reports failure.
template <typename Starter>
uint32_t FcScriptEngine::Schedule(uint32_t parent_id, Starter start) {
    const uint32_t position = CreateTask(parent_id);
    FcScriptTask& task = *m_tasks[position];
    if (start(task))
        return task.ID();
    DestroyTask(position);
    return 0;
}

uint32_t FcScriptEngine::StartTask(const FcString& name, const FcArgs& args) {
    return Schedule(0, [&](FcScriptTask& task) { return task.Start(name, args); });
}

uint32_t FcScriptEngine::StartTask(FcPackage* package, uint32_t offset, const FcArgs& args, FcScriptTask* parent) {
    // A parent from the call pool counts as none. Such tasks are reused and do not pass through
    // DestroyTask, so they would never take a child with them.
    const uint32_t parent_id = parent && ScheduledTask(parent->ID()) ? parent->ID() : 0;
    return Schedule(parent_id, [&](FcScriptTask& task) { return task.Start(package, offset, args); });
}

void FcScriptEngine::HaltTask(uint32_t task_id) {
    if (FcScriptTask* task = ScheduledTask(task_id)) {
        task->Halt();
        // The link goes at once, though the task stays listed until its turn, so the state can be
        // restored to a new task straight away.
        m_state_of_task.Remove(task_id);
    }
}

void FcScriptEngine::SuspendTask(uint32_t task_id) {
    if (FcScriptTask* task = ScheduledTask(task_id))
        task->Suspend();
}

void FcScriptEngine::SleepTask(uint32_t task_id, float seconds) {
    // A negative time counts as 0, which sets the wake time to the present.
    if (FcScriptTask* task = ScheduledTask(task_id))
        task->Sleep(AppSeconds() + std::max(0.0f, seconds));
}

void FcScriptEngine::ResumeTask(uint32_t task_id) {
    if (FcScriptTask* task = ScheduledTask(task_id))
        task->Resume();
}

void FcScriptEngine::DetachTask(uint32_t task_id) {
    if (FcScriptTask* task = ScheduledTask(task_id))
        task->Reparent(0);
}

void FcScriptEngine::HaltAllTasks() {
    // Without their links, the states that remain are free for RestoreAllStates to start new tasks
    // on.
    Discard(m_tasks);
    m_state_of_task.RemoveAll();
}

void FcScriptEngine::SuspendAllTasks() {
    for (const auto& task : m_tasks)
        task->Suspend();
}

void FcScriptEngine::ResumeAllTasks() {
    for (const auto& task : m_tasks)
        task->Resume();
}

void FcScriptEngine::RunningTasks(FcArray<FcString>& lines) const {
    lines.Clear();
    for (const auto& task : m_tasks)
        lines.Add(FcString::Formatted("%5i : %s", static_cast<int32_t>(task->ID()), task->Name().CString()));
}

// Writes the position only on success. It holds just until a task is removed.
bool FcScriptEngine::FindTask(uint32_t task_id, uint32_t& position) const {
    const auto found = std::ranges::find(m_tasks, task_id, [](const auto& task) { return task->ID(); });
    if (found == m_tasks.end())
        return false;
    position = static_cast<uint32_t>(found - m_tasks.begin());
    return true;
}

FcScriptTask* FcScriptEngine::ScheduledTask(uint32_t task_id) const {
    uint32_t position = 0;
    return FindTask(task_id, position) ? m_tasks[position].get() : nullptr;
}

FcScriptTask* FcScriptEngine::ChildOf(uint32_t task_id) const {
    const auto found = std::ranges::find(m_tasks, task_id, [](const auto& task) { return task->ParentID(); });
    return found == m_tasks.end() ? nullptr : found->get();
}

uint32_t FcScriptEngine::CreateTask(uint32_t parent_id) {
    m_tasks.Add(std::make_unique<FcScriptTask>(parent_id));
    return m_tasks.Count() - 1;
}

// Scripts decide how deep a family is, so this does not recurse.
void FcScriptEngine::DestroyTask(uint32_t position) {
    // Works down to a task without children, removes it and steps back to its parent. If A has the
    // child B and B has C, they go in the order C, B, A.
    FcArray<FcScriptTask*> lineage{m_tasks[position].get()};
    while (!lineage.IsEmpty()) {
        FcScriptTask& task = *lineage.Last();
        // Once cut from its parent, a task in the lineage cannot be found as a child again, so the
        // loop is sure to end.
        task.Reparent(0);
        if (FcScriptTask* child = ChildOf(task.ID())) {
            lineage.Add(child);
        } else {
            // By identifier, because each removal can move the tasks that are still to go.
            RemoveTask(task.ID());
            lineage.RemoveLast();
        }
    }
}

void FcScriptEngine::RemoveTask(uint32_t task_id) {
    m_state_of_task.Remove(task_id);
    if (uint32_t position = 0; FindTask(task_id, position))
        m_tasks.Remove(position);
}

// A busy task has a native on the stack that will return into it, so its ownership moves to the
// retired list. Clearing the list deletes the others.
void FcScriptEngine::Discard(FtTasks& tasks) {
    for (auto& task : tasks) {
        task->Halt();
        if (task->IsBusy())
            m_retired_tasks.Add(std::move(task));
    }
    tasks.Clear();
}

void FcScriptEngine::DeleteRetiredTasks() {
    // Runs from the end, so whatever a removal moves into the gap has been checked already. An
    // empty list gives no pass, as the test comes before the decrement takes effect.
    for (uint32_t position = m_retired_tasks.Count(); position-- > 0;) {
        if (!m_retired_tasks[position]->IsBusy())
            m_retired_tasks.Remove(position);
    }
}
