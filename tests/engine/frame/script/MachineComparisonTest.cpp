#include <random>

#include "engine/frame/script/Opcode.h"
#include "tests/engine/frame/script/MachineComparison.h"
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

using enum FeOpcode;

/// Random code made mostly of the instructions that the fast way carries out and the pairs that it runs
/// together, with their edge cases: frame slots next to the top and far past it, branches to any instruction and
/// past the code, integers and floats at their extremes, and at times a last instruction cut short.
class CodeMaker {
public:
    explicit CodeMaker(uint32_t seed) : m_random(seed) {}

    /// A package whose Main is the code. Code that must end only branches forwards.
    FcPackageWriter Package(const std::string& name, bool must_end) {
        FcPackageWriter package{name};
        package.exports.push_back({"Main", 0});
        const int count = Below(60) + 4;
        while (static_cast<int>(m_instructions.size()) < count) {
            const int index = static_cast<int>(m_instructions.size());
            if (Below(4) == 0)
                AddRunOn(count, must_end);
            else
                Add(Choose(index, count, must_end));
        }

        std::vector<uint32_t> offsets;
        for (const sInstruction& instruction : m_instructions) {
            offsets.push_back(static_cast<uint32_t>(package.code.size()));
            package.code.resize(package.code.size() + FInstructionSize(instruction.opcode));
        }
        offsets.push_back(static_cast<uint32_t>(package.code.size()));

        FtBytes& code = package.code;
        for (size_t i = 0; i < m_instructions.size(); ++i) {
            const sInstruction& instruction = m_instructions[i];
            uint8_t* at = code.data() + offsets[i];
            *at = static_cast<uint8_t>(instruction.opcode);
            std::vector<uint32_t> words = instruction.words;
            if (instruction.target >= 0)
                words[instruction.target_word] = offsets[instruction.target];
            if (instruction.native) {
                *at = static_cast<uint8_t>(CALLX);
                package.Import("Probe").functions["Act"].push_back(offsets[i]);
            }
            const uint32_t size = FInstructionSize(instruction.opcode);
            if (size == 2 || size == 3) {
                for (uint32_t byte = 1; byte < size; ++byte)
                    at[byte] = static_cast<uint8_t>(words[0] >> (8 * (byte - 1)));
            } else {
                for (size_t word = 0; word < words.size(); ++word) {
                    for (uint32_t byte = 0; byte < 4; ++byte)
                        at[1 + 4 * word + byte] = static_cast<uint8_t>(words[word] >> (8 * byte));
                }
            }
        }
        if (Below(8) == 0)
            code.resize(code.size() - std::min<size_t>(code.size(), Below(4) + 1));
        return package;
    }

private:
    struct sInstruction {
        FeOpcode opcode = NOP;
        std::vector<uint32_t> words;
        int target = -1;  ///< The instruction whose offset goes into words[target_word].
        size_t target_word = 0;
        bool native = false;
    };

    uint32_t Below(uint32_t limit) { return std::uniform_int_distribution<uint32_t>(0, limit - 1)(m_random); }

    uint32_t Slot() {
        constexpr uint32_t kFar[] = {5, 40, 0x7FFFFFFF, 0xFFFFFFFF};
        return Below(40) > 0 ? Below(std::max(m_depth, 1)) : kFar[Below(4)];
    }

    /// Follows the depth of the stack above the frame, as if no branch were taken, so that most code is sound.
    void Add(const sInstruction& instruction) {
        const int popped = Pops(instruction);
        m_depth = std::max(0, m_depth - popped) + Pushes(instruction);
        m_instructions.push_back(instruction);
    }

    static int Pops(const sInstruction& instruction) {
        switch (instruction.opcode) {
            case POP:
            case JZ:
            case JNZ: return 1;
            case POPN: return static_cast<int>(instruction.words[0]);
            case CALL:
            case CALLN: return static_cast<int>(instruction.words[2]);
            case INEG:
            case FNEG:
            case NOT:
            case BNOT:
            case ITOF:
            case FTOI:
            case TOBOOL: return 1;
            default: return instruction.opcode >= IADD && instruction.opcode <= TOBOOL ? 2 : 0;
        }
    }

    static int Pushes(const sInstruction& instruction) {
        switch (instruction.opcode) {
            case PUSHI8:
            case PUSHU8:
            case PUSHI16:
            case PUSHU16:
            case PUSHI32:
            case PUSHFALSE:
            case PUSHTRUE:
            case LOAD:
            case DUP:
            case CALL:
            case CALLN: return 1;
            case RESERVE: return static_cast<int>(std::min(instruction.words[0], 4u));
            default: return instruction.opcode >= IADD && instruction.opcode <= TOBOOL ? 1 : 0;
        }
    }

    /// The pairs and runs that the fast way takes together: a constant into a load, a load into the operation
    /// that takes it, and that into its test, store, call, next load or return.
    void AddRunOn(int count, bool must_end) {
        constexpr FeOpcode kOperations[] = {IADD, ISUB, IMUL, IDIV, IMOD, EQ, NE, IGT, ILT, IGE, ILE, INEG};
        constexpr FeOpcode kFollowers[] = {JZ, JNZ, STORE, CALL, LOAD, RET, POP, NOP};
        if (Below(3) == 0)
            Add({PUSHI8, {Value()}});
        Add({LOAD, {Slot()}});
        if (Below(5) == 0) {
            Add({RET});
            return;
        }
        Add({kOperations[Below(std::size(kOperations))]});
        Add(Choose(static_cast<int>(m_instructions.size()), count, must_end, kFollowers[Below(std::size(kFollowers))]));
        if (m_instructions.back().opcode == STORE && Below(2) == 0)
            Add({POP});
    }

    uint32_t Value() {
        constexpr uint32_t kValues[] = {0,          1,          2,          7,          0xFFFFFFFF,
                                        0xFFFFFFF9, 0x80000000, 0x7FFFFFFF, 0x7FC00000, 0x3F800000,
                                        0xC0700000, 0x7F800000, 0x00000001, 0x40200000};
        return Below(4) > 0 ? kValues[Below(std::size(kValues))] : static_cast<uint32_t>(m_random());
    }

    /// An instruction after this one when the code must end, past the end at times.
    void Aim(sInstruction& instruction, size_t word, int index, int count, bool must_end) {
        instruction.target_word = word;
        if (Below(40) == 0) {
            instruction.words[word] = 0xFFFFFFFF;
            return;
        }
        const int last = std::max(count, index + 1);
        instruction.target =
            must_end ? index + 1 + static_cast<int>(Below(last - index)) : static_cast<int>(Below(count));
    }

    sInstruction Choose(int index, int count, bool must_end, FeOpcode chosen = FeOpcode{0xFF}) {
        // The first few give the frame its slots.
        if (index == 0 && Below(4) > 0)
            return {RESERVE, {Below(4)}};

        constexpr std::pair<FeOpcode, uint32_t> kWeights[] = {
            {LOAD, 14},   {STORE, 6},     {PUSHI8, 8},
            {PUSHI32, 5}, {PUSHU8, 1},    {PUSHI16, 1},
            {PUSHU16, 1}, {PUSHFALSE, 1}, {PUSHTRUE, 1},
            {POP, 3},     {POPN, 1},      {DUP, 2},
            {NOP, 1},     {JMP, 2},       {JZ, 4},
            {JNZ, 3},     {CALL, 3},      {RET, 1},
            {CALLN, 1},   {HALT, 1},      {YIELD, 1},
            {ATOMIC, 1},  {ENDATOMIC, 1}, {RESERVE, 1},
            {IADD, 4},    {ISUB, 4},      {IMUL, 2},
            {IDIV, 3},    {IMOD, 3},      {INEG, 1},
            {EQ, 2},      {NE, 2},        {IGT, 2},
            {ILT, 2},     {IGE, 2},       {ILE, 2},
            {FADD, 1},    {FSUB, 1},      {FMUL, 1},
            {FDIV, 1},    {FMOD, 1},      {FNEG, 1},
            {FGT, 1},     {FLT, 1},       {FGE, 1},
            {FLE, 1},     {AND, 1},       {OR, 1},
            {NOT, 1},     {BAND, 1},      {BOR, 1},
            {BXOR, 1},    {BNOT, 1},      {ITOF, 1},
            {FTOI, 1},    {TOBOOL, 1},    {FeOpcode{0x46}, 1},
        };
        uint32_t total = 0;
        for (const auto& [opcode, weight] : kWeights)
            total += weight;
        uint32_t pick = Below(total);
        FeOpcode opcode = chosen;
        for (const auto& [candidate, weight] : kWeights) {
            if (opcode != FeOpcode{0xFF})
                break;
            if (pick < weight)
                opcode = candidate;
            pick -= weight;
        }
        // Mostly no underflow.
        if (Pops({opcode, {0, 0, 0}}) > m_depth && Below(30) > 0)
            opcode = Below(2) ? LOAD : PUSHI8;

        // An endless loop in an atomic section is never interrupted.
        if (opcode == ATOMIC && !must_end)
            opcode = ENDATOMIC;
        sInstruction instruction{opcode};
        switch (opcode) {
            case PUSHI8:
            case PUSHU8:
            case PUSHI16:
            case PUSHU16:
            case PUSHI32: instruction.words = {Value()}; break;
            case POPN: instruction.words = {Below(8) > 0 ? Below(3) : 200}; break;
            case RESERVE: instruction.words = {Below(16) > 0 ? Below(4) : 0xFFFFFFFF}; break;
            case LOAD:
            case STORE: instruction.words = {Slot()}; break;
            case JMP:
            case JZ:
            case JNZ:
                instruction.words = {0};
                Aim(instruction, 0, index, count, must_end);
                break;
            case CALL:
                instruction.words = {0, 0, Below(20) > 0 ? Below(3) : 9};
                Aim(instruction, 1, index, count, must_end);
                break;
            case CALLN:
                instruction.words = {0, 0, Below(3)};
                instruction.native = true;
                break;
            default: break;
        }
        return instruction;
    }

    std::mt19937 m_random;
    std::vector<sInstruction> m_instructions;
    int m_depth = 2;  ///< The two arguments.
};

class MachineComparisonTest : public ScriptTest {};

TEST_F(MachineComparisonTest, FastWayLeavesWhatTheCheckedWayLeavesAfterEverySlice) {
    constexpr uint32_t kPrograms = 1500;
    constexpr uint32_t kClockSteps[] = {1, 3, 20};
    uint64_t instructions = 0;
    uint32_t faults = 0;
    for (uint32_t seed = 0; seed < kPrograms; ++seed) {
        const std::string name = "random" + std::to_string(seed);
        // Code that can loop runs only on a budget; atomic sections are left to the code that ends.
        const bool must_end = seed % 3 == 0;
        WritePackage(CodeMaker(seed).Package(name, must_end));
        const FMachineComparison::sSchedule schedule{.budget = must_end ? seed % 2 : 1 + seed % 2,
                                                     .clock_step_us = kClockSteps[seed / 3 % 3]};
        const FcString function = (name + ".Main").c_str();
        const auto fast = FMachineComparison::Run(probe, function, FcArgs::Of(5, -3), schedule, false);
        const auto checked = FMachineComparison::Run(probe, function, FcArgs::Of(5, -3), schedule, true);
        ASSERT_EQ(fast, checked) << "seed " << seed;
        for (const FMachineComparison::sSlice& slice : checked) {
            instructions += slice.count;
            faults += !slice.trace.empty();
        }
    }
    // Most programs run far, and many end in a fault.
    EXPECT_GT(instructions, 200 * kPrograms);
    EXPECT_GT(faults, kPrograms / 4);
}

// A started task's handle is a serial number, new in each run, and a script may well compute with it. Both ways
// start the task alike, but the handles differ; so the compared code starts none.
TEST_F(MachineComparisonTest, ComparedCodeStartsNoTask) {
    // START Main with no arguments, YIELD, HALT.
    constexpr uint8_t kCode[] = {0x17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41, 0x12};
    constexpr FMachineComparison::sSchedule kSchedule{.budget = 0};
    const auto compare = [&](const FcPackageWriter& package) {
        WritePackage(package);
        const FcString function = (package.name + ".Main").c_str();
        return std::pair(FMachineComparison::Run(probe, function, FcArgs::Of(5, -3), kSchedule, false),
                         FMachineComparison::Run(probe, function, FcArgs::Of(5, -3), kSchedule, true));
    };

    FcPackageWriter starting{"starting"};
    starting.exports.push_back({"Main", 0});
    starting.code.assign(std::begin(kCode), std::end(kCode));
    auto [fast, checked] = compare(starting);
    ASSERT_EQ(fast.size(), 2u);
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(fast[0].count, 2u);
    ASSERT_EQ(fast[0].stack.size(), 4u);
    EXPECT_NE(fast[0].stack.back(), 0u);
    EXPECT_NE(fast[0].stack.back(), checked[0].stack.back());
    checked[0].stack.back() = fast[0].stack.back();
    EXPECT_EQ(fast, checked);

    std::tie(fast, checked) = compare(FMachineComparison::ComparablePackage("comparable", kCode));
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].count, 14u);
    EXPECT_EQ(fast, checked);
}

}  // namespace
