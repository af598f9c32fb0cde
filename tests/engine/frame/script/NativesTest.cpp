/*
 * Checks how native C++ functions are called from scripts: how arguments are converted, how
 * objects pass in and out, and which native a name reaches. The three natives below are registered
 * in the package "Kit", and the tests call them from assembled code or through Call.
 */
#include "tests/engine/frame/script/ScriptTest.h"

namespace {

enum class Side { Port = 1, Starboard = 2 };

// The task does not come from the script's arguments; the call supplies it, and the script's
// values fill the other parameters in order.
FcString Describe(const FcString& name, const FcScriptTask& task, float range, bool hostile, Side side, int32_t crew) {
    return FcString::Formatted("%s %s %g %d %d %d", name.CString(), task.Name().CString(), range, hostile,
                               static_cast<int>(side), crew);
}

FcScriptState* Advance(FcScriptState* state) {
    if (state)
        state->SetProgress(state->Progress() + 1);
    return state;
}

std::unique_ptr<FcScriptSet> Unique(const FcScriptList* list) {
    if (!list)
        return nullptr;
    auto set = std::make_unique<FcScriptSet>();
    for (const uint32_t value : list->List())
        set->Set().Insert(value);
    return set;
}

class NativesTest : public ScriptTest {
protected:
    static FtZibValue Call(const FcString& function, FcArgs args) {
        EXPECT_TRUE(Engine().CallFunction("Kit." + function, args));
        return args.ReturnValue();
    }

    // The package is built anew for each test, so a native replaced in one starts out as listed
    // here in the next.
    FcPackage package{"Kit", {ZELK_NATIVE(Describe), ZELK_NATIVE(Advance), ZELK_NATIVE(Unique)}};
};

TEST_F(NativesTest, ArgumentsArriveInOrderAndMissingOnesAsZero) {
    Engine().CallFunction(Program(R"(
        newstr "Skua" mark  pushf32 2.5  pushi16 256  pushi8 2  call Kit.Describe 4 mark  call Probe.Say 1 halt)"));
    // 256 reaches the bool as 0, its low byte being zero, and the crew, which the script leaves
    // out, is 0 as well.
    EXPECT_THAT(probe.texts, ElementsAre("Skua atomic 2.5 0 2 0"));
    EXPECT_EQ(ObjectCount(), 0u);
}

TEST_F(NativesTest, ObjectsOfTheWrongKindArriveAsNull) {
    FcScriptState state;
    EXPECT_EQ(Call("Advance", FcArgs::Of(state.ID())).Unsigned(), state.ID());
    EXPECT_EQ(state.Progress(), 1);
    // The package is an object too, but not an FcScriptState, so Advance gets null and hands back
    // 0.
    EXPECT_EQ(Call("Advance", FcArgs::Of(package.ID())).Unsigned(), 0u);

    const FcScriptList list({4, 4, 5});
    EXPECT_TRUE(FcScriptSet({5, 4}).IsEqual(Call("Unique", FcArgs::Of(&list)).Object()));
    EXPECT_EQ(Call("Unique", FcArgs::Of("no list")).Unsigned(), 0u);
}

TEST_F(NativesTest, LaterNativeTakesTheName) {
    package.RegisterNative("Advance", [](FcArgs& args, FcScriptTask&) { args.SetReturnValue(-1); });
    EXPECT_EQ(Call("Advance", {}).Int(), -1);
}

}  // namespace
