/*
 * Runs a script function slice by slice on the chosen way of the machine and records the task's
 * state after each slice. Run sets up the way, the trace capture, the native's action and the
 * clock, then calls Execute and lets Observe take the snapshot. Meddle and Run share two globals:
 * the slice's time, which Run sets, and the arguments, which Meddle collects and Observe takes
 * away.
 */
#include "tests/engine/frame/script/MachineComparison.h"

#include <utility>

#include "engine/frame/script/Opcode.h"
#include "engine/frame/script/ScriptMachine.h"
#include "engine/frame/script/ScriptTask.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TraceCapture.h"

namespace FMachineComparison {

namespace {

/// Moves on by its step whenever it is read.
class ReadCountingClock : public SteppedClock {
public:
    // Microseconds become nanoseconds: 20 gives a step of 20,000. The product is taken in 32 bits,
    // so the step must stay below about 4.29 seconds.
    explicit ReadCountingClock(uint32_t step_us) : m_step(step_us * 1000) {}

    // The reading itself uses up the budget: at 20 us a step, about fifty readings make one
    // millisecond. Both ways must therefore read the clock equally often, or their slices end at
    // different instructions.
    uint64_t Nanoseconds() const override { return m_now += m_step; }

private:
    const uint64_t m_step;
    mutable uint64_t m_now = 1'000'000'000;
};

/// The time given to the slice that runs now, which a sleeping task passes in the next.
float g_slice_time = 0;
std::vector<uint32_t> g_arguments;

/// Puts the machine back on its fast way however the run ends.
class CheckedOnly {
public:
    explicit CheckedOnly(bool checked_only) { FcScriptMachine::SetCheckedOnly(checked_only); }
    // This sets the fast way rather than what was set before, so these objects must not be nested.
    ~CheckedOnly() { FcScriptMachine::SetCheckedOnly(false); }
    CheckedOnly(const CheckedOnly&) = delete;
    CheckedOnly& operator=(const CheckedOnly&) = delete;
};

sSlice Observe(const FcScriptTask& task, uint32_t count, std::string trace) {
    // Taking the arguments out leaves the list empty, so the next slice records only its own.
    sSlice slice{.count = count,
                 .halted = task.IsHalted(),
                 .suspended = task.IsSuspended(),
                 .position = task.CodePosition(),
                 .frame_slot = task.FrameSlot(),
                 .depth = task.FrameDepth(),
                 .instructions = task.InstructionCount(),
                 .trace = std::move(trace),
                 .arguments = std::exchange(g_arguments, {})};
    for (const FtZibValue value : task.Stack())
        slice.stack.push_back(value.Unsigned());
    return slice;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const sSlice& slice) {
    out << "count " << slice.count << (slice.halted ? " halted" : "") << (slice.suspended ? " suspended" : "") << " at "
        << slice.position << " frame " << slice.frame_slot << " depth " << slice.depth << " total "
        << slice.instructions << " stack";
    // A long stack shows only its ends.
    constexpr size_t kShownAtEachEnd = 32;
    for (size_t i = 0; i < slice.stack.size(); ++i) {
        // Of 100 slots, 0 to 31 are shown, then i jumps to 68 and the last 32 follow. A stack of
        // 64 or fewer is shown whole.
        if (i == kShownAtEachEnd && slice.stack.size() > 2 * kShownAtEachEnd) {
            out << " ... (" << slice.stack.size() << " slots)";
            i = slice.stack.size() - kShownAtEachEnd;
        }
        out << ' ' << static_cast<int32_t>(slice.stack[i]);
    }
    out << " natives given";
    for (const uint32_t value : slice.arguments)
        out << ' ' << static_cast<int32_t>(value);
    return out << (slice.trace.empty() ? "" : "\n  ") << slice.trace;
}

FcPackageWriter ComparablePackage(const std::string& name, std::span<const uint8_t> code) {
    constexpr uint8_t kNothing = 0x46;
    FcPackageWriter package{name};
    package.exports.push_back({"Main", 0});
    // This goes byte by byte and does not decode instructions, so an operand byte with one of
    // these values is replaced too. The length stays the same, so branch offsets still hold, and
    // the operands of a replaced instruction are then run as code.
    for (const uint8_t byte : code) {
        using enum FeOpcode;
        const auto opcode = FeOpcode{byte};
        const bool makes_handle =
            opcode == NEWOBJ || opcode == NEWSTR || opcode == COPY || opcode == START || opcode == STARTX;
        package.code.push_back(makes_handle ? kNothing : byte);
    }
    return package;
}

void Meddle(FcArgs& args, FcScriptTask& task) {
    // The arguments are noted before anything is done, so a call that halts the task is recorded
    // too.
    for (const FtZibValue value : args)
        g_arguments.push_back(value.Unsigned());
    // The value is read as unsigned: 6 % 4 is 2 and returns 18, while -3 is 4294967293, whose
    // remainder is 1, and sleeps.
    const uint32_t n = args.Count() > 0 ? args(0).Unsigned() : 0;
    switch (n % 4) {
        case 1: return task.Sleep(g_slice_time);
        case 2: return args.SetReturnValue(3 * n);
        case 3: return task.Halt();
        default: return;
    }
}

std::vector<sSlice> Run(ScopedScripts& probe, const FcString& function, const FcArgs& args, const sSchedule& schedule,
                        bool checked_only) {
    const CheckedOnly way(checked_only);
    const TraceCapture trace;
    probe.action = Meddle;

    std::vector<sSlice> slices;
    FcScriptTask task;
    // An empty result means that the function did not start.
    if (!task.Start(function, args))
        return slices;
    // Loading the package reads the clock too, but only the first time.
    const ReadCountingClock clock(schedule.clock_step_us);
    g_arguments.clear();
    for (int i = 1; i <= schedule.slices && !task.IsHalted(); ++i) {
        // The captured text grows over the whole run, so its length before the slice marks where
        // the slice's own part begins.
        const size_t traced = trace.Text().size();
        g_slice_time = static_cast<float>(i);
        const uint32_t count = task.Execute(g_slice_time, schedule.budget);
        slices.push_back(Observe(task, count, trace.Text().substr(traced)));
    }
    // The slices may run out while the task is still running or asleep.
    task.Halt();
    return slices;
}

}  // namespace FMachineComparison
