#include <gtest/gtest.h>

#include "engine/frame/app/GUIScreen.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/windows/Window.h"
#include "game/app/client/Client.h"
#include "game/app/options/Options.h"
#include "tests/game/support/GameApp.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingDevice.h"

namespace {

constexpr int32_t kButtonWidth = 120;

/// The game on a device of three drivers, one of which is not offered, with the device page open in a manager.
class GraphicsOptionsTest : public GameAppTest {
protected:
    using Driver = FiGraphicsDevice::Driver;

    GraphicsOptionsTest() {
        Start("");
        Game().SetScreen("FcScreenOverlayManager");
        RunFrames();
        Game().AddOverlayScreen("FcGUIScreen");
        RunFrames();
        Device().drivers = {
            Driver("Recording driver", true, true, {{640, 400, 16}, {512, 384, 16}, {640, 480, 16}, {1024, 768, 32}}),
            Driver("Hidden driver", true, false, {{800, 600, 32}}),
            Driver("A driver of twenty-four!", true, true, {{800, 600, 32}})};
        FcScriptGlobal::Instance().Create(icOptions::kButtonWidthGlobal, kButtonWidth, FcScriptGlobal::eGlobalType::Int,
                                          FcScriptGlobal::kWritable);
        FcLocalisedText::Instance().AddField("options_windowedmode", "In a window");
    }
    ~GraphicsOptionsTest() override { FcScriptGlobal::Instance().Destroy(icOptions::kButtonWidthGlobal); }

    static RecordingDevice& Device() { return *FCast<RecordingDevice>(FiGraphicsDevice::Instance()); }
    static std::vector<std::string> Texts(const FcList<uint32_t>& buttons) {
        std::vector<std::string> texts;
        for (const uint32_t id : buttons)
            texts.push_back(FFind<FcWindow>(id)->Title().CString());
        return texts;
    }
    static int32_t WidthOf(uint32_t button) { return FFind<FcWindow>(button)->ViewArea().Width(); }

    std::unique_ptr<icOptions> owned_options = std::make_unique<icOptions>();
    icOptions& options = *owned_options;
};

TEST_F(GraphicsOptionsTest, DriversAreOfferedByNameAndTheirModesFromSixHundredAndFortyByFourHundredAndEighty) {
    Configure("full_screen", true);
    const FcList<uint32_t> drivers = options.CreateGraphicsDeviceOptionButtons();
    EXPECT_EQ(Texts(drivers), (std::vector<std::string>{"RECORDING DRIVER", "A DRIVER OF TWENTY-FO..."}));
    EXPECT_EQ(WidthOf(drivers.Head()), kButtonWidth);
    EXPECT_EQ(options.GraphicsDeviceIndex(), 0);
    EXPECT_EQ(options.GraphicsDriverFromIndex(1).m_name, "A driver of twenty-four!");
    EXPECT_TRUE(options.GraphicsDriverFromIndex(2).m_name.IsEmpty());

    EXPECT_EQ(options.NumberOfResolutionOptions(0), 2);
    EXPECT_EQ(options.NumberOfResolutionOptions(5), 0);
    const FcList<uint32_t> modes = options.CreateGraphicsResolutionOptionButtons(0, true);
    EXPECT_EQ(Texts(modes), (std::vector<std::string>{"640x480x16", "1024x768x32"}));
    EXPECT_EQ(WidthOf(modes.Head()), kButtonWidth - 18);
    EXPECT_EQ(WidthOf(options.CreateGraphicsResolutionOptionButtons(0, false).Head()), kButtonWidth - 2);
    EXPECT_EQ(FFind<FcWindow>(modes.Head())->ControlFocusCancelFunction(), icOptions::kBackScript);
    // Another driver's mode in use is its first; one the list does not hold is none.
    EXPECT_EQ(options.GraphicsResolutionIndex(1), 0);
    EXPECT_EQ(options.GraphicsResolutionIndex(0), -1);

    // A width that is not a whole number is none.
    FcScriptGlobal::Instance().Destroy(icOptions::kButtonWidthGlobal);
    FcScriptGlobal::Instance().Create(icOptions::kButtonWidthGlobal, FtZibValue(120.0f),
                                      FcScriptGlobal::eGlobalType::Float, FcScriptGlobal::kWritable);
    EXPECT_EQ(WidthOf(options.CreateGraphicsDeviceOptionButtons().Head()), 0);
}

TEST_F(GraphicsOptionsTest, ChosenModeRestartsTheDeviceFullScreenButTheWindowsOwnButtonKeepsTheWindow) {
    // In a window the page offers the window itself, and choosing it changes nothing.
    EXPECT_EQ(options.NumberOfResolutionOptions(0), 1);
    EXPECT_EQ(options.GraphicsResolutionIndex(0), 0);
    EXPECT_EQ(Texts(options.CreateGraphicsResolutionOptionButtons(0, false)),
              (std::vector<std::string>{"In a window"}));
    options.SetGraphicsDevice(0, 0);
    EXPECT_FALSE(FcGame::m_full_screen);
    EXPECT_TRUE(Device().windowed);

    Configure("full_screen", true);
    options.SetGraphicsDevice(-1, 1);
    options.SetGraphicsDevice(0, -1);
    options.SetGraphicsDevice(7, 0);
    EXPECT_NE(Device().Width(), 1024u);
    options.SetGraphicsDevice(0, 1);
    EXPECT_EQ(FcConfig::Instance().Integer("FcGame", "width"), 1024);
    EXPECT_EQ(FcConfig::Instance().String("FcGame", "video_driver"), "Recording driver");
    EXPECT_EQ(Device().Width(), 1024u);
    EXPECT_EQ(Device().BitDepth(), 32u);
    EXPECT_EQ(options.GraphicsResolutionIndex(0), 1);
}

TEST_F(GraphicsOptionsTest, ResolutionRowShowsTheModeInUseAndAppliesTheOneChosen) {
    Configure("full_screen", true);
    options.SetGraphicsDevice(0, 0);
    ASSERT_EQ(Device().Width(), 640u);
    // The page's registry is made as the page opens, and reads the display from the settings then.
    owned_options.reset();
    icOptions page;
    auto* manager = FCast<FcGUIScreen>(FCast<FcScreenOverlayManager>(Game().CurrentScreen())->Overlays().Tail().get());
    auto* list = new FcListBox(manager->WindowManager());
    list->Set(nullptr, {0, 0, 400, 200}, FcListBox::kSingleSelection, {});
    page.Register("full", "FcGame", "full_screen", false);
    page.RegisterResolutionOption("resolution");
    page.CreateWindows(list);
    const icOptions::sOption& row = *page.Option("resolution");
    EXPECT_EQ(row.m_values.Count(), 2u);
    const auto shown = [&row] { return std::string(FFind<FcWindow>(row.m_control)->Title().CString()); };
    EXPECT_EQ(shown(), "640x480x16");

    // In full screen the mode changes at once.
    list->SetFocusedEntry(1);
    page.OnRight(list);
    EXPECT_EQ(shown(), "1024x768x32");
    page.Apply();
    page.ApplyResolution();
    EXPECT_EQ(Device().Width(), 1024u);
    EXPECT_EQ(Device().BitDepth(), 32u);
    EXPECT_EQ(FcConfig::Instance().Integer("FcGame", "width"), 1024);

    // In a window the settings keep it, for full screen and for the window's size, and the device goes into the
    // window once: the display options' own restart after it finds nothing left to change.
    FFind<FcWindow>(page.Option("full")->m_control)->Deselect();
    page.OnLeft(list);
    Device().Clear();
    page.Apply();
    page.ApplyResolution();
    EXPECT_FALSE(FcGame::m_full_screen);
    EXPECT_EQ(FcGame::Width(), 640);
    EXPECT_EQ(FcConfig::Instance().Integer("FcGame", "bit_depth"), 16);
    EXPECT_EQ(std::count(Device().calls.begin(), Device().calls.end(), "Initialise"), 1);
    EXPECT_TRUE(FcGame::Instance()->RestartGraphics(false));
    EXPECT_EQ(std::count(Device().calls.begin(), Device().calls.end(), "Initialise"), 1);
}

TEST_F(GraphicsOptionsTest, DefaultsReplaceTheSettingsOnlyFromAWholeConfiguration) {
    // The same video as now, so that the device goes on as it is.
    const FcConfig& settings = FcConfig::Instance();
    const std::string whole =
        "[FcApp]\nclass_name = icGame\n"
        "[FcGame]\ngraphics_device = RecordingDevice\ninput_device = FakeInputDevice\n"
        "sound_device = FakeSoundDevice\nfull_screen = 0\nwidth = " +
        std::to_string(settings.Integer("FcGame", "width")) +
        "\nheight = " + std::to_string(settings.Integer("FcGame", "height")) +
        "\nbit_depth = " + std::to_string(settings.Integer("FcGame", "bit_depth")) + "\n";
    Device().Clear();
    const FcString device_before = FcConfig::Instance().String("FcGame", "graphics_device");
    struct sCase {
        const char* what;
        std::string file;  ///< Empty for none.
        bool restored;
    };
    const sCase cases[] = {
        {"no defaults", "", false},
        {"a stray file", "[icClient]\nrender_world = 0\n", false},
        {"a whole configuration", whole + "[icClient]\nrender_world = 0\n", true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        icClient::m_render_world = true;
        FcConfig::Instance().SetValue("icClient", "render_world", true);
        if (!c.file.empty())
            WriteFile("defaults.ini", c.file);
        options.RestoreDefaults();
        EXPECT_EQ(icClient::m_render_world, !c.restored);
        EXPECT_EQ(FcConfig::Instance().String("FcGame", "graphics_device"), device_before);
    }
    EXPECT_TRUE(Device().IsInitialised());
    EXPECT_EQ(std::count(Device().calls.begin(), Device().calls.end(), "Initialise"), 0);
    icClient::m_render_world = true;
}

TEST_F(GraphicsOptionsTest, AppliedOptionOutlastsARestartOfTheGame) {
    auto* page = FCast<FcGUIScreen>(FCast<FcScreenOverlayManager>(Game().CurrentScreen())->Overlays().Tail().get());
    auto* list = new FcListBox(page->WindowManager());
    list->Set(nullptr, {0, 0, 400, 200}, FcListBox::kSingleSelection, {});
    options.Register("render_world", "icClient", "render_world", false);
    options.Register("renderer", "icOptions", "use_directx8", false);
    options.CreateWindows(list);
    FFind<FcWindow>(options.Option("render_world")->m_control)->Deselect();
    FFind<FcWindow>(options.Option("renderer")->m_control)->Select();
    options.Apply();
    EXPECT_FALSE(icClient::m_render_world);
    // Either position of the device switch names this system's one device.
    EXPECT_EQ(FcConfig::Instance().String("FcGame", "graphics_device"), icOptions::kGraphicsDevice);
    // The registry goes with its page, before the game ends: a live one would name its device at every load.
    owned_options.reset();
    Configure("graphics_device", FcString("RecordingDevice"));

    // The game saves its settings as it ends, and the next start reads them.
    Game().Terminate();
    FcApp::Destroy();
    icClient::m_render_world = true;
    FcConfig::Instance().RemoveSection("icClient");
    FcConfig::Instance().Load();
    FcApp::Create("icGame");
    Start("");
    EXPECT_FALSE(icClient::m_render_world);
    icClient::m_render_world = true;
}

}  // namespace
