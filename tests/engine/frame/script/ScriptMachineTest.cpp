/*
 * Checks the instructions of the script machine one by one, then calls, stack growth, faults, time
 * slices and the collection of objects. Short programs are assembled from text and run in one of
 * two ways: through the engine, which drives them to their end, or on the fixture's own task,
 * where each Execute is one slice with a given time and budget. Results come back through
 * Probe.Record. The top slot is the left operand throughout, so "pushi8 2 pushi8 7 isub" gives 7 -
 * 2 = 5.
 */
#include <cmath>

#include "engine/utils/config/DeveloperMode.h"
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

class ScriptMachineTest : public ScriptTest {
protected:
    // The assertion sits in a void helper, so on failure it leaves this function and not the test
    // that called it.
    void Start(const std::string& code, const FcArgs& args = {}) { ASSERT_TRUE(task.Start(Program(code), args)); }

    static std::string Repeat(const std::string& code, int times) {
        return times == 0 ? "" : code + " " + Repeat(code, times - 1);
    }

    FcScriptTask task;
};

TEST_F(ScriptMachineTest, InstructionsLeaveTheirResultOnTop) {
    // Integers wrap at 32 bits: 0x10001 squared keeps 0x20001, and INT32_MIN / -1 stays INT32_MIN.
    // Division cuts towards zero, so -7 / 2 is -3 with remainder -1. eq and jz look at the bits,
    // so a float -0 neither equals 0 nor counts as zero. Reserved slots read 0 even where old
    // values lay, and store leaves its value on top, which makes the reserve row 5 + 0 + 5 = 10.
    const std::pair<std::string, FtZibValue> cases[] = {
        {"pushi8 -2", -2},
        {"pushu8 -2", 254},
        {"pushi16 -2", -2},
        {"pushu16 -2", 65534},
        {"pushi32 0x12345678", 0x12345678},
        {"pushtrue pushfalse pushfalse pushfalse pop popn 2 dup iadd", 2},
        {"pushi8 9 pushi8 9 popn 2 reserve 2 pushi8 5 store 1 load 0 iadd load 1 iadd", 10},
        {"pushi8 3 nop byte 0x46 byte 0xFF", 3},
        {"pushi8 2 pushi8 7 isub", 5},
        {"pushi8 2 pushi8 -7 idiv", -3},
        {"pushi8 2 pushi8 -7 imod", -1},
        {"pushi8 -1 pushi8 7 idiv", -7},
        {"pushi8 -1 pushi32 0x80000000 idiv", INT32_MIN},
        {"pushi8 -1 pushi32 0x80000000 imod", 0},
        {"pushtrue pushi32 0x7FFFFFFF iadd ineg", INT32_MIN},
        {"pushi32 0x10001 pushi32 0x10001 imul", 0x20001},
        {"pushf32 2 pushf32 7 fadd fneg", -9.0f},
        {"pushf32 2 pushf32 7 fsub", 5.0f},
        {"pushf32 2 pushf32 7 fmul", 14.0f},
        {"pushf32 0 pushf32 7 fdiv", INFINITY},
        {"pushf32 2 pushf32 -7.5 fmod", -1.5f},
        {"pushf32 0 pushf32 -0 eq", 0},
        {"pushi8 4 pushi8 2 and", 1},
        {"pushi8 4 pushfalse and", 0},
        {"pushi8 4 pushfalse or", 1},
        {"pushi16 256 not", 0},
        {"pushi16 256 tobool", 1},
        {"pushi8 6 pushi8 3 band", 2},
        {"pushi8 6 pushi8 3 bor", 7},
        {"pushi8 6 pushi8 3 bxor bnot", ~5},
        {"pushi8 -3 itof", -3.0f},
        {"pushf32 -2.9 ftoi", -2},
        {"pushi8 1 pushf32 -0 jz end pushi8 2 end:", 2},
        {"pushi8 1 pushi16 256 jnz end pushi8 2 end:", 1},
        // A load and the operation that takes it as its left operand.
        {"pushi8 -7 pushi8 2 load 0 isub", -9},
        {"pushi8 -7 pushi8 2 load 0 idiv", -3},
        {"pushi8 -7 pushi8 2 load 0 imod", -1},
        {"pushi8 -7 pushi8 2 load 0 ilt", 1},
        {"pushi32 0x80000000 pushi8 -1 load 0 idiv", INT32_MIN},
        {"pushi8 5 pushi8 9 store 0 pop", 9},
        {"byte 0x3A word 4", 0},
        {R"(newstr "a" newstr "b" objeq)", 0},
        {R"(newobj FcScriptString newstr "a" assign 0 copy objeq)", 1},
    };
    for (const auto& [code, expected] : cases) {
        probe.values.clear();
        EXPECT_TRUE(Engine().CallFunction(Program(code + " call Probe.Record 1 halt")));
        // The record holds integers, so float expectations are compared through Int() as well.
        EXPECT_THAT(probe.values, ElementsAre(expected.Int())) << code;
    }
}

TEST_F(ScriptMachineTest, ComparisonsTakeTheTopSlotAsTheirLeftOperand) {
    // Whether each holds for a top slot of -1, 0 and 1 above a 0.
    const std::pair<std::string, std::string> cases[] = {
        {"eq", "-x-"},  {"ne", "x-x"},  {"igt", "--x"}, {"ilt", "x--"}, {"ige", "-xx"},
        {"ile", "xx-"}, {"fgt", "--x"}, {"flt", "x--"}, {"fge", "-xx"}, {"fle", "xx-"},
    };
    for (const auto& [name, holds] : cases) {
        // The argument lies in slot 0, and load 0 copies it above the zero, which makes it the top
        // slot.
        const FcString main = Program("pushfalse load 0 " + name + " call Probe.Record 1 halt");
        // The float comparisons take floats and also answer with one, 1.0 and not an integer 1, so
        // the helper converts the operand and the expected result alike.
        const auto number = [floats = name[0] == 'f'](int32_t n) { return floats ? FtZibValue(1.0f * n) : n; };
        for (const int32_t top : {-1, 0, 1}) {
            Engine().CallFunction(main, FcArgs::Of(number(top)));
            // top + 1 picks the column: for ilt, -1 gives index 0, an x, so 1 is expected; 0 and 1
            // give a dash and expect 0.
            EXPECT_EQ(probe.values.back(), number(holds[top + 1] == 'x').Int()) << name << " " << top;
        }
    }
}

TEST_F(ScriptMachineTest, ResultOfACallReplacesItsArguments) {
    // Both packages have a literal of their own in first place, so "ours" after "theirs" shows
    // that the caller's package is back in force once the call returns. Loading b and then a puts
    // a on top, and Minus yields a - b.
    WritePackage("maths", R"(
        export Difference(a, b)  newstr "theirs" call Probe.Say 1  load b load a call Minus 2  ret
        function Minus           isub ret)");
    // Encodes how many arguments came and what the first was: 7, 8 and 9 give 3 * 100 + 7 = 307.
    // Without arguments the first reads as 0.
    probe.action = [](FcArgs& args, FcScriptTask&) { args.SetReturnValue(100 * args.Count() + args(0).Unsigned()); };
    Start(R"(
        pushi8 9 load 0 call Maths.Difference 2
        newstr "ours" call Probe.Say 1 pop
        call Probe.Act 0
        pushi8 7 pushi8 8 pushi8 9 call Probe.Act 3
        pushi8 7 start Probe.Act 1)" +
              Repeat(" call Probe.Record 1 pop", 5) + "ret",
          FcArgs::Of(4));

    // A budget of 0 sets no limit. The stack ends as 4, 5, 0, 307, 0 and is recorded from the top
    // down: start on a native leaves 0, then 307, the 0 of the empty call, 9 - 4 = 5 and the
    // argument 4.
    task.Execute(0, 0);
    EXPECT_THAT(probe.values, ElementsAre(0, 307, 0, 5, 4));
    EXPECT_THAT(probe.texts, ElementsAre("theirs", "ours"));
    EXPECT_TRUE(task.IsHalted());
}

TEST_F(ScriptMachineTest, StackGrowsUnderRunningCode) {
    // The argument and 47 reserved slots make 48 of 49. The single push after the yield reaches
    // the end and forces the first growth, to 76.
    Start(R"((n)  reserve 47 yield  pushtrue yield  load n call Sum 1 call Probe.Record 1 halt
        function Sum(n)  load n jz done  pushtrue load n isub call Sum 1 iadd  done: ret)",
          FcArgs::Of(10000));
    task.Execute(0, 0);
    EXPECT_EQ(task.StackCapacity(), 49u);
    task.Execute(0, 0);
    EXPECT_EQ(task.StackCapacity(), 76u);
    task.Execute(0, 0);
    // Sum(n) adds n to Sum(n - 1), which for 10000 is 10000 * 10001 / 2 = 50005000. The stack
    // moves several times under 10000 open calls, so frames must stay valid across each move.
    EXPECT_THAT(probe.values, ElementsAre(50005000));
}

TEST_F(ScriptMachineTest, FaultHaltsOnlyItsOwnTask) {
    // Operands, jumps, frame slots and dependency numbers are checked as the code runs. Bytes
    // written by hand reach values that the assembler's own instructions would not give.
    const std::pair<const char*, const char*> cases[] = {
        {"pop", "stack underflow"},
        {"pushtrue popn 2", "stack underflow"},
        {"pushtrue iadd", "stack underflow"},
        {"here: jz here", "stack underflow"},
        {"pushtrue call Main 2", "stack underflow"},
        {"call Probe.Act -1", "stack underflow"},
        {"pushtrue load 1", "frame slot outside the stack"},
        {"pushtrue store -1", "frame slot outside the stack"},
        {"here: period here 0 1", "frame slot outside the stack"},
        {"", "outside the code"},
        {"nop", "outside the code"},
        {"byte 0x08 pushi8 0", "outside the code"},
        {"byte 0x0F word -1", "outside the code"},
        {"byte 0x17 word 0 word 13 word 0", "outside the code"},
        {"call Probe.Act 0  byte 0x15 word 0 word 0 word 0", "outside the code"},
        {"byte 0x15 word 0 word 0 word 0", "no such dependency"},
        {"byte 0x16 word 0 word 0 word 0", "no such dependency"},
        {"byte 0x18 word 0 word 0 word 0", "no such dependency"},
        {"call Probe.Act 0  byte 0x16 word 0 word 99 word 0", "no such native"},
        {"pushfalse copy", "not an object"},
        {"newobj FcScriptSet mark collect dup objeq", "not an object"},
        {"newobj FcScriptSet newobj FcScriptList assign 0", "objects of different kinds"},
        {"reserve -1", "stack overflow"},
        {"more: reserve 5000 jmp more", "stack overflow"},
        {"call Main 0", "calls nested too deeply"},
        {"pushfalse pushtrue idiv", "division by zero"},
        {"pushfalse pushtrue imod", "division by zero"},
        {"pushfalse load 0 idiv", "division by zero"},
        {"pushi8 1 byte 0x0C", "outside the code"},
        {"pushtrue load 0", "outside the code"},
        {"pushtrue store 0", "outside the code"},
    };
    // The two yields keep this task alive past the fault, so the 7 comes from code that ran after
    // the other task had gone.
    const FcString bystander = Program("yield yield pushi8 7 call Probe.Record 1 halt");
    for (const auto& [code, reason] : cases) {
        SCOPED_TRACE(code);
        // A new capture for each case, so the reason found cannot stem from an earlier one.
        const TraceCapture trace;
        probe.values.clear();
        Engine().StartTask(bystander);
        ASSERT_NE(Engine().StartTask(Program(code)), 0u);
        Engine().Tick();
        EXPECT_THAT(trace.Text(), HasSubstr(reason));
        EXPECT_THAT(probe.values, ElementsAre(7));
        EXPECT_EQ(Engine().TaskCount(), 0u);
    }
}

TEST_F(ScriptMachineTest, ClockIsReadAfterInstructionsWithBitSixClear) {
    probe.action = [this](FcArgs& args, FcScriptTask&) { clock.Advance(args(0).Int() * 1ms); };
    const std::string overrun = "pushi8 3 call Probe.Act 1 ";
    const std::string spin = Repeat("nop", 200) + "halt";
    // Instructions count from 1. The overrun ends at 63 in the first row, where bit six is clear,
    // so the slice stops there. At 64 the bit is set, up to 127, and the stop waits for 128; at
    // 192 it waits for 256. Exactly 3 ms of 3 is no overrun. A stray endatomic does nothing, two
    // atomics need two ends, and a yield ends the slice even inside atomic.
    const std::tuple<std::string, uint32_t, uint32_t> cases[] = {
        {Repeat("nop", 61) + overrun + spin, 2, 63},
        {Repeat("nop", 62) + overrun + spin, 2, 128},
        {Repeat("nop", 190) + overrun + spin, 2, 256},
        {overrun + spin, 3, 203},
        {overrun + spin, 0, 203},
        {"endatomic atomic atomic " + overrun + "endatomic nop endatomic " + spin, 2, 8},
        {"atomic yield " + spin, 2, 2},
    };
    for (const auto& [code, budget, expected] : cases) {
        Start(code);
        EXPECT_EQ(task.Execute(0, budget), expected);
        task.Halt();
    }

    // Instructions that run on into the next one still end the slice where the count says, wherever the
    // 128th instruction falls among them.
    const std::string statements =
        "pushi8 1 load 0 iadd store 0 pop  pushi8 1 load 0 ilt jz end end:  pushi8 1 load 0 isub call Same 1 pop "
        "jmp over over: load 0 pop ";
    // The nops and the overrun take 64 instructions, so the statements begin at 108 for a padding
    // of 43 and at 128 for 63. The 19 instructions they run thus each become the 128th once.
    for (int padding = 43; padding <= 63; ++padding) {
        // The function lies away from the end of the code, where every instruction takes the careful path.
        Start(Repeat("nop", 62) + overrun + Repeat("nop", padding) + statements + spin +
              " function Same(n) load n ret " + spin);
        EXPECT_EQ(task.Execute(0, 2), 128u) << padding;
        task.Halt();
    }
}

TEST_F(ScriptMachineTest, PeriodRunsItsBodyOncePerInterval) {
    // The slot holds the time of the last run. With an interval of 2 the body waits until more
    // than 2 has passed: 3 - 0 passes, 4 and 5 do not, and 6 - 3 does. The slot takes the current
    // time, hence 3 and 6.
    Start("reserve 1  again: yield period again 0 2  load 0 ftoi call Probe.Record 1 pop  jmp again");
    for (int time = 0; time < 8; ++time)
        task.Execute(static_cast<float>(time), 0);
    EXPECT_THAT(probe.values, ElementsAre(3, 6));
}

TEST_F(ScriptMachineTest, DeveloperCodeIsSkippedForPlayers) {
    const FcString main = Program("load 0 devonly end call Probe.Record 1 end: halt");
    const TraceCapture restores_developer_mode;
    for (const bool developer : {false, true}) {
        FcDeveloperMode::Enable(developer);
        // The argument is the mode itself, so code that ran for a player would show up as a 0 in
        // the record.
        Engine().CallFunction(main, FcArgs::Of(developer));
    }
    EXPECT_THAT(probe.values, ElementsAre(1));
}

TEST_F(ScriptMachineTest, MarkedObjectsGoOnCollectAndHaltButNotOnReturn) {
    // The string is marked in Make and again by its caller, yet must go just once. A return leaves
    // marked objects alone, or the result would be lost on the way out. The halt inside Hold also
    // clears what the outer frame marked, which takes the count from 2 to 0.
    Start(R"(
        call Make 0 mark mark yield
        collect yield
        call Make 0 mark call Hold 1
        function Make  newstr "result" mark ret
        function Hold  mark newobj FcScriptList mark yield halt)");
    for (const uint32_t alive : {1, 0, 2, 0}) {
        task.Execute(0, 0);
        EXPECT_EQ(ObjectCount(), alive);
    }
}

TEST_F(ScriptMachineTest, WarnsOfMuchGarbageAtHalt) {
    const TraceCapture trace;
    // One object is made and marked per round, and store leaves the new n on top for jnz, so the
    // loop runs exactly n times.
    const FcString main = Program("(n) more: newobj FcScriptSet mark pushtrue load n isub store n jnz more halt");
    Engine().CallFunction(main, FcArgs::Of(100));
    EXPECT_THAT(trace.Text(), testing::Not(HasSubstr("garbage")));
    Engine().CallFunction(main, FcArgs::Of(101));
    // 100 objects stay below the warning and 101 bring it on. The task of a direct call appears in
    // the message as "atomic".
    EXPECT_THAT(trace.Text(), HasSubstr("(101 objects in frame 0) to be collected on halt of task \"atomic\""));
}

}  // namespace
