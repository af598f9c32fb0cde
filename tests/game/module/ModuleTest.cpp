#include <gtest/gtest.h>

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

}  // namespace
