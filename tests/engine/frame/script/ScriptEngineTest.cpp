/*
 * Checks how the engine starts, schedules, suspends and removes tasks, and how it runs direct
 * calls. Scripts report through Probe.Record, and Probe.Act runs whatever a test has put in
 * probe.action, which is how native code interferes in the middle of a script. Time comes from a
 * clock that the tests move by hand, so slices and sleeps are exact. Tick runs one frame and
 * returns what was recorded in it. Halting a task during play marks it, and a later tick clears it
 * away.
 */
#include "engine/frame/script/Errors.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/object/Value.h"
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

class ScriptEngineTest : public ScriptTest {
protected:
    /// A script that records its argument, or 0, and then calls Probe.Act, for ever.
    FcString Repeater() {
        // Slot 0 is the argument if there is one, else the reserved zero. Each call leaves a
        // result, and popn 2 drops both, so the stack stays level from round to round.
        return Program("reserve 1 again: load 0 call Probe.Record 1 call Probe.Act 0 popn 2 jmp again");
    }

    void SuspendOnAct() {
        probe.action = [](FcArgs&, FcScriptTask& task) { Engine().SuspendTask(task.ID()); };
    }

    /// What the scripts record in one tick.
    std::vector<int32_t> Tick() {
        Engine().Tick();
        // Empties the record too, so each tick reports its own values alone.
        return std::exchange(probe.values, {});
    }

    static FcStatistic& Child(const FcStatistic& group, const FcString& name) {
        uint32_t index = 0;
        // The loop ends only on a match, so the group must have a child of that name.
        while (name != group.NthChild(index)->Name())
            ++index;
        return *group.NthChild(index);
    }
};

TEST_F(ScriptEngineTest, BadNamesStartNothing) {
    WritePackage("story", "export Act1 halt");
    // Function names are case-sensitive, as act1 shows. A native cannot be started as a task, and
    // that refusal leaves the last error at 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"nowhere.Act1", ScriptError::kPackageNotLoaded},
        {"", ScriptError::kPackageNotLoaded},
        {"story", ScriptError::kFunctionNotFound},
        {"story.act1", ScriptError::kFunctionNotFound},
        {"Probe.Record", 0},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(Engine().StartTask(name), 0u) << name;
        EXPECT_EQ(FDebugLastError(), code) << name;
    }

    // Leading dots and the capital do not matter for finding the package, but the task keeps the
    // name as it was given.
    const uint32_t id = Engine().StartTask("..Story.Act1");
    FcArray<FcString> lines{"stale"};
    Engine().RunningTasks(lines);
    EXPECT_THAT(lines, ElementsAre(FcString::Formatted("%5u : ..Story.Act1", id)));
    // The one reference belongs to the running task; the failed starts left none behind.
    EXPECT_EQ(Engine().Task(0).Package()->ReferenceCount(), 1u);
}

TEST_F(ScriptEngineTest, ArgumentsGrowTheFirstStackAsPushesDo) {
    // Traced through: (49 + 1) * 3 / 2 + 1 = 76, and (76 + 1) * 3 / 2 + 1 = 116 in whole numbers.
    // 48 arguments still leave a slot free, while the 49th reaches the end.
    const FcString main = Program("halt");
    // 49 slots to begin with; each push that reaches the end makes ((capacity + 1) * 3) / 2 + 1.
    const std::pair<uint32_t, uint32_t> cases[] = {{0, 49}, {48, 49}, {49, 76}, {76, 116}};
    for (const auto& [count, capacity] : cases) {
        FcArgs args;
        for (uint32_t i = 0; i < count; ++i)
            args.Add(i);
        ASSERT_NE(Engine().StartTask(main, args), 0u);
        EXPECT_EQ(Engine().Task(Engine().TaskCount() - 1).StackCapacity(), capacity) << count;
    }
}

TEST_F(ScriptEngineTest, BusyTasksShareTheFrameInTurns) {
    probe.action = [this](FcArgs&, FcScriptTask&) { clock.Advance(1ms); };
    const FcString repeater = Repeater();
    Engine().StartTask(repeater, FcArgs::Of(1));
    Engine().StartTask(repeater, FcArgs::Of(2));
    // A turn ends once more than its 2 ms have passed, and the frame once 5 have.
    EXPECT_THAT(Tick(), ElementsAre(2, 2, 2, 1, 1, 1));

    Engine().Pause();
    // Pausing is not counted, unlike the suspension of a task: one Resume ends both pauses.
    Engine().Pause();
    EXPECT_THAT(Tick(), IsEmpty());
    Engine().Resume();
    EXPECT_EQ(Tick().size(), 6u);
}

TEST_F(ScriptEngineTest, SuspensionsAreCounted) {
    SuspendOnAct();
    const uint32_t id = Engine().StartTask(Repeater(), FcArgs::Of(1));
    // A resume with nothing to undo is not saved up, so the suspension in Act still takes effect.
    Engine().ResumeTask(id);
    EXPECT_THAT(Tick(), ElementsAre(1));

    // The task is now suspended twice, once by Act and once here. ResumeTask takes off one and
    // ResumeAllTasks the other.
    Engine().SuspendAllTasks();
    Engine().ResumeTask(id);
    EXPECT_THAT(Tick(), IsEmpty());
    Engine().ResumeAllTasks();
    EXPECT_THAT(Tick(), ElementsAre(1));
}

TEST_F(ScriptEngineTest, SleeperWakesOnceApplicationTimeHasPassedItsHour) {
    clock.StartTimers(100ms);
    float seconds = 0.25f;
    // The first round sleeps 0.25 s and later ones -3 s. A negative sleep still ends the turn, but
    // the task is ready again at the next tick.
    probe.action = [&](FcArgs&, FcScriptTask& task) { Engine().SleepTask(task.ID(), std::exchange(seconds, -3)); };
    Engine().StartTask(Repeater());

    // Frames are 0.1 s apart, so the ticks at 0.1 and 0.2 s after the start find it asleep and the
    // one at 0.3 s wakes it.
    for (const size_t runs : {1, 0, 0, 1, 1}) {
        EXPECT_EQ(Tick().size(), runs);
        clock.RunFrames(1, 100ms);
    }
}

TEST_F(ScriptEngineTest, DescendantsDieWithTheirParentUnlessDetached) {
    SuspendOnAct();
    WritePackage("other", "export Wait call Probe.Act 0");
    WritePackage("family", R"(
        export Parent   start Child 0  start Other.Wait 0 call Probe.Record 1  call Probe.Act 0
        function Child  start Other.Wait 0  call Probe.Act 0)");
    const uint32_t parent = Engine().StartTask("family.Parent");
    // start leaves the new task's ID on the stack, so the recorded value is the ID of the parent's
    // own Other.Wait. One tick is enough for all four tasks to exist.
    const uint32_t detached = Tick().at(0);
    Engine().DetachTask(detached);

    Engine().HaltTask(parent);
    // HaltTask has only marked the task; the count drops in the next tick, when Child and its own
    // Wait go with the parent.
    EXPECT_EQ(Engine().TaskCount(), 4u);
    Tick();
    ASSERT_EQ(Engine().TaskCount(), 1u);
    EXPECT_EQ(Engine().Task(0).ID(), detached);
    // The script wrote Other.Wait, but the name carries the package's own lower-case spelling.
    EXPECT_EQ(Engine().Task(0).Name(), "other.Wait");
}

TEST_F(ScriptEngineTest, ParentThatMovesWhileItsChildGoesIsStillTheOneRemoved) {
    SuspendOnAct();
    const FcString repeater = Repeater();
    const uint32_t child = Engine().StartTask(repeater);
    const uint32_t bystander = Engine().StartTask(repeater);
    const uint32_t parent = Engine().StartTask(repeater);
    // The child was started before its new parent. Removing it moves the tasks behind it, so a
    // position remembered for the parent would then point elsewhere and could cost the bystander
    // its life.
    FFind<FcScriptTask>(child)->Reparent(parent);

    Engine().HaltTask(parent);
    Tick();
    ASSERT_EQ(Engine().TaskCount(), 1u);
    EXPECT_EQ(Engine().Task(0).ID(), bystander);
}

TEST_F(ScriptEngineTest, NativeMayPullTheGroundFromUnderItsTask) {
    const FcString main = Program("pushtrue call Probe.Record 1 call Probe.Act 0 call Probe.Record 1 halt");
    const std::function<void(FcScriptTask&)> cases[] = {
        [](FcScriptTask& task) { task.Halt(); },
        [](FcScriptTask&) { Engine().Destroy(); },
        [](FcScriptTask& task) {
            // The native halts its own task, then re-enters the engine through a nested call and a
            // nested tick while the outer one is still on the stack.
            task.Halt();
            Engine().HaltAllTasks();
            Engine().CallFunction("Probe.Say");
            Engine().Tick();
        },
    };
    for (const auto& upset : cases) {
        uint32_t id = 0;
        probe.action = [&](FcArgs&, FcScriptTask& task) {
            id = task.ID();
            upset(task);
            // The task object must last until the native returns, because the machine still has to
            // go back through it.
            EXPECT_TRUE(FObjectExists(id));
        };
        Engine().CallFunction(main);
        Engine().StartTask(main);
        // One 1 comes from the direct call and one from the tick. A further value would mean that
        // a halted script went on after Act.
        EXPECT_THAT(Tick(), ElementsAre(1, 1));
        EXPECT_FALSE(FObjectExists(id));
    }
}

TEST_F(ScriptEngineTest, CallReturnsANativesResultButNotAScripts) {
    probe.action = [](FcArgs& args, FcScriptTask&) { args.SetReturnValue(7); };
    FcArgs args;
    EXPECT_TRUE(Engine().CallFunction("Probe.Act", args));
    // The yield does not end a direct call: the script runs on to Record. Its own result is
    // dropped, so args keeps the 7 from the native.
    EXPECT_TRUE(Engine().CallFunction(Program("yield pushi8 9 call Probe.Record 1 ret"), args));
    EXPECT_EQ(args.ReturnValue(), FtZibValue(7));
    EXPECT_THAT(probe.values, ElementsAre(9));
}

TEST_F(ScriptEngineTest, NestedCallsUseSpareTasksUpToALimit) {
    const FcString main = Program("call Probe.Act 0 halt");
    std::vector<uint32_t> tasks;
    bool all_finished = true;
    probe.action = [&](FcArgs&, FcScriptTask& task) {
        EXPECT_THAT(tasks, testing::Not(testing::Contains(task.ID())));
        tasks.push_back(task.ID());
        // Alternates between calling the native directly and through a script, so both ways take a
        // task of their own at each level. The chain ends when the engine refuses one call, which
        // clears all_finished.
        all_finished &= Engine().CallFunction(tasks.size() % 2 ? "Probe.Act" : main);
    };
    Engine().CallFunction(main);
    EXPECT_FALSE(all_finished);

    const std::vector<uint32_t> first_time = std::exchange(tasks, {});
    Engine().CallFunction(main);
    // The tasks were kept as spares and are taken again in the same order.
    EXPECT_EQ(tasks, first_time);
}

TEST_F(ScriptEngineTest, CallThatWaitsFailsAndLeavesItsTaskFitForTheNext) {
    const TraceCapture trace;
    const FcString main = Program("call Probe.Act 0 call Probe.Record 1 halt");
    // A direct call cannot wait for a sleeper, so it fails and the trace names the function.
    probe.action = [](FcArgs&, FcScriptTask& task) { task.Sleep(5); };
    EXPECT_FALSE(Engine().CallFunction(main));
    EXPECT_THAT(trace.Text(), HasSubstr(main.CString()));

    probe.action = nullptr;
    EXPECT_TRUE(Engine().CallFunction(main));
    // A single 0 shows that the rest of the first call never ran, and that the sleep did not carry
    // over.
    EXPECT_THAT(probe.values, ElementsAre(0));
}

TEST_F(ScriptEngineTest, StringArgumentLastsAsLongAsATaskThatCanSeeIt) {
    // Later marks and collects the string before it says it, so the argument must survive the
    // collection and the end of the task that passed it on.
    Engine().CallFunction(Program("start Later 1 halt  function Later mark collect call Probe.Say 1 halt"),
                          FcArgs::Of("still here"));
    EXPECT_EQ(Engine().Task(0).ParentID(), 0u);
    Tick();
    EXPECT_THAT(probe.texts, ElementsAre("still here"));
    EXPECT_EQ(ObjectCount(), 0u);
}

TEST_F(ScriptEngineTest, ReportsStatisticsToDevelopers) {
    const TraceCapture restores_developer_mode;
    FcDeveloperMode::Enable(true);
    SuspendOnAct();
    Engine().StartTask(Repeater());
    Tick();

    const FcStatistic& group = Child(*FcStatisticRegistry::Instance().UserStatistics(), "Scripting");
    EXPECT_EQ(Child(group, "Total tasks").Value(), 1);
    EXPECT_EQ(Child(group, "Active tasks").Value(), 0);
    // Four instructions run before the suspension: reserve, load and two calls. Scaled from the 5
    // ms slice to a second, that is 4 * 1000 / 5 = 800.
    EXPECT_EQ(Child(group, "Instructions per second").Value(), 800);

    // With no time for scripts, the resumed task does not run, and the rate must come out as 0
    // without dividing by the slice.
    FcScriptEngine::StaticClass()->SetProperty("overall_timeslice", 0);
    Engine().ResumeAllTasks();
    EXPECT_THAT(Tick(), IsEmpty());
    EXPECT_EQ(Child(group, "Instructions per second").Value(), 0);
    // The slice is static and outlives the fixture, so later tests depend on its being put back.
    FcScriptEngine::m_overall_timeslice = 5;
}

}  // namespace
