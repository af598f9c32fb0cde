// Draws the whole HUD of a fight on the real graphics device at two screen sizes, so that a person can look at
// every panel: hud_elements_showcase FOLDER writes FOLDER/panels_<width>x<height>.png, with the target in view,
// and FOLDER/menu_<width>x<height>.png, with the menu open and the target off to one side. Run it under a
// display, or xvfb-run.

#include <cstdio>
#include <string>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/System.h"
#include "tests/game/presentation/hud/elements/HUDFight.h"
#include "tests/game/support/Png.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

namespace {

void Frames(cHUDFight& fight, SteppedClock& clock, int count) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    for (int i = 0; i < count; ++i) {
        clock.RunFrames(1, std::chrono::milliseconds(40));
        engine.BeginFrame();
        cHUDFight::Aim();
        fight.Frame(0.04f);
        engine.EndFrame();
    }
    ScopedScreen::Finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: hud_elements_showcase FOLDER\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    FnSystem::StartUp();
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
    for (const auto& [width, height] : {std::pair{640, 480}, {1280, 1024}}) {
        ScopedScreen screen("vidcore7.fcGraphicsDeviceD3D", width, height, ScopedScreen::Kind::OffScreen);
        if (!screen.IsRunning()) {
            std::fputs("The graphics device did not start\n", stderr);
            return 1;
        }
        FcLocalisedText::Instance().Add("csv:/text/hud");
        FnRandom::SetSeed(5);
        SteppedClock clock;
        clock.StartTimers(std::chrono::milliseconds(40));
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        {
            cHUDFight fight(12);
            Frames(fight, clock, 40);
            WritePng(folder + "/panels_" + size + ".png", screen.Pixels(), width, height);
            fight.Others()[0]->SetPosition(fight.Player().Position() + FcDoubleVector{900, 200, 300});
            fight.HUD().OpenMenu();
            Frames(fight, clock, 10);
            WritePng(folder + "/menu_" + size + ".png", screen.Pixels(), width, height);
        }
        std::printf("%s\n", size.c_str());
    }
    return 0;
}
