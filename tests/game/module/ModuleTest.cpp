#include <gtest/gtest.h>

#include "engine/utils/object/ModuleObject.h"

namespace {

TEST(GameModuleTest, LoadsByQualifiedNameRegistersItsClassesAndUnloads) {
    FcRegistry& registry = FcRegistry::Instance();
    ASSERT_FALSE(registry.IsClass("iiPilot"));

    FcModuleObject<FcObject> controller;
    ASSERT_NE(controller.Create("kavri.icAITarget"), nullptr);
    EXPECT_STREQ(controller.Get()->ClassName(), "icAITarget");
    // The abstract bases came with it, though nothing can create them by name.
    ASSERT_TRUE(registry.IsClass("iiPilot"));
    EXPECT_TRUE(registry.FindClass("iiPilot")->IsAbstract());
    EXPECT_EQ(registry.CreateInstance("kavri.iiPilot"), nullptr);

    controller.Destroy();
    EXPECT_EQ(registry.FindExtension("kavri"), nullptr);
    EXPECT_FALSE(registry.IsClass("icAITarget"));
    EXPECT_FALSE(registry.IsClass("iiPilot"));
}

}  // namespace
