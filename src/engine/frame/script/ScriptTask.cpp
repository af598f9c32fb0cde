/*
 * Starts a script function on an idle task, runs it in slices and clears up after it. Both forms
 * of Start, and Call for a script function, lead to Begin, which takes over one package reference
 * and lays out the stack and the first frame. Execute then lends the task to FcScriptMachine, and
 * Halt gives up the reference, the stack and the frames. The busy flag covers the whole run, so a
 * task halted from inside it is not idle until the run has returned.
 */
#include "engine/frame/script/ScriptTask.h"

#include "engine/frame/script/Errors.h"
#include "engine/frame/script/Package.h"
#include "engine/frame/script/ScriptHeap.h"
#include "engine/frame/script/ScriptMachine.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcScriptTask);

namespace {

constexpr uint32_t kStackMarker = 0x0BAD0BAD;
constexpr uint32_t kFirstStackGrowth = 32;
/// More marked objects than this in one frame suggest a script that never collects.
constexpr uint32_t kGarbageWarningCount = 100;

struct sEntryPoint {
    FcPackage* package = nullptr;
    FcPackage::sFunction function;
};

/// The function of that name, with a reference to its package that the caller gives back.
std::optional<sEntryPoint> FindEntryPoint(FcString name) {
    // The name is a copy because GetToken cuts the package off its front: "menu.Open" leaves
    // ".Open", and Mid(1) below skips the dot.
    sEntryPoint entry{FcPackage::Load(name.GetToken("."))};
    if (!entry.package) {
        FDebugSignalError(ScriptError::kPackageNotLoaded);
        return std::nullopt;
    }
    if (!entry.package->LookupFunction(name.Mid(1), entry.function.index, entry.function.native)) {
        FDebugSignalError(ScriptError::kFunctionNotFound);
        entry.package->Release();
        return std::nullopt;
    }
    return entry;
}

const char* NameForTrace(const FcScriptTask& task) {
    return task.Name().IsEmpty() ? "unknown" : task.Name().CString();
}

}  // namespace

FcScriptTask::~FcScriptTask() {
    Halt();
}

bool FcScriptTask::Start(const FcString& name, const FcArgs& args) {
    const std::optional<sEntryPoint> entry = IsIdle() ? FindEntryPoint(name) : std::nullopt;
    if (!entry)
        return false;
    // A native has no bytecode to run in slices. The reference from FindEntryPoint goes back here,
    // as Begin will not take it over.
    if (entry->function.native) {
        entry->package->Release();
        return false;
    }
    SetName(name);
    Begin(*entry->package, entry->function.index, args);
    return true;
}

bool FcScriptTask::Start(FcPackage* package, uint32_t offset, const FcArgs& args) {
    if (!IsIdle() || !package)
        return false;
    FcString function;
    package->LookupFunction(offset, function);
    // The lookup serves only the name; execution begins at the offset given. The extra reference
    // is for Begin to take over, while the caller keeps its own.
    SetName(package->Name() + "." + function);
    package->IncRef();
    Begin(*package, offset, args);
    return true;
}

bool FcScriptTask::Call(const FcString& name, FcArgs& args) {
    const std::optional<sEntryPoint> entry = IsIdle() ? FindEntryPoint(name) : std::nullopt;
    if (!entry)
        return false;

    // Whatever the last call left behind must not hold this one up.
    m_suspend_count = 0;
    m_flags.Clear(eFlag::Sleeping);

    if (entry->function.native) {
        // The task stays halted during a direct native call, so this flag alone keeps the native
        // from starting a script in it.
        m_busy = true;
        entry->package->CallNative(entry->function.index, args, this);
        m_busy = false;
        entry->package->Release();
        return true;
    }
    SetName("atomic");
    Begin(*entry->package, entry->function.index, args);
    return RunToCompletion(name);
}

// Relies on an idle task having its top and frame index at 0, as a new task has and Halt leaves
// them.
void FcScriptTask::Begin(FcPackage& package, uint32_t offset, const FcArgs& args) {
    m_p_owner = m_p_package = &package;
    m_position = offset;
    m_instruction_count = 0;
    m_flags.Clear({eFlag::Halted, eFlag::Faulted});

    GrowStack(kFirstStackGrowth);
    m_stack[0] = kStackMarker;
    // Slot 0 is taken by the marker, so two arguments land in slots 1 and 2 and the top ends at 2.
    m_frame_slot = 1;
    m_frames.push_back({.return_offset = offset, .saved_frame = m_frame_slot, .caller = &package});

    // Pushed one by one, as the machine pushes, so that the stack grows the same way whoever fills it.
    for (const FtZibValue argument : args) {
        if (!EnsureStackAllows(1))
            return Fault("too many arguments");
        m_stack[++m_top] = argument;
    }
    m_shared_objects = args.SharedObjects();
}

bool FcScriptTask::RunToCompletion(const FcString& name) {
    // A yield ends the slice but leaves the task running, so the loop goes on. A suspension or
    // sleep ends the loop with the task not halted, which becomes a fault below.
    while (IsRunning())
        Execute(0, 0);
    if (!IsHalted())
        Fault("a synchronous call cannot wait");

    // Halt leaves this flag set, and only Begin clears it, so it can still be read after the task
    // is torn down.
    const bool faulted = m_flags.IsSet(eFlag::Faulted);
    if (faulted)
        FDebugTraceEngine(kTraceAlways, "The call to \"%s\" did not finish\n", name.CString());
    return !faulted;
}

uint32_t FcScriptTask::Execute(float time, uint32_t budget) {
    // Must come before the test, since a sleeping task counts as suspended.
    WakeIfDue(time);
    if (!IsRunning() || m_busy)
        return 0;

    m_busy = true;
    const uint64_t count = FcScriptMachine::RunSlice(*this, time, budget);
    m_busy = false;
    return static_cast<uint32_t>(count);
}

void FcScriptTask::WakeIfDue(float time) {
    // The comparison is strict: a sleep until 5.0 lasts through a slice at 5.0 and ends in one at
    // 5.1. If another suspension is in force, the count drops from 2 to 1 and the task keeps
    // waiting.
    if (m_flags.IsSet(eFlag::Sleeping) && m_resume_time < time) {
        m_flags.Clear(eFlag::Sleeping);
        Resume();
    }
}

void FcScriptTask::Resume() {
    if (m_suspend_count > 0)
        --m_suspend_count;
}

void FcScriptTask::Sleep(float time) {
    Suspend();
    m_resume_time = time;
    m_flags.Set(eFlag::Sleeping);
}

void FcScriptTask::Fault(const char* reason) {
    // Traced before Halt, which clears the position and the package pointer used here.
    FDebugTraceEngine(kTraceAlways, "Script task \"%s\" halted near offset %u of package \"%s\": %s\n",
                      NameForTrace(*this), m_position, m_p_package->Name().CString(), reason);
    m_flags.Set(eFlag::Faulted);
    Halt();
}

void FcScriptTask::Halt() {
    // Has to come first, because the frames cleared below hold the lists of marked objects. A
    // second Halt finds no frames and no owner, and so releases nothing twice.
    DeleteMarkedObjects(true);
    m_flags.Set(eFlag::Halted);
    if (m_p_owner)
        m_p_owner->Release();
    m_p_owner = m_p_package = nullptr;

    m_stack = std::vector<FtZibValue>();
    m_frames.clear();
    m_shared_objects.Clear();
    m_position = m_top = m_frame_slot = m_frame_index = 0;
}

void FcScriptTask::MarkObject(FtZibValue object) {
    // Without a frame, as in a native called directly through Call, the mark is dropped and the
    // object is not deleted here.
    if (!m_frames.empty())
        m_frames[m_frame_index].marked_objects.Add(object);
}

void FcScriptTask::DeleteMarkedObjects(bool all) {
    if (m_frames.empty())
        return;
    if (!all)
        return DeleteMarkedObjectsOf(m_frames[m_frame_index]);

    // The index is signed so that counting down can pass 0 and end the loop.
    for (auto index = static_cast<int32_t>(m_frame_index); index >= 0; --index) {
        const uint32_t count = m_frames[index].marked_objects.Count();
        if (count > kGarbageWarningCount) {
            FDebugTraceEngine(
                kTraceWarning,
                "WARNING: Large amount of garbage (%d objects in frame %d) to be collected on halt of task \"%s\"\n",
                static_cast<int32_t>(count), index, NameForTrace(*this));
        }
        DeleteMarkedObjectsOf(m_frames[index]);
    }
}

// An object that was marked twice is stale the second time, which the heap ignores.
void FcScriptTask::DeleteMarkedObjectsOf(sFrame& frame) {
    for (const FtZibValue object : frame.marked_objects)
        FcScriptHeap::Instance().Delete(object);
    frame.marked_objects.Clear();
}

void FcScriptTask::GrowStack(uint32_t slots) {
    // The first growth gives (0 + 32) * 3 / 2 + 1 = 49 slots. Resizing may move the stack, so
    // pointers into it must be fetched again afterwards.
    m_stack.resize(std::min<size_t>((m_stack.size() + slots) * 3 / 2 + 1, kMaxStackSlots));
}

bool FcScriptTask::EnsureStackAllows(uint32_t slots) {
    // Added in 64 bits so that a huge slot count cannot wrap around and pass the test. The top is
    // an index, so the highest one allowed is kMaxStackSlots - 1.
    const uint64_t new_top = uint64_t{m_top} + slots;
    if (new_top >= kMaxStackSlots)
        return false;
    if (new_top >= m_stack.size())
        GrowStack(slots);
    return true;
}

bool FcScriptTask::AddFrame() {
    if (m_frames.size() == kMaxFrames)
        return false;
    // May move the frames, so references to them do not outlast this call. The current frame index
    // is left to the caller.
    m_frames.emplace_back();
    return true;
}
