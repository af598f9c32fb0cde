/*
 * Checks which script functions CallScriptHooks runs for a section and key of scripts.ini, and in
 * what order. Each function of the story package records its own number through Probe.Record, so
 * the recorded list shows both the calls and their sequence.
 */
#include <gtest/gtest.h>

#include "game/world/system/ScriptHooks.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"
#include "tests/support/Scripts.h"

namespace {

class ScriptHooksTest : public ResourceTest {
protected:
    ScriptHooksTest() {
        WritePackage("story",
                     "export One() pushi8 1 call Probe.Record 1 pop ret\n"
                     "export Two() pushi8 2 call Probe.Record 1 pop ret\n"
                     "export Three() pushi8 3 call Probe.Record 1 pop ret\n");
    }

    std::vector<int32_t> Run(const char* section, const char* key) {
        // Without this, values from an earlier call would stay in front of this one's.
        scripts.values.clear();
        CallScriptHooks(section, key);
        return scripts.values;
    }

    ScopedScripts scripts;
};

TEST_F(ScriptHooksTest, KeyCallsItsFunctionsInOrderUpToItsFirstEmptyValue) {
    WriteFile("scripts.ini",
              "[Base]\nenter[] = story.One\nenter[] = story.Two\nenter[] = story.Three\n"
              "exit[] = story.Three\nexit[] =\nexit[] = story.One\n");
    EXPECT_EQ(Run("Base", "enter"), (std::vector<int32_t>{1, 2, 3}));
    // Three records 3, the empty second value ends the list, and One after it never records its 1.
    EXPECT_EQ(Run("Base", "exit"), (std::vector<int32_t>{3}));
    // A key missing from its section, or a missing section, runs nothing.
    EXPECT_TRUE(Run("Base", "final_setup").empty());
    EXPECT_TRUE(Run("Space", "enter").empty());
    // A function that cannot be called does not stop those after it.
    WriteFile("scripts.ini", "[Game]\nenter[] = story.Missing\nenter[] = story.Two\n");
    EXPECT_EQ(Run("Game", "enter"), (std::vector<int32_t>{2}));
}

}  // namespace
