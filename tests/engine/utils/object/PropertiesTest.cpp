/*
 * Tests the values that properties carry and the ways of setting them: by name, from a section of
 * an INI text, as modifiers that can be undone, and for a whole class through the configuration.
 * Values are converted to the type of the field they go to. The change counter of each Gadget
 * shows whether, and how often, the object was notified. Static properties and the configuration
 * are shared between tests, so each test sets what it relies on.
 */
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/engine/utils/object/Gadgets.h"

namespace {

using testing::ElementsAre;

// The memory file ends with this function, so the INI file has to read everything while it is
// being constructed.
FcINIFile INI(std::string_view text) {
    FcMemoryFile file;
    file.Open(text.data(), FiFile::kRead, text.size());
    return FcINIFile(&file);
}

FcValue CastTo(FeType type, FcValue value) {
    value.Cast(type);
    return value;
}

TEST(ValueTest, CastConvertsWhatItCanAndZeroesTheRest) {
    // Floats lose their fraction toward zero, so -2.9 becomes -2 and not -3.
    EXPECT_EQ(CastTo(FeType::Int, -2.9f).Int(false), -2);
    EXPECT_EQ(CastTo(FeType::Float, 5).Float(false), 5.0f);
    // 256 has an empty lowest byte, so a cast that kept only that byte would give false.
    EXPECT_TRUE(CastTo(FeType::Bool, 256).Bool());
    EXPECT_FALSE(CastTo(FeType::Bool, NAN).Bool());
    EXPECT_EQ(CastTo(FeType::ObjectID, true).OID(), 1u);
    // Text is not parsed as a number.
    EXPECT_EQ(CastTo(FeType::Int, "7").Int(), 0);
    EXPECT_EQ(CastTo(FeType::Vector, FcColour(1, 2, 3)).Vector(), FcVector(1, 2, 3));
    // There is no cast to a string; the value keeps its old type.
    EXPECT_EQ(CastTo(FeType::String, 4).Type(), FeType::Int);
    // With false, Int returns the stored bits as they are, here those of the float 1.0.
    EXPECT_EQ(FcValue(1.0f).Int(false), 0x3F800000);
}

TEST(PropertiesTest, SettingConvertsAndNotifies) {
    Widget widget;
    widget.SetProperty("count", 2.7f);
    widget.SetProperty("thrust", 3);
    widget.SetProperty("tint", FcVector(1, 2, 3));
    // A number cannot become a name. The name stays empty, yet the object is notified, which makes
    // four notices for four calls.
    widget.SetProperty("name", 5);
    EXPECT_EQ(widget.count, 2);
    EXPECT_EQ(widget.Property("thrust").Float(false), 3.0f);
    EXPECT_EQ(widget.tint, FcColour(1, 2, 3));
    EXPECT_EQ(widget.Name(), "");
    EXPECT_EQ(widget.changes, 4);

    widget.SetProperties({{"count", 5}, {"armed", 1}});
    EXPECT_TRUE(widget.armed);
    // Two properties set together cause a single notice.
    EXPECT_EQ(widget.changes, 5);
}

TEST(PropertiesTest, UnknownAndReadOnlyNamesChangeNothing) {
    Gadget gadget;
    gadget.SetProperty("nothing", 1);
    // A user property may not take the name of a registered one, so none is created.
    gadget.AddUserProperty("count", 9);
    gadget.SetProperty("id", 0u);
    EXPECT_EQ(FDebugLastError(), FoundationError::kReadOnlyProperty);
    EXPECT_EQ(gadget.Property("id").OID(), gadget.ID());
    EXPECT_EQ(gadget.Property("nothing").Type(), FeType::None);
    EXPECT_EQ(gadget.UserProperties(), nullptr);
    EXPECT_EQ(gadget.changes, 0);
}

TEST(PropertiesTest, ArraysAreSetByASaneIndex) {
    Gadget gadget;
    gadget.SetProperty("ranges[2]", 7);
    // A bare name and indices out of range are ignored. The last index is 2 to the power of 32,
    // which would turn into 0 if it were cut to 32 bits.
    for (const char* name : {"ranges", "ranges[-1]", "ranges[65536]", "ranges[4294967296]"})
        gadget.SetProperty(name, 1.0f);
    // Writing element 2 of an empty array grows it to three, with zeros in front.
    EXPECT_THAT(gadget.ranges, ElementsAre(0, 0, 7));
}

TEST(PropertiesTest, ClassSettingTakesAnyKindOfNumber) {
    const std::pair<FcValue, int32_t> cases[] = {{2.9f, 2}, {7u, 7}, {true, 1}};
    for (const auto& [value, expected] : cases) {
        Gadget::StaticClass()->SetProperty("quality", value);
        EXPECT_EQ(Gadget::quality, expected);
    }
}

TEST(PropertiesTest, TemplateSetsOnlyTheObjectsOwnFields) {
    // Each line tests one rule: 2 counts as true, a colour that cannot be read becomes (1, 1, 1),
    // [] appends, [1] leaves an empty element 0, and a static property is not set through an
    // object.
    const FcINIFile file =
        INI("[P]\nname = probe\narmed = 2\ntint = odd\nranges[] = 1.5\nmounts[1] = (1, 2, 3)\nquality = 9\n");
    Gadget gadget;
    gadget.ranges = {8, 9};
    gadget.ReadProperties(file, "Missing");
    gadget.ReadProperties(file, "P");

    EXPECT_EQ(gadget.Name(), "probe");
    EXPECT_TRUE(gadget.armed);
    EXPECT_EQ(gadget.tint, FcColour(1, 1, 1));
    EXPECT_THAT(gadget.ranges, ElementsAre(1.5f));
    EXPECT_THAT(gadget.mounts, ElementsAre(FcVector(), FcVector(1, 2, 3)));
    EXPECT_NE(Gadget::quality, 9);
    // The missing section caused no notice, and the whole of the other one caused a single notice.
    EXPECT_EQ(gadget.changes, 1);
}

TEST(PropertiesTest, ReadArraysHoldWhatTheSectionListsAndNoMore) {
    const FcINIFile file =
        INI("[Fewer]\nranges[] = 1\nranges[] = 2\nmounts[] = (1, 1, 1)\n[More]\nranges[3] = 4\n"
            "[None]\nname = none\n");
    // An array named in the section is emptied first: "Fewer" shrinks three elements to two, and
    // "More" has zeros where 7, 8 and 9 stood. An array that is not named keeps its contents.
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"Fewer", {1, 2}}, {"More", {0, 0, 0, 4}}, {"None", {7, 8, 9}}};
    for (const auto& [section, expected] : cases) {
        SCOPED_TRACE(section);
        Gadget gadget;
        gadget.ranges = {7, 8, 9};
        gadget.mounts = {FcVector(2, 2, 2), FcVector(3, 3, 3)};
        gadget.ReadProperties(file, section);
        EXPECT_THAT(gadget.ranges, testing::ElementsAreArray(expected));
        EXPECT_EQ(gadget.mounts.Count(), section == std::string_view("Fewer") ? 1u : 2u);
    }
}

TEST(PropertiesTest, ModifiersAreAppliedAndUndoneQuietly) {
    // A modifier may multiply, divide, add a signed number or switch a flag on. Division by zero
    // is skipped, and so is the lowest integer divided by -1, whose result does not fit into 32
    // bits.
    const FcINIFile file = INI("[M]\ncount = *2\nthrust = -0.5\narmed = 1\nmood = /0\nlowest = /-1\n");
    Gadget gadget;
    gadget.count = 3;
    gadget.AddUserProperty("mood", 4);
    gadget.AddUserProperty("lowest", INT32_MIN);

    gadget.ReadModifiers(file, "M");
    EXPECT_EQ(std::tuple(gadget.count, gadget.engine.thrust, gadget.armed), std::tuple(6, -0.5f, true));
    EXPECT_EQ(gadget.Property("mood").Int(), 4);
    EXPECT_EQ(gadget.Property("lowest").Int(), INT32_MIN);

    // Each step is reversed: 6 / 2 = 3, -0.5 + 0.5 = 0, and the flag is switched off. Neither
    // direction notifies the object.
    gadget.RemoveModifiers(file, "M");
    EXPECT_EQ(std::tuple(gadget.count, gadget.engine.thrust, gadget.armed), std::tuple(3, 0.0f, false));
    EXPECT_EQ(gadget.changes, 0);
}

TEST(PropertiesTest, Listing) {
    const auto object = FcObject::CreateInstance();
    object->SetName("bare");
    object->AddUserProperty("mass", 1.5f);
    FcString listing = "old";
    object->DumpProperties(listing);
    // The listing replaces the old text, and the property added by the user is marked with a U.
    EXPECT_EQ(listing, FcString::Formatted("Instance with ID %d of class \"FcObject\" (Class ID %d)\n\n"
                                           "Registered properties:\n\nname (FcString, RW) = bare\n"
                                           "id (FcOID, R) = %d\nmass (FtFloat, RWU) = 1.500000\n",
                                           object->ID(), object->ClassID(), object->ID()));
}

TEST(PropertiesTest, ATextureNameIsMarkedAndStaysWritable) {
    Gadget gadget;
    gadget.SetProperty("skin", FcString("texture:/images/sfx/sign"));
    EXPECT_EQ(gadget.skin, "texture:/images/sfx/sign");

    const FcList<FcObject::sPropertyInfo> descriptions = gadget.PropertyDescriptions();
    const auto flags_of = [&](const char* name) {
        const auto found = std::ranges::find_if(descriptions, [&](const auto& info) { return info.name == name; });
        // An unknown name gives 0, which matches none of the flags expected below.
        return found == descriptions.end() ? 0u : found->flags;
    };
    EXPECT_EQ(flags_of("skin"), FcClass::kReadable | FcClass::kWritable | FcClass::kTextureName);
    // Also fixes the number itself, so that giving a flag another bit is noticed.
    EXPECT_EQ(flags_of("skin"), 19u);
    EXPECT_EQ(flags_of("name"), FcClass::kReadable | FcClass::kWritable);
}

TEST(PropertiesTest, StaticPropertiesGoThroughTheConfiguration) {
    const FcClass& widgets = *Widget::StaticClass();
    FcConfig& config = FcConfig::Instance();
    config.SetValue("Gadget", "stray", 1);
    widgets.SetProperty("quality", 3.5f);
    Gadget::paths = {"a", "b"};
    widgets.SaveConfiguration();
    // Saving Widget also rewrites the section of its base class Gadget, and a key that is no
    // property disappears from it.
    EXPECT_FALSE(config.ContainsKey("Gadget", "stray") || widgets.IsProperty("count"));

    Gadget::quality = 0;
    Gadget::paths = {"x", "y", "z"};
    Widget widget;
    FcRegistry::Instance().FinishInstanceRegistration();
    widgets.LoadConfiguration();
    // 3.5 was cut to 3 when it was set, and 3 is what was saved.
    EXPECT_EQ(widgets.Property("quality").Int(), 3);
    // Loading replaces the three entries instead of adding to them.
    EXPECT_THAT(Gadget::paths, ElementsAre("a", "b"));
    // The widget existed before the load and is told once, though two properties were read.
    EXPECT_EQ(widget.changes, 1);
}

TEST(PropertiesTest, SavingEveryClassWritesEachSectionAsSavingEachClassAloneWould) {
    FcConfig& config = FcConfig::Instance();
    // Every line of every class's section, in order.
    const auto class_sections = [&] {
        // Maps section to key to values. The values stay in a list because their order matters for
        // arrays such as "paths".
        std::map<std::string, std::map<std::string, std::vector<std::string>>> lines;
        for (const FcString& section : config.Sections().Keys()) {
            // Sections that do not belong to a class are left out of the comparison.
            if (!FcRegistry::Instance().IsClass(section))
                continue;
            auto& keys = lines[section.CString()];
            for (const FcString& key : config.Sections().Find(section)->Keys())
                for (const FcString& value : config.StringKeys(section, key))
                    keys[key.CString()].emplace_back(value.CString());
        }
        return lines;
    };
    Gadget::quality = 2.5f;
    Gadget::paths = {"p", "q"};
    config.SetValue("Gadget", "stray", 1);
    FcRegistry::Instance().SaveSystemConfiguration();
    const auto all_at_once = class_sections();
    EXPECT_FALSE(config.ContainsKey("Gadget", "stray"));
    ASSERT_TRUE(all_at_once.contains("Gadget"));
    EXPECT_THAT(all_at_once.at("Gadget").at("paths"), ElementsAre("p", "q"));

    // Put back so that saving class by class has to remove it as well.
    config.SetValue("Gadget", "stray", 1);
    // Each class alone, with its bases, as the graphics options save theirs.
    for (uint32_t id = 1; id < 1024; ++id) {
        // Identifiers without a class are skipped. Gadget's section is written again for each
        // subclass, and the repeated writes must not add entries twice.
        if (FcRegistry::Instance().IsClass(id))
            FcRegistry::Instance().ClassFromID(id)->SaveConfiguration();
    }
    EXPECT_EQ(class_sections(), all_at_once);
}

}  // namespace
