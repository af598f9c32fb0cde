#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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
