/*
 * Runs the shared registry through creating objects by name, finding them again, registering
 * classes, loading and unloading the lamps library, and handing out serials. The registry is one
 * object for the whole process, so classes, configuration and spent serials carry over from test
 * to test. That is why tests that register classes or change the machine number undo it before
 * they end. An ID holds the machine number above a 24-bit serial; the identifier test and the
 * final test depend on that layout.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include <gmock/gmock.h>

#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Extension.h"
#include "engine/utils/object/ModuleObject.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/object/Value.h"
#include "tests/engine/utils/object/Gadgets.h"
#include "tests/support/Files.h"

namespace {

class RegistryTest : public testing::Test {
protected:
    FcRegistry& registry = FcRegistry::Instance();
};

TEST_F(RegistryTest, ObjectIsCreatedByNameAndKnowsItsKind) {
    const auto object = registry.CreateInstance("Widget");
    ASSERT_TRUE(object);
    EXPECT_STREQ(object->ClassName(), "Widget");
    EXPECT_TRUE(object->IsKindOf(Gadget::StaticClass()) && object->IsKindOf(Widget::StaticClassID()));
    // IsDerivedFrom is strict: a class does not count as derived from itself, though IsKindOf
    // accepts an object's own class.
    EXPECT_FALSE(Widget::StaticClass()->IsDerivedFrom(Widget::StaticClass()));

    Gadget plain;
    // The typed search checks the kind as well as the ID, so a Widget is found as a Gadget but a
    // plain Gadget is not found as a Widget.
    EXPECT_EQ(FFind<Gadget>(object->ID()), object.get());
    EXPECT_EQ(FFind<Widget>(plain.ID()), nullptr);
}

TEST_F(RegistryTest, FailedCreationSaysWhy) {
    // The part before a dot names a library. "absent.Thing" therefore fails at the library, while
    // "lamps.Nothing" gets as far as looking for the class and fails there.
    const std::pair<const char*, uint32_t> cases[] = {{"Nothing", FoundationError::kUnknownClassName},
                                                      {"FiGizmo", FoundationError::kAbstractClass},
                                                      {"absent.Thing", FoundationError::kLibraryNotLoaded},
                                                      {"lamps.Nothing", FoundationError::kUnknownClassName}};
    for (const auto& [name, error] : cases) {
        EXPECT_EQ(registry.CreateInstance(name), nullptr) << name;
        EXPECT_EQ(FDebugLastError(), error) << name;
    }
    // The failed "lamps.Nothing" must not leave its library loaded.
    EXPECT_EQ(registry.FindExtension("lamps"), nullptr);
    EXPECT_EQ(registry.CreateInstance(5000u), nullptr);
    EXPECT_EQ(FDebugLastError(), FoundationError::kUnknownClassID);
}

TEST_F(RegistryTest, ObjectsJoinTheirClassBeforeASearch) {
    auto first = std::make_unique<Widget>();
    Widget second, third;
    third.SetName("wanted");
    const uint32_t first_id = first->ID();
    first.reset();
    EXPECT_FALSE(FObjectExists(first_id));
    // Two Widgets are alive here, yet the count is 0: new objects are not counted until a search
    // by name brings them in. The count has to be read before the searches below, and the object
    // already destroyed must never turn up in it.
    EXPECT_EQ(Widget::StaticClass()->InstanceCount(), 0u);

    EXPECT_EQ(Gadget::StaticClass()->FindInstance("wanted", false), nullptr);
    // The flag extends the search to derived classes. Without it a Gadget search does not see the
    // Widget called "wanted".
    EXPECT_EQ(Gadget::StaticClass()->FindInstance("wanted", true), &third);
    EXPECT_EQ(Widget::StaticClass()->InstanceCount(), 2u);
}

TEST_F(RegistryTest, IdentifierCarriesTheMachineNumber) {
    const Gadget before;
    registry.SetUniqueMachineID(1);
    const Gadget after;
    registry.SetUniqueMachineID(0);
    // Counts on two consecutive serials. If the first ID is 0x000005, the second is 0x01000006:
    // the next serial, with machine number 1 above its 24 bits.
    EXPECT_EQ(after.ID(), 0x01000000 + before.ID() + 1);
}

TEST_F(RegistryTest, CopiesKeepTheirOwnIdentity) {
    Gadget source, target;
    source.SetName("source");
    source.AddUserProperty("mood", 1);
    const uint32_t target_id = target.ID();

    target = source;
    const auto clone = FClone(source);
    // Changed only after both copies were taken, so a copy that shared its properties with the
    // source would read 2 below.
    source.SetProperty("mood", 2);

    EXPECT_EQ(target.ID(), target_id);
    EXPECT_NE(clone->ID(), source.ID());
    for (const Gadget* copy : {&target, clone.get()}) {
        EXPECT_EQ(copy->Name(), "source");
        EXPECT_EQ(copy->Property("mood").Int(), 1);
    }
}

TEST_F(RegistryTest, SubclassesWaitForTheirBaseToComeBack) {
    const FcClass* base = registry.RegisterClass("Comet", "FcObject", nullptr, nullptr);
    const FcClass* derived = registry.RegisterClass("IcyComet", "Comet", nullptr, nullptr);
    registry.UnregisterClass("Comet");
    EXPECT_EQ(derived->BaseClass(), nullptr);

    registry.UnregisterClass("IcyComet");
    // Registered while its base is absent. The link to Comet can only be made when Comet itself is
    // registered again.
    registry.RegisterClass("IcyComet", "Comet", nullptr, nullptr);
    // Registering a name again gives back the same class object, so class pointers held from
    // before stay usable.
    EXPECT_EQ(registry.RegisterClass("Comet", "FcObject", nullptr, nullptr), base);
    EXPECT_THAT(base->DerivedClasses(), testing::ElementsAre(derived));
    registry.UnregisterClass("IcyComet");
    registry.UnregisterClass("Comet");
}

TEST_F(RegistryTest, ModuleIsConfiguredUnloadedAndLoadedAgain) {
    WriteFile("zelk.ini", "[Lamp]\r\nwatts = 60\r\n");
    FcConfig::Instance().Load();

    FcModuleObject<FcObject> first, second;
    ASSERT_TRUE(first.Create("lamps.Lamp") && second.Create("lamps.Lamp"));
    EXPECT_EQ(first.Get()->Property("watts").Int(), 60);
    EXPECT_EQ(registry.FindExtension("lamps")->UseCount(), 2u);
    const uint32_t class_id = first.Get()->ClassID();

    // Each module object holds one use of the library, so the class outlives the first Destroy and
    // goes with the second.
    first.Destroy();
    EXPECT_TRUE(registry.IsClass("Lamp"));
    second.Destroy();
    EXPECT_FALSE(registry.IsClass("Lamp"));

    // With the section gone, the lamp made after reloading shows its own 40 watts instead of the
    // configured 60. Its class number is still the one from before the unload.
    FcConfig::Instance().RemoveSection("Lamp");
    ASSERT_TRUE(first.Create("lamps.Lamp"));
    EXPECT_EQ(first.Get()->ClassID(), class_id);
    EXPECT_EQ(first.Get()->Property("watts").Int(), 40);
}

TEST_F(RegistryTest, ReloadedModuleFindsItsPoolAgain) {
    FcModuleObject<FcObject> lamp;
    const void* const first_block = lamp.Create("lamps.Lamp");
    ASSERT_NE(first_block, nullptr);
    lamp.Destroy();
    // Makes sure the library really was unloaded; otherwise getting the same block again would say
    // nothing about reloading.
    ASSERT_EQ(registry.FindExtension("lamps"), nullptr);

    EXPECT_EQ(lamp.Create("lamps.Lamp"), first_block);
}

TEST_F(RegistryTest, ModuleStaysWhileItHasObjects) {
    auto lamp = registry.CreateInstance("lamps.Lamp");
    // Refused while the lamp exists, so the class stays registered. The test has to ask again
    // after the lamp is gone.
    registry.UnloadExtension("lamps");
    EXPECT_TRUE(registry.IsClass("Lamp"));
    lamp.reset();
    registry.UnloadExtension("lamps");
    EXPECT_FALSE(registry.IsClass("Lamp"));
}

TEST_F(RegistryTest, ModuleIsNotKeptOrLoadedWithoutCause) {
    // A Lamp is not a Gadget, so the creation is refused. The library it needed must not stay
    // behind either, which the last check of this test would also notice.
    EXPECT_EQ(FcModuleObject<Gadget>().Create("lamps.Lamp"), nullptr);
    EXPECT_FALSE(registry.LoadExtension("../bin/lamps"));

    Gadget namesake;
    namesake.SetName("lamps");
    EXPECT_TRUE(registry.LoadExtension("lamps"));
    EXPECT_FALSE(registry.IsClass("Lamp"));
}

// This one spends every serial, so it comes last: the others count on serials in turn.
TEST_F(RegistryTest, SerialsComeBackOldestFreedFirstOnceAllHaveBeenHandedOutAndTheirRecordStaysSmall) {
    /// The least of objects.
    struct sSpeck : FcObject {};
    const sSpeck keeper;
    auto earlier = std::make_unique<sSpeck>();
    auto later = std::make_unique<sSpeck>();
    const uint32_t earlier_id = earlier->ID();
    const uint32_t later_id = later->ID();
    // Freed in the reverse of creation order, so that oldest freed first cannot be mistaken for
    // lowest serial first.
    later.reset();
    earlier.reset();

    // A battle in which objects die out of the order they were made in: each pair's first goes at once, its
    // second with the next pair's first, so that no two serials freed one after the other are neighbours. That
    // takes every serial there is; the first frees are remembered to check the order they come back in.
    constexpr size_t kRemembered = 1000;
    // 4 MiB for about 16.7 million serials: one bit for each takes 2 MiB and fits, one byte for
    // each takes 16 MiB and does not.
    constexpr size_t kMemoryBound = size_t{4} << 20;
    std::vector<uint32_t> freed;
    size_t most_memory = 0;
    uint32_t lost = 0;
    std::unique_ptr<sSpeck> held;
    const auto free = [&](std::unique_ptr<sSpeck>& object) {
        if (object && freed.size() < kRemembered)
            freed.push_back(object->ID());
        object.reset();
    };
    constexpr uint32_t kLastSerial = (uint32_t{1} << FcRegistry::kSerialBits) - 1;
    // If one round makes 8 and 9 and the next 10 and 11, the second round frees 10 and then 9, and
    // keeps 11 for the round after. On the first round nothing is held yet, which the lambda
    // tolerates.
    for (bool fresh_serials_left = true; fresh_serials_left;) {
        auto first = std::make_unique<sSpeck>();
        auto second = std::make_unique<sSpeck>();
        lost += first->ID() == 0 || second->ID() == 0;
        // Another round needs two fresh serials. It goes on after 0xFFFFFD and stops after
        // 0xFFFFFE, which may leave the very last serial unused.
        fresh_serials_left = (second->ID() & kLastSerial) < kLastSerial - 1;
        free(first);
        free(held);
        held = std::move(second);
        most_memory = std::max(most_memory, registry.FreedSerialMemory());
    }
    free(held);
    EXPECT_LT(most_memory, kMemoryBound) << "a record per freed serial";
    ASSERT_EQ(freed.size(), kRemembered);

    // More than twice the serials there are, as a long battle spends them.
    constexpr uint32_t kObjects = 40'000'000;
    std::vector<uint32_t> handed_out;
    // Every freed serial comes round again. One dropped from the record, or passed over while another is freed and
    // handed out again and again, never would, and the rest would be plenty to go on with.
    std::vector<uint8_t> came_back_record(kLastSerial + 1);
    uint8_t* const came_back = came_back_record.data();
    for (uint32_t i = 0; i < kObjects; ++i) {
        const sSpeck object;
        const uint32_t id = object.ID();
        if (id == 0 || id == keeper.ID() || registry.FindInstance(id) != &object)
            ++lost;
        came_back[id & kLastSerial] = 1;
        // Recording starts at the first serial this test freed. Whatever comes round before it,
        // such as a last fresh serial or one freed by an earlier test, is passed over.
        if (handed_out.empty() ? id == later_id : handed_out.size() < kRemembered + 2)
            handed_out.push_back(id);
        most_memory = std::max(most_memory, registry.FreedSerialMemory());
    }
    EXPECT_EQ(lost, 0u);
    uint32_t never_back = 0;
    for (uint32_t serial = 1; serial <= kLastSerial; ++serial) {
        const uint32_t id = uint32_t{registry.UniqueMachineID()} << FcRegistry::kSerialBits | serial;
        // A serial that did not come back is excused only if a live object, such as the keeper,
        // still holds it.
        never_back += !came_back[serial] && !registry.FindInstance(id);
    }
    EXPECT_EQ(never_back, 0u) << "freed serials that were never handed out again";
    EXPECT_LT(most_memory, kMemoryBound);
    // Stops here if the list is short, because the checks below read element 1 and then 1000
    // elements from element 2 on.
    ASSERT_EQ(handed_out.size(), kRemembered + 2);
    EXPECT_EQ(handed_out[1], earlier_id) << "freed after it, so handed out again after it";
    EXPECT_TRUE(std::equal(freed.begin(), freed.end(), handed_out.begin() + 2)) << "then the battle's, as they went";
    EXPECT_EQ(registry.FindInstance(keeper.ID()), &keeper);
}

}  // namespace
