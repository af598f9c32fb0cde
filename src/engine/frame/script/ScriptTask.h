#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/frame/script/Args.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/object/Object.h"

class FcPackage;

/// One running script: a stack machine with its own stack, call frames and place in the code, all of which it
/// keeps between the time slices that FcScriptEngine gives it. A task is named after the function it was started
/// on, and known to scripts by its object identifier.
///
/// No code is trusted. An instruction that would leave the stack or the code, or cannot be carried out, halts
/// this task with a trace line and harms no other.
class FcScriptTask : public FcObject {
    ZELK_CLASS(FcScriptTask, FcObject)

public:
    static constexpr uint32_t kMaxStackSlots = 1 << 20;
    static constexpr uint32_t kMaxFrames = 1 << 17;

    /// A new task is halted.
    explicit FcScriptTask(uint32_t parent_id = 0) : m_parent_id(parent_id) {}
    ~FcScriptTask() override;
    FcScriptTask(const FcScriptTask&) = delete;
    FcScriptTask& operator=(const FcScriptTask&) = delete;

    /// These make an idle task ready to run a script function; nothing runs until Execute.
    bool Start(const FcString& name, const FcArgs& args);
    bool Start(FcPackage* package, uint32_t offset, const FcArgs& args);
    /// Runs a function to its end in an idle task. Only a native's result comes back in `args`. False when the
    /// function is missing, faults, or waits, which it cannot do while its caller does.
    bool Call(const FcString& name, FcArgs& args);

    /// Runs one slice, until the budget is spent or the script yields, waits or halts, and returns the number of
    /// instructions. `time` is the application time in seconds; the budget is in milliseconds, 0 for no limit.
    uint32_t Execute(float time, uint32_t budget);
    /// Ends the script and deletes the objects it has marked. A native may halt the task that called it.
    void Halt();

    bool IsHalted() const { return m_flags.IsSet(eFlag::Halted); }
    bool IsSuspended() const { return m_suspend_count > 0; }
    bool IsRunning() const { return !IsHalted() && !IsSuspended(); }
    /// Whether Execute or Call has yet to return. Until then the task must be neither deleted nor reused.
    bool IsBusy() const { return m_busy; }
    bool IsIdle() const { return IsHalted() && !IsBusy(); }

    /// Suspensions are counted.
    void Suspend() { ++m_suspend_count; }
    void Resume();
    /// A suspension that ends by itself, in the first slice later than `time`.
    void Sleep(float time);
    float ResumeTime() const { return m_resume_time; }

    /// The task that this one dies with, or 0.
    uint32_t ParentID() const { return m_parent_id; }
    void Reparent(uint32_t parent_id) { m_parent_id = parent_id; }

    /// The package it was started in; null while it is halted.
    const FcPackage* Package() const { return m_p_owner; }

    /// Has an object of the scripts' deleted with the current frame's other marked objects.
    void MarkObject(FtZibValue object);
    /// Of the current frame, or with `all` of every frame.
    void DeleteMarkedObjects(bool all);

    /// Where a debugger or a test sees the machine between slices: the offset of the next instruction in the
    /// current package, the stack from slot 0 to the top, the current frame, and the instructions run since the
    /// start.
    uint32_t CodePosition() const { return m_position; }
    std::span<const FtZibValue> Stack() const {
        return m_stack.empty() ? std::span<const FtZibValue>() : std::span(m_stack).first(m_top + 1);
    }
    uint32_t FrameSlot() const { return m_frame_slot; }
    uint32_t FrameDepth() const { return m_frame_index; }
    uint64_t InstructionCount() const { return m_instruction_count; }

    uint32_t StackCapacity() const { return static_cast<uint32_t>(m_stack.size()); }
    /// Makes the stack half as large again as its capacity and `slots` together, up to kMaxStackSlots.
    void GrowStack(uint32_t slots);
    /// Grows the stack unless that many more slots fit. False when they would pass kMaxStackSlots.
    bool EnsureStackAllows(uint32_t slots);

    /// These read an immediate and step over it; I extends the sign and U does not.
    static uint32_t FetchImmediate8U(const uint8_t*& code) { return *code++; }
    static uint32_t FetchImmediate16U(const uint8_t*& code) {
        code += 2;
        return code[-2] | code[-1] << 8;
    }
    static uint32_t FetchImmediate32(const uint8_t*& code) {
        const uint32_t low = FetchImmediate16U(code);
        return low | FetchImmediate16U(code) << 16;
    }
    static int32_t FetchImmediate8I(const uint8_t*& code) { return static_cast<int8_t>(FetchImmediate8U(code)); }
    static int32_t FetchImmediate16I(const uint8_t*& code) { return static_cast<int16_t>(FetchImmediate16U(code)); }

private:
    friend class FcScriptMachine;

    enum class eFlag : uint32_t { Halted = 2, Sleeping = 4, Faulted = 8 };

    /// One call level. Stack positions are indices, so the stack may move.
    struct sFrame {
        uint32_t return_offset = 0;
        uint32_t stack_mark = 0;      ///< The slot just below the arguments.
        uint32_t saved_frame = 0;     ///< The caller's frame slot.
        FcPackage* caller = nullptr;  ///< Null unless the call came from another package.
        FcArray<FtZibValue> marked_objects;
    };

    /// Takes over a reference to the package.
    void Begin(FcPackage& package, uint32_t offset, const FcArgs& args);
    bool RunToCompletion(const FcString& name);
    void WakeIfDue(float time);
    [[gnu::cold]] void Fault(const char* reason);
    void DeleteMarkedObjectsOf(sFrame& frame);
    /// False at kMaxFrames.
    bool AddFrame();

    FcFlags m_flags{eFlag::Halted};
    bool m_busy = false;
    uint32_t m_suspend_count = 0;
    uint32_t m_parent_id = 0;
    float m_resume_time = -1;

    FcPackage* m_p_owner = nullptr;    ///< Holds a reference, and through its dependencies all that it can call.
    FcPackage* m_p_package = nullptr;  ///< Whose code runs now.
    uint32_t m_position = 0;
    uint64_t m_instruction_count = 0;  ///< Since it was started.

    std::vector<FtZibValue> m_stack;  ///< Slot 0 holds a marker, and is the top of an empty stack.
    uint32_t m_top = 0;
    uint32_t m_frame_slot = 0;     ///< The current function's first argument.
    std::vector<sFrame> m_frames;  ///< Those above the current one are kept for the next call.
    uint32_t m_frame_index = 0;

    FcArgs::FtSharedObjects m_shared_objects;  ///< Keeps the string arguments alive.
};
