// Pictures of the game's own ships and star systems on the real device, for a person to look at:
// content_showcase FOLDER writes FOLDER/<view>.png. Each ship is shown near, and then as far off as its middle and
// its lowest detail levels draw; then a fight near the station of Voroviriz and the bodies of Ossian. Run it under
// a display, or xvfb-run.

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Subsim.h"
#include "engine/utils/native/System.h"
#include "game/career/SaveGame.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Station.h"
#include "tests/game/support/Png.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr int32_t kWidth = 800;
constexpr int32_t kHeight = 600;
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr float kFieldOfView = 1.0f;
/// The far reach's giant and its moon, where their system puts them.
const FcDoubleVector kRedodII(1.9444e10, 0, -3.62791e10);
const FcDoubleVector kRedodIIa(1.9944e10, 1e8, -3.59791e10);

struct sView {
    std::string name;
    FcDoubleVector eye;
    FcDoubleVector target;
};

struct sShip {
    const char* request;
    FcDoubleVector position;
    FcUnitQuaternion orientation;
};

/// The stations' models come in as they come near, and the pictures do not wait for that. Gives where the first
/// station lies, which the file keeps only to a float's precision.
FcDoubleVector ShowStations(icSolarSystem& system) {
    std::optional<FcDoubleVector> first;
    for (FiSim* sim : system.Sims())
        if (auto* station = FCast<icStation>(sim)) {
            station->CreateAvatar();
            first = first.value_or(station->Position());
        }
    return first.value_or(FcDoubleVector());
}

/// Draws each view from a few frames, so that what fades in has settled, and writes it.
void Shoot(const ScopedScreen& screen, icSolarSystem& system, SteppedClock& clock, const std::string& folder,
           const std::vector<sView>& views) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    for (const sView& view : views) {
        for (int frame = 0; frame < 3; ++frame) {
            clock.RunFrames(1, kFrame);
            system.SetGraphicsFocus(view.eye);
            system.SetPlayerFocus(view.eye);
            engine.BeginFrame();
            const FcVector forward(view.target - view.eye);
            engine.SetPinholeCamera({}, forward.Normalised(), FcVector::AxisY(), kFieldOfView);
            system.Render(nullptr);
            engine.EndFrame();
        }
        ScopedScreen::Finish();
        WritePng(folder + "/" + view.name + ".png", screen.Pixels(), kWidth, kHeight);
        std::printf("%s\n", view.name.c_str());
    }
}

icShip* AddShip(icSolarSystem& system, const sShip& ship) {
    std::unique_ptr<FiSim> sim = FiSim::Create(ship.request);
    auto* made = FCast<icShip>(sim.get());
    if (!made) {
        std::fprintf(stderr, "%s did not load\n", ship.request);
        return nullptr;
    }
    made->SetOrientation(ship.orientation);
    system.PlaceSim(sim.release(), ship.position);
    return made;
}

/// Turns about y, then tips about x.
FcUnitQuaternion Turned(float heading, float pitch = 0) {
    return FcUnitQuaternion::FromAxisAngle(FcVector::AxisX(), pitch) *
           FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), heading);
}

bool ShowVoroviriz(const ScopedScreen& screen, SteppedClock& clock, const std::string& folder) {
    icSolarSystem system;
    if (!system.Load("map:/geog/farreach/voroviriz"))
        return false;
    system.SetAsActiveWorld();
    system.SetRenderingRange(200000);
    system.OnBecomeActive();
    // The ships are set near the station.
    const FcDoubleVector station = ShowStations(system);

    // Each ship alone, well apart from the others, seen from ahead and to one side and then from afar.
    const struct {
        const char* name;
        const char* request;
        double size;
    } kShips[] = {
        {"kestrel", "ini:/ships/kestrel", 21},
        {"raider", "ini:/ships/raider", 16},
        {"warden", "ini:/ships/corvette", 46},
        {"cargo_pod", "ini:/sims/objects/cargo_pod", 6},
    };
    std::vector<sView> views;
    double along = 20000;
    for (const auto& ship : kShips) {
        const FcDoubleVector at = station + FcDoubleVector(along, 0, 0);
        along += 20000;
        if (!AddShip(system, {ship.request, at, Turned(0.6f, 0.15f)}))
            return false;
        const FcDoubleVector quarter(0.9, 0.45, 1.0);
        views.push_back({std::string(ship.name) + "_near", at + quarter * (ship.size * 1.4), at});
        // Far enough for the middle detail level, and then for the lowest.
        views.push_back({std::string(ship.name) + "_middle", at + quarter * (ship.size * 18), at});
        views.push_back({std::string(ship.name) + "_far", at + quarter * (ship.size * 40), at});
    }

    // A fight by the station: the player's fighter from behind, raiders ahead and the corvette beyond them.
    const FcDoubleVector fight = station + FcDoubleVector(0, 0, -600);
    const sShip kFight[] = {
        {"ini:/ships/kestrel", fight, Turned(0.1f)},
        {"ini:/ships/raider", fight + FcDoubleVector(-40, 12, 170), Turned(2.6f, 0.3f)},
        {"ini:/ships/raider", fight + FcDoubleVector(55, -20, 260), Turned(3.6f, -0.2f)},
        {"ini:/ships/corvette", fight + FcDoubleVector(-60, 40, 520), Turned(2.2f)},
    };
    for (const sShip& ship : kFight)
        if (!AddShip(system, ship))
            return false;
    views.push_back({"fight", fight + FcDoubleVector(-8, 9, -38), fight + FcDoubleVector(0, 5, 200)});
    views.push_back({"station", station + FcDoubleVector(330, 160, -560), station});
    views.push_back({"redod_ii", station + FcDoubleVector(0, 4e7, -2e8), kRedodII});
    views.push_back({"redod_iia", kRedodIIa + FcDoubleVector(-8e6, 4e6, -1.5e7), kRedodIIa});
    Shoot(screen, system, clock, folder, views);
    system.OnBecomeInactive();
    return true;
}

bool ShowOssian(const ScopedScreen& screen, SteppedClock& clock, const std::string& folder) {
    icSolarSystem system;
    if (!system.Load("map:/geog/farreach/ossian"))
        return false;
    system.SetAsActiveWorld();
    system.OnBecomeActive();
    const FcDoubleVector station = ShowStations(system);
    const FcDoubleVector world{-2.2e10, 3e8, 1.6e10};
    Shoot(screen, system, clock, folder,
          {{"ossian_ii", world + FcDoubleVector(1.2e8, 6e7, 2.2e8), world},
           {"ossian_i", FcDoubleVector(1e10, 0, 0) + FcDoubleVector(-6e6, 3e6, -1.2e7), {1e10, 0, 0}},
           {"deepcut", station + FcDoubleVector(-420, 120, 520), station},
           {"ossian_sun", {3e9, 2e8, 1e9}, {0, 0, 0}},
           {"ossian_gate", {1.2e10 - 3000, 400, -2000}, {1.2e10, 0, 0}}});
    system.OnBecomeInactive();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: content_showcase FOLDER\n", stderr);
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
    FiSim::CreateCache();
    const bool shown = ShowVoroviriz(screen, clock, folder) && ShowOssian(screen, clock, folder);
    FiSim::DestroyCache();
    FcSubsim::DestroyCache();
    FcWorld::m_p_active_world = nullptr;
    if (!shown) {
        std::fputs("A system did not load\n", stderr);
        return 1;
    }
    return 0;
}
