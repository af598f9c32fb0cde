// Pictures of a star system on the real device, for looking at: sky_showcase FOLDER writes FOLDER/<view>.ppm for a
// few places in the sample system, from near a planet out to where the planets pass alone draws the bodies. Run it
// under a display, or xvfb-run.

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/native/System.h"
#include "game/career/SaveGame.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Planet.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SolarSystem.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr auto kFrame = std::chrono::milliseconds(16);

void WritePpm(const std::string& path, const std::vector<uint32_t>& pixels) {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
    for (const uint32_t pixel : pixels) {
        const char rgb[] = {char(pixel >> 16), char(pixel >> 8), char(pixel)};
        file.write(rgb, 3);
    }
}

struct sView {
    const char* name;
    FcDoubleVector eye;
    FcDoubleVector target;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sky_showcase FOLDER\n", stderr);
        return 1;
    }
    const std::string folder = argv[1];
    FnSystem::StartUp();
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
    ScopedScreen screen("vidcore7.fcGraphicsDeviceD3D", kWidth, kHeight, ScopedScreen::Kind::OffScreen);
    if (!screen.IsRunning()) {
        std::fputs("The graphics device did not start\n", stderr);
        return 1;
    }
    SteppedClock clock;
    clock.StartTimers(kFrame);
    icFactions factions;
    icSaveGame save_game;
    icPlanetProperties properties;
    icPlanetsAvatar pass;
    {
        icSolarSystem system;
        if (!system.Load("map:/geog/farreach/voroviriz")) {
            std::fputs("The system did not load\n", stderr);
            return 1;
        }
        // A ringed giant of our own beside the system's planet, to see the rings from near by.
        auto* ringed = new icPlanet;
        ringed->SetName("Ringed");
        ringed->SetPosition({4.1e10, 5e8, 1.02e10});
        ringed->SetRadius(5e7f);
        ringed->SetBodyType(icPlanet::kRingedBody);
        ringed->SetSurfaceClass(icPlanet::SC_Gassy);
        ringed->SetSurfaceType(0, 0);
        ringed->SetSurfaceType(1, 2);
        ringed->SetSurfaceTint(0, {0.9f, 0.75f, 0.5f});
        ringed->SetSurfaceTint(1, {0.7f, 0.5f, 0.3f});
        ringed->SetNumberOfRings(3);
        ringed->SetGeographyIndexDirect(100);
        system.AddSim(ringed);
        system.SetAsActiveWorld();
        system.OnBecomeActive();

        const sView views[] = {
            {"planet_near", {4e10 - 2.5e8, 1e8, 1e10 - 1e8}, {4e10, 0, 1e10}},
            {"ringed_near", {4.1e10 - 3e8, 6.5e8, 1.02e10 - 1e8}, {4.1e10, 5e8, 1.02e10}},
            // The giant's moon, the world with air, its atmosphere and halo lit from the side.
            {"air_near", {4.05e10 - 1.2e7, 1e8 + 4e6, 1.03e10 - 9e6}, {4.05e10, 1e8, 1.03e10}},
            {"planets_far", {3.8e10, 2e9, 0.8e10}, {4.05e10, 2.5e8, 1.01e10}},
            {"near_over_far", {4.16e10, 8.2e8, 1.032e10}, {4e10, 0, 1e10}},
            {"sun", {2e9, 3e8, 1e9}, {0, 0, 0}},
            {"sun_far", {3e10, 1e9, 1e10}, {0, 0, 0}},
        };
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        for (const sView& view : views) {
            for (int frame = 0; frame < 3; ++frame) {
                clock.RunFrames(1, kFrame);
                system.SetGraphicsFocus(view.eye);
                system.SetPlayerFocus(view.eye);
                engine.BeginFrame();
                const FcVector forward(view.target - view.eye);
                engine.SetPinholeCamera({}, forward.Normalised(), FcVector::AxisY(), 1.2f);
                system.Render(nullptr);
                engine.EndFrame();
            }
            ScopedScreen::Finish();
            WritePpm(folder + "/" + view.name + ".ppm", screen.Pixels());
            std::printf("%s\n", view.name);
        }
        system.OnBecomeInactive();
    }
    return 0;
}
