// Draws the game's menu screens on the real graphics device, so that a person can look at them: screens_showcase
// FOLDER writes FOLDER/menu.png, pda.png, credits.png, pause.png and base.png. Run it under a display, or
// xvfb-run. The pages' windows are made here as their scripts would make them.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/frame/app/Game.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/native/System.h"
#include "game/app/screens/Movie.h"
#include "game/app/screens/PDAOverlayManager.h"
#include "game/app/screens/PDAScreens.h"
#include "game/app/screens/PauseScreen.h"
#include "game/app/screens/PlayerBaseScreen.h"
#include "game/app/skin/ShadyBar.h"
#include "tests/game/support/Png.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;

/// A column of menu entries in the page's top window, the second one focused.
void AddEntries(FcGUIScreen& page, int32_t left, int32_t top) {
    FcWindow* parent = page.TopWindow();
    if (!parent)
        return;
    const char* const entries[] = {"NEW GAME", "LOAD GAME", "OPTIONS", "CREDITS", "QUIT"};
    int32_t y = top;
    for (const char* entry : entries) {
        auto* window = new FcStaticWindow(page.WindowManager());
        window->Set(parent, {left, y, left + 220, y + 20});
        window->SetTitle(entry);
        window->SetFocused(y == top + 28);
        y += 28;
    }
}

void Frames(FiScreen& screen, SteppedClock& clock, int count) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    for (int frame = 0; frame < count; ++frame) {
        clock.RunFrames(1, std::chrono::milliseconds(40));
        screen.Tick();
        graphics.BeginFrame();
        screen.Render();
        graphics.EndFrame();
    }
}

/// The sample station's scene seen from a camera, as a diorama of the base: the folder's scenes/anchorage/base.lws,
/// which takes its models from the station's folder in the content.
FcString WriteDiorama(const std::string& folder) {
    const std::string station = ReadFile(BesideProgram("../content/scenes/anchorage/anchorage.lws"));
    const std::string camera =
        "\nCameraMotion (unnamed)\n  9\n  1\n  -20 6 -70 6 11 0 1 1 1\n  0 1 0 0 0\nEndBehavior 1\n"
        "ZoomFactor 6\n";
    WriteFile(folder + "/scenes/anchorage/base.lws", station + camera);
    return "lws:/scenes/anchorage/base";
}

void Save(const ScopedScreen& screen, const std::string& path) {
    ScopedScreen::Finish();
    WritePng(path, screen.Pixels(), kWidth, kHeight);
    std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screens_showcase FOLDER\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    FnSystem::StartUp();
    const std::string scenes = folder + "/diorama";
    std::filesystem::create_directories(scenes + "/scenes/anchorage");
    const FcString diorama = WriteDiorama(scenes);
    FcResourceManager::m_search_paths = {FcString(scenes.c_str()), FcString(BesideProgram("../content").c_str())};
    ScopedScreen screen("vidcore7.fcGraphicsDeviceD3D", kWidth, kHeight, ScopedScreen::Kind::OffScreen);
    if (!screen.IsRunning()) {
        std::fputs("The graphics device did not start\n", stderr);
        return 1;
    }
    // The pages run inside a game, which need not have started.
    FcApp::Create("icGame");
    FcGame::SetWidth(kWidth);
    FcGame::SetHeight(kHeight);
    FcConfig::Instance().SetValue("Game", "GUIAvatarFactory", FcString("icWindowAvatarFactory"));
    // The game's input mapper brings the menus' texts.
    FcLocalisedText::Instance().Add("csv:/text/gui");
    SteppedClock clock;
    clock.StartTimers(std::chrono::milliseconds(40));
    icShadyBar::Create();
    {
        icMainMenuScreen menu;
        menu.OnActivate();
        AddEntries(menu, 300, 240);
        Frames(menu, clock, 3);
        Save(screen, folder + "/menu.png");
        menu.OnDeactivate();
    }
    {
        icPDAOverlayManager pda;
        pda.Push(std::make_unique<icSPMainPDAScreen>());
        pda.OnActivate();
        icShadyBar::Vertical().SetWidth(0);
        icShadyBar::Vertical().SetTargetWidth(180);
        icShadyBar::Vertical().SetTargetOpacity(1);
        icShadyBar::RHS().SetTargetOpacity(1);
        if (auto* page = FCast<FcGUIScreen>(pda.Top()))
            AddEntries(*page, 40, 200);
        Frames(pda, clock, 30);
        Save(screen, folder + "/pda.png");
        pda.OnDeactivate();
    }
    {
        // The text starts below the display and rises 2 pixels a frame.
        icCreditScreen credits;
        credits.OnActivate();
        Frames(credits, clock, 300);
        Save(screen, folder + "/credits.png");
        credits.OnDeactivate();
    }
    {
        icPauseScreen pause;
        pause.OnActivate();
        Frames(pause, clock, 30);
        Save(screen, folder + "/pause.png");
    }
    {
        FcConfig::Instance().SetValue("icSPPlayerBaseScreen", "main_bay_url", diorama);
        icSPPlayerBaseScreen base;
        base.OnActivate();
        Frames(base, clock, 20);
        Save(screen, folder + "/base.png");
        base.OnDeactivate();
    }
    icShadyBar::Destroy();
    FcApp::Destroy();
    return 0;
}
