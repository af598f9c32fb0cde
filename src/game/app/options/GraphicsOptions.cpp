// The graphics half of the options: the device's usable drivers and their modes as radio buttons, the switch to a
// chosen one, and the return to the shipped defaults. Nothing is kept: every call asks the device again.

#include <algorithm>
#include <memory>

#include "engine/frame/app/GUIScreen.h"
#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/gui/controls/RadioButton.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/options/Options.h"
#include "game/app/skin/WindowAvatar.h"

namespace {

const char* const kVideoSection = "FcGame";
/// What makes a file a whole configuration, and not a stray one of that name.
const char* const kAppSection = "FcApp";
const char* const kClassNameKey = "class_name";

/// Black text on the inverse button's three pictures, one for each state.
const FcColour kButtonText{0, 0, 0};
constexpr uint32_t kButtonIndent = 9;
const FcRect<float> kNeutralButton{3, 69, 4, 85};
const FcRect<float> kFocusedButton{11, 69, 12, 85};
const FcRect<float> kSelectedButton{19, 69, 20, 85};
const char* const kButtonTexture = "texture:/images/gui/gui";

// Tells whether going from the current settings to the defaults needs a graphics restart. Defaults
// that name no driver leave the driver out of the comparison, so only the size and depth can then
// ask for one.
bool VideoDiffers(const FcINIFile& current, const FcINIFile& defaults) {
    for (const char* key : {"width", "height", "bit_depth"})
        if (current.Integer(kVideoSection, key) != defaults.Integer(kVideoSection, key))
            return true;
    const FcString driver = defaults.String(kVideoSection, "video_driver");
    return !driver.IsEmpty() && driver != current.String(kVideoSection, "video_driver");
}

}  // namespace

// A driver index elsewhere in this class is a position in this filtered list, not in the device's
// own. Buttons, lookups and the current index must all go through it to agree. Without a device
// the list is empty.
FcList<FiGraphicsDevice::Driver> icOptions::ListedDrivers() {
    FcList<FiGraphicsDevice::Driver> listed;
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device)
        return listed;
    for (const FiGraphicsDevice::Driver& driver : device->Drivers())
        if (driver.m_flag)
            listed.AddTail(driver);
    return listed;
}

// A mode must reach both minimums to be listed. A resolution index is a position in this list, so
// a change to the filter or the order shifts what every such index means.
FcList<FiGraphicsDevice::DisplayMode> icOptions::ListedModes(const FiGraphicsDevice::Driver& driver) {
    FcList<FiGraphicsDevice::DisplayMode> listed;
    for (const FiGraphicsDevice::DisplayMode& mode : driver.m_modes)
        if (mode.m_width >= kMinimumWidth && mode.m_height >= kMinimumHeight)
            listed.AddTail(mode);
    return listed;
}

// Walks the listed drivers up to the index. A negative index or one past the end matches nothing
// and gives a default Driver rather than an error.
FiGraphicsDevice::Driver icOptions::GraphicsDriverFromIndex(int32_t index) const {
    int32_t at = 0;
    for (const FiGraphicsDevice::Driver& driver : ListedDrivers())
        if (at++ == index)
            return driver;
    return {};
}

// Finds the device's current driver by name among the listed ones. The answer is -1 without a
// device, and also when the driver in use is not listed because its flag is unset.
int32_t icOptions::GraphicsDeviceIndex() const {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (!device)
        return -1;
    const FcString current = device->DriverName();
    int32_t at = 0;
    for (const FiGraphicsDevice::Driver& driver : ListedDrivers()) {
        if (driver.m_name == current)
            return at;
        ++at;
    }
    return -1;
}

FcWindowManager* icOptions::ButtonManager() {
    // The device pages are the top overlay of the PDA.
    const FcGame* game = FcGame::Instance();
    const auto* manager = game ? FCast<FcScreenOverlayManager>(game->CurrentScreen()) : nullptr;
    // The emptiness test must come before Tail, which is read next for the top overlay.
    if (!manager || manager->Overlays().IsEmpty())
        return nullptr;
    const auto* screen = FCast<FcGUIScreen>(manager->Overlays().Tail().get());
    return screen ? screen->WindowManager() : nullptr;
}

int32_t icOptions::ButtonWidth() {
    // The width is the skin's script global; one that is missing or not a whole number gives no width.
    const FcScriptGlobal& globals = FcScriptGlobal::Instance();
    if (!globals.Exists(kButtonWidthGlobal) || globals.Type(kButtonWidthGlobal) != FcScriptGlobal::eGlobalType::Int)
        return 0;
    return globals.Access(kButtonWidthGlobal).Int();
}

// Makes one styled button and gives back its identifier, by which a caller can find the window
// again to add to it. The button is created under the given manager and is not deleted here.
uint32_t icOptions::MakeButton(FcWindowManager& manager, int32_t width, const FcString& text) {
    auto* button = new FcRadioButton(&manager);
    button->Set(nullptr, {0, 0, width, kButtonHeight});
    button->SetFont(kButtonFont);
    button->SetTitle(text);
    // Without a customisable avatar the button still has its size, font and title, and just goes
    // without the skin's colours and pictures.
    if (icCustomisableWindowAvatar* avatar = Customise(*button)) {
        avatar->SetTextFormatting(false, kButtonIndent);
        avatar->SetStateColours(kButtonText, kButtonText, kButtonText);
        // The nine entries are three runs of three: neutral, then focused, then selected. Within a
        // run the same rectangle is repeated.
        avatar->SetStateTextures(kButtonTexture,
                                 {kNeutralButton, kNeutralButton, kNeutralButton, kFocusedButton, kFocusedButton,
                                  kFocusedButton, kSelectedButton, kSelectedButton, kSelectedButton});
    }
    return button->ID();
}

// The buttons come in the order of ListedDrivers, so the position of a button in the result is the
// driver index that the other methods take. With no window manager the result is empty.
FcList<uint32_t> icOptions::CreateGraphicsDeviceOptionButtons() const {
    FcList<uint32_t> buttons;
    FcWindowManager* manager = ButtonManager();
    if (!manager)
        return buttons;
    const int32_t width = ButtonWidth();
    for (const FiGraphicsDevice::Driver& driver : ListedDrivers()) {
        FcString text = driver.m_name.ToUpperCase();
        // The dots come on top of the limit, so a shortened title is three characters longer than
        // kDriverNameLength.
        if (text.Length() > kDriverNameLength)
            text = text.Left(kDriverNameLength) + "...";
        buttons.AddTail(MakeButton(*manager, width, text));
    }
    return buttons;
}

// In a window the answer is 1 whatever the driver, which matches the single windowed mode button
// made below.
int32_t icOptions::NumberOfResolutionOptions(int32_t driver) const {
    if (!FcGame::m_full_screen)
        return 1;
    return static_cast<int32_t>(ListedModes(GraphicsDriverFromIndex(driver)).Count());
}

FcList<uint32_t> icOptions::CreateGraphicsResolutionOptionButtons(int32_t driver, bool narrow) const {
    FcList<uint32_t> buttons;
    FcWindowManager* manager = ButtonManager();
    if (!manager)
        return buttons;
    const FiGraphicsDevice::Driver chosen = GraphicsDriverFromIndex(driver);
    // The inset always comes off the skin's width, the narrowing only when asked for.
    const int32_t width = ButtonWidth() - (narrow ? kNarrowing : 0) - kButtonInset;
    FcList<FcString> texts;
    if (!FcGame::m_full_screen) {
        texts.AddTail(FcLocalisedText::Instance().Field("options_windowedmode", 0));
    } else {
        // The order of ListedModes is kept, so a button's position is the resolution index. A mode
        // of 1024 by 768 at 32 bits reads "1024x768x32".
        for (const FiGraphicsDevice::DisplayMode& mode : ListedModes(chosen)) {
            FcString text;
            text.Format("%ux%ux%u", mode.m_width, mode.m_height, mode.m_depth);
            texts.AddTail(text);
        }
    }
    for (const FcString& text : texts) {
        const uint32_t id = MakeButton(*manager, width, text);
        // Of the nine overrides only the sixth is filled, with kBackScript.
        FFind<FcWindow>(id)->SetInputOverrideFunctions({}, {}, {}, {}, {}, kBackScript, {}, {}, {});
        buttons.AddTail(id);
    }
    return buttons;
}

// Gives 0, the first button, for a driver that is not in use, in a window or without a device. For
// the driver in use it gives the mode that equals the device in width, height and depth, or -1 if
// none is listed.
int32_t icOptions::GraphicsResolutionIndex(int32_t driver) const {
    const FiGraphicsDevice* device = FiGraphicsDevice::Instance();
    if (driver != GraphicsDeviceIndex() || !FcGame::m_full_screen || !device)
        return 0;
    int32_t at = 0;
    for (const FiGraphicsDevice::DisplayMode& mode : ListedModes(GraphicsDriverFromIndex(driver))) {
        if (mode.m_width == device->Width() && mode.m_height == device->Height() && mode.m_depth == device->BitDepth())
            return at;
        ++at;
    }
    return -1;
}

// An index of -1 in either place means that nothing is chosen, and nothing changes. The driver's
// upper bound is checked here; a resolution past the end is caught in RestartGraphics, whose walk
// then finds no mode.
void icOptions::SetGraphicsDevice(int32_t driver, int32_t resolution) const {
    if (driver == -1 || resolution == -1)
        return;
    if (driver >= 0 && driver < static_cast<int32_t>(ListedDrivers().Count()))
        RestartGraphics(driver, resolution);
}

void icOptions::RestartGraphics(int32_t driver, int32_t resolution) const {
    // In a window the one button stands for the window itself, which a choice of it keeps.
    if (!FcGame::m_full_screen)
        return;
    const FiGraphicsDevice::Driver chosen = GraphicsDriverFromIndex(driver);
    int32_t at = 0;
    for (const FiGraphicsDevice::DisplayMode& mode : ListedModes(chosen)) {
        // The count rises on skipped modes too: for resolution 2, the modes at 0 and 1 are passed
        // over and the third is used.
        if (at++ != resolution)
            continue;
        // The order matters: the values go into the configuration, the game class loads them from
        // there, and only then do the graphics restart.
        FcConfig& configuration = FcConfig::Instance();
        configuration.SetValue(kVideoSection, "width", static_cast<int32_t>(mode.m_width));
        configuration.SetValue(kVideoSection, "height", static_cast<int32_t>(mode.m_height));
        configuration.SetValue(kVideoSection, "bit_depth", static_cast<int32_t>(mode.m_depth));
        configuration.SetValue(kVideoSection, "full_screen", true);
        configuration.SetValue(kVideoSection, "video_driver", chosen.m_name);
        FcGame::StaticClass()->LoadConfiguration();
        if (FcGame* game = FcGame::Instance())
            game->RestartGraphics(false);
        return;
    }
}

FcString icOptions::ModeText(const FiGraphicsDevice::DisplayMode& mode) {
    return FcString::Formatted("%ux%ux%u", mode.m_width, mode.m_height, mode.m_depth);
}

int32_t icOptions::DriverInUse() const {
    // With no listed driver in use, -1 becomes 0, so the resolution row falls back on the first
    // listed driver.
    return std::max(GraphicsDeviceIndex(), 0);
}

// Offers the modes of the driver in use as the choices of one option, with the first mode as its
// default. Without modes no option is registered, and ApplyResolution then finds no binding from
// here to act on.
void icOptions::RegisterResolutionOption(const FcString& name) {
    const FcList<FiGraphicsDevice::DisplayMode> modes = ListedModes(GraphicsDriverFromIndex(DriverInUse()));
    if (modes.IsEmpty())
        return;
    Register(name, StaticClass()->Name(), kResolutionProperty, ModeText(modes.Head()), false);
    for (const FiGraphicsDevice::DisplayMode& mode : modes)
        AddStringPropertyOption(name, ModeText(mode), ModeText(mode));
}

void icOptions::ApplyResolution() const {
    bool offered = false;
    // Looks through the bindings of all options for one tied to the resolution property. Without
    // such a row nobody has chosen a mode, and the method must leave the graphics alone.
    for (const auto& entry : m_options)
        for (const sBinding& binding : entry.value.m_bindings)
            offered |= binding.m_class == StaticClass()->Name() && binding.m_property == kResolutionProperty;
    if (!offered)
        return;
    // Apply has just read the row's choice back into the setting.
    const int32_t driver = DriverInUse();
    int32_t index = 0;
    for (const FiGraphicsDevice::DisplayMode& mode : ListedModes(GraphicsDriverFromIndex(driver))) {
        // The setting is compared in upper case, so "1024x768x32" is matched as "1024X768X32"; a
        // change to ModeText must keep the two sides alike. If no mode matches, the loop ends and
        // nothing changes.
        if (ModeText(mode).ToUpperCase() != m_resolution) {
            ++index;
            continue;
        }
        if (FcGame::m_full_screen) {
            // The index counted here is a position in ListedModes for the same driver, as
            // SetGraphicsDevice expects.
            SetGraphicsDevice(driver, index);
            return;
        }
        // Only size and depth are written here; the full screen flag and the driver's name stay as
        // they are.
        FcConfig& configuration = FcConfig::Instance();
        configuration.SetValue(kVideoSection, "width", static_cast<int32_t>(mode.m_width));
        configuration.SetValue(kVideoSection, "height", static_cast<int32_t>(mode.m_height));
        configuration.SetValue(kVideoSection, "bit_depth", static_cast<int32_t>(mode.m_depth));
        FcGame::StaticClass()->LoadConfiguration();
        // In a window the mode is the window's size, which it takes at once.
        if (FcGame* game = FcGame::Instance())
            game->RestartGraphics(false);
        return;
    }
}

void icOptions::RestoreDefaults() {
    const FcList<FcString> found = FnFileSystemWin32::FindFiles(kDefaultsFile, false);
    if (found.IsEmpty())
        return;
    // The defaults are read into an object of their own and checked first, so a file that is
    // missing, unreadable or incomplete leaves the running configuration untouched.
    FcINIFile defaults;
    {
        // The file is needed only while loading, and goes at the end of this block.
        auto file = std::make_unique<FcDiskFile>();
        if (!file->Open(found.Head(), FiFile::kRead) || !defaults.Load(file.get()))
            return;
    }
    // A file that is not a whole configuration would leave the game without one.
    if (defaults.String(kAppSection, kClassNameKey).IsEmpty())
        return;
    FcConfig& configuration = FcConfig::Instance();
    // This must be worked out before the assignment below, after which the two sides would be
    // equal and no restart would follow.
    const bool restart = VideoDiffers(configuration, defaults);
    // The cast assigns only the FcINIFile part of the configuration; whatever FcConfig adds to it
    // is not replaced.
    static_cast<FcINIFile&>(configuration) = defaults;
    // The input mapper and the registry are brought up to date after the defaults are in place,
    // and before any restart of the graphics, which needs the new video settings loaded.
    FcInputMapper::Instance().ResetDefault();
    FcRegistry::Instance().FinishInstanceRegistration();
    FcRegistry::Instance().LoadSystemConfiguration();
    if (restart)
        if (FcGame* game = FcGame::Instance())
            game->RestartGraphics(false);
}
