#include <gtest/gtest.h>

#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/utils/object/ModuleObject.h"

namespace {

TEST(GameModuleTest, LoadsByQualifiedNameRegistersItsClassesAndUnloads) {
    FcRegistry& registry = FcRegistry::Instance();
    ASSERT_FALSE(registry.IsClass("iiPilot"));

    FcModuleObject<FcObject> factions;
    ASSERT_NE(factions.Create("kavri.icFactions"), nullptr);
    EXPECT_STREQ(factions.Get()->ClassName(), "icFactions");
    // The abstract bases came with it, though nothing can create them by name.
    ASSERT_TRUE(registry.IsClass("iiPilot"));
    EXPECT_TRUE(registry.FindClass("iiPilot")->IsAbstract());
    EXPECT_EQ(registry.CreateInstance("kavri.iiPilot"), nullptr);

    factions.Destroy();
    EXPECT_EQ(registry.FindExtension("kavri"), nullptr);
    EXPECT_FALSE(registry.IsClass("icFactions"));
    EXPECT_FALSE(registry.IsClass("icFaction"));
    EXPECT_FALSE(registry.IsClass("iiPilot"));
}

// The script plug-ins link the game but are loaded beside it, each module looking in itself first: the game's
// singletons must still be the ones they see.
TEST(GameModuleTest, AScriptPluginSeesTheGamesSingletons) {
    FcModuleObject<FcObject> factions;
    ASSERT_NE(factions.Create("kavri.icFactions"), nullptr);
    FcArgs args = FcArgs::Of("Rangers", 1);
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("Telvo.CreateFaction", args));
    EXPECT_NE(args.ReturnValue().Unsigned(), 0u) << "the plug-in found no factions";
    factions.Destroy();
}

}  // namespace
