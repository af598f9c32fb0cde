// Describing bindings to the player.

#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputNames.h"

namespace {

/// In the order they are shown.
constexpr struct {
    // A modifier bit that has no row here, such as INVERSE, adds nothing to the shown text.
    uint32_t modifier;
    // Ends in a plus, so that the next modifier or the device's text can follow directly.
    const char* text;
} kModifierTexts[] = {
    {FcInputMapper::CTRL, "modifier_text_ctrl+ - +"},     {FcInputMapper::ALT, "modifier_text_alt+ - +"},
    {FcInputMapper::SHIFT, "modifier_text_shift+ - +"},   {FcInputMapper::SHIFT1, "modifier_text_shift1+ - +"},
    {FcInputMapper::SHIFT2, "modifier_text_shift2+ - +"}, {FcInputMapper::SHIFT3, "modifier_text_shift3+ - +"},
    {FcInputMapper::SHIFT4, "modifier_text_shift4+ - +"},
};

constexpr const char* kUndefinedText = "key_text_undefined";

// Adds one entry for each name, even an empty one, so that an entry's position stays the object's
// number. "LeftShift" with the prefix "key_text_" becomes "key_text_leftshift".
void AddTextKeys(FcArray<FcString>& keys, const FcString& prefix, std::span<const char* const> names) {
    for (const FcString name : names)
        keys.Add(name.IsEmpty() ? kUndefinedText : prefix + name.ToLowerCase());
}

/// A scheme may pair a device with the name of another device's object, whose number this one lacks.
FcString TextKey(std::span<const FcString> keys, uint32_t object) {
    return object < keys.size() ? keys[object] : kUndefinedText;
}

}  // namespace

// An unknown command gives kUndefinedText, while a known one without bindings gives an empty
// string. Two bindings come out as "[ ... ]+, +[ ... ]".
FcString FcInputMapper::KeyString(const FcString& command_name) {
    const tCommand* command = FindCommand(command_name);
    if (!command)
        return kUndefinedText;

    FcString text;
    for (const tInputID& binding : command->bindings)
        text += (text.IsEmpty() ? "" : "+, +") + FormKeyString(binding);
    return text;
}

// Ctrl with the A key gives "[ +modifier_text_ctrl+ - +device_text_keyboard+ +key_text_a+ ]".
FcString FcInputMapper::FormKeyString(const tInputID& binding) {
    // Has to come before the spans are cut below, which need at least kNumMouseObjects entries to
    // be there.
    LoadLocalisedTextKeyTable();
    const std::span<const FcString> object_text = m_object_text;

    FcString text = "[ +";
    for (const auto& [modifier, modifier_text] : kModifierTexts) {
        if (binding.modifiers & modifier)
            text += modifier_text;
    }

    if (binding.device == FiInputDevice::KEYBOARD) {
        text += "device_text_keyboard+ +" + TextKey(m_key_text, binding.object);
    } else if (binding.device == FiInputDevice::MOUSE) {
        // Only the mouse's part of the list is searched, so object 9 gives kUndefinedText and not
        // the first joystick axis.
        text += "device_text_mouse+ +" + TextKey(object_text.first(kNumMouseObjects), binding.object);
    } else {
        const FcString object = TextKey(object_text.subspan(kNumMouseObjects), binding.object);
        // Sticks count from 0 but are shown from 1, and the first goes without a number: index 1
        // reads "device_text_joystick+ 2+ +...".
        const auto stick = static_cast<int32_t>(binding.device & FiInputDevice::kDeviceIndexMask);
        if (stick == 0)
            text.AppendFormat("device_text_joystick+ +%s", object.CString());
        else
            text.AppendFormat("device_text_joystick+ %d+ +%s", stick + 1, object.CString());
    }
    return text + "+ ]";
}

void FcInputMapper::LoadLocalisedTextKeyTable() {
    // A second run would append every name again.
    if (std::exchange(m_text_loaded, true))
        return;
    AddTextKeys(m_key_text, "key_text_", FKeyNames());
    // The mouse goes first, because FormKeyString splits the list at kNumMouseObjects.
    AddTextKeys(m_object_text, "object_text_", FMouseObjectNames());
    AddTextKeys(m_object_text, "object_text_", FJoystickObjectNames());
}

void FcInputMapper::UnloadLocalisedTextKeyTable() {
    m_key_text.Clear();
    m_object_text.Clear();
    // Reset together with the lists, so that the next FormKeyString fills them again instead of
    // cutting spans from an empty one.
    m_text_loaded = false;
}
