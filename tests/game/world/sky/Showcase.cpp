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

/// The system's ringed planet.
const icPlanet* FindGiant(const icSolarSystem& system) {
    for (FiSim* sim : system.Sims())
        if (const auto* planet = FCast<icPlanet>(sim); planet && planet->BodyType() == icPlanet::kRingedBody)
            return planet;
    return nullptr;
}

/// The planet nearest to the given one, which is its moon in a system with one.
const icPlanet* FindNearestPlanet(const icSolarSystem& system, const icPlanet& of) {
    const icPlanet* nearest = nullptr;
    double nearest_distance = 0;
    for (FiSim* sim : system.Sims()) {
        const auto* planet = FCast<icPlanet>(sim);
        if (!planet || planet == &of)
            continue;
        const double distance = (planet->Position() - of.Position()).Length();
        if (!nearest || distance < nearest_distance) {
            nearest = planet;
            nearest_distance = distance;
        }
    }
    return nearest;
}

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
        // The views follow the system's giant and its moon wherever the system file puts them.
        const icPlanet* giant = FindGiant(system);
        const icPlanet* moon = giant ? FindNearestPlanet(system, *giant) : nullptr;
        if (!giant || !moon) {
            std::fputs("The system has no ringed giant with a moon\n", stderr);
            return 1;
        }
        const FcDoubleVector planet = giant->Position();
        const FcDoubleVector air = moon->Position();
        // A ringed giant of our own beside the system's, to see the rings from near by.
        const FcDoubleVector beside = planet + FcDoubleVector(1e9, 5e8, 2e8);
        auto* ringed = new icPlanet;
        ringed->SetName("Ringed");
        ringed->SetPosition(beside);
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
            {"planet_near", planet + FcDoubleVector(-2.5e8, 1e8, -1e8), planet},
            {"ringed_near", beside + FcDoubleVector(-3e8, 1.5e8, -1e8), beside},
            // The giant's moon, the world with air, its atmosphere and halo.
            {"air_near", air + FcDoubleVector(-1.2e7, 4e6, -9e6), air},
            {"planets_far", planet + FcDoubleVector(-2e9, 2e9, -2e9), (planet + air) * 0.5},
            {"near_over_far", beside + FcDoubleVector(6e8, 3.2e8, 1.2e8), planet},
            {"sun", {2e9, 3e8, 1e9}, {0, 0, 0}},
            // From three quarters of the way out to the giant.
            {"sun_far", planet * 0.75 + FcDoubleVector(0, 1e9, 0), {0, 0, 0}},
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
