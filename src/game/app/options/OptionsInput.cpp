// What the options do as the player works their rows, and how their values reach the classes: at once for a live
// option, or all together when the page applies them.

#include <array>
#include <cmath>

#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/SliderControl.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/media/Sound.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Class.h"
#include "engine/utils/object/Registry.h"
#include "game/app/options/Options.h"

namespace {

// Turns the player's work on a list of option rows into changes of the rows' controls, and carries
// what the controls show to the bound class properties. FocusedOption finds the option behind a
// row; OnSelect, OnLeft and OnRight then change its control or its value index, and call WriteLive
// if the option is live. ControlValue is the common reader of controls, used by WriteLive, Update
// and Apply alike. Apply writes the values of live and other options into the configuration before
// the registry loads it, so an option that is not live keeps its new value only in its control
// until then.
constexpr int32_t kLeft = -1;
constexpr int32_t kRight = 1;

// An option keeps its control's identifier, with zero for no control, so the window is looked up
// again at each use and callers must allow for null.
FcWindow* FindControl(const icOptions::sOption& option) {
    return option.m_control ? FFind<FcWindow>(option.m_control) : nullptr;
}

/// The slider's position mapped onto the binding's bounds: whole numbers to the nearest.
FcValue Mapped(icOptions::eOptionType type, const icOptions::sBinding& binding, float t) {
    // With bounds 10 and 20 and t at 0.26, the range is 10, 2.6 rounds to 3 and the result is 13.
    // Truncating without the rounding would give 12.
    if (type == icOptions::OPTION_INTEGER) {
        const int32_t minimum = binding.m_minimum.Int();
        const auto range = static_cast<float>(binding.m_maximum.Int() - minimum);
        return FcValue(minimum + FTruncate(std::round(range * t)));
    }
    // This form gives the exact bound at either end: t at 0 leaves the minimum alone and t at 1
    // the maximum. Bounds 0.5 and 2.5 with t at 0.25 give 0.375 + 0.625 = 1.
    return FcValue((1 - t) * binding.m_minimum.Float() + t * binding.m_maximum.Float());
}

}  // namespace

icOptions::sOption* icOptions::FocusedOption(const FcListBox* list) {
    // A null list counts as a list with no focused row: both give a negative index and the
    // refusing sound.
    const int32_t index = list ? list->FocusedEntry() : -1;
    // A row beyond the options is one that this registry did not make.
    if (index < 0 || static_cast<uint32_t>(index) >= m_order.Count()) {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return nullptr;
    }
    sOption* option = m_options.Find(m_order[static_cast<uint32_t>(index)]);
    // A row whose control is gone is refused here too, which lets OnLeft and OnRight use
    // FindControl's result without a test of their own.
    if (!option || !FindControl(*option)) {
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
        return nullptr;
    }
    return option;
}

// Moves a string option to the neighbouring value, round the ends, and shows it as the control's
// title. Returns false and changes nothing for another type, a missing control or fewer than two
// values.
bool icOptions::Step(sOption& option, int32_t direction) {
    FcWindow* control = FindControl(option);
    if (!control || option.m_type != OPTION_STRING || option.m_values.Count() < 2)
        return false;
    const uint32_t count = option.m_values.Count();
    // The index is unsigned, so a step back adds count - 1 instead of subtracting 1. With four
    // values, left from 0 gives (0 + 3) % 4 = 3, and right from 3 gives 4 % 4 = 0.
    option.m_value_index =
        direction > 0 ? (option.m_value_index + 1) % count : (option.m_value_index + count - 1) % count;
    control->SetTitle(ShownValue(option, option.m_value_index));
    return true;
}

void icOptions::OnSelect(FcListBox* list) {
    sOption* option = FocusedOption(list);
    if (!option)
        return;
    FcWindowManager* manager = list->WindowManager();
    // The focus is read before any lock is cancelled, so the tests below judge the window that
    // held it when select arrived.
    FcWindow* focus = manager ? manager->Focus() : nullptr;
    if (focus && focus->LockingFocus())
        manager->CancelFocusLock();
    // From the keyboard the list keeps the focus and names the row: select acts on that row's control as a click on
    // the control itself does.
    if (focus == list)
        focus = FindControl(*option);
    // When some other window has the focus, select does nothing to the row and makes no sound.
    if (!focus || focus->ID() != option->m_control)
        return;
    // A bool flips and a string steps forward. Step turns down numbers, so select on a slider's
    // row is refused; those move by left and right.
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
    // This comes after the control has changed, because WriteLive reads the value back from the
    // control.
    if (option->m_live)
        WriteLive(*option);
}

void icOptions::OnLeft(FcListBox* list) {
    sOption* option = FocusedOption(list);
    if (!option)
        return;
    // A slider holds its own position, so the key is passed on to the control and no index changes
    // here. Bool rows fall through to the refusal.
    if (option->m_type == OPTION_INTEGER || option->m_type == OPTION_FLOAT) {
        FcWindow::QueueSound(FcWindow::kSoundAccept);
        FindControl(*option)->OnControlFocusLeft();
    } else if (option->m_type == OPTION_STRING && option->m_values.Count() >= 2) {
        // The count has already been tested, so the accepting sound is queued only where Step will
        // have a value to move to.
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
    // Mirrors OnLeft: the same types are accepted and refused, with the slider or the value index
    // moved the other way.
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

// Reads the option's control as a value for one binding. The binding matters only to numbers: a
// slider at 0.5 gives 0.5 to a binding with float bounds 0 and 1, and 50 to one with bounds 0 and
// 100. On false, value is left untouched and callers skip the binding.
bool icOptions::ControlValue(const sOption& option, const sBinding& binding, FcValue& value) {
    const FcWindow* control = FindControl(option);
    if (!control)
        return false;
    switch (option.m_type) {
        case OPTION_STRING:
            // An empty list of values always ends here, since even index 0 is beyond it.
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

// Sets each binding's property on the existing instances of its class. A binding without a
// readable value or a known class is skipped, and the rest still go through.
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
        // Each identifier is looked up just before use, so an object deleted by an earlier
        // SetProperty is passed over.
        for (const uint32_t id : ids)
            if (FcObject* object = registry.FindInstance(id))
                object->SetProperty(binding.m_property, value);
        // Every write moves the due time on, so a run of quick volume changes leads to one sample
        // after the last of them.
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
        // Only the first binding is compared with its class's stored property, but a difference
        // makes WriteLive write them all. This picks up a control that changed without OnSelect,
        // OnLeft or OnRight.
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
        // A sample still playing is not restarted; the due time moves on by one delay and is
        // tested again. Once played, it waits at kNeverDue until WriteLive sets a new time.
        if (m_p_speech_sample->IsPlaying()) {
            m_speech_due += kSpeechDelayMs;
        } else {
            m_p_speech_sample->Play(false);
            m_speech_due = kNeverDue;
        }
    }
}

namespace {

/// The display that the game's settings ask for: its driver, its mode and whether it fills the screen.
std::array<FcString, 5> RequestedDisplay() {
    // Without the class the strings stay empty, and two such results compare as equal.
    std::array<FcString, 5> display;
    const FcClass* game = FcRegistry::Instance().ClassFromName("FcGame");
    if (!game)
        return display;
    display[0] = game->Property("video_driver").String();
    display[1] = FcString::Formatted("%d", game->Property("width").Int());
    display[2] = FcString::Formatted("%d", game->Property("height").Int());
    display[3] = FcString::Formatted("%d", game->Property("bit_depth").Int());
    display[4] = game->Property("full_screen").Bool() ? "1" : "0";
    return display;
}

}  // namespace

bool icOptions::Apply() const {
    // Taken before the configuration is loaded, as the properties may hold the new values
    // afterwards.
    const std::array<FcString, 5> display = RequestedDisplay();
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
    // True when the load changed at least one of the five settings, for example a width going from
    // "800" to "1024".
    return RequestedDisplay() != display;
}

void icOptions::OnPropertiesChanged() {
    // This system has one graphics device, and keeps the movie device it was given.
    FcConfig::Instance().SetValue("FcGame", "graphics_device", FcString(kGraphicsDevice));
}
