/*
 * Checks that script globals and task states survive being saved and loaded. Save and Load run the
 * same Serialise over a file in memory, globals first and then the engine, and the tests compare
 * bytes or look at what came back. Loading an engine's states starts nothing by itself:
 * RestoreAllStates makes new tasks from them, which begin their function again and find their
 * progress in the state. ScopedScripts::Reset stands for a restart between the two halves.
 */
#include "engine/frame/script/Errors.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

using Type = FcScriptGlobal::eGlobalType;

class SavedStateTest : public ScriptTest {
protected:
    static FtBytes Save() {
        FcMemoryFile file;
        file.Open(nullptr, FiFile::kWrite, 0);
        EXPECT_TRUE(Serialise(file, FcArchive::eMode::Store));
        // Copies the bytes out, since the file ends with this function.
        return {file.Bytes().begin(), file.Bytes().end()};
    }

    // Returns whether the archive accepted the data. Nothing is expected here, as several tests
    // want a failure.
    static bool Load(std::span<const uint8_t> bytes) {
        FcMemoryFile file;
        file.Open(bytes.data(), FiFile::kRead, bytes.size());
        return Serialise(file, FcArchive::eMode::Load);
    }

    // clang-format off
    const FtBytes kByHand = {
        0, 0, 0, 1,
        0x80, 0, 0, 2, 'g', 0,   0, 0, 0, 2,   0, 0, 0, 6,   1,                   // A writable, kept bool.
        0, 0, 0, 1,
        0, 0, 1, 2,   0x80, 0, 0, 4, 'a', '.', 'B', 0,   0, 0, 0, 2,              // Progress 258 in a.B,
        0x80, 0, 0, 5, 'n', 'a', 'm', 'e', 0,   0, 0, 0, 5,   0, 0, 0, 0,         // with no name
        0x80, 0, 0, 2, 'p', 0,   0, 0, 0, 1,   0, 0, 0, 9,                        // and an integer property.
    };
    // clang-format on

private:
    // One function serves both directions, so the order of reading cannot drift from the order of
    // writing. The failure flag is looked at once, after both parts.
    static bool Serialise(FiFile& file, FcArchive::eMode mode) {
        FcFileArchive archive(&file, mode);
        Globals().Serialise(archive);
        Engine().Serialise(archive);
        return !archive.HasFailed();
    }
};

TEST_F(SavedStateTest, TaskStartsAnewInAFreshEngineAndFindsItsProgress) {
    // Returns progress plus bonus, or 0 if the task has no state, so one recorded number shows
    // that both came back: 3 + 40 = 43.
    probe.action = [](FcArgs& args, FcScriptTask& task) {
        FcScriptState* state = Engine().FindState(task.ID());
        args.SetReturnValue(state ? state->Progress() + state->Property("bonus").Int() : 0);
    };
    const FcString mission = Program("call Probe.Act 0 call Probe.Record 1 halt");
    FcScriptState* state = Engine().CreateState(Engine().StartTask(mission), 1);
    state->SetProgress(3);
    state->AddUserProperty("bonus", 40);
    const FtBytes saved = Save();

    ScopedScripts::Reset();
    ASSERT_TRUE(Load(saved));
    Engine().RestoreAllStates();
    // The second call must find nothing left to restore; another task would record a second 43.
    Engine().RestoreAllStates();
    Engine().Tick();
    EXPECT_THAT(probe.values, ElementsAre(43));
}

TEST_F(SavedStateTest, FormatIsAsWorkedOutByHand) {
    WritePackage("a", "export B halt");
    Globals().Create("g", true, Type::Bool, {FcScriptGlobal::kWritable, FcScriptGlobal::kKept});
    // 258 is 0x0102, so its two low bytes differ and a swapped byte order would show.
    Engine().CreateState(Engine().StartTask("a.B"), 258)->AddUserProperty("p", 9);
    EXPECT_EQ(Save(), kByHand);

    ScopedScripts::Reset();
    EXPECT_TRUE(Load(kByHand));
    // Saved without a restore in between: states that are loaded but not yet running are written
    // out just the same.
    EXPECT_EQ(Save(), kByHand);
}

// Of the progress values 1 to 4, the locked 2 is left out of the save and 3 is destroyed. That
// leaves 1 and 4, which come back as 4 and 1.
TEST_F(SavedStateTest, UnlockedStatesComeBackInReverseOrder) {
    const TraceCapture trace;
    const FcString mission = Program("halt");
    for (const int32_t progress : {1, 2, 3, 4})
        Engine().CreateState(Engine().StartTask(mission), progress);
    FcScriptState& locked = *Engine().FindState(Engine().Task(1).ID());
    locked.Lock();
    // A locked state ignores the new value without failing.
    locked.SetProgress(9);
    EXPECT_EQ(locked.Progress(), 2);
    Engine().DestroyState(Engine().Task(2).ID());
    Engine().HaltAllTasks();
    const FtBytes saved = Save();
    EXPECT_THAT(trace.Text(), HasSubstr("State locked on serialise"));

    // The old states must go before the load, or they could be counted among the restored ones.
    Engine().DestroyAllStates();
    Load(saved);
    Engine().RestoreAllStates();
    ASSERT_EQ(Engine().TaskCount(), 2u);
    EXPECT_EQ(Engine().FindState(Engine().Task(0).ID())->Progress(), 4);
    EXPECT_EQ(Engine().FindState(Engine().Task(1).ID())->Progress(), 1);
}

TEST_F(SavedStateTest, StateNeedsANamedTaskAndOutlivesIt) {
    const FcScriptTask unnamed;
    // The engine's own ID names an existing object that is no task, which is refused as well.
    EXPECT_EQ(Engine().CreateState(Engine().ID(), 0), nullptr);
    EXPECT_EQ(Engine().CreateState(unnamed.ID(), 0), nullptr);
    EXPECT_EQ(FDebugLastError(), ScriptError::kUnnamedTask);

    const uint32_t id = Engine().StartTask(Program("halt"));
    FcScriptState& state = *Engine().CreateState(id, 0);
    // A task can have one state at most.
    EXPECT_EQ(Engine().CreateState(id, 0), nullptr);
    EXPECT_EQ(Engine().FindTaskForState(state), &Engine().Task(0));

    const FtBytes saved = Save();
    Engine().HaltTask(id);
    // The state object outlives its task but is no longer found through it. PushState hands it
    // back to the engine, so the save matches the one made while the task ran.
    EXPECT_EQ(Engine().FindState(id), nullptr);
    Engine().PushState(state);
    EXPECT_EQ(Save(), saved);
}

// Globals that cannot be saved are left out without failing the store: a locked state, an ID that
// is no state, a list and a transient value. As none of them is flagged as kept, the load then
// removes them.
TEST_F(SavedStateTest, LoadingReplacesTheGlobalsThatAreNotKept) {
    const FcScriptString text("Skua");
    const FcScriptList list;
    FcScriptState state(Program("halt"), 7);
    FcScriptState locked;
    locked.Lock();
    Globals().Create("speed", 1.5f, Type::Float, FcScriptGlobal::kReadOnly);
    Globals().Create("ship", &text, Type::String, {FcScriptGlobal::kWritable, FcScriptGlobal::kKept});
    Globals().Create("mission", state.ID(), Type::State, FcScriptGlobal::kReadOnly);
    Globals().Create("locked", locked.ID(), Type::State, FcScriptGlobal::kReadOnly);
    Globals().Create("not a state", Engine().ID(), Type::State, FcScriptGlobal::kReadOnly);
    Globals().Create("list", &list, Type::List, FcScriptGlobal::kReadOnly);
    Globals().Create("transient", 1, Type::Int, FcScriptGlobal::kTransient);
    const FtBytes saved = Save();

    // Gives ship another type and value. The saved string must win even though the present global
    // is kept; kept globals merely survive when the data does not mention them.
    Globals().Create("ship", 5, Type::Int, FcScriptGlobal::kKept);
    Globals().Create("kept", 5, Type::Int, FcScriptGlobal::kKept);
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Globals().Access("speed").Float(), 1.5f);
    EXPECT_EQ(Globals().String("ship"), "Skua");
    EXPECT_EQ(Globals().Access("kept").Int(), 5);
    for (const char* name : {"locked", "not a state", "list", "transient"})
        EXPECT_FALSE(Globals().Exists(name)) << name;

    // A state that came in a global runs only once a script has pushed it.
    auto* loaded = FFind<FcScriptState>(Globals().Access("mission").Unsigned());
    ASSERT_TRUE(loaded && loaded != &state);
    Engine().RestoreAllStates();
    EXPECT_EQ(Engine().TaskCount(), 0u);
    Engine().PushState(*loaded);
    Engine().RestoreAllStates();
    EXPECT_EQ(Engine().FindState(Engine().Task(0).ID())->Progress(), 7);
}

TEST_F(SavedStateTest, DamagedDataFailsTheArchive) {
    // Each proper prefix except the empty one must fail, wherever the cut falls.
    for (size_t size = 1; size < kByHand.size(); ++size)
        EXPECT_FALSE(Load(std::span(kByHand).first(size))) << size;
    // The state count is written last when there are no states, so a final zero byte shows that
    // none was taken over.
    EXPECT_EQ(Save().back(), 0) << "A part of a state was kept";

    // Offsets point into kByHand. 0, 19 and 35 are the high bytes of counts, which 0xFF makes huge
    // or negative; 13 is the low byte of the global's type, where 5 stands for a list.
    const std::tuple<const char*, size_t, uint8_t> cases[] = {
        {"global count", 0, 0xFF}, {"list global", 13, 5}, {"state count", 19, 0xFF}, {"property count", 35, 0xFF}};
    for (const auto& [field, offset, value] : cases) {
        FtBytes damaged = kByHand;
        damaged[offset] = value;
        EXPECT_FALSE(Load(damaged)) << field;
    }
}

}  // namespace
