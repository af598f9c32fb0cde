#pragma once

#include <cstdint>

#include "engine/frame/script/ZibValue.h"

class FcPackage;
class FcScriptTask;

/// Interprets the bytecode of one task for one slice; FeOpcode lists the instructions.
///
/// The machine is a working copy of the task's position and stack pointers. Before anything else may look at the
/// task or change it, the copy is written back with Store and afterwards read again with Load. Run keeps the copy
/// in locals, which the compiler can hold in the processor's registers, for the instructions that cannot fail; it
/// hands every other one to Step, which carries it out with all its checks.
///
/// Every member that returns bool tells whether the slice goes on.
class FcScriptMachine {
public:
    /// Returns the number of instructions. The task must be running.
    static uint64_t RunSlice(FcScriptTask& task, float time, uint32_t budget);

    /// While set, every instruction goes through Step alone. Tests hold the fast way in Run to this one.
    static void SetCheckedOnly(bool checked_only) { s_checked_only = checked_only; }

private:
    FcScriptMachine(FcScriptTask& task, float time) : m_task(task), m_time(time) { Load(); }

    void Load();
    void Store();
    void EnterPackage(FcPackage& package);
    bool Fault(const char* reason);

    /// Runs up to `batch` instructions. Returns how many were left, counting the one that ended the slice, or 0.
    uint32_t Run(uint32_t batch);
    /// The same, one Step at a time.
    uint32_t RunChecked(uint32_t batch);
    bool Step();
    bool IsInstructionWhole() const;
    uint32_t Fetch32();

    // The stack.
    uint32_t IndexOf(const FtZibValue* slot) const { return static_cast<uint32_t>(slot - m_p_stack); }
    bool Needs(uint32_t slots);
    bool MakeRoom(uint32_t slots);
    bool Push(FtZibValue value);
    bool Pop(uint32_t slots);
    bool Reserve(uint32_t slots);
    bool HasFrameSlot(uint32_t slot);
    bool LoadSlot(uint32_t slot);
    bool StoreSlot(uint32_t slot);

    // Arithmetic. The operands are read as Operand, and the result is stored in the type it has.
    template <typename Operand, typename Operation>
    bool Unary(Operation operation);
    template <typename Operand, typename Operation>
    bool Binary(Operation operation);
    template <typename Comparison>
    bool CompareFloats(Comparison comparison);
    template <typename Operation>
    bool Divide(Operation operation);

    // Control.
    struct sCall {
        uint32_t dependency = 0;
        uint32_t function = 0;
        uint32_t argument_count = 0;
    };
    sCall FetchCall();
    bool Jump(uint32_t offset);
    bool JumpIf(bool wanted);
    bool Period();
    bool Yield();
    bool Halt();
    bool PushFrame(uint32_t argument_count, FcPackage* caller);
    bool Call(sCall call);
    bool CallExternal(sCall call);
    bool Return();
    bool CallNative(sCall call, bool keep_result);
    bool StartTask(sCall call, bool external);
    template <typename Action>
    bool CallOut(uint32_t argument_count, Action action);

    // Objects.
    bool Mark();
    bool AreSameKind(FtZibValue a, FtZibValue b);
    bool AssignObject(uint32_t slot);
    bool CompareObjects();
    bool CopyObject();

    static inline bool s_checked_only = false;

    FcScriptTask& m_task;
    const float m_time = 0;
    uint32_t m_atomic_depth = 0;

    const uint8_t* m_p_code = nullptr;
    const uint8_t* m_p_next = nullptr;
    /// Any instruction that starts before this fits in the code, so only the last few need a closer look.
    const uint8_t* m_p_code_tail = nullptr;
    uint32_t m_code_size = 0;

    FtZibValue* m_p_stack = nullptr;
    FtZibValue* m_p_last_slot = nullptr;
    FtZibValue* m_p_top = nullptr;
    FtZibValue* m_p_frame = nullptr;
};
