#pragma once

#include <cstdint>
#include <memory>

#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptState.h"
#include "engine/frame/script/ScriptTask.h"

/// Runs the scripts. Scheduled tasks take turns within a few milliseconds of real time each frame; a synchronous
/// call runs at once, to its end, in a spare task. Functions are named "package.Function". The engine also keeps
/// the states by which tasks survive a saved game.
///
/// Natives may use all of it. An operation on an identifier that no scheduled task has does nothing.
class FcScriptEngine : public FcObject {
    ZELK_CLASS(FcScriptEngine, FcObject)

public:
    static FcScriptEngine& Instance();

    FcScriptEngine();
    ~FcScriptEngine() override;
    FcScriptEngine(const FcScriptEngine&) = delete;
    FcScriptEngine& operator=(const FcScriptEngine&) = delete;

    /// Gives the tasks turns until the system clock shows that the frame's time is spent, or none of them can run.
    /// Does nothing while paused or already ticking.
    virtual void Tick();
    /// Pauses are not counted, and do not stop synchronous calls.
    virtual void Pause() { m_running = false; }
    virtual void Resume() { m_running = true; }
    bool IsPaused() const { return !m_running; }

    /// Deletes every task and state, and the script objects that the tasks left behind.
    void Destroy();

    /// Runs a script function or a native to its end. Only a native's result comes back in `args`.
    bool CallFunction(const FcString& name, FcArgs& args);
    bool CallFunction(const FcString& name, FcArgs&& args = {}) { return CallFunction(name, args); }

    // Scheduled tasks.

    /// These return the new task's identifier, or 0. A native cannot be started.
    uint32_t StartTask(const FcString& name, const FcArgs& args = {});
    /// The task dies with its parent, provided that is a scheduled task.
    uint32_t StartTask(FcPackage* package, uint32_t offset, const FcArgs& args, FcScriptTask* parent);

    /// The task stays in the list until its next turn, when it is destroyed with its children.
    void HaltTask(uint32_t task_id);
    void SuspendTask(uint32_t task_id);
    /// For that long in application time.
    void SleepTask(uint32_t task_id, float seconds);
    void ResumeTask(uint32_t task_id);
    /// Lets the task outlive its parent.
    void DetachTask(uint32_t task_id);

    /// Empties the list at once. The states stay.
    void HaltAllTasks();
    void SuspendAllTasks();
    void ResumeAllTasks();

    /// Removing a task changes the order of the others.
    uint32_t TaskCount() const { return m_tasks.Count(); }
    const FcScriptTask& Task(uint32_t position) const { return *m_tasks[position]; }
    /// One line for each task, with its identifier and name.
    void RunningTasks(FcArray<FcString>& lines) const;

    // Task states.

    /// Null when the identifier is not a task's, or the task has a state already.
    FcScriptState* CreateState(uint32_t task_id, int32_t progress);
    FcScriptState* FindState(uint32_t task_id) const;
    FcScriptTask* FindTaskForState(const FcScriptState& state) const;
    void DestroyState(uint32_t task_id);
    void DestroyAllStates();

    /// Puts a state at the head of those that are saved and restored, unless it is among them or has a task. The
    /// engine then owns it, so it must be one of the engine's own or come from `new`.
    void PushState(FcScriptState& state);
    /// Keeps a state that is neither saved nor restored with the others until it is pushed.
    FcScriptState& HoldState(std::unique_ptr<FcScriptState> state);

    /// Starts a task on the state's initial function, unless the state has a task.
    void RestoreState(FcScriptState& state);
    void RestoreAllStates();

    /// Stores the states that are not locked, or loads states in front of those present.
    void Serialise(FcArchive& archive) override;

    static int32_t m_overall_timeslice;  ///< Milliseconds a frame for all tasks together.
    static int32_t m_task_timeslice;     ///< Milliseconds for one turn.

protected:
    bool FindTask(uint32_t task_id, uint32_t& position) const;
    /// Appends a halted task and returns its position.
    uint32_t CreateTask(uint32_t parent_id);
    /// Its descendants go first.
    void DestroyTask(uint32_t position);

private:
    using FtTasks = FcArray<std::unique_ptr<FcScriptTask>>;
    using FtStates = FcList<std::unique_ptr<FcScriptState>>;

    FcScriptTask* ScheduledTask(uint32_t task_id) const;
    FcScriptTask* ChildOf(uint32_t task_id) const;
    FcScriptTask* SpareTask();
    template <typename Starter>
    uint32_t Schedule(uint32_t parent_id, Starter start);
    void RemoveTask(uint32_t task_id);
    void Discard(FtTasks& tasks);
    void DeleteRetiredTasks();

    uint32_t RunTurns();
    void ReportStatistics(uint32_t instructions) const;

    bool HasTask(const FcScriptState& state) const;
    void StoreStates(FcArchive& archive) const;
    void LoadStates(FcArchive& archive);

    FtTasks m_tasks;
    FtTasks m_call_pool;      ///< For synchronous calls; never scheduled.
    FtTasks m_retired_tasks;  ///< Discarded from within one of their own natives, and deleted once it returns.
    bool m_running = true;
    bool m_ticking = false;
    uint32_t m_turn = 0;  ///< The position of the task that had the last turn.

    FtStates m_states;
    FtStates m_held_states;
    FcMap<uint32_t, uint32_t> m_state_of_task;  ///< From identifier to identifier.
};
