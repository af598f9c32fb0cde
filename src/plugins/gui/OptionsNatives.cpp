// The options natives: the options page's script names the options it offers, and they become the rows of one list
// box on the page. The rows answer the list's left, right and select through the script functions below, which the
// page's script forwards here. Apply keeps the values in the settings and puts the display and the key bindings
// that they name into effect at once. Without the options page (and so without the registry) each does nothing.
//
// The menus' sound cues are set here too: the engine's windows queue them as the focus moves and a choice is made.

#include <algorithm>
#include <string>

#include "engine/frame/app/GUIScreen.h"
#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/config/Config.h"
#include "game/app/options/Options.h"
#include "plugins/gui/GuiPackage.h"

namespace {

/// What the rows of the list call for the player's left, right and select.
constexpr const char* kLeftFunction = "iPDAGUI.OptionsLeft";
constexpr const char* kRightFunction = "iPDAGUI.OptionsRight";
constexpr const char* kSelectFunction = "iPDAGUI.OptionsSelect";

constexpr const char* kMapperSection = "FcInputMapper";
constexpr const char* kSchemeKey = "input_scheme_ini";

/// The list box of the options page that is up; 0 when none is.
uint32_t g_options_list = 0;

FcListBox* OptionsList() {
    return g_options_list ? FFind<FcListBox>(g_options_list) : nullptr;
}

bool OptionsFloat(FcString name, FcString class_name, FcString property, float minimum, float maximum, bool live) {
    icOptions* options = icOptions::Instance();
    if (options)
        options->Register(name, class_name, property, minimum, maximum, live);
    return options && options->Option(name);
}

bool OptionsInteger(FcString name, FcString class_name, FcString property, int32_t minimum, int32_t maximum,
                    bool live) {
    icOptions* options = icOptions::Instance();
    if (options)
        options->Register(name, class_name, property, minimum, maximum, live);
    return options && options->Option(name);
}

bool OptionsBool(FcString name, FcString class_name, FcString property, bool live) {
    icOptions* options = icOptions::Instance();
    if (options)
        options->Register(name, class_name, property, live);
    return options && options->Option(name);
}

bool OptionsString(FcString name, FcString class_name, FcString property, FcString first_value, bool live) {
    icOptions* options = icOptions::Instance();
    if (options)
        options->Register(name, class_name, property, first_value, live);
    return options && options->Option(name);
}

bool OptionsAddValue(FcString name, FcString value) {
    icOptions* options = icOptions::Instance();
    if (options)
        options->AddStringPropertyOption(name, value);
    return options && options->Option(name);
}

/// What the player reads for a key scheme: its title, or without one the file's name in words ("keyboard only"),
/// never the path that the settings keep.
FcString SchemeLabel(const FcInputMapper& mapper, int32_t index) {
    const FcString title = mapper.NthInputSchemeTitle(index);
    if (!title.IsEmpty())
        return title.ToUpperCase();
    std::string name(mapper.NthInputSchemeINI(index).View());
    name = name.substr(name.find_last_of("/\\") + 1);
    name = name.substr(0, name.rfind('.'));
    std::ranges::replace(name, '_', ' ');
    return FcString(name.c_str()).ToUpperCase();
}

/// The key schemes that the player may choose between, as values of a string option.
bool OptionsAddInputSchemes(FcString name) {
    icOptions* options = icOptions::Instance();
    if (!options || !options->Option(name))
        return false;
    const FcInputMapper& mapper = FcInputMapper::Instance();
    for (int32_t index = 0; index < mapper.NumInputSchemes(); ++index)
        options->AddStringPropertyOption(name, mapper.NthInputSchemeINI(index), SchemeLabel(mapper, index));
    return true;
}

/// The display modes of the driver in use, as the values of a row of that name.
bool OptionsResolution(FcString name) {
    icOptions* options = icOptions::Instance();
    if (options)
        options->RegisterResolutionOption(name);
    return options && options->Option(name);
}

/// The list of the options' rows, in the parent (0 for the top window). The result names it, or is 0.
uint32_t CreateOptionsList(uint32_t parent, int32_t left, int32_t top, int32_t width, int32_t height) {
    icOptions* options = icOptions::Instance();
    FcWindow* window = parent ? FFind<FcWindow>(parent) : nullptr;
    if (!window) {
        const FcGUIScreen* screen = FcGUIScreen::CurrentScreen();
        window = screen ? screen->TopWindow() : nullptr;
    }
    if (!options || !window || !window->WindowManager())
        return 0;
    auto* list = new FcListBox(window->WindowManager());
    if (!list->Set(window, {left, top, left + std::max(width, 0), top + std::max(height, 0)}, FcListBox::kNoSelection,
                   {})) {
        FcWindowManager::DeleteWindow(list->ID());
        return 0;
    }
    list->SetInputOverrideFunctions(kLeftFunction, {}, kRightFunction, {}, kSelectFunction, {}, {}, {}, {});
    options->CreateWindows(list);
    g_options_list = list->ID();
    return list->ID();
}

bool OptionsLeft() {
    icOptions* options = icOptions::Instance();
    if (options && OptionsList())
        options->OnLeft(OptionsList());
    return options != nullptr;
}

bool OptionsRight() {
    icOptions* options = icOptions::Instance();
    if (options && OptionsList())
        options->OnRight(OptionsList());
    return options != nullptr;
}

bool OptionsSelect() {
    icOptions* options = icOptions::Instance();
    if (options && OptionsList())
        options->OnSelect(OptionsList());
    return options != nullptr;
}

/// Once a frame while the page is up.
bool OptionsUpdate() {
    icOptions* options = icOptions::Instance();
    if (options)
        options->Update();
    return options != nullptr;
}

/// Keeps every option in the settings, and puts the display and the key scheme they name into effect.
bool OptionsApply() {
    const icOptions* options = icOptions::Instance();
    if (!options)
        return false;
    const bool display_changed = options->Apply();
    // A new mode in full screen restarts the graphics here, so that what follows finds the display as asked.
    options->ApplyResolution();
    FcInputMapper& mapper = FcInputMapper::Instance();
    const int32_t scheme = mapper.SchemeIndexFromINI(FcConfig::Instance().String(kMapperSection, kSchemeKey));
    if (scheme >= 0)
        mapper.SelectInputScheme(scheme);
    // The device starts again only when the options changed the display the settings ask for: the one in use may
    // differ from the request (a driver chosen for want of the named one) without the player having asked for more.
    FcGame* game = FcGame::Instance();
    if (display_changed && game)
        game->RestartGraphics(false);
    return true;
}

/// Fills one of the windows' sound cues (FcWindow::eSound) with a sound.
bool RegisterSound(FcString request, int32_t cue) {
    if (cue < 0 || cue >= FcWindow::kNumSounds)
        return false;
    FcWindow::RegisterSound(request, static_cast<FcWindow::eSound>(cue));
    return true;
}

const FcPackage::cNativeRegistrar kOptionsNatives(
    GuiPackage(),
    {ZELK_NATIVE(OptionsFloat), ZELK_NATIVE(OptionsInteger), ZELK_NATIVE(OptionsBool), ZELK_NATIVE(OptionsString),
     ZELK_NATIVE(OptionsAddValue), ZELK_NATIVE(OptionsAddInputSchemes), ZELK_NATIVE(OptionsResolution),
     ZELK_NATIVE(CreateOptionsList), ZELK_NATIVE(OptionsLeft), ZELK_NATIVE(OptionsRight), ZELK_NATIVE(OptionsSelect),
     ZELK_NATIVE(OptionsUpdate), ZELK_NATIVE(OptionsApply), ZELK_NATIVE(RegisterSound)});

}  // namespace
