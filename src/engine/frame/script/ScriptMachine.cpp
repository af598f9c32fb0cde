/*
 * Executes the bytecode of a script task one slice at a time. RunSlice hands out batches of
 * instructions until the task stops or its time is up. The machine works on pointers that Load
 * derives from the task's indices and Store turns back into indices, so Store has to come before
 * the task faults, grows its stack or is handed to other code, and Load after it if the machine
 * goes on. Run does the common instructions on local copies of those pointers and leaves the
 * others to Step, which returns false when the slice must end.
 */
#include "engine/frame/script/ScriptMachine.h"

#include <cmath>
#include <functional>

#include "engine/frame/script/Opcode.h"
#include "engine/frame/script/Package.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptHeap.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"

namespace {

#ifdef ZELK_FUZZ
/// Random code is full of endless loops, which are no fault of the machine's.
constexpr uint64_t kInstructionLimit = 4000;
#else
constexpr uint64_t kInstructionLimit = UINT64_MAX;
#endif

// RunSlice looks at the limit only between batches, so this size decides how far a task can pass
// it: with a limit of 4000 and no budget, a task that begins at 0 is stopped after four batches,
// at 4096.
constexpr uint32_t kUntimedBatch = 1024;

/// The clock is read after each instruction whose number in the slice has this bit clear.
constexpr uint32_t kUnclockedBit = 64;

// With 62 instructions done the next is number 63, whose bit is clear, so the batch is 1 and the
// clock is read after it. With 63 done the next is 64, and a batch of 65 runs through number 128,
// the first with the bit clear again.
uint32_t InstructionsUntilClockRead(uint64_t count) {
    return (count + 1) & kUnclockedBit ? kUnclockedBit + 1 : 1;
}

// The one quotient that overflows wraps round, like every other integer result.
FtZibValue Quotient(int32_t dividend, int32_t divisor) {
    // Negating 0x80000000 as unsigned gives 0x80000000 again, so -2147483648 / -1 returns the
    // dividend, where a signed division would be undefined. Zero has to be ruled out by the
    // caller.
    return divisor == -1 ? FtZibValue(-static_cast<uint32_t>(dividend)) : FtZibValue(dividend / divisor);
}

FtZibValue Remainder(int32_t dividend, int32_t divisor) {
    return divisor == -1 ? 0 : dividend % divisor;
}

// The pointer is taken by value, so the fetch moves only the copy past the operand. Run can look
// at an operand this way and still leave the whole instruction to Step.
uint32_t Immediate32(const uint8_t* at) {
    return FcScriptTask::FetchImmediate32(at);
}

// The stack pointer names the slot below the first value, so the distance to the top is the number
// of values, and an empty stack has top equal to stack.
bool HasSlots(const FtZibValue* top, const FtZibValue* stack, uint32_t slots) {
    return top - stack >= slots;
}

/// The same for a count that is known here, and smaller than any stack.
template <uint32_t kSlots>
bool HasSlots(const FtZibValue* top, const FtZibValue* stack) {
    return top >= stack + kSlots;
}

// The operands are read as Operand, and the result is stored in the type it has. These change nothing and return
// false when the stack holds too few slots.
template <typename Operand, typename Operation>
bool TryUnary(FtZibValue* top, const FtZibValue* stack, Operation operation) {
    if (!HasSlots<1>(top, stack)) [[unlikely]]
        return false;
    *top = operation(std::bit_cast<Operand>(top->Unsigned()));
    return true;
}

// The left operand is on top and the right one beneath it, so a script pushes the right one first:
// 3 and then 10 make ISUB give 7. The result takes the right operand's slot, and top, passed by
// reference, comes down by one.
template <typename Operand, typename Operation>
bool TryBinary(FtZibValue*& top, const FtZibValue* stack, Operation operation) {
    if (!HasSlots<2>(top, stack)) [[unlikely]]
        return false;
    const auto left = std::bit_cast<Operand>(top->Unsigned());
    --top;
    *top = operation(left, std::bit_cast<Operand>(top->Unsigned()));
    return true;
}

bool HasDivisor(const FtZibValue* top, const FtZibValue* stack) {
    return HasSlots<2>(top, stack) && top[-1].Int() != 0;
}

float IntToFloat(int32_t value) {
    return static_cast<float>(value);
}

int32_t FloatToInt(float value) {
    return FTruncate(value);
}

bool IsTrue(uint32_t value) {
    return value != 0;
}

// The result is 1.0f or 0.0f and not an integer. JZ and JNZ can still test it, since 0.0f has no
// bit set.
template <typename Comparison>
auto FloatComparison(Comparison comparison) {
    return [comparison](float left, float right) { return comparison(left, right) ? 1.0f : 0.0f; };
}

// Counts on these opcodes having values in one run from IADD to ILE. This is a quick filter only:
// an opcode in that run that ApplyToLoaded has no case for is turned away there.
bool IsIntegerOperation(uint8_t opcode) {
    return opcode >= static_cast<uint8_t>(FeOpcode::IADD) && opcode <= static_cast<uint8_t>(FeOpcode::ILE);
}

/// Carries out the integer operation `opcode` on a loaded left operand and the top slot, which takes the result.
/// False, with nothing changed, for any other instruction and for a division by zero.
bool ApplyToLoaded(uint8_t opcode, FtZibValue loaded, FtZibValue& top) {
    using enum FeOpcode;
    // Sums, products and equality use these unsigned copies, which wrap round, while divisions and
    // orderings need the sign. With 10 loaded and 3 in the top slot, ISUB leaves 7.
    const uint32_t left = loaded.Unsigned();
    const uint32_t right = top.Unsigned();
    switch (FeOpcode{opcode}) {
        case IADD: top = left + right; return true;
        case ISUB: top = left - right; return true;
        case IMUL: top = left * right; return true;
        case IDIV:
        case IMOD:
            if (right == 0)
                return false;
            top = opcode == static_cast<uint8_t>(IDIV) ? Quotient(loaded.Int(), top.Int())
                                                       : Remainder(loaded.Int(), top.Int());
            return true;
        case EQ: top = left == right; return true;
        case NE: top = left != right; return true;
        case IGT: top = loaded.Int() > top.Int(); return true;
        case ILT: top = loaded.Int() < top.Int(); return true;
        case IGE: top = loaded.Int() >= top.Int(); return true;
        case ILE: top = loaded.Int() <= top.Int(); return true;
        default: return false;
    }
}

[[gnu::noinline]] FtZibValue NewObject(uint32_t type) {
    return FcScriptHeap::Instance().Adopt(FiScriptObject::Create(FiScriptObject::eType{type}));
}

[[gnu::noinline]] FtZibValue NewString(const FcString& text) {
    return FcScriptHeap::Instance().Adopt(std::make_unique<FcScriptString>(text));
}

[[gnu::noinline]] FcArgs MakeArgs(std::span<const FtZibValue> values) {
    FcArgs args;
    for (const FtZibValue value : values)
        args.Add(value);
    return args;
}

/// Whether the batch has room for one more instruction and that one lies whole before the code's tail, so that it
/// may follow on without a trip through the dispatch.
[[gnu::always_inline]] inline bool MayRunOn(uint32_t left, const uint8_t* next, const uint8_t* code_tail) {
    // The current instruction is still counted in left, which the loop lowers only at its end, so
    // one more fits only from 2 up.
    return left > 1 && next < code_tail;
}

[[gnu::always_inline]] inline bool RunsOnInto(FeOpcode opcode, uint32_t left, const uint8_t* next,
                                              const uint8_t* code_tail) {
    return MayRunOn(left, next, code_tail) && *next == static_cast<uint8_t>(opcode);
}

}  // namespace

// Returns the number of instructions carried out, with the one that ended the slice among them. A
// budget of 0 means no time limit.
uint64_t FcScriptMachine::RunSlice(FcScriptTask& task, float time, uint32_t budget) {
    if (task.m_position >= task.m_p_package->BytecodeSize()) {
        task.Fault("outside the code");
        return 0;
    }

    const uint32_t start = budget ? FnTimeWin32::SystemMilliseconds() : 0;
    FcScriptMachine machine(task, time);
    uint64_t count = 0;
    for (;;) {
        if (task.m_instruction_count >= kInstructionLimit) {
            machine.Fault("too many instructions");
            return count;
        }

        const uint32_t batch = budget ? InstructionsUntilClockRead(count) : kUntimedBatch;
        const uint32_t left = s_checked_only ? machine.RunChecked(batch) : machine.Run(batch);
        // What is left includes the instruction that stopped, which still counts as done: a batch
        // of 65 that ends at its first instruction returns 65, and 65 - 65 + 1 is 1.
        const uint32_t done = left > 0 ? batch - left + 1 : batch;
        count += done;
        task.m_instruction_count += done;
        if (left > 0)
            return count;

        // Inside ATOMIC the budget may be overrun, and the slice ends at a later clock read. Step
        // did not end this batch, so the task's own indices may be old until Store is called.
        if (budget && machine.m_atomic_depth == 0 && FnTimeWin32::SystemMilliseconds() - start > budget) {
            machine.Store();
            return count;
        }
    }
}

// The common instructions are carried out here, on copies of the machine's pointers that the compiler can keep in
// registers, as long as nothing can go wrong with them and they need nothing but the stack, the code and the call
// frames. Anything else, and any instruction that would fault, grow the stack, leave the package or call out, is
// left to Step, which does it from the start with every check. So an instruction has the same effect on either
// path. Instructions that mostly come in pairs go on to the next one without a trip through the switch, when the
// batch has room for it and it lies whole before the code's tail.
uint32_t FcScriptMachine::Run(uint32_t batch) {
    using enum FeOpcode;
    using Word = uint32_t;

    const uint8_t* next = m_p_next;
    FtZibValue* top = m_p_top;
    FtZibValue* frame = m_p_frame;
    const uint8_t* code = m_p_code;
    const uint8_t* code_tail = m_p_code_tail;
    uint32_t code_size = m_code_size;
    FtZibValue* stack = m_p_stack;
    FtZibValue* last_slot = m_p_last_slot;

    // The current instruction is counted in left. One that goes straight on to another lowers it
    // itself, and the loop does so for the last of the chain, so chained instructions count like
    // separate ones.
    for (uint32_t left = batch; left > 0; --left) {
        // Set by the one-byte instructions that were carried out.
        bool simple = false;
        // Before the tail even a call with its three operands lies whole, so the cases below read
        // their operands without a check. From the tail on, Step measures each instruction first.
        if (next >= code_tail) [[unlikely]]
            goto careful;

        // Each case tests everything before it changes anything. A failed test breaks out with
        // simple false and next still at the opcode, so Step can carry out the same instruction
        // from its start. After a goto this holds for the chained instruction.
        switch (FeOpcode{*next}) {
            case NOP: ++next; continue;
            case POP:
                if (!HasSlots<1>(top, stack))
                    break;
                --top;
                ++next;
                continue;
            case POPN:
                if (!HasSlots(top, stack, next[1]))
                    break;
                top -= next[1];
                next += 2;
                continue;
            case DUP:
                if (!HasSlots<1>(top, stack) || top == last_slot)
                    break;
                top[1] = *top;
                ++top;
                ++next;
                continue;
            case PUSHFALSE:
            case PUSHTRUE:
                if (top == last_slot)
                    break;
                *++top = *next == static_cast<uint8_t>(PUSHTRUE);
                ++next;
                continue;
            case PUSHI8:
            push_byte:
                if (top == last_slot)
                    break;
                *++top = static_cast<int32_t>(static_cast<int8_t>(next[1]));
                next += 2;
                // A constant is mostly the one operand, and a load the other.
                if (RunsOnInto(FeOpcode::LOAD, left, next, code_tail)) {
                    --left;
                    goto load;
                }
                continue;
            case PUSHU8:
                if (top == last_slot)
                    break;
                *++top = uint32_t{next[1]};
                next += 2;
                continue;
            // The low byte comes first: FE FF makes 0xFFFE, which the cast to int16_t turns into
            // -2 before it is widened. PUSHU16 leaves that cast out and gives 65534.
            case PUSHI16:
                if (top == last_slot)
                    break;
                *++top = static_cast<int32_t>(static_cast<int16_t>(next[1] | next[2] << 8));
                next += 3;
                continue;
            case PUSHU16:
                if (top == last_slot)
                    break;
                *++top = static_cast<uint32_t>(next[1] | next[2] << 8);
                next += 3;
                continue;
            case PUSHI32:
            case PUSHF32:
                if (top == last_slot)
                    break;
                *++top = Immediate32(next + 1);
                next += 5;
                continue;
            case LOAD: {
            load:
                const uint32_t slot = Immediate32(next + 1);
                // The top value itself may be loaded: with three values in the frame the top is at
                // 2, and slots 0 to 2 are allowed.
                if (top - frame < slot || top == last_slot)
                    break;
                const FtZibValue value = frame[slot];
                next += 5;
                // What is loaded is mostly the left operand of the next instruction, which can then take it from
                // here rather than from the stack. That operation lies whole in the code, since the load began
                // before the code's tail; and its right operand is there, since a frame begins above the bottom of
                // the stack and the slot lies above the frame.
                if (left > 1 && IsIntegerOperation(*next) && ApplyToLoaded(*next, value, *top)) {
                    // The top stays put, since the push of the load and the pop of the operation
                    // cancel out. For a division by zero the load is finished alone below, and the
                    // division then faults in Step.
                    --left;
                    ++next;
                    // A comparison is mostly tested at once, a sum stored or passed on, and a result used again.
                    if (MayRunOn(left, next, code_tail)) {
                        const uint8_t following = *next;
                        if (following == static_cast<uint8_t>(JZ) || following == static_cast<uint8_t>(JNZ)) {
                            --left;
                            goto jump_if;
                        }
                        if (following == static_cast<uint8_t>(STORE)) {
                            --left;
                            goto store;
                        }
                        if (following == static_cast<uint8_t>(CALL)) {
                            --left;
                            goto call;
                        }
                        if (following == static_cast<uint8_t>(LOAD)) {
                            --left;
                            goto load;
                        }
                    }
                    continue;
                }
                *++top = value;
                // A function often ends by returning what it loads.
                if (RunsOnInto(FeOpcode::RET, left, next, code_tail)) {
                    --left;
                    goto ret;
                }
                continue;
            }
            case STORE: {
            store:
                const uint32_t slot = Immediate32(next + 1);
                if (top - frame < slot)
                    break;
                frame[slot] = *top;
                next += 5;
                // Statements store their result and drop it. The drop lies whole in the code, since the store began
                // before the code's tail, and the stack has that slot to give, since the stored one lies above the
                // frame.
                if (left > 1 && *next == static_cast<uint8_t>(POP)) {
                    --left;
                    --top;
                    ++next;
                }
                continue;
            }

            case JMP: {
                const uint32_t offset = Immediate32(next + 1);
                if (offset >= code_size)
                    break;
                next = code + offset;
                goto branched;
            }
            case JZ:
            case JNZ: {
            jump_if:
                if (!HasSlots<1>(top, stack))
                    break;
                const uint32_t offset = Immediate32(next + 1);
                // For JZ on a 0 both sides are false and the jump is taken; for JNZ on a 7 both
                // are true. The offset of a jump that is not taken is never checked, here or in
                // JumpIf.
                const bool jumps = (top->Unsigned() != 0) == (*next == static_cast<uint8_t>(JNZ));
                if (jumps && offset >= code_size)
                    break;
                --top;
                next = jumps ? code + offset : next + 5;
                goto branched;
            }
            branched:
                // Either way of a branch mostly begins with a load or a constant.
                if (RunsOnInto(FeOpcode::LOAD, left, next, code_tail)) {
                    --left;
                    goto load;
                }
                if (RunsOnInto(FeOpcode::PUSHI8, left, next, code_tail)) {
                    --left;
                    goto push_byte;
                }
                continue;
            case CALL: {
            call:
                // The first operand, the dependency, is skipped, since this call stays in the
                // package.
                const uint32_t offset = Immediate32(next + 5);
                const uint32_t argument_count = Immediate32(next + 9);
                FcScriptTask& task = m_task;
                const auto called_frame = task.m_frames.begin() + (task.m_frame_index + 1);
                if (!HasSlots(top, stack, argument_count) || offset >= code_size || called_frame == task.m_frames.end())
                    break;
                ++task.m_frame_index;
                FcScriptTask::sFrame& called = *called_frame;
                // With the top at 9 and two arguments, the mark is 7 and the new frame begins at
                // slot 8, so the arguments become its slots 0 and 1. The return offset is that of
                // the instruction after the call.
                called.return_offset = static_cast<uint32_t>(next + kCallInstructionSize - code);
                called.stack_mark = static_cast<uint32_t>(top - stack) - argument_count;
                called.saved_frame = static_cast<uint32_t>(frame - stack);
                called.caller = nullptr;
                called.marked_objects.Clear();
                frame = top - argument_count + 1;
                next = code + offset;
                continue;
            }
            case RET: {
            ret:
                FcScriptTask& task = m_task;
                // A return from the outermost frame halts the task, and one with a caller package
                // has to change the code, so both are left to Step. So is one whose result would
                // have no slot above the mark.
                if (task.m_frame_index == 0)
                    break;
                const FcScriptTask::sFrame& returning = task.m_frames[task.m_frame_index];
                FtZibValue* caller_top = stack + returning.stack_mark;
                if (returning.caller || caller_top >= last_slot)
                    break;
                --task.m_frame_index;
                // The result is copied before the top moves. With a mark of 7 it lands in slot 8,
                // where the first argument was. The frame record stays in the vector and can be
                // read after the index went down.
                caller_top[1] = *top;
                top = caller_top + 1;
                frame = stack + returning.saved_frame;
                next = code + returning.return_offset;
                continue;
            }

            // These give false and leave the stack alone when operands are missing or a divisor is
            // 0, and Step then faults. They must compute what Step computes, since either may
            // carry out the same instruction.
            case IADD: simple = TryBinary<Word>(top, stack, std::plus()); break;
            case ISUB: simple = TryBinary<Word>(top, stack, std::minus()); break;
            case IMUL: simple = TryBinary<Word>(top, stack, std::multiplies()); break;
            case IDIV: simple = HasDivisor(top, stack) && TryBinary<int32_t>(top, stack, Quotient); break;
            case IMOD: simple = HasDivisor(top, stack) && TryBinary<int32_t>(top, stack, Remainder); break;
            case INEG: simple = TryUnary<Word>(top, stack, std::negate()); break;
            case EQ: simple = TryBinary<Word>(top, stack, std::equal_to()); break;
            case NE: simple = TryBinary<Word>(top, stack, std::not_equal_to()); break;
            case IGT: simple = TryBinary<int32_t>(top, stack, std::greater()); break;
            case ILT: simple = TryBinary<int32_t>(top, stack, std::less()); break;
            case IGE: simple = TryBinary<int32_t>(top, stack, std::greater_equal()); break;
            case ILE: simple = TryBinary<int32_t>(top, stack, std::less_equal()); break;

            case FADD: simple = TryBinary<float>(top, stack, std::plus()); break;
            case FSUB: simple = TryBinary<float>(top, stack, std::minus()); break;
            case FMUL: simple = TryBinary<float>(top, stack, std::multiplies()); break;
            case FDIV: simple = TryBinary<float>(top, stack, std::divides()); break;
            case FNEG: simple = TryUnary<float>(top, stack, std::negate()); break;
            case FGT: simple = TryBinary<float>(top, stack, FloatComparison(std::greater())); break;
            case FLT: simple = TryBinary<float>(top, stack, FloatComparison(std::less())); break;
            case FGE: simple = TryBinary<float>(top, stack, FloatComparison(std::greater_equal())); break;
            case FLE: simple = TryBinary<float>(top, stack, FloatComparison(std::less_equal())); break;

            case AND: simple = TryBinary<Word>(top, stack, std::logical_and()); break;
            case OR: simple = TryBinary<Word>(top, stack, std::logical_or()); break;
            case NOT: simple = TryUnary<Word>(top, stack, std::logical_not()); break;
            case BAND: simple = TryBinary<Word>(top, stack, std::bit_and()); break;
            case BOR: simple = TryBinary<Word>(top, stack, std::bit_or()); break;
            case BXOR: simple = TryBinary<Word>(top, stack, std::bit_xor()); break;
            case BNOT: simple = TryUnary<Word>(top, stack, std::bit_not()); break;
            case ITOF: simple = TryUnary<int32_t>(top, stack, IntToFloat); break;
            case FTOI: simple = TryUnary<float>(top, stack, FloatToInt); break;
            case TOBOOL: simple = TryUnary<Word>(top, stack, IsTrue); break;

            default: break;
        }
        if (simple) [[likely]] {
            ++next;
            continue;
        }

    careful:
        m_p_next = next;
        m_p_top = top;
        m_p_frame = frame;
        if (!Step())
            return left;
        // Even the code and stack pointers are read again: Step may have entered another package,
        // or grown the stack and so moved it.
        next = m_p_next;
        top = m_p_top;
        frame = m_p_frame;
        code = m_p_code;
        code_tail = m_p_code_tail;
        code_size = m_code_size;
        stack = m_p_stack;
        last_slot = m_p_last_slot;
    }

    m_p_next = next;
    m_p_top = top;
    m_p_frame = frame;
    return 0;
}

// Sends each instruction through Step, and returns the same as Run: 0 for a finished batch, or
// what was left with the stopping instruction included.
uint32_t FcScriptMachine::RunChecked(uint32_t batch) {
    uint32_t left = batch;
    while (left > 0 && Step())
        --left;
    return left;
}

// Not inlined into Run, where its calls would cost the fast path its registers.
[[gnu::noinline, gnu::flatten]] bool FcScriptMachine::Step() {
    // An instruction's size is looked up only near the end of the code. Past this test the
    // operands lie inside it, so the fetches below need no check.
    if (m_p_next >= m_p_code_tail) [[unlikely]] {
        if (!IsInstructionWhole())
            return Fault("outside the code");
    }

    using enum FeOpcode;
    using Task = FcScriptTask;
    // Unsigned arithmetic wraps round, and gives the same bits as signed.
    using Word = uint32_t;

    // Each fetch moves past its operand as this moves past the opcode, so a call or a yield finds
    // m_p_next at the following instruction.
    switch (FeOpcode{*m_p_next++}) {
        case POP: return Pop(1);
        case POPN: return Pop(Task::FetchImmediate8U(m_p_next));
        case DUP: return Needs(1) && Push(*m_p_top);
        case PUSHFALSE: return Push(false);
        case PUSHTRUE: return Push(true);
        case PUSHI8: return Push(Task::FetchImmediate8I(m_p_next));
        case PUSHI16: return Push(Task::FetchImmediate16I(m_p_next));
        case PUSHU8: return Push(Task::FetchImmediate8U(m_p_next));
        case PUSHU16: return Push(Task::FetchImmediate16U(m_p_next));
        case PUSHI32:
        case PUSHF32: return Push(Fetch32());
        case LOAD: return LoadSlot(Fetch32());
        case STORE: return StoreSlot(Fetch32());
        case RESERVE: return Reserve(Fetch32());

        case JMP: return Jump(Fetch32());
        case JZ: return JumpIf(false);
        case JNZ: return JumpIf(true);
        case HALT: return Halt();
        case RET: return Return();
        case CALL: return Call(FetchCall());
        case CALLX: return CallExternal(FetchCall());
        case CALLN: return CallNative(FetchCall(), true);
        case START: return StartTask(FetchCall(), false);
        case STARTX: return StartTask(FetchCall(), true);
        case STARTN: return CallNative(FetchCall(), false);

        case IADD: return Binary<Word>(std::plus());
        case ISUB: return Binary<Word>(std::minus());
        case IMUL: return Binary<Word>(std::multiplies());
        case IDIV: return Divide(Quotient);
        case IMOD: return Divide(Remainder);
        case INEG: return Unary<Word>(std::negate());
        case EQ: return Binary<Word>(std::equal_to());
        case NE: return Binary<Word>(std::not_equal_to());
        case IGT: return Binary<int32_t>(std::greater());
        case ILT: return Binary<int32_t>(std::less());
        case IGE: return Binary<int32_t>(std::greater_equal());
        case ILE: return Binary<int32_t>(std::less_equal());

        case FADD: return Binary<float>(std::plus());
        case FSUB: return Binary<float>(std::minus());
        case FMUL: return Binary<float>(std::multiplies());
        case FDIV: return Binary<float>(std::divides());
        case FMOD: return Binary<float>([](float left, float right) { return std::fmod(left, right); });
        case FNEG: return Unary<float>(std::negate());
        case FGT: return CompareFloats(std::greater());
        case FLT: return CompareFloats(std::less());
        case FGE: return CompareFloats(std::greater_equal());
        case FLE: return CompareFloats(std::less_equal());

        case AND: return Binary<Word>(std::logical_and());
        case OR: return Binary<Word>(std::logical_or());
        case NOT: return Unary<Word>(std::logical_not());
        case BAND: return Binary<Word>(std::bit_and());
        case BOR: return Binary<Word>(std::bit_or());
        case BXOR: return Binary<Word>(std::bit_xor());
        case BNOT: return Unary<Word>(std::bit_not());
        case ITOF: return Unary<int32_t>(IntToFloat);
        case FTOI: return Unary<float>(FloatToInt);
        case TOBOOL: return Unary<Word>(IsTrue);

        // Room is made before the object, so that the push cannot fail and leave an adopted object
        // that no value names. If the stack grows, Store and Load keep the position between opcode
        // and operand.
        case NEWOBJ: return MakeRoom(1) && Push(NewObject(Fetch32()));
        case NEWSTR: return MakeRoom(1) && Push(NewString(m_task.m_p_package->StringLiteral(Fetch32())));
        case MARK: return Mark();
        case COLLECT: m_task.DeleteMarkedObjects(false); return true;
        case ASSIGN: return AssignObject(Fetch32());
        case OBJEQ: return CompareObjects();
        case COPY: return CopyObject();

        case YIELD: return Yield();
        case PERIOD: return Period();
        case ATOMIC: ++m_atomic_depth; return true;
        case ENDATOMIC: m_atomic_depth -= m_atomic_depth > 0; return true;
        case DEVONLY: {
            const uint32_t offset = Fetch32();
            return FcDeveloperMode::IsEnabled() || Jump(offset);
        }
        // NOP and any byte without a case do nothing, and the machine goes on with the next byte.
        default: return true;
    }
}

// The working copy.

inline void FcScriptMachine::Load() {
    // Has to come first, since it sets the code pointer that the position is added to, and moves
    // m_p_next to the start of the code.
    EnterPackage(*m_task.m_p_package);
    m_p_next = m_p_code + m_task.m_position;
    m_p_stack = m_task.m_stack.data();
    m_p_last_slot = &m_task.m_stack.back();
    m_p_top = m_p_stack + m_task.m_top;
    m_p_frame = m_p_stack + m_task.m_frame_slot;
}

// Only these three are written back. The package and the call frames need no copying, since the
// machine changes them in the task itself.
inline void FcScriptMachine::Store() {
    m_task.m_position = static_cast<uint32_t>(m_p_next - m_p_code);
    m_task.m_top = IndexOf(m_p_top);
    m_task.m_frame_slot = IndexOf(m_p_frame);
}

inline void FcScriptMachine::EnterPackage(FcPackage& package) {
    m_task.m_p_package = &package;
    m_p_code = m_p_next = package.Bytecode();
    m_code_size = package.BytecodeSize();
    // With 100 bytes of code and a call of 13 the tail begins at 87. Code shorter than a call has
    // its tail at the start, so each of its instructions is measured.
    m_p_code_tail = m_p_code + (m_code_size - std::min(m_code_size, kCallInstructionSize));
}

inline bool FcScriptMachine::Fault(const char* reason) {
    Store();
    m_task.Fault(reason);
    return false;
}

inline bool FcScriptMachine::IsInstructionWhole() const {
    // The count must be tested before the opcode is read, since at the end of the code there is no
    // opcode. A PUSHI32 takes 5 bytes, so with 4 left it is not whole.
    const ptrdiff_t bytes_left = m_p_code + m_code_size - m_p_next;
    return bytes_left > 0 && bytes_left >= FInstructionSize(FeOpcode{*m_p_next});
}

inline uint32_t FcScriptMachine::Fetch32() {
    return FcScriptTask::FetchImmediate32(m_p_next);
}

// The stack.

inline bool FcScriptMachine::Needs(uint32_t slots) {
    if (m_p_top - m_p_stack < slots) [[unlikely]]
        return Fault("stack underflow");
    return true;
}

inline bool FcScriptMachine::MakeRoom(uint32_t slots) {
    if (m_p_last_slot - m_p_top >= slots) [[likely]]
        return true;
    // Growing may move the stack, so the positions are kept as indices meanwhile. Any pointer into
    // the stack that was taken earlier is stale afterwards.
    Store();
    if (!m_task.EnsureStackAllows(slots))
        return Fault("stack overflow");
    Load();
    return true;
}

// The value is passed by value and not by reference, because DUP and LOAD take it from the stack,
// which MakeRoom may move before it is written.
inline bool FcScriptMachine::Push(FtZibValue value) {
    if (m_p_top == m_p_last_slot && !MakeRoom(1)) [[unlikely]]
        return false;
    *++m_p_top = value;
    return true;
}

inline bool FcScriptMachine::Pop(uint32_t slots) {
    if (!Needs(slots))
        return false;
    m_p_top -= slots;
    return true;
}

inline bool FcScriptMachine::Reserve(uint32_t slots) {
    if (!MakeRoom(slots))
        return false;
    // These slots may still hold values that were popped before, so each is set to the default
    // value before it counts as live.
    std::fill_n(m_p_top + 1, slots, FtZibValue());
    m_p_top += slots;
    return true;
}

inline bool FcScriptMachine::HasFrameSlot(uint32_t slot) {
    if (m_p_top - m_p_frame < slot) [[unlikely]]
        return Fault("frame slot outside the stack");
    return true;
}

inline bool FcScriptMachine::LoadSlot(uint32_t slot) {
    return HasFrameSlot(slot) && Push(m_p_frame[slot]);
}

inline bool FcScriptMachine::StoreSlot(uint32_t slot) {
    if (!HasFrameSlot(slot))
        return false;
    m_p_frame[slot] = *m_p_top;
    return true;
}

// Arithmetic.

template <typename Operand, typename Operation>
bool FcScriptMachine::Unary(Operation operation) {
    if (!Needs(1))
        return false;
    *m_p_top = operation(std::bit_cast<Operand>(m_p_top->Unsigned()));
    return true;
}

template <typename Operand, typename Operation>
bool FcScriptMachine::Binary(Operation operation) {
    if (!Needs(2))
        return false;
    const auto left = std::bit_cast<Operand>(m_p_top->Unsigned());
    --m_p_top;
    *m_p_top = operation(left, std::bit_cast<Operand>(m_p_top->Unsigned()));
    return true;
}

template <typename Comparison>
bool FcScriptMachine::CompareFloats(Comparison comparison) {
    return Binary<float>([comparison](float left, float right) { return comparison(left, right) ? 1.0f : 0.0f; });
}

template <typename Operation>
bool FcScriptMachine::Divide(Operation operation) {
    if (!Needs(2))
        return false;
    if (m_p_top[-1].Int() == 0) [[unlikely]]
        return Fault("division by zero");
    return Binary<int32_t>(operation);
}

// Control.

inline FcScriptMachine::sCall FcScriptMachine::FetchCall() {
    // Braces evaluate their initializers from left to right, which matters because each fetch
    // moves m_p_next: the operands lie in the code in this order.
    return {.dependency = Fetch32(), .function = Fetch32(), .argument_count = Fetch32()};
}

inline bool FcScriptMachine::Jump(uint32_t offset) {
    if (offset >= m_code_size) [[unlikely]]
        return Fault("outside the code");
    m_p_next = m_p_code + offset;
    return true;
}

inline bool FcScriptMachine::JumpIf(bool wanted) {
    const uint32_t offset = Fetch32();
    const bool condition = m_p_top->Unsigned() != 0;
    return Pop(1) && (condition != wanted || Jump(offset));
}

inline bool FcScriptMachine::Period() {
    const uint32_t offset = Fetch32();
    const uint32_t slot = Fetch32();
    const auto interval = std::bit_cast<float>(Fetch32());
    if (!HasFrameSlot(slot))
        return false;
    // The slot holds the time of the last pass. With 10 in it and an interval of 2, a time of 12
    // still jumps to the offset, while 12.5 is stored and the code after the instruction runs.
    if (m_time - m_p_frame[slot].Float() <= interval)
        return Jump(offset);
    m_p_frame[slot] = m_time;
    return true;
}

inline bool FcScriptMachine::Yield() {
    // The position is already past the instruction, so the next slice goes on behind it.
    Store();
    return false;
}

inline bool FcScriptMachine::Halt() {
    m_task.Halt();
    return false;
}

inline bool FcScriptMachine::PushFrame(uint32_t argument_count, FcPackage* caller) {
    if (!Needs(argument_count))
        return false;
    if (m_task.m_frame_index + 1 == m_task.m_frames.size() && !m_task.AddFrame()) [[unlikely]]
        return Fault("calls nested too deeply");

    // Taken only now, since AddFrame may move the frames. The call's operands are already fetched,
    // so m_p_next is where the return has to lead.
    FcScriptTask::sFrame& frame = m_task.m_frames[++m_task.m_frame_index];
    frame.return_offset = static_cast<uint32_t>(m_p_next - m_p_code);
    frame.stack_mark = IndexOf(m_p_top) - argument_count;
    frame.saved_frame = IndexOf(m_p_frame);
    frame.caller = caller;
    // What the last call at this depth marked and did not collect may be in use as its result.
    frame.marked_objects.Clear();
    m_p_frame = m_p_top - argument_count + 1;
    return true;
}

inline bool FcScriptMachine::Call(sCall call) {
    return PushFrame(call.argument_count, nullptr) && Jump(call.function);
}

inline bool FcScriptMachine::CallExternal(sCall call) {
    FcPackage* package = m_task.m_p_package->Dependency(call.dependency);
    if (!package)
        return Fault("no such dependency");
    // The frame is pushed before the package changes, because its return offset is worked out from
    // the calling package's code. Return enters that package again when it finds the caller set.
    if (!PushFrame(call.argument_count, m_task.m_p_package))
        return false;
    EnterPackage(*package);
    return Jump(call.function);
}

inline bool FcScriptMachine::Return() {
    if (m_task.m_frame_index == 0)
        return Halt();

    const FtZibValue result = *m_p_top;
    const FcScriptTask::sFrame& frame = m_task.m_frames[m_task.m_frame_index--];
    m_p_top = m_p_stack + frame.stack_mark;
    m_p_frame = m_p_stack + frame.saved_frame;
    // EnterPackage moves m_p_next to the start of its code, so the return offset is applied after
    // it.
    if (frame.caller)
        EnterPackage(*frame.caller);
    m_p_next = m_p_code + frame.return_offset;
    return Push(result);
}

/// Replaces the arguments by what the action makes of them. The action may do anything to the task.
template <typename Action>
bool FcScriptMachine::CallOut(uint32_t argument_count, Action action) {
    if (!Pop(argument_count))
        return false;
    // Pop only lowers the top, so the arguments are still in the slots above it. They have to be
    // gathered before the push below, which writes over the first of them.
    FcArgs args = MakeArgs({m_p_top + 1, argument_count});
    // The slot for the result is secured before the action runs, so a full stack faults with
    // nothing done.
    if (!Push({}))
        return false;

    // From here the action sees the task as it stands, and may change its stack, so Load has to
    // follow before the machine uses a stack pointer again.
    Store();
    const FtZibValue result = action(args);
    if (m_task.IsHalted())
        return false;
    Load();
    *m_p_top = result;
    // If the action suspended the task, the slice ends here with the result already in its slot.
    // No Store is needed, since the pointers were just loaded and have not moved.
    return !m_task.IsSuspended();
}

inline bool FcScriptMachine::CallNative(sCall call, bool keep_result) {
    const FcPackage* package = m_task.m_p_package->Dependency(call.dependency);
    if (!package)
        return Fault("no such dependency");
    return CallOut(call.argument_count, [&](FcArgs& args) {
        if (!package->CallNative(call.function, args, &m_task))
            m_task.Fault("no such native");
        return keep_result ? args.ReturnValue() : FtZibValue();
    });
}

inline bool FcScriptMachine::StartTask(sCall call, bool external) {
    FcPackage* package = external ? m_task.m_p_package->Dependency(call.dependency) : m_task.m_p_package;
    if (!package)
        return Fault("no such dependency");
    // No jump is made in this task, so the offset is checked here against the package it will run
    // in, before any argument is taken.
    if (call.function >= package->BytecodeSize())
        return Fault("outside the code");
    return CallOut(call.argument_count, [&](FcArgs& args) {
        // The new task may outlive this one, and be given one of its string arguments.
        args.KeepAlive(m_task.m_shared_objects);
        return FcScriptEngine::Instance().StartTask(package, call.function, args, &m_task);
    });
}

// Objects.

inline bool FcScriptMachine::Mark() {
    if (!Needs(1))
        return false;
    m_task.MarkObject(*m_p_top);
    return true;
}

inline bool FcScriptMachine::AreSameKind(FtZibValue a, FtZibValue b) {
    // Both have to name objects before their types can be compared, so a value that names none
    // faults here.
    if (!a.Object() || !b.Object())
        return Fault("not an object");
    return a.Object()->Type() == b.Object()->Type() || Fault("objects of different kinds");
}

inline bool FcScriptMachine::AssignObject(uint32_t slot) {
    if (!HasFrameSlot(slot) || !AreSameKind(m_p_frame[slot], *m_p_top))
        return false;
    m_p_frame[slot].Object()->AssignObject(m_p_top->Object());
    return true;
}

inline bool FcScriptMachine::CompareObjects() {
    return Needs(2) && AreSameKind(m_p_top[-1], *m_p_top) &&
           Binary<FtZibValue>([](FtZibValue top, FtZibValue next) { return next.Object()->IsEqual(top.Object()); });
}

inline bool FcScriptMachine::CopyObject() {
    if (!Needs(1))
        return false;
    // The new object belongs to the scripts and its handle replaces the old one on the stack. The
    // original is not deleted, so it lives on for other values that name it.
    const FiScriptObject* object = m_p_top->Object();
    if (!object)
        return Fault("not an object");
    *m_p_top = FcScriptHeap::Instance().Adopt(object->Copy());
    return true;
}
