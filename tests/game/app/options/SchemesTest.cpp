#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/input/InputCodes.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputNames.h"
#include "tests/engine/frame/input/MapperFixture.h"
#include "tests/support/Files.h"

namespace {

/// One input as a scheme line names it: device, input and the modifiers that must be held, in lower case. Whether
/// the line is inverted does not matter: both halves of an axis are the same key.
using tBinding = std::string;
using tBindings = std::map<tBinding, std::set<std::string>>;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower;
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

/// Every binding of a shipped scheme, with the commands that it drives.
tBindings ReadScheme(const std::string& name) {
    std::ifstream file(BesideProgram("../content/configs/" + name));
    EXPECT_TRUE(file) << name;
    tBindings bindings;
    std::string command;
    for (std::string line; std::getline(file, line);) {
        line = Trimmed(line);
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            command = line.substr(1, line.find(']') - 1);
            continue;
        }
        if (command == "Properties")
            continue;
        std::vector<std::string> words;
        std::stringstream stream(line);
        for (std::string word; std::getline(stream, word, ',');)
            words.push_back(Lower(Trimmed(word)));
        std::set<std::string> modifiers(words.size() > 2 ? words.begin() + 2 : words.end(), words.end());
        modifiers.erase("inverse");
        tBinding binding = words[0] + " " + (words.size() > 1 ? words[1] : "");
        for (const std::string& modifier : modifiers)
            binding += "+" + modifier;
        bindings[binding].insert(command);
    }
    return bindings;
}

/// What is listening at one moment of the game, by the starts of command names. The application's own commands,
/// the screenshot and the console are there in every one.
struct sContext {
    const char* name;
    std::vector<std::string_view> commands;
};

const sContext kContexts[] = {
    {"flight",
     {"icPlayerPilot.", "HUD.", "icDirector.", "SpaceFlight.", "Multiplayer.", "Game.", "fcGraphicsDeviceD3D.",
      "FcConsole."}},
    {"menus and pages", {"GUI.", "Pointer", "Game.", "fcGraphicsDeviceD3D.", "FcConsole."}},
    {"scene viewer", {"Demo.", "Game.", "fcGraphicsDeviceD3D.", "FcConsole."}},
};

/// A movie's skip waits alone, whatever else is bound to its keys.
const std::set<std::string_view> kOnItsOwn = {"Game.MovieSkip"};

/// Two commands that share an input on purpose, since they never act at the same moment, or the one follows what
/// the other does.
const std::set<std::pair<std::string_view, std::string_view>> kMeantToShare = {
    // The director's skip acts only while a jump's sequence or the end of play holds the view, when nothing flies.
    {"icDirector.Skip", "icPlayerPilot.CurrentWeaponFire"},
    {"icDirector.Skip", "icPlayerPilot.Skip"},
    // The outside cameras swing with the mouse that turns the ship; its buttons roll and zoom them while held.
    {"icDirector.MouseDeltaPan", "icPlayerPilot.Yaw"},
    {"icDirector.MouseDeltaTilt", "icPlayerPilot.Pitch"},
    {"icDirector.MouseRollModifier", "icPlayerPilot.TargetNearestShipToDirection"},
    {"icDirector.MouseZoomModifier", "icPlayerPilot.ToggleZoom"},
    // The console takes its scrolling keys only while it is open in developer mode.
    {"FcConsole.ScrollUp", "icPlayerPilot.CycleContactUp"},
    {"FcConsole.ScrollDown", "icPlayerPilot.CycleContactDown"},
    {"FcConsole.ScrollToEnd", "icPlayerPilot.CycleContactBottom"},
    // The statistics page is not there in a network game, whose score page takes its key.
    {"HUD.Statistics", "Multiplayer.Score"},
};

bool InContext(const sContext& context, const std::string& command) {
    return !kOnItsOwn.contains(command) &&
           std::ranges::any_of(context.commands, [&](std::string_view start) { return command.starts_with(start); });
}

TEST(SchemesTest, NoTwoCommandsListeningTogetherShareAKeyInEitherScheme) {
    for (const char* scheme : {"default.ini", "keyboard_only.ini"}) {
        const tBindings bindings = ReadScheme(scheme);
        ASSERT_GT(bindings.size(), 100u) << scheme;
        for (const sContext& context : kContexts) {
            for (const auto& [binding, commands] : bindings) {
                std::vector<std::string> listening;
                std::ranges::copy_if(commands, std::back_inserter(listening),
                                     [&](const std::string& command) { return InContext(context, command); });
                for (size_t i = 0; i < listening.size(); ++i)
                    for (size_t j = i + 1; j < listening.size(); ++j)
                        EXPECT_TRUE(kMeantToShare.contains({listening[i], listening[j]}))
                            << scheme << ", " << context.name << ": " << binding << " drives both " << listening[i]
                            << " and " << listening[j];
            }
        }
    }
}

/// Each scheme as the game loads it, with a listener on every command of the flight.
class SchemeKeysTest : public MapperFixture {
protected:
    void LoadShipped(const std::string& scheme) {
        FcInputMapper::Destroy();
        m_listeners.clear();
        std::filesystem::copy_file(BesideProgram("../content/configs/" + scheme), scheme,
                                   std::filesystem::copy_options::overwrite_existing);
        Mapper().LoadScheme(scheme.c_str());
        for (const std::string& command : Buttons(scheme))
            m_listeners[command] = std::make_unique<Listener>(command.c_str(), FcInputMapper::PRESSED);
    }

    /// The flight's commands that are pressed rather than steered: none of their inputs is an axis or inverted.
    static std::set<std::string> Buttons(const std::string& scheme) {
        std::set<std::string> buttons;
        std::set<std::string> steered;
        for (const auto& [binding, commands] : ReadScheme(scheme))
            for (const std::string& command : commands)
                if (InContext(kContexts[0], command))
                    (IsButton(binding) ? buttons : steered).insert(command);
        std::ifstream file(BesideProgram("../content/configs/" + scheme));
        std::string section;
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with("["))
                section = line.substr(1, line.find(']') - 1);
            else if (Lower(line).find("inverse") != std::string::npos)
                steered.insert(section);
        }
        for (const std::string& command : steered)
            buttons.erase(command);
        return buttons;
    }
    static bool IsButton(const tBinding& binding) {
        return binding.starts_with("keyboard") || binding.starts_with("mouse mousebutton");
    }

    /// Presses the key or button of a binding with its modifiers for one frame, and gives the commands pressed.
    std::set<std::string> Press(const tBinding& binding) {
        std::stringstream words(binding);
        std::string device;
        std::string input;
        words >> device >> input;
        std::vector<std::string> modifiers;
        std::stringstream rest(input);
        std::getline(rest, input, '+');
        for (std::string modifier; std::getline(rest, modifier, '+');)
            modifiers.push_back(modifier);

        const auto key = Code(FKeyNames(), input);
        const auto button = Code(FMouseObjectNames(), input);
        const std::map<std::string, FeKey> kModifierKeys = {
            {"shift", kKeyLeftShift}, {"ctrl", kKeyLeftControl}, {"alt", kKeyLeftAlt}};
        for (const std::string& modifier : modifiers)
            m_input->Press(kModifierKeys.at(modifier));
        if (device == "keyboard")
            m_input->Press(FeKey(key));
        else
            m_input->Press(FeMouseObject(button));
        m_input->RunFrame();
        std::set<std::string> pressed;
        for (auto& [command, listener] : m_listeners)
            if (!listener->Take().empty())
                pressed.insert(command);

        if (device == "keyboard")
            m_input->Release(FeKey(key));
        else
            m_input->Release(FeMouseObject(button));
        for (const std::string& modifier : modifiers)
            m_input->Release(kModifierKeys.at(modifier));
        m_input->RunFrame();
        m_input->RunFrame();
        for (auto& [command, listener] : m_listeners)
            listener->Take();
        return pressed;
    }

private:
    static uint32_t Code(std::span<const char* const> names, const std::string& name) {
        for (uint32_t code = 1; code < names.size(); ++code)
            if (Lower(names[code]) == name)
                return code;
        return 0;
    }

    std::map<std::string, std::unique_ptr<Listener>> m_listeners;
};

TEST_F(SchemeKeysTest, EveryKeyOfTheFlightPressesItsOwnCommandAndNoOtherEvenForAFrame) {
    // A binding with more modifiers takes its key from those with fewer, but only from the frame after when the
    // plainer command is looked at first: a toggle on the plain key would still flip once. So no key of the
    // flight is both a toggle's plain key and, with modifiers, another command's.
    // The developer's keys are Ctrl with a flight key, and show a developer that flight key's command too.
    for (const char* scheme : {"default.ini", "keyboard_only.ini"}) {
        LoadShipped(scheme);
        for (const auto& [binding, commands] : ReadScheme(scheme)) {
            const bool developers = std::ranges::any_of(
                commands, [](const std::string& command) { return command.find(".Dev") != std::string::npos; });
            if (!IsButton(binding) || developers)
                continue;
            std::vector<std::string> own;
            std::ranges::copy_if(commands, std::back_inserter(own),
                                 [](const std::string& command) { return InContext(kContexts[0], command); });
            if (own.empty())
                continue;
            for (const std::string& pressed : Press(binding)) {
                const bool meant = std::ranges::any_of(own, [&](const std::string& command) {
                    return command == pressed || kMeantToShare.contains({command, pressed}) ||
                           kMeantToShare.contains({pressed, command});
                });
                EXPECT_TRUE(meant) << scheme << ": " << binding << " of " << own[0] << " also presses " << pressed;
            }
        }
    }
}

TEST(SchemesTest, TheKeysThatTheReadmeTeachesDriveTheirCommands) {
    // The camera's pan and tilt, the HUD menu and the pages of the HUD, each on a key of its own.
    const std::pair<const char*, const char*> kKeys[] = {
        {"keyboard left+ctrl", "icDirector.Pan"},  {"keyboard up+ctrl", "icDirector.Tilt"},
        {"keyboard up+shift", "HUD.MenuUp"},       {"keyboard h", "HUD.MenuSelect"},
        {"keyboard f11", "HUD.Engineering"},       {"keyboard f4", "HUD.Statistics"},
        {"keyboard f4", "Multiplayer.Score"},      {"keyboard tab", "HUD.Starmap"},
        {"keyboard escape", "SpaceFlight.PDA"},    {"keyboard space", "icPlayerPilot.CurrentWeaponFire"},
        {"keyboard j", "icPlayerPilot.ToggleLDS"}, {"keyboard a", "icPlayerPilot.AutopilotApproach"},
        {"keyboard x+ctrl", "Game.Quit"},          {"keyboard 4", "icDirector.ExternalCamera"},
    };
    for (const char* scheme : {"default.ini", "keyboard_only.ini"}) {
        const tBindings bindings = ReadScheme(scheme);
        for (const auto& [binding, command] : kKeys) {
            const auto found = bindings.find(binding);
            EXPECT_TRUE(found != bindings.end() && found->second.contains(command))
                << scheme << ": " << binding << " should drive " << command;
        }
    }
}

}  // namespace
