/*
 * These tests drive the options registry end to end over a small class of static settings. A test
 * registers options, has their rows built in a list box, moves the controls or calls the row
 * handlers, and then reads the result from the probe's statics or from the configuration. Options
 * that are not live wait for Apply, while live ones act at once. The statics and the configuration
 * outlive a single test, so the fixture sets its starting values before each one and puts the
 * configuration back after it. Registration comes before CreateWindows, which builds rows from
 * what is registered by then.
 */
#include <gtest/gtest.h>

#include "engine/frame/app/Game.h"
#include "engine/gui/controls/CheckBox.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/SliderControl.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Registry.h"
#include "game/app/options/Options.h"
#include "tests/support/GUI.h"

/// Settings for the options to drive, and objects of the class that a live option reaches.
class OptionsProbe : public FcObject {
    ZELK_CLASS(OptionsProbe, FcObject)

public:
    // Static members, so a test can read what an option wrote without holding an object.
    static inline int32_t m_detail = 2;
    static inline int32_t m_level = 0;
    static inline float m_scale = 1.25f;
    static inline bool m_shadows = true;
    static inline FcString m_quality = "HIGH";
    static inline float m_speech_volume = 0.5f;
};

ZELK_REGISTER(OptionsProbe, StaticProperty("detail", &OptionsProbe::m_detail),
              StaticProperty("level", &OptionsProbe::m_level), StaticProperty("scale", &OptionsProbe::m_scale),
              StaticProperty("shadows", &OptionsProbe::m_shadows), StaticProperty("quality", &OptionsProbe::m_quality),
              StaticProperty("speech_volume", &OptionsProbe::m_speech_volume));

namespace {

/// The four kinds of option over the probe's settings, in a list box of the options page.
class OptionsTest : public GUITest {
protected:
    // Row order is registration order: detail 0, scale 1, shadows 2, quality 3. The tests focus
    // rows by these numbers, and an option that a test adds becomes row 4. The level and the
    // speech volume are not reset here, so no test may count on their starting values.
    OptionsTest() {
        OptionsProbe::m_detail = 2;
        OptionsProbe::m_scale = 1.25f;
        OptionsProbe::m_shadows = true;
        OptionsProbe::m_quality = "HIGH";
        list->Set(Top(), {0, 0, 400, 200}, FcListBox::kSingleSelection, {});
        // The last argument is the live flag: with false, a moved control changes no setting until
        // Apply.
        options.Register("detail", "OptionsProbe", "detail", 0, 3, false);
        options.Register("scale", "OptionsProbe", "scale", 0.5f, 2.0f, false);
        options.Register("shadows", "OptionsProbe", "shadows", false);
        // The value given here is the first of the list, so "low" has index 0 and "high", added
        // next, index 1.
        options.Register("quality", "OptionsProbe", "quality", FcString("low"), false);
        options.AddStringPropertyOption("quality", "high");
    }
    // Assigning through the base class replaces the contents of the one shared configuration while
    // the object itself stays.
    ~OptionsTest() override { static_cast<FcINIFile&>(FcConfig::Instance()) = m_earlier; }

    // Looks the window up by its id at each call, so it gives null once the row has been deleted.
    // The name must be registered, since the option is dereferenced unchecked.
    FcWindow* Control(const char* name) const { return FFind<FcWindow>(options.Option(name)->m_control); }
    FcSliderControl* Slider(const char* name) const { return FCast<FcSliderControl>(Control(name)); }
    void FocusRow(int32_t row) { list->SetFocusedEntry(row); }

    // Declared before the options, so the copy is taken before any of them exists.
    FcINIFile m_earlier = FcConfig::Instance();
    FcListBox* list = New<FcListBox>();
    icOptions options;
};

TEST_F(OptionsTest, RowsShowWhereEachSettingStands) {
    // Unknown classes and instance properties are no options; a name registered again gains a binding only.
    options.Register("ghost", "NoSuchClass", "detail", false);
    options.Register("ghost", "OptionsProbe", "m_missing", false);
    options.Register("detail", "OptionsProbe", "scale", true);
    EXPECT_EQ(options.Order().Count(), 4u);
    EXPECT_EQ(options.Option("detail")->m_type, icOptions::OPTION_INTEGER);
    EXPECT_FALSE(options.Option("detail")->m_live);
    EXPECT_EQ(options.Option("detail")->m_bindings.Count(), 2u);

    options.CreateWindows(list);
    ASSERT_EQ(list->NumEntries(), 4u);
    // The position is the share of the range: 2 of 0 to 3 is 2/3, and (1.25 - 0.5) / (2.0 - 0.5)
    // is 0.5. The second binding of "detail", to the scale, does not affect it.
    EXPECT_FLOAT_EQ(Slider("detail")->Value(), 2.0f / 3);
    EXPECT_FLOAT_EQ(Slider("scale")->Value(), 0.5f);
    EXPECT_TRUE(Control("shadows")->Selected());
    EXPECT_EQ(Control("quality")->Title(), "HIGH");
    EXPECT_EQ(options.Option("quality")->m_value_index, 1u);

    options.UnregisterAll();
    EXPECT_EQ(options.BucketCount(), icOptions::kInitialBuckets);
    // With nothing registered no row is added, and the four already in the list stay.
    options.CreateWindows(list);
    EXPECT_EQ(list->NumEntries(), 4u);
}

TEST_F(OptionsTest, ApplyMapsEachControlOntoItsBoundsAndReloadsTheClasses) {
    options.Register("fine", "OptionsProbe", "level", 0, 10, false);
    options.CreateWindows(list);
    struct sCase {
        float detail;  ///< Slider positions.
        float scale;
        int32_t expected_detail;
        int32_t expected_level;  ///< Of 0 to 10.
        float expected_scale;
    };
    // Whole numbers are rounded to the nearest: 2/3 of 10 is 6.67 and gives 7, and 0.8 of 3 is 2.4
    // and gives 2. The scale is 0.5 + position * 1.5, so 0.5 gives 1.25.
    const sCase cases[] = {
        {2.0f / 3, 0.5f, 2, 7, 1.25f},
        {1.0f, 0.0f, 3, 10, 0.5f},
        // Two steps below the top of 0 to 10 lie at 0.8, which is 7.9999995 in single precision: 8, not 7.
        {0.8f, 1.0f, 2, 8, 2.0f},
    };
    for (const sCase& c : cases) {
        Slider("detail")->SetValue(c.detail);
        Slider("fine")->SetValue(c.detail);
        Slider("scale")->SetValue(c.scale);
        options.Apply();
        // Checks both ends of the path: the detail in the configuration, the level and scale in
        // the class after its reload.
        EXPECT_EQ(FcConfig::Instance().Integer("OptionsProbe", "detail"), c.expected_detail) << c.detail;
        EXPECT_EQ(OptionsProbe::m_level, c.expected_level) << c.detail;
        EXPECT_FLOAT_EQ(OptionsProbe::m_scale, c.expected_scale);
    }
    Control("shadows")->Deselect();
    options.Apply();
    EXPECT_FALSE(OptionsProbe::m_shadows);
    EXPECT_EQ(OptionsProbe::m_quality, "HIGH");
}

TEST_F(OptionsTest, HandlersStepTheFocusedRowAndRefuseWhatItCannotDo) {
    options.CreateWindows(list);
    const auto refuses = [this](auto handler, int32_t row) {
        FocusRow(row);
        // Drops the cues that focusing the row may have made, so that the last one read below
        // belongs to the handler.
        TakeCues();
        (options.*handler)(list);
        RunFrames();
        const FtCues cues = TakeCues();
        return !cues.empty() && cues.back() == FcWindow::kSoundRefuse;
    };
    // Select on a slider, left on a check box, and a row beyond the options.
    manager->SetFocus(Slider("detail"));
    EXPECT_TRUE(refuses(&icOptions::OnSelect, 0));
    EXPECT_TRUE(refuses(&icOptions::OnLeft, 2));
    list->AddEntry(Add({0, 0, 10, 10})->ID());
    EXPECT_TRUE(refuses(&icOptions::OnRight, 4));
    // One step is a whole unit of the range, here from 2 to 3, which is 2/3 to 1.0.
    EXPECT_FALSE(refuses(&icOptions::OnRight, 0));
    EXPECT_FLOAT_EQ(Slider("detail")->Value(), 1.0f);

    // The two values cycle both ways.
    FocusRow(3);
    // Starts at "high", the last value, so a step right wraps round to "low".
    options.OnRight(list);
    EXPECT_EQ(Control("quality")->Title(), "LOW");
    options.OnRight(list);
    EXPECT_EQ(Control("quality")->Title(), "HIGH");
    options.OnLeft(list);
    EXPECT_EQ(Control("quality")->Title(), "LOW");

    // Rows go whenever the page does; their options then refuse and are left out of Apply.
    const FcList<uint32_t> rows = list->Entries();
    // The ids are copied first and the list emptied before the windows go, so it never holds the
    // id of a deleted one.
    list->SetEntries({});
    for (const uint32_t row : rows)
        FcWindowManager::DeleteWindow(row);
    EXPECT_EQ(Control("detail"), nullptr);
    options.Update();
    options.Apply();
    // The slider stood at 3 when its row was deleted, so 2 shows that Apply passed the option
    // over.
    EXPECT_EQ(OptionsProbe::m_detail, 2);
}

TEST_F(OptionsTest, LabelledValuesShowTheirLabelsButTheSettingsKeepTheValues) {
    // As the key schemes are offered: a path to keep and a title to read, the first value named again with its title.
    options.Register("scheme", "OptionsProbe", "quality", FcString("configs/pad.ini"), false);
    options.AddStringPropertyOption("scheme", "configs/keys.ini", "KEYBOARD AND MOUSE");
    options.AddStringPropertyOption("scheme", "configs/pad.ini", "JOYSTICK");
    options.AddStringPropertyOption("scheme", "configs/plain.ini");
    // Naming pad.ini again only gives it a label: the values are pad, keys and plain, in that
    // order.
    EXPECT_EQ(options.Option("scheme")->m_values.Count(), 3u);
    OptionsProbe::m_quality = "configs/keys.ini";
    options.CreateWindows(list);
    EXPECT_EQ(Control("scheme")->Title(), "KEYBOARD AND MOUSE");
    FocusRow(4);
    // From keys at index 1 to plain at 2; the next step wraps to pad at 0.
    options.OnRight(list);
    EXPECT_EQ(Control("scheme")->Title(), "CONFIGS/PLAIN.INI");  // without a label, the value itself
    options.OnRight(list);
    EXPECT_EQ(Control("scheme")->Title(), "JOYSTICK");
    options.Apply();
    // The "quality" row is bound to this same property, yet the scheme's value is the one that
    // stands.
    EXPECT_EQ(FcConfig::Instance().String("OptionsProbe", "quality"), "CONFIGS/PAD.INI");
}

TEST_F(OptionsTest, ApplyAsksForANewDisplayOnlyWhenTheDisplayOptionsChangedIt) {
    // Kept and put back by hand, because the fixture restores the configuration but not this
    // static.
    const bool full_screen = FcGame::m_full_screen;
    options.Register("full_screen", "FcGame", "full_screen", false);
    options.CreateWindows(list);
    // The first Apply settles the settings; after it, changing only other rows leaves the display alone.
    options.Apply();
    Slider("detail")->SetValue(0);
    Control("quality")->SetTitle("LOW");
    EXPECT_FALSE(options.Apply());
    FcWindow* box = Control("full_screen");
    // The box starts wherever the game's setting stands, so it is flipped rather than set.
    if (box->Selected())
        box->Deselect();
    else
        box->Select();
    EXPECT_TRUE(options.Apply());
    EXPECT_FALSE(options.Apply());
    FcGame::m_full_screen = full_screen;
}

TEST_F(OptionsTest, LiveOptionsReachEveryObjectAtOnceThroughTheBounds) {
    icOptions live;
    live.Register("shadows", "OptionsProbe", "shadows", true);
    live.Register("detail", "OptionsProbe", "detail", 0, 3, true);
    // Equal bounds leave a range of zero, which has no share to work out; the slider then stands
    // at 0.
    live.Register("flat", "OptionsProbe", "level", 4, 4, true);
    OptionsProbe first;
    OptionsProbe second;
    live.CreateWindows(list);
    EXPECT_FLOAT_EQ(FFind<FcSliderControl>(live.Option("flat")->m_control)->Value(), 0);

    list->SetFocusedEntry(0);
    manager->SetFocus(FFind<FcWindow>(live.Option("shadows")->m_control));
    live.OnSelect(list);
    EXPECT_FALSE(OptionsProbe::m_shadows);

    // The slider stands for 0 to 3, not for its own 0 to 1.
    list->SetFocusedEntry(1);
    // From 2/3 to 1/3, which the bounds turn into 1. No Apply is needed.
    live.OnLeft(list);
    EXPECT_EQ(OptionsProbe::m_detail, 1);
    // Changes the setting behind the slider's back; Update then writes the slider's 1 over it.
    OptionsProbe::m_detail = 3;
    live.Update();
    EXPECT_EQ(OptionsProbe::m_detail, 1);
}

TEST_F(OptionsTest, FromTheKeyboardTheListKeepsTheFocusAndSelectWorksItsRow) {
    icOptions live;
    live.Register("shadows", "OptionsProbe", "shadows", true);
    live.Register("quality", "OptionsProbe", "quality", FcString("low"), true);
    live.AddStringPropertyOption("quality", "high");
    // A setting written in another case is still the value it names.
    OptionsProbe::m_quality = "high";
    OptionsProbe probe;
    live.CreateWindows(list);
    EXPECT_EQ(FFind<FcWindow>(live.Option("quality")->m_control)->Title(), "HIGH");

    manager->SetFocus(list);
    list->SetFocusedEntry(0);
    live.OnSelect(list);
    EXPECT_FALSE(OptionsProbe::m_shadows);
    list->SetFocusedEntry(1);
    // On a row of values, select steps to the next one: from "high" it wraps to "low".
    live.OnSelect(list);
    EXPECT_EQ(OptionsProbe::m_quality, "LOW");
}

TEST_F(OptionsTest, SpeechSamplePlaysOnceHalfASecondAfterTheLastChange) {
    icOptions live;
    live.Register("speech", "OptionsProbe", "speech_volume", 0.0f, 1.0f, true);
    OptionsProbe speaker;
    live.CreateWindows(list);
    ASSERT_NE(icOptions::SpeechSample(), nullptr);
    list->SetFocusedEntry(0);
    live.OnRight(list);
    // No frame has run since the change, so the clock still reads the time from which the delay
    // was counted.
    EXPECT_EQ(icOptions::SpeechDue(), FnTimeWin32::AppTime() + icOptions::kSpeechDelayMs);
    live.Update();
    const auto* sample = static_cast<const FakeSound*>(icOptions::SpeechSample());
    EXPECT_EQ(sample->plays, 0);
    RunFrames(30);
    live.Update();
    // The second call must not play the sample again: once played, it is due never.
    live.Update();
    EXPECT_EQ(sample->plays, 1);
    EXPECT_EQ(icOptions::SpeechDue(), icOptions::kNeverDue);
}

}  // namespace
