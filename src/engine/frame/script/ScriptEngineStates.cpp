// How FcScriptEngine keeps, saves and restores the states of tasks.

#include "engine/frame/script/Errors.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/utils/archive/Archive.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

auto HasID(uint32_t state_id) {
    return [state_id](const std::unique_ptr<FcScriptState>& state) { return state->ID() == state_id; };
}

}  // namespace

FcScriptState* FcScriptEngine::CreateState(uint32_t task_id, int32_t progress) {
    // This search is not limited to the scheduled list, so the task of a synchronous call can have
    // a state too. FindTaskForState gives null for such a state, while HasTask is true.
    const auto* task = FFind<FcScriptTask>(task_id);
    if (!task || m_state_of_task.Contains(task_id))
        return nullptr;
    if (task->Name().IsEmpty()) {
        FDebugSignalError(ScriptError::kUnnamedTask);
        return nullptr;
    }
    FcScriptState* state = m_states.AddTail(std::make_unique<FcScriptState>(task->Name(), progress)).get();
    m_state_of_task[task_id] = state->ID();
    return state;
}

FcScriptState* FcScriptEngine::FindState(uint32_t task_id) const {
    return FFind<FcScriptState>(m_state_of_task.Get(task_id));
}

FcScriptTask* FcScriptEngine::FindTaskForState(const FcScriptState& state) const {
    for (const auto& [task_id, state_id] : m_state_of_task) {
        if (state_id == state.ID())
            return ScheduledTask(task_id);
    }
    return nullptr;
}

// Asks only whether a link exists, not whether its task is still scheduled.
bool FcScriptEngine::HasTask(const FcScriptState& state) const {
    return std::ranges::any_of(m_state_of_task, [&](const auto& entry) { return entry.value == state.ID(); });
}

void FcScriptEngine::DestroyState(uint32_t task_id) {
    // Read before the link goes, since the link is the only way from the task to its state. Either
    // list may own the state, so both are searched.
    const uint32_t state_id = m_state_of_task.Get(task_id);
    m_state_of_task.Remove(task_id);
    m_states.RemoveIf(HasID(state_id));
    m_held_states.RemoveIf(HasID(state_id));
}

// Leaves the held states alone, because globals may refer to them by identifier. Destroy removes
// those itself.
void FcScriptEngine::DestroyAllStates() {
    m_state_of_task.RemoveAll();
    m_states.RemoveAll();
}

void FcScriptEngine::PushState(FcScriptState& state) {
    // A state already in the list must not get a second owner, which would delete it twice.
    if (HasTask(state) || std::ranges::any_of(m_states, HasID(state.ID())))
        return;

    const auto held = std::ranges::find_if(m_held_states, HasID(state.ID()));
    if (held == m_held_states.end()) {
        m_states.AddHead(std::unique_ptr<FcScriptState>(&state));
    } else {
        // A held state already has an owner, so that owner is moved over. What stays behind is an
        // empty pointer, and the next line removes it.
        m_states.AddHead(std::move(*held));
        m_held_states.Remove(held);
    }
}

FcScriptState& FcScriptEngine::HoldState(std::unique_ptr<FcScriptState> state) {
    return *m_held_states.AddTail(std::move(state));
}

void FcScriptEngine::RestoreState(FcScriptState& state) {
    if (HasTask(state))
        return;
    const uint32_t task_id = StartTask(state.InitialFunction());
    m_state_of_task[task_id] = state.ID();
}

void FcScriptEngine::RestoreAllStates() {
    for (const auto& state : m_states)
        RestoreState(*state);
}

void FcScriptEngine::Serialise(FcArchive& archive) {
    archive.IsStoring() ? StoreStates(archive) : LoadStates(archive);
}

void FcScriptEngine::StoreStates(FcArchive& archive) const {
    // The count precedes the states in the archive and must leave out the locked ones: of three
    // states with one locked, it is 2. They are therefore gathered first.
    FcArray<FcScriptState*> saved;
    for (const auto& state : m_states) {
        if (state->IsLocked())
            FDebugTraceEngine(kTraceWarning, "State locked on serialise: %s\n", state->Name().CString());
        else
            saved.Add(state.get());
    }

    uint32_t count = saved.Count();
    archive << count;
    for (FcScriptState* state : saved)
        state->Serialise(archive);
}

// A failure ends the loop and drops the state being read, while those before it stay. The loaded
// states have no tasks until they are restored.
void FcScriptEngine::LoadStates(FcArchive& archive) {
    uint32_t count = 0;
    archive << count;
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
        auto state = std::make_unique<FcScriptState>();
        state->Serialise(archive);
        // Adding at the head turns the order round: A and B loaded in front of C give B, A, C.
        if (!archive.HasFailed())
            m_states.AddHead(std::move(state));
    }
}
