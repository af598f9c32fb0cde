/*
 * Checks how input schemes are read, described, saved, listed and chosen. Scheme files are written
 * to the test's resources and loaded through the mapper, and KeyString() then shows which bindings
 * each command ended up with. Most expected strings hold localisation keys between plus signs, not
 * finished text. The tests for choosing a scheme share three files, whose indexes 0, 1 and 2
 * follow the order in which the titles are listed.
 */
#include "engine/frame/input/InputNames.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Value.h"
#include "tests/engine/frame/input/MapperFixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class InputSchemeTest : public MapperFixture {
protected:
    // The flag is static and would carry over to the tests that follow.
    ~InputSchemeTest() override { FakeInputDevice::has_joystick = false; }

    static void WriteThreeSchemes() {
        // The name in a scheme is a key into this table, and the second column is the title that
        // is shown.
        WriteFile("text/gui.csv", "stick_title,Joystick\r\nkeys_title,Keys\r\nown_title,Mine\r\n");
        WriteInputScheme("configs/default.ini", "[Properties]\nname = stick_title\n[Fire]\nJoystick1, JoyButton1\n");
        WriteInputScheme("configs/keyboard_only.ini", "[Properties]\nname = keys_title\n[Fire]\nKeyboard, Space\n");
        WriteInputScheme("configs/own.ini", "[Properties]\nname = own_title\n[Fire]\nKeyboard, F\n");
    }
};

TEST(InputNames, AgreeWithTheCodes) {
    // The position in the list of names is the code itself, so a name added or lost in the middle
    // would shift all that follow.
    const std::pair<uint32_t, std::string> keys[] = {
        {1, "Escape"}, {11, "0"},       {28, "Return"}, {41, "LeftShift"}, {49, "M"},    {58, "RightControl"},
        {71, "F12"},   {86, "NumPad0"}, {92, "Up"},     {101, "Delete"},   {107, "F15"}, {121, "Unlabelled"},
    };
    for (const auto& [code, name] : keys)
        EXPECT_EQ(FKeyNames()[code], name);
    EXPECT_STREQ(FKeyNames()[kKeyNumPadReturn], "NumPadReturn");
    // Hats are counted from 0 in the code and from 1 in the name. So are buttons: the first is
    // object 26, which puts the tenth at 35.
    EXPECT_STREQ(FJoystickObjectNames()[FJoystickHat(3, kHatRight)], "JoyPOV4Right");
    EXPECT_STREQ(FJoystickObjectNames()[35], "JoyButton10");
}

TEST_F(InputSchemeTest, ReadsAndDescribesBindingLines) {
    // Commas and blanks both separate words, case does not matter, "k" stands for the keyboard and
    // unknown extra words are skipped. Modifiers are described in a fixed order, whatever order
    // the line has, and an inversion is not mentioned. The first joystick goes without a number. A
    // device on its own is kept as an undefined key, but a line with an unknown device or object
    // is dropped.
    const std::pair<std::string, const char*> cases[] = {
        {"keyboard ESCAPE,,CTRL nonsense", "[ +modifier_text_ctrl+ - +device_text_keyboard+ +key_text_escape+ ]"},
        {"k, Q, Shift4, Shift, Alt",
         "[ +modifier_text_alt+ - +modifier_text_shift+ - +modifier_text_shift4+ - +device_text_keyboard+ +key_text_q+ "
         "]"},
        {"Mouse , MouseButton4 ", "[ +device_text_mouse+ +object_text_mousebutton4+ ]"},
        {"Joystick1, JoyXAxis, Inverse", "[ +device_text_joystick+ +object_text_joyxaxis+ ]"},
        {"Joystick8, JoyButton32", "[ +device_text_joystick+ 8+ +object_text_joybutton32+ ]"},
        {"Keyboard", "[ +device_text_keyboard+ +key_text_undefined+ ]"},
        {"Mouse, Unlabelled", "[ +device_text_mouse+ +key_text_undefined+ ]"},
        {"Keyboard, Bogus", ""},
        {"Mouse,", ""},
        {"Wheel, A", ""},
        {", Keyboard, A", ""},
        {"Keyboard, A\nKeyboard, B, Shift1",
         "[ +modifier_text_shift1+ - +device_text_keyboard+ +key_text_b+ ]+, +[ +device_text_keyboard+ +key_text_a+ ]"},
    };
    for (const auto& [lines, description] : cases) {
        Load("[Command]\n" + lines + "\n");
        EXPECT_EQ(Mapper().KeyString("Command"), description) << lines;
    }
    // A command that no scheme has named differs from a known one without bindings, which gives an
    // empty string.
    EXPECT_EQ(Mapper().KeyString("Unknown"), "key_text_undefined");
}

TEST_F(InputSchemeTest, KeepsFourValidBindings) {
    Load("[Command]\nk A\nk B\nk Bogus\nk C\nk D\nk E\nk F\n");
    // Each binding is described in one pair of brackets. Six of the seven lines are valid and four
    // are kept; the bad third line does not use up a place.
    EXPECT_EQ(std::ranges::count(Mapper().KeyString("Command"), '['), 4);
}

TEST_F(InputSchemeTest, MissingFileUnbindsEverythingAndIsStillRemembered) {
    Load("[Fire]\nKeyboard, A\n");
    // A missing file is not a failure: it counts as a scheme without bindings, and its name is
    // stored in the configuration all the same.
    EXPECT_TRUE(Mapper().LoadScheme("gone.ini"));
    EXPECT_EQ(Mapper().KeyString("Fire"), "");
    EXPECT_EQ(FcConfig::Instance().String("FcInputMapper", "input_scheme_ini"), "gone.ini");
}

TEST_F(InputSchemeTest, SaveWritesTheBindingsAndKeepsTheTitle) {
    // No scheme has been loaded yet, so there is no file to write to.
    EXPECT_FALSE(Mapper().Save());
    EXPECT_EQ(FDebugLastError(), 0x1000C9u);

    Load(
        "[Properties]\nname = my title\n[Roll]\nm mousexaxis\njoystick3 joyrzaxis shift alt ctrl shift2 inverse\n"
        "[shift1]\nk tab\n");
    ASSERT_TRUE(Mapper().Save());
    const std::string saved = ReadFile("scheme.ini");
    EXPECT_THAT(saved, HasSubstr("[Properties]\r\nname = \"my title\"\r\n\r\n"));
    EXPECT_THAT(saved, HasSubstr("[shift1]\r\nKeyboard , Tab\r\n\r\n"));
    // Short forms are written out in full and modifiers come in a fixed order after the inversion.
    // The binding with modifiers stands before the plain one, although it was read second.
    EXPECT_THAT(saved, HasSubstr("[Roll]\r\nJoystick3 , JoyRZAxis , Inverse , Shift2 , Ctrl , Alt , Shift\r\n"
                                 "Mouse , MouseXAxis\r\n\r\n"));

    // The load only sets the name of the file. Its folder does not exist, so the save has to fail.
    Mapper().LoadScheme("no_folder/scheme.ini");
    EXPECT_FALSE(Mapper().Save());
}

TEST_F(InputSchemeTest, EveryNameSurvivesSavingAndLoading) {
    std::string scheme;
    std::map<std::string, FcString> descriptions;
    // The first keyboard entry is skipped, so the keys start at code 1.
    for (const auto& [device, names] :
         {std::pair{"Keyboard", FKeyNames().subspan(1)}, std::pair{"Mouse", FMouseObjectNames()},
          std::pair{"Joystick2", FJoystickObjectNames()}}) {
        for (const std::string name : names) {
            scheme += "[" + name + "]\n" + device + ", " + name + "\n";
            // Only the ending is compared, because the part before "_text_" differs between keys
            // and other objects. Descriptions are in lower case.
            descriptions[name] = FcString(("_text_" + name + "+ ]").c_str()).ToLowerCase();
        }
    }
    // The map holds a repeated name once, so this counts distinct names. It also guards against a
    // loop that passes because a list was empty.
    ASSERT_EQ(descriptions.size(), 188u);

    Load(scheme);
    ASSERT_TRUE(Mapper().Save());
    // Reads back what was just saved, so the checks below cover both writing and parsing.
    Mapper().LoadScheme("scheme.ini");
    for (const auto& [name, ending] : descriptions)
        EXPECT_TRUE(Mapper().KeyString(name.c_str()).EndsWith(ending)) << name;
}

TEST_F(InputSchemeTest, ListsTheSchemesByTheirLocalisedTitles) {
    WriteThreeSchemes();
    EXPECT_THAT(Mapper().InputSchemeTitles(), ElementsAre("Joystick", "Keys", "Mine"));
    EXPECT_EQ(Mapper().NthInputSchemeTitle(2), "Mine");
    // An index past the end gives an empty title, and the current scheme is -1 until one has been
    // chosen.
    EXPECT_EQ(Mapper().NthInputSchemeTitle(3), "");
    EXPECT_EQ(Mapper().CurrentInputScheme(), -1);
}

TEST_F(InputSchemeTest, InitialiseTakesTheConfiguredSchemeOrTheDefaultForTheDevices) {
    WriteThreeSchemes();
    const struct {
        const char* configured;
        bool joystick;
        // An empty or missing file falls back to scheme 0 with a joystick and to 1 without. A
        // configured file that exists wins, even with a joystick present.
        int32_t chosen;
    } cases[] = {{"", true, 0}, {"configs/gone.ini", false, 1}, {"configs/own.ini", true, 2}};
    for (const auto& start : cases) {
        // Each case needs a new mapper, and both the joystick flag and the property must be set
        // before Initialise() reads them.
        FcInputMapper::Destroy();
        FakeInputDevice::has_joystick = start.joystick;
        Mapper().SetProperty("input_scheme_ini", FcValue(FcString(start.configured)));
        EXPECT_TRUE(Mapper().Initialise());
        EXPECT_EQ(Mapper().CurrentInputScheme(), start.chosen);
        EXPECT_NE(Mapper().KeyString("Fire"), "key_text_undefined");
    }
}

TEST_F(InputSchemeTest, OnlyResetDefaultReloadsTheCurrentScheme) {
    WriteThreeSchemes();
    Mapper().SelectInputScheme(1);
    // Changes the file behind the selected scheme, so that a reload can be told from a selection
    // that did nothing.
    WriteInputScheme("configs/keyboard_only.ini", "[Fire]\nKeyboard, X\n");

    // The current index and two invalid ones: none of them may reload the file or drop the
    // bindings.
    for (const int32_t index : {1, -1, 3})
        Mapper().SelectInputScheme(index);
    EXPECT_TRUE(Mapper().KeyString("Fire").Contains("key_text_space"));
    Mapper().ResetDefault();
    EXPECT_TRUE(Mapper().KeyString("Fire").Contains("key_text_x"));
}

}  // namespace
