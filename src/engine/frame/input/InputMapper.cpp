/*
 * Keeps the one mapper, its list of schemes, and the recipients registered for each command.
 * Instance makes the mapper and lists the schemes, and Initialise then chooses one. Paths are
 * turned into positions in that list before a scheme is loaded from it. Recipients are stored in
 * the commands, which outlast a change of scheme, so nobody has to register again after one.
 */
#include "engine/frame/input/InputMapper.h"

#include "engine/frame/input/InputDevice.h"

namespace {

constexpr const char* kJoystickScheme = "configs/default.ini";
constexpr const char* kKeyboardScheme = "configs/keyboard_only.ini";

/// Left alone at exit, because static objects unregister in their destructors.
FcInputMapper* g_p_mapper = nullptr;

}  // namespace

float FcInputMapper::m_repeat_period = 0.1f;
float FcInputMapper::m_initial_delay = 0.5f;
// LoadScheme overwrites this with each path it loads, and Destroy leaves it, so a new mapper's
// Initialise looks for the scheme used last.
FcString FcInputMapper::m_input_scheme_ini;
uint32_t FcInputMapper::m_modifiers = 0;
bool FcInputMapper::m_ignore_keyboard = false;

ZELK_REGISTER(FcInputMapper, StaticProperty("repeat_period", &m_repeat_period),
              StaticProperty("initial_delay", &m_initial_delay),
              StaticProperty("input_scheme_ini", &m_input_scheme_ini));

FcInputMapper& FcInputMapper::Instance() {
    if (!g_p_mapper) {
        // In two steps, since reading the titles may run frames that ask for the mapper.
        g_p_mapper = new FcInputMapper;
        g_p_mapper->FindSchemes();
    }
    return *g_p_mapper;
}

void FcInputMapper::Destroy() {
    delete std::exchange(g_p_mapper, nullptr);
    // Being static, the flag would otherwise outlive the mapper and keep the next one from hearing
    // the keyboard.
    m_ignore_keyboard = false;
}

bool FcInputMapper::Initialise() {
    const int32_t configured = SchemeIndexFromINI(m_input_scheme_ini);
    if (IsScheme(configured))
        SelectInputScheme(configured);
    else
        ResetDefault();
    return true;
}

bool FcInputMapper::Register(uint32_t recipient, const FcString& command_name, uint32_t index, uint32_t flags) {
    tCommand* command = FindCommand(command_name);
    // A repeated registration returns true but its index and flags are dropped; to change them,
    // unregister first.
    if (command && !command->HasRecipient(recipient))
        command->recipients.push_back({recipient, index, flags});
    return command != nullptr;
}

void FcInputMapper::Unregister(uint32_t recipient, const FcString& command_name) {
    if (tCommand* command = FindCommand(command_name))
        command->RemoveRecipient(recipient);
}

void FcInputMapper::UnregisterRecipient(uint32_t recipient) {
    for (const auto& command : m_commands)
        command->RemoveRecipient(recipient);
}

FcString FcInputMapper::NthInputSchemeTitle(int32_t index) const {
    return IsScheme(index) ? m_schemes[index].title : FcString();
}

FcList<FcString> FcInputMapper::InputSchemeTitles() const {
    FcList<FcString> titles;
    // Titles keep the order of `m_schemes`, so a title's position is the index that
    // SelectInputScheme takes.
    for (const tScheme& scheme : m_schemes)
        titles.AddTail(scheme.title);
    return titles;
}

int32_t FcInputMapper::SchemeIndexFromINI(const FcString& path) const {
    // A scheme's file is named as the file system names files: whatever the case.
    const FcString wanted = path.ToLowerCase();
    const tScheme* found =
        std::ranges::find_if(m_schemes, [&](const tScheme& scheme) { return scheme.path.ToLowerCase() == wanted; });
    return found == m_schemes.end() ? -1 : static_cast<int32_t>(found - m_schemes.begin());
}

void FcInputMapper::SelectInputScheme(int32_t index) {
    if (index != m_current_scheme)
        LoadListedScheme(index);
}

void FcInputMapper::ResetDefault() {
    // Without a device nothing is loaded. The call goes past SelectInputScheme, whose test would
    // skip the scheme that is already current.
    if (const FiInputDevice* device = FiInputDevice::Instance())
        LoadListedScheme(SchemeIndexFromINI(device->HasJoystick() ? kJoystickScheme : kKeyboardScheme));
}

void FcInputMapper::LoadListedScheme(int32_t index) {
    if (IsScheme(index)) {
        // Set here because LoadScheme knows only the path. An index of -1, from a path that is not
        // listed, leaves both the selection and the bindings as they are.
        m_current_scheme = index;
        LoadScheme(m_schemes[index].path);
    }
}

FcInputMapper::tCommand* FcInputMapper::FindCommand(const FcString& name) const {
    const auto* found = std::ranges::find(m_commands, name, &tCommand::name);
    // The array owns commands through pointers, so this address stays good when loading a scheme
    // adds commands or reorders them.
    return found == m_commands.end() ? nullptr : found->get();
}

bool FcInputMapper::tCommand::HasRecipient(uint32_t recipient) const {
    return std::ranges::count(recipients, recipient, &tRecipient::recipient) > 0;
}

void FcInputMapper::tCommand::RemoveRecipient(uint32_t recipient) {
    std::erase_if(recipients, [=](const tRecipient& entry) { return entry.recipient == recipient; });
}
