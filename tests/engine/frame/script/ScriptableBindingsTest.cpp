/*
 * Sends key presses from a fake device through FcScriptableBindings to script functions and checks
 * what they leave behind. Press runs frames after the tap, so the bound program has done its work
 * when it returns. Programs made by Recorder leave their number in probe.values, in the order in
 * which they ran.
 */
#include "engine/frame/script/ScriptableBindings.h"
#include "tests/engine/frame/script/ScriptTest.h"
#include "tests/support/FakeInputDevice.h"

namespace {

void SetString(const FcString& name, const FcScriptString* text) {
    FcScriptGlobal::Instance().Create(name, text, FcScriptGlobal::eGlobalType::String, FcScriptGlobal::kWritable);
}

class ScriptableBindingsTest : public ScriptTest {
protected:
    void Press(FeKey key) {
        input->Tap(key);
        input->RunFrame();
        input->RunFrame();
    }

    FcString Recorder(int value) { return Program("pushi8 " + std::to_string(value) + " call Probe.Record 1 halt"); }

    ScopedDevice<FakeInputDevice> input;
    ScopedInputScheme scheme{"[Script.Hail]\nKeyboard, H\n[Script.Jump]\nKeyboard, J\n"};
    FcScriptableBindings bindings;
};

TEST_F(ScriptableBindingsTest, KeyPressSendsAStringThroughTwoPackagesIntoAGlobal) {
    const FcPackage global("Global", {ZELK_NATIVE(SetString)});
    WritePackage("keys", R"(export Hail  newstr "Ahoy" mark  call Radio.Send 1  collect ret)");
    WritePackage("radio",
                 R"(export Send(text)  newstr "g_message" mark  load text  call Global.SetString 2  collect ret)");
    ASSERT_TRUE(bindings.BindKey("Script.Hail", "Keys.Hail"));

    Press(kKeyH);
    EXPECT_EQ(Globals().String("g_message"), "Ahoy");
    // The strings made by Hail and Send are gone; what remains is the global's own copy.
    EXPECT_EQ(ObjectCount(), 1u);
}

TEST_F(ScriptableBindingsTest, FunctionKeepsTheFirstCommandThatExists) {
    const FcString function = Recorder(1);
    EXPECT_FALSE(bindings.BindKey("Script.Dance", function));
    EXPECT_TRUE(bindings.BindKey("Script.Hail", function));
    // The call succeeds although the function stays with Script.Hail, so its result does not tell
    // whether the key was changed.
    EXPECT_TRUE(bindings.BindKey("Script.Jump", function));
    Press(kKeyJ);
    EXPECT_THAT(probe.values, IsEmpty());
    Press(kKeyH);
    EXPECT_THAT(probe.values, ElementsAre(1));
}

TEST_F(ScriptableBindingsTest, PressWhileSuspendedIsLost) {
    bindings.BindKey("Script.Hail", Recorder(1));
    bindings.BindKey("Script.Jump", Recorder(2));
    bindings.Suspend();
    Press(kKeyH);
    bindings.Resume();
    Press(kKeyJ);
    EXPECT_THAT(probe.values, ElementsAre(2));
}

TEST_F(ScriptableBindingsTest, BoundFunctionMayRebindTheKeys) {
    probe.action = [this](FcArgs&, FcScriptTask&) {
        bindings.PurgeBindings();
        bindings.BindKey("Script.Jump", Recorder(2));
    };
    // The first H runs Act, which drops the binding of the very function that is running, and that
    // function still goes on to record 1. The second H finds nothing bound, and J records 2.
    bindings.BindKey("Script.Hail", Program("call Probe.Act 0 pushi8 1 call Probe.Record 1 halt"));
    for (const FeKey key : {kKeyH, kKeyH, kKeyJ})
        Press(key);
    EXPECT_THAT(probe.values, ElementsAre(1, 2));
}

}  // namespace
