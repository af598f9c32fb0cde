// Finding, reading and writing scheme files.

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/frame/input/Errors.h"
#include "engine/frame/input/InputDevice.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputNames.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/TextFile.h"

namespace {

constexpr const char* kPropertiesSection = "Properties";
constexpr const char* kTitleKey = "name";

constexpr const char* kWordSeparators = " ,\t\n";
constexpr std::string_view kJoystickWord = "Joystick";

constexpr uint32_t kSchemeModifiers =
    FcInputMapper::SHIFT1 | FcInputMapper::SHIFT2 | FcInputMapper::SHIFT3 | FcInputMapper::SHIFT4;

/// In the order they are written.
constexpr struct {
    const char* word;
    uint32_t modifier;
} kModifierWords[] = {
    {"Inverse", FcInputMapper::INVERSE}, {"Shift1", FcInputMapper::SHIFT1}, {"Shift2", FcInputMapper::SHIFT2},
    {"Shift3", FcInputMapper::SHIFT3},   {"Shift4", FcInputMapper::SHIFT4}, {"Ctrl", FcInputMapper::CTRL},
    {"Alt", FcInputMapper::ALT},         {"Shift", FcInputMapper::SHIFT},
};

/// 0 for any other word.
uint32_t ModifierFromWord(const FcString& text) {
    const auto same_letter = [](char a, char b) { return FToLowerCase(a) == FToLowerCase(b); };
    for (const auto& [word, modifier] : kModifierWords) {
        if (std::ranges::equal(text.View(), std::string_view(word), same_letter))
            return modifier;
    }
    return 0;
}

/// The modifier that a command stands for; 0 for an ordinary command.
uint32_t ModifierOfCommand(const FcString& name) {
    return ModifierFromWord(name) & kSchemeModifiers;
}

/// The word is in lower case, and only its first letter tells the kind. 0 for an unknown kind.
uint32_t DeviceFromWord(const FcString& word) {
    switch (word[0]) {
        case 'k': return FiInputDevice::KEYBOARD;
        case 'm': return FiInputDevice::MOUSE;
        case 'j': return FiInputDevice::JOYSTICK + word.Mid(kJoystickWord.size()).ToInt() - 1;
        default: return 0;
    }
}

/// Empty for an unknown device.
FcString WordFromDevice(uint32_t device) {
    if (device == FiInputDevice::KEYBOARD)
        return "Keyboard";
    if (device == FiInputDevice::MOUSE)
        return "Mouse";
    if ((device & ~FiInputDevice::kDeviceIndexMask) == FiInputDevice::JOYSTICK)
        return FcString(kJoystickWord) + FcString::Formatted("%u", device - FiInputDevice::JOYSTICK + 1);
    return {};
}

bool IsDigital(uint32_t device, uint32_t object) {
    if (device == FiInputDevice::KEYBOARD)
        return true;
    return object >= (device == FiInputDevice::MOUSE ? uint32_t{kMouseButton1} : uint32_t{kJoyFirstHat});
}

/// A number has a name on each device. This tells which of them to write.
bool NameSuitsDevice(const FcString& name, uint32_t device) {
    if (device == FiInputDevice::KEYBOARD)
        return !name.StartsWith("Joy") && !name.StartsWith("Mouse");
    return name.StartsWith(device == FiInputDevice::MOUSE ? "M" : "J");
}

/// Empty when the file cannot be opened.
FcINIFile ReadSchemeFile(const FcString& path) {
    FcDiskFile file;
    return FcINIFile(file.Open(path, FiFile::kRead) ? &file : nullptr);
}

}  // namespace

void FcInputMapper::FindSchemes() {
    FcLocalisedText::Instance().Add("csv:/text/gui");
    for (const FcString& path : FnFileSystemWin32::FindFiles("configs/*.ini")) {
        const FcString title_key = ReadSchemeFile(path).String(kPropertiesSection, kTitleKey);
        m_schemes.Add({FcLocalisedText::String(title_key), path});
    }
}

bool FcInputMapper::LoadScheme(const FcString& path) {
    FcConfig::Instance().SetValue(m_static_class_name, "input_scheme_ini", path);
    m_input_scheme_ini = path;
    m_scheme_path = path;

    const FcINIFile file = ReadSchemeFile(path);
    m_scheme_name = file.String(kPropertiesSection, kTitleKey);

    FtNameTable names;
    BuildTable(names, true);
    for (const auto& command : m_commands)
        command->bindings.Clear();
    for (const auto& [section, lines] : file.Sections())
        LoadCommand(section, lines, names);

    // A modifier acts only on the commands that are evaluated after it.
    std::stable_partition(m_commands.begin(), m_commands.end(),
                          [](const auto& command) { return ModifierOfCommand(command->name); });
    LinkCommands();
    OrderByPrecedence();
    return true;
}

void FcInputMapper::LoadCommand(const FcString& name, const FcINIFile::KeyMap& lines, const FtNameTable& names) {
    tCommand* command = FindCommand(name);
    if (!command)
        command = m_commands.Add(std::make_unique<tCommand>(tCommand{name})).get();

    const uint32_t modifier = ModifierOfCommand(name);
    for (const auto& line : lines) {
        tInputID binding = GetInputID(line.key, names);
        if (modifier)
            binding.modifiers = (binding.modifiers & ~kSchemeModifiers) | MODIFIER_COMMAND;
        if (binding.device && command->bindings.Count() < kMaxBindings)
            command->bindings.Add(std::move(binding));
    }
    std::ranges::stable_sort(command->bindings, std::greater(), &tInputID::Conditions);

    if (modifier)
        Register(ID(), name, modifier, PRESSED | HELD);
}

void FcInputMapper::LinkCommands() {
    for (const auto& command : m_commands) {
        for (tInputID& binding : command->bindings) {
            for (const auto& other : m_commands) {
                if (std::ranges::any_of(other->bindings, [&](const tInputID& id) { return binding.Outranks(id); }))
                    binding.shadowed.AddTail(other.get());
            }
        }
    }
}

void FcInputMapper::OrderByPrecedence() {
    // A binding takes its input from those it outranks only in the commands evaluated after it; evaluated before, they
    // would see the key alone in the frame it is pressed, and Ctrl with a key would also do what the key does. The
    // scheme's sections come in no particular order, so the modifier commands stay first and each other command waits
    // for those that outrank it. Of two that outrank each other on different inputs, the earlier stays first.
    const auto ordinary =
        std::ranges::find_if(m_commands, [](const auto& command) { return !ModifierOfCommand(command->name); });
    std::vector<std::unique_ptr<tCommand>> waiting;
    for (auto it = ordinary; it != m_commands.end(); ++it)
        waiting.push_back(std::move(*it));
    const auto outranks = [](const tCommand& over, tCommand& under) {
        return &over != &under && std::ranges::any_of(over.bindings, [&](const tInputID& binding) {
            return binding.shadowed.Contains(&under);
        });
    };
    auto next = ordinary;
    while (!waiting.empty()) {
        auto free = std::ranges::find_if(waiting, [&](const auto& command) {
            return std::ranges::none_of(waiting, [&](const auto& other) { return outranks(*other, *command); });
        });
        if (free == waiting.end())
            free = waiting.begin();
        *next++ = std::move(*free);
        waiting.erase(free);
    }
}

bool FcInputMapper::Save() const {
    if (m_scheme_path.IsEmpty())
        return FDebugFail(InputError::kNoSchemeLoaded);
    FcDiskFile file;
    if (!file.Open(m_scheme_path, FiFile::kWrite))
        return false;

    FtNameTable names;
    BuildTable(names, false);
    FcTextFile text(&file);
    for (const auto& command : m_commands) {
        FcString section = "[" + command->name + "]\n";
        if (command->name == kPropertiesSection && !m_scheme_name.IsEmpty())
            section += FcString(kTitleKey) + " = \"" + m_scheme_name + "\"\n";
        for (const tInputID& binding : command->bindings)
            section += GetOutputID(binding, names);
        if (!text.WriteString(section + "\n"))
            return false;
    }
    return file.Close();
}

void FcInputMapper::BuildTable(FtNameTable& table, bool lower_case) {
    for (const auto names : {FMouseObjectNames(), FJoystickObjectNames(), FKeyNames()}) {
        for (uint32_t number = 0; number < names.size(); ++number) {
            const FcString name = names[number];
            if (!name.IsEmpty())
                table[lower_case ? name.ToLowerCase() : name] = number;
        }
    }
}

FcInputMapper::tInputID FcInputMapper::GetInputID(FcString line, const FtNameTable& names) {
    line.MakeLowerCase();
    // The device word opens the line; a line that starts with a separator has an empty one, and binds nothing.
    if (line.View().find_first_of(kWordSeparators) == 0)
        return {};
    tInputID binding;
    binding.device = DeviceFromWord(line.GetToken(kWordSeparators));

    if (!line.IsEmpty()) {
        const uint32_t* object = names.Find(line.GetToken(kWordSeparators));
        if (!object)
            return {};
        binding.object = *object;
    }
    for (FcString word; !(word = line.GetToken(kWordSeparators)).IsEmpty();)
        binding.modifiers |= ModifierFromWord(word);

    binding.digital = IsDigital(binding.device, binding.object);
    return binding;
}

FcString FcInputMapper::GetOutputID(const tInputID& binding, const FtNameTable& names) {
    FcString line = WordFromDevice(binding.device);
    if (line.IsEmpty())
        return line;

    for (const auto& [name, number] : names) {
        if (number == binding.object && NameSuitsDevice(name, binding.device)) {
            line += " , " + name;
            break;
        }
    }
    for (const auto& [word, modifier] : kModifierWords) {
        if (binding.modifiers & modifier)
            line += FcString(" , ") + word;
    }
    return line + "\n";
}
