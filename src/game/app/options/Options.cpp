#include "game/app/options/Options.h"

#include <algorithm>
#include <cmath>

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

constexpr int32_t kLeft = -1;
constexpr int32_t kRight = 1;

FcWindow* FindControl(const icOptions::sOption& option) {
    return option.m_control ? FFind<FcWindow>(option.m_control) : nullptr;
}

/// Where the bound property stands between the binding's bounds, 0 to 1. Equal bounds, and what is not a number,
/// stand at 0.
float Normalised(const icOptions::sOption& option, const icOptions::sBinding& binding) {
    const FcClass* record = FcRegistry::Instance().ClassFromName(binding.m_class);
    if (!record)
        return 0;
    const FcValue value = record->Property(binding.m_property);
    float t = 0;
    switch (option.m_type) {
        case icOptions::OPTION_INTEGER: {
            const int32_t minimum = binding.m_minimum.Int();
            const int32_t range = binding.m_maximum.Int() - minimum;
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
    if (std::isnan(t) || t < 0)
        return 0;
    return std::min(t, 1.0f);
}

/// The slider's position mapped onto the binding's bounds: whole numbers to the nearest.
FcValue Mapped(icOptions::eOptionType type, const icOptions::sBinding& binding, float t) {
    if (type == icOptions::OPTION_INTEGER) {
        const int32_t minimum = binding.m_minimum.Int();
        const auto range = static_cast<float>(binding.m_maximum.Int() - minimum);
        return FcValue(minimum + static_cast<int32_t>(std::lround(range * t)));
    }
    return FcValue((1 - t) * binding.m_minimum.Float() + t * binding.m_maximum.Float());
}

void SetText(FcWindow& window, const FcString& text) {
    window.SetTitle(text);
}

/// The label's colours, from dim to bright: neutral, focused, selected.
const FcColour kLabelColours[] = {{0.6f, 0.451f, 0.0f}, {1.0f, 0.749f, 0.0f}, {1.0f, 0.859f, 0.278f}};
const FcColour kValueColour{1.0f, 0.749f, 0.0f};
constexpr uint32_t kLabelIndent = 13;
/// The cycling text's frame in the GUI texture: its left end, middle and right end, the same in every state.
const FcRect<float> kValueLeft{92, 13, 99, 33};
const FcRect<float> kValueMiddle{100, 13, 101, 33};
const FcRect<float> kValueRight{102, 13, 109, 33};
const char* const kValueTexture = "texture:/images/gui/gui";

}  // namespace

icCustomisableWindowAvatar* icOptions::Customise(FcWindow& window) {
    window.ReplaceAvatar(icWindowAvatarFactory::kCustomisable);
    return FCast<icCustomisableWindowAvatar>(window.Avatar());
}

namespace {}  // namespace

bool icOptions::m_directx8_available = false;
bool icOptions::m_use_directx8 = false;
uint32_t icOptions::m_binding_count = 0;
std::unique_ptr<FiSound> icOptions::m_p_speech_sample;
uint32_t icOptions::m_speech_due = kNeverDue;

ZELK_REGISTER(icOptions, StaticProperty("directx8_available", &icOptions::m_directx8_available),
              StaticProperty("use_directx8", &icOptions::m_use_directx8));

// The speech sample lasts as long as some binding does, so that a change of the speech volume can be heard.

icOptions::sBinding::sBinding(const FcString& property, const FcString& class_name, FcValue minimum, FcValue maximum)
    : m_property(property), m_class(class_name), m_minimum(minimum), m_maximum(maximum) {
    BindingMade();
}

icOptions::sBinding::sBinding(const sBinding& other)
    : m_property(other.m_property), m_class(other.m_class), m_minimum(other.m_minimum), m_maximum(other.m_maximum) {
    BindingMade();
}

icOptions::sBinding::~sBinding() {
    BindingGone();
}

void icOptions::BindingMade() {
    if (m_binding_count++ == 0 && FiSoundDevice::m_p_instance)
        m_p_speech_sample = FiSoundDevice::m_p_instance->CreateSound(FiSoundDevice::eKind::Plain, kSpeechSample,
                                                                     FiSoundDevice::eCategory::Speech);
}

void icOptions::BindingGone() {
    if (m_binding_count > 0 && --m_binding_count == 0) {
        m_p_speech_sample.reset();
        m_speech_due = kNeverDue;
    }
}

icOptions::icOptions() {
    m_use_directx8 = FcConfig::Instance().String("FcGame", "graphics_device") == "vidcore8.fcGraphicsDeviceD3D";
}

icOptions::icOptions(const icOptions& other) : iiSingleton(other), m_order(other.m_order) {
    for (const auto& entry : other.m_options)
        m_options[entry.key] = entry.value;
}

icOptions& icOptions::operator=(const icOptions& other) {
    if (this == &other)
        return *this;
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
    FDebugSuppressErrors(true);
    const FcClass* record = FcRegistry::Instance().ClassFromName(class_name);
    FDebugSuppressErrors(false);
    return record && record->IsProperty(property);
}

void icOptions::Register(const FcString& name, const FcString& class_name, const FcString& property, eOptionType type,
                         FcValue minimum, FcValue maximum, const FcString& first_value, bool live) {
    if (!CheckOption(class_name, property))
        return;
    sOption* option = m_options.Find(name);
    if (!option) {
        option = &m_options[name];
        option->m_name = name;
        option->m_type = type;
        option->m_live = live;
        if (type == OPTION_STRING)
            option->m_values.Add(first_value.ToUpperCase());
        m_order.Add(name);
    }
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
    Register(name, class_name, property, OPTION_STRING, FcValue(int32_t{0}), FcValue(int32_t{0}), first_value, live);
}

void icOptions::AddStringPropertyOption(const FcString& name, const FcString& value) {
    if (sOption* option = m_options.Find(name))
        option->m_values.Add(value.ToUpperCase());
}

void icOptions::UnregisterAll() {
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

    const sBinding& first = option.m_bindings[0];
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
                step = range ? 1.0f / static_cast<float>(range) : 0.0f;
            }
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
            if (icCustomisableWindowAvatar* avatar = Customise(*text)) {
                avatar->SetTextFormatting(true, 0);
                avatar->SetStateTextures(kValueTexture,
                                         {kValueLeft, kValueMiddle, kValueRight, kValueLeft, kValueMiddle, kValueRight,
                                          kValueLeft, kValueMiddle, kValueRight});
                avatar->SetStateColours(kValueColour, kValueColour, kValueColour);
            }
            const FcClass* record = FcRegistry::Instance().ClassFromName(first.m_class);
            const FcString current = record ? record->Property(first.m_property).String() : FcString();
            // A value that is not among the option's shows the first, where cycling starts.
            option.m_value_index = 0;
            for (uint32_t i = 0; i < option.m_values.Count(); ++i)
                if (option.m_values[i] == current) {
                    option.m_value_index = i;
                    break;
                }
            if (!option.m_values.IsEmpty())
                SetText(*text, option.m_values[option.m_value_index]);
            control = text;
            break;
        }
    }
    option.m_control = control ? control->ID() : 0;
    list.AddEntry(row->ID());
}

icOptions::sOption* icOptions::FocusedOption(const FcListBox* list) {
    const int32_t index = list ? list->FocusedEntry() : -1;
    // A row beyond the options is one that this registry did not make.
    if (index < 0 || static_cast<uint32_t>(index) >= m_order.Count()) {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return nullptr;
    }
    sOption* option = m_options.Find(m_order[static_cast<uint32_t>(index)]);
    if (!option || !FindControl(*option)) {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return nullptr;
    }
    return option;
}

bool icOptions::Step(sOption& option, int32_t direction) {
    FcWindow* control = FindControl(option);
    if (!control || option.m_type != OPTION_STRING || option.m_values.Count() < 2)
        return false;
    const uint32_t count = option.m_values.Count();
    option.m_value_index =
        direction > 0 ? (option.m_value_index + 1) % count : (option.m_value_index + count - 1) % count;
    SetText(*control, option.m_values[option.m_value_index]);
    return true;
}

void icOptions::OnSelect(FcListBox* list) {
    sOption* option = FocusedOption(list);
    if (!option)
        return;
    FcWindowManager* manager = list->WindowManager();
    FcWindow* focus = manager ? manager->Focus() : nullptr;
    if (focus && focus->LockingFocus())
        manager->CancelFocusLock();
    if (!focus || focus->ID() != option->m_control)
        return;
    if (option->m_type == OPTION_BOOL) {
        if (focus->Selected())
            focus->Deselect();
        else
            focus->Select();
    } else if (!Step(*option, kRight)) {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return;
    }
    FcWindow::QueueSound(FcWindow::kSoundAccept);
    if (option->m_live)
        WriteLive(*option);
}

void icOptions::OnLeft(FcListBox* list) {
    sOption* option = FocusedOption(list);
    if (!option)
        return;
    if (option->m_type == OPTION_INTEGER || option->m_type == OPTION_FLOAT) {
        FcWindow::QueueSound(FcWindow::kSoundAccept);
        FindControl(*option)->OnControlFocusLeft();
    } else if (option->m_type == OPTION_STRING && option->m_values.Count() >= 2) {
        FcWindow::QueueSound(FcWindow::kSoundAccept);
        Step(*option, kLeft);
    } else {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return;
    }
    if (option->m_live)
        WriteLive(*option);
}

void icOptions::OnRight(FcListBox* list) {
    sOption* option = FocusedOption(list);
    if (!option)
        return;
    if (option->m_type == OPTION_INTEGER || option->m_type == OPTION_FLOAT) {
        FcWindow::QueueSound(FcWindow::kSoundAccept);
        FindControl(*option)->OnControlFocusRight();
    } else if (option->m_type == OPTION_STRING && option->m_values.Count() >= 2) {
        FcWindow::QueueSound(FcWindow::kSoundAccept);
        Step(*option, kRight);
    } else {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return;
    }
    if (option->m_live)
        WriteLive(*option);
}

bool icOptions::ControlValue(const sOption& option, const sBinding& binding, FcValue& value) {
    const FcWindow* control = FindControl(option);
    if (!control)
        return false;
    switch (option.m_type) {
        case OPTION_STRING:
            if (option.m_value_index >= option.m_values.Count())
                return false;
            value = FcValue(option.m_values[option.m_value_index]);
            return true;
        case OPTION_BOOL: value = FcValue(control->Selected()); return true;
        case OPTION_INTEGER:
        case OPTION_FLOAT: {
            const auto* slider = FCast<FcSliderControl>(control);
            if (!slider)
                return false;
            value = Mapped(option.m_type, binding, slider->Value());
            return true;
        }
    }
    return false;
}

void icOptions::WriteLive(const sOption& option) {
    FcRegistry& registry = FcRegistry::Instance();
    for (const sBinding& binding : option.m_bindings) {
        FcValue value;
        if (!ControlValue(option, binding, value))
            continue;
        const FcClass* record = registry.ClassFromID(registry.IDFromName(binding.m_class));
        if (!record)
            continue;
        // The objects are gathered first, since setting a property may make or delete others.
        FcArray<uint32_t> ids;
        for (auto it = record->InstanceIterator(); !it.IsDone(); it.Next())
            ids.Add(it.Key());
        for (const uint32_t id : ids)
            if (FcObject* object = registry.FindInstance(id))
                object->SetProperty(binding.m_property, value);
        if (binding.m_property == kSpeechVolume)
            m_speech_due = FnTimeWin32::AppTime() + kSpeechDelayMs;
    }
}

void icOptions::Update() {
    FcRegistry& registry = FcRegistry::Instance();
    for (const auto& entry : m_options) {
        const sOption& option = entry.value;
        if (!option.m_live || option.m_bindings.IsEmpty())
            continue;
        const sBinding& first = option.m_bindings[0];
        const FcClass* record = registry.ClassFromName(first.m_class);
        FcValue shown;
        if (!record || !ControlValue(option, first, shown))
            continue;
        const FcValue stored = record->Property(first.m_property);
        bool differs = false;
        switch (option.m_type) {
            case OPTION_BOOL: differs = shown.Bool() != stored.Bool(); break;
            case OPTION_STRING: differs = shown.String() != stored.String(); break;
            case OPTION_INTEGER:
            case OPTION_FLOAT: differs = shown.Float() != stored.Float(); break;
        }
        if (differs)
            WriteLive(option);
    }

    if (m_p_speech_sample && FnTimeWin32::AppTime() > m_speech_due) {
        if (m_p_speech_sample->IsPlaying()) {
            m_speech_due += kSpeechDelayMs;
        } else {
            m_p_speech_sample->Play(false);
            m_speech_due = kNeverDue;
        }
    }
}

void icOptions::Apply() const {
    FcConfig& configuration = FcConfig::Instance();
    for (const auto& entry : m_options) {
        const sOption& option = entry.value;
        for (const sBinding& binding : option.m_bindings) {
            FcValue value;
            if (!ControlValue(option, binding, value))
                continue;
            switch (option.m_type) {
                case OPTION_STRING: configuration.SetValue(binding.m_class, binding.m_property, value.String()); break;
                case OPTION_BOOL: configuration.SetValue(binding.m_class, binding.m_property, value.Bool()); break;
                case OPTION_INTEGER: configuration.SetValue(binding.m_class, binding.m_property, value.Int()); break;
                case OPTION_FLOAT: configuration.SetValue(binding.m_class, binding.m_property, value.Float()); break;
            }
        }
    }
    // Objects made since the registry last filed its new ones would miss OnPropertiesChanged.
    FcRegistry::Instance().FinishInstanceRegistration();
    FcRegistry::Instance().LoadSystemConfiguration();
}

void icOptions::OnPropertiesChanged() {
    // This system has one graphics device, and keeps the movie device it was given.
    FcConfig::Instance().SetValue("FcGame", "graphics_device", FcString(kGraphicsDevice));
}
