/*
 * Keeps a table of named options, each bound to one or more static class properties, and builds
 * the list box rows that show them. Registration comes first: it checks the property, creates the
 * option on its first mention and adds a binding on each one. String options can then gain further
 * values. CreateWindows afterwards walks the options in registration order and builds a row for
 * each, reading the current setting through the class registry, so an option registered later has
 * no row until it runs again. All registries share one static count of living bindings, which
 * decides how long the speech sample exists.
 */
#include "game/app/options/Options.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/app/Game.h"
#include "engine/gui/controls/CheckBox.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/SliderControl.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/media/Sound.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Class.h"
#include "engine/utils/object/Registry.h"
#include "game/app/skin/WindowAvatar.h"
#include "game/app/skin/WindowAvatarFactory.h"

namespace {

/// Where the bound property stands between the binding's bounds, 0 to 1. Equal bounds, and what is not a number,
/// stand at 0.
float Normalised(const icOptions::sOption& option, const icOptions::sBinding& binding) {
    // The class is looked up by name on each call, so the result follows the property's present
    // value. A class that is not registered reads as 0.
    const FcClass* record = FcRegistry::Instance().ClassFromName(binding.m_class);
    if (!record)
        return 0;
    const FcValue value = record->Property(binding.m_property);
    float t = 0;
    switch (option.m_type) {
        case icOptions::OPTION_INTEGER: {
            const int32_t minimum = binding.m_minimum.Int();
            const int32_t range = binding.m_maximum.Int() - minimum;
            // With bounds 2 and 6, a value of 5 gives 3 / 4 = 0.75. Reversed bounds work too: from
            // 10 down to 0, a value of 4 gives -6 / -10 = 0.6. The zero test prevents an integer
            // range of nothing from becoming a division by zero.
            t = range ? static_cast<float>(value.Int() - minimum) / static_cast<float>(range) : 0.0f;
            break;
        }
        case icOptions::OPTION_FLOAT: {
            const float minimum = binding.m_minimum.Float();
            const float range = binding.m_maximum.Float() - minimum;
            t = range != 0 ? (value.Float() - minimum) / range : 0.0f;
            break;
        }
        case icOptions::OPTION_BOOL: t = value.Bool() ? 1.0f : 0.0f; break;
        case icOptions::OPTION_STRING: break;
    }
    // The test for not-a-number has to be explicit: such a value is not below 0, and std::min
    // would hand it on unchanged.
    if (std::isnan(t) || t < 0)
        return 0;
    return std::min(t, 1.0f);
}

void SetText(FcWindow& window, const FcString& text) {
    window.SetTitle(text);
}

/// The label's colours, from dim to bright: neutral, focused, selected. A row at rest reads in the menus' own orange,
/// as bright as the values beside it; a darker one was hard to read over the PDA's grid and sweeping band.
const FcColour kLabelColours[] = {{1.0f, 0.749f, 0.0f}, {1.0f, 0.859f, 0.278f}, {1.0f, 0.859f, 0.278f}};
const FcColour kValueColour{1.0f, 0.749f, 0.0f};
constexpr uint32_t kLabelIndent = 13;
/// The cycling text's frame in the GUI texture: its left end, middle and right end, the same in every state.
const FcRect<float> kValueLeft{92, 13, 99, 33};
const FcRect<float> kValueMiddle{100, 13, 101, 33};
const FcRect<float> kValueRight{102, 13, 109, 33};
const char* const kValueTexture = "texture:/images/gui/gui";

}  // namespace

icCustomisableWindowAvatar* icOptions::Customise(FcWindow& window) {
    // The replacement must come before the cast, which looks at the avatar the window has by then.
    // Callers check the result for null and leave the window with its plain look in that case.
    window.ReplaceAvatar(icWindowAvatarFactory::kCustomisable);
    return FCast<icCustomisableWindowAvatar>(window.Avatar());
}

bool icOptions::m_directx8_available = false;
bool icOptions::m_use_directx8 = false;
FcString icOptions::m_resolution;
uint32_t icOptions::m_binding_count = 0;
std::unique_ptr<FiSound> icOptions::m_p_speech_sample;
uint32_t icOptions::m_speech_due = kNeverDue;

// Registered as static properties, these members can be found by name, so an option can be bound
// to them like to a property of any other class.
ZELK_REGISTER(icOptions, StaticProperty("directx8_available", &icOptions::m_directx8_available),
              StaticProperty("use_directx8", &icOptions::m_use_directx8),
              StaticProperty(icOptions::kResolutionProperty, &icOptions::m_resolution));

// The speech sample lasts as long as some binding does, so that a change of the speech volume can be heard.

icOptions::sBinding::sBinding(const FcString& property, const FcString& class_name, FcValue minimum, FcValue maximum)
    : m_property(property), m_class(class_name), m_minimum(minimum), m_maximum(maximum) {
    BindingMade();
}

// A copy has to be counted because its destructor counts down. Uncounted, one binding and its copy
// would stand at 1, and the end of the copy would release the sample while the first binding still
// lives. Assignment makes no new object, so the default one is enough.
icOptions::sBinding::sBinding(const sBinding& other)
    : m_property(other.m_property), m_class(other.m_class), m_minimum(other.m_minimum), m_maximum(other.m_maximum) {
    BindingMade();
}

icOptions::sBinding::~sBinding() {
    BindingGone();
}

void icOptions::BindingMade() {
    // Only the step from 0 to 1 creates the sample. Without a sound device at that moment there is
    // none, and further bindings do not try again until the count has been back at 0.
    if (m_binding_count++ == 0 && FiSoundDevice::m_p_instance)
        m_p_speech_sample = FiSoundDevice::m_p_instance->CreateSound(FiSoundDevice::eKind::Plain, kSpeechSample,
                                                                     FiSoundDevice::eCategory::Speech);
}

void icOptions::BindingGone() {
    // The first test keeps the unsigned count from wrapping below zero.
    if (m_binding_count > 0 && --m_binding_count == 0) {
        m_p_speech_sample.reset();
        // With the sample gone, a pending play must not stay scheduled.
        m_speech_due = kNeverDue;
    }
}

icOptions::icOptions() {
    m_use_directx8 = FcConfig::Instance().String("FcGame", "graphics_device") == "vidcore8.fcGraphicsDeviceD3D";
    // A negative size is raised to 0 first, since a cast of -1 to unsigned would give 4294967295.
    const auto side = [](int32_t pixels) { return static_cast<uint32_t>(std::max(pixels, 0)); };
    // Upper-cased like the values of string options, so that BuildRow can match it: "1024x768x32"
    // becomes "1024X768X32".
    m_resolution = ModeText({side(FcGame::Width()), side(FcGame::Height()), side(FcGame::BitDepth())}).ToUpperCase();
}

icOptions::icOptions(const icOptions& other) : iiSingleton(other), m_order(other.m_order) {
    for (const auto& entry : other.m_options)
        m_options[entry.key] = entry.value;
}

icOptions& icOptions::operator=(const icOptions& other) {
    // Without this test, self-assignment would empty the map before copying from it.
    if (this == &other)
        return *this;
    // Emptied first, so that options the other registry lacks do not survive.
    UnregisterAll();
    for (const auto& entry : other.m_options)
        m_options[entry.key] = entry.value;
    m_order = other.m_order;
    return *this;
}

icOptions::~icOptions() {
    UnregisterAll();
}

bool icOptions::CheckOption(const FcString& class_name, const FcString& property) const {
    // An unknown class is an ordinary answer here, so errors are suppressed, but just for the
    // lookup.
    FDebugSuppressErrors(true);
    const FcClass* record = FcRegistry::Instance().ClassFromName(class_name);
    FDebugSuppressErrors(false);
    return record && record->IsProperty(property);
}

void icOptions::Register(const FcString& name, const FcString& class_name, const FcString& property, eOptionType type,
                         FcValue minimum, FcValue maximum, const FcString& first_value, bool live) {
    // Checked before the option is created: a refused property leaves no option without bindings,
    // and BuildRow relies on there being a first one.
    if (!CheckOption(class_name, property))
        return;
    sOption* option = m_options.Find(name);
    if (!option) {
        option = &m_options[name];
        option->m_name = name;
        option->m_type = type;
        option->m_live = live;
        // Values and labels grow in step, so one index serves both. The first value starts with an
        // empty label and shows as itself until AddStringPropertyOption gives it one.
        if (type == OPTION_STRING) {
            option->m_values.Add(first_value.ToUpperCase());
            option->m_labels.Add({});
        }
        // Added on first registration only, so further bindings do not produce a second row.
        m_order.Add(name);
    }
    // Each binding keeps its own bounds, so one control can drive properties with different
    // ranges.
    option->m_bindings.Add(sBinding(property, class_name, minimum, maximum));
}

void icOptions::Register(const FcString& name, const FcString& class_name, const FcString& property, float minimum,
                         float maximum, bool live) {
    Register(name, class_name, property, OPTION_FLOAT, FcValue(minimum), FcValue(maximum), {}, live);
}

void icOptions::Register(const FcString& name, const FcString& class_name, const FcString& property, int32_t minimum,
                         int32_t maximum, bool live) {
    Register(name, class_name, property, OPTION_INTEGER, FcValue(minimum), FcValue(maximum), {}, live);
}

void icOptions::Register(const FcString& name, const FcString& class_name, const FcString& property, bool live) {
    Register(name, class_name, property, OPTION_BOOL, FcValue(int32_t{0}), FcValue(int32_t{1}), {}, live);
}

void icOptions::Register(const FcString& name, const FcString& class_name, const FcString& property,
                         const FcString& first_value, bool live) {
    // The bounds only fill the parameters: Normalised does not read them for strings, nor for
    // bools.
    Register(name, class_name, property, OPTION_STRING, FcValue(int32_t{0}), FcValue(int32_t{0}), first_value, live);
}

void icOptions::AddStringPropertyOption(const FcString& name, const FcString& value, const FcString& label) {
    sOption* option = m_options.Find(name);
    if (!option)
        return;
    // Compared in upper case, so "High" after "HIGH" counts as the same value. An empty label then
    // leaves the existing one alone.
    const FcString upper = value.ToUpperCase();
    for (uint32_t i = 0; i < option->m_values.Count(); ++i) {
        if (option->m_values[i] == upper) {
            if (!label.IsEmpty())
                option->m_labels[i] = label;
            return;
        }
    }
    option->m_values.Add(upper);
    option->m_labels.Add(label);
}

FcString icOptions::ShownValue(const sOption& option, uint32_t index) {
    if (index >= option.m_values.Count())
        return {};
    return index < option.m_labels.Count() && !option.m_labels[index].IsEmpty() ? option.m_labels[index]
                                                                                : option.m_values[index];
}

void icOptions::UnregisterAll() {
    // Destroying the options also destroys their bindings, which releases the speech sample if no
    // other binding is left. The map and the order are cleared together because CreateWindows
    // looks up each ordered name in the map.
    m_options.RemoveAll();
    m_order = FcArray<FcString>();
}

void icOptions::CreateWindows(FcListBox* list) {
    if (!list || !list->WindowManager())
        return;
    // The rows draw their own highlight.
    if (auto* avatar = FCast<icListBoxAvatar>(list->Avatar()))
        avatar->SetOrangyBar(false);
    const int32_t width = list->ClientArea().Width();
    for (const FcString& name : m_order)
        if (sOption* option = m_options.Find(name))
            BuildRow(*option, *list->WindowManager(), width, *list);
}

void icOptions::BuildRow(sOption& option, FcWindowManager& manager, int32_t width, FcListBox& list) {
    auto* row = new FcWindow(&manager);
    row->Set(nullptr, {0, 0, width, kRowHeight});
    auto* label = new FcStaticWindow(&manager);
    label->Set(row, {0, 0, width / 2 - kLabelGap, kRowHeight});
    SetText(*label, FcLocalisedText::Instance().Field(option.m_name, 0).ToUpperCase());
    label->SetFont(kLabelFont);
    if (icCustomisableWindowAvatar* avatar = Customise(*label)) {
        avatar->SetTextFormatting(false, kLabelIndent);
        avatar->SetStateColours(kLabelColours[0], kLabelColours[1], kLabelColours[2]);
    }

    // The control shows the first binding's property, whatever the others hold.
    const sBinding& first = option.m_bindings[0];
    // In a row 300 wide the label ends at 150 - 13 = 137, the control starts at 150 + 19 = 169 and
    // ends at 294; a check box ends at 199.
    const int32_t left = width / 2 + kControlGap;
    const FcRect<int> control_rect{left, 0, width - kRightMargin, kRowHeight};
    FcWindow* control = nullptr;
    switch (option.m_type) {
        case OPTION_INTEGER:
        case OPTION_FLOAT: {
            auto* slider = new FcSliderControl(&manager);
            float step = kFloatStep;
            if (option.m_type == OPTION_INTEGER) {
                // One step per whole number; equal bounds leave the slider nowhere to go.
                const int32_t range = std::abs(first.m_maximum.Int() - first.m_minimum.Int());
                // Bounds 0 and 4 give steps of 0.25. The absolute range keeps the step positive
                // when the bounds are reversed.
                step = range ? 1.0f / static_cast<float>(range) : 0.0f;
            }
            // The slider runs from 0 to 1 whatever the bounds are, which is the scale Normalised
            // answers in.
            slider->Set(row, control_rect, 0.0f, 1.0f, step);
            slider->SetValue(Normalised(option, first));
            control = slider;
            break;
        }
        case OPTION_BOOL: {
            auto* box = new FcCheckBox(&manager);
            box->Set(row, {left, 0, left + kCheckBoxWidth, kRowHeight});
            if (Normalised(option, first) >= kTicked)
                box->Select();
            box->SetInputOverrideFunctions({}, {}, {}, {}, {}, {}, kMouseDownScript, kMouseUpScript, {});
            control = box;
            break;
        }
        case OPTION_STRING: {
            auto* text = new FcStaticWindow(&manager);
            text->Set(row, control_rect);
            text->SetFont(kLabelFont);
            if (icCustomisableWindowAvatar* avatar = Customise(*text)) {
                avatar->SetTextFormatting(true, 0);
                // Three states of left, middle and right pieces, all alike, so the frame does not
                // change with the state.
                avatar->SetStateTextures(kValueTexture,
                                         {kValueLeft, kValueMiddle, kValueRight, kValueLeft, kValueMiddle, kValueRight,
                                          kValueLeft, kValueMiddle, kValueRight});
                avatar->SetStateColours(kValueColour, kValueColour, kValueColour);
            }
            // An unknown class gives an empty setting, which is then compared like any other.
            const FcClass* record = FcRegistry::Instance().ClassFromName(first.m_class);
            // The values are kept upper-cased, and so is the setting compared with them.
            const FcString current = record ? record->Property(first.m_property).String().ToUpperCase() : FcString();
            // A value that is not among the option's shows the first, where cycling starts.
            option.m_value_index = 0;
            for (uint32_t i = 0; i < option.m_values.Count(); ++i)
                if (option.m_values[i] == current) {
                    option.m_value_index = i;
                    break;
                }
            if (!option.m_values.IsEmpty())
                SetText(*text, ShownValue(option, option.m_value_index));
            control = text;
            break;
        }
    }
    // The control's identifier is kept here, while the list receives that of the whole row.
    option.m_control = control ? control->ID() : 0;
    list.AddEntry(row->ID());
}
