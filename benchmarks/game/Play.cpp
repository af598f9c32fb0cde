#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/System.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/client/Client.h"
#include "game/app/session/Game.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/plugins/vidcore7/Screen.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/Files.h"
#include "tests/support/SteppedClock.h"

// One frame of play as the player sees it: the game itself in flight by the Redod Anchorage, the player and four
// wingmen against four raiders and a corvette, every gun firing, drawn by the graphics device on OpenGL with the
// HUD and the bolts, trails and explosions. Its yardstick is the engine's own frame of lit surfaces.

namespace {

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;
constexpr std::chrono::milliseconds kFrameTime{20};
/// A start that has not reached flight by then has failed.
constexpr int kMaxLoadingFrames = 400;
/// The fight is timed once both sides have closed and fired for a while.
constexpr int kWarmUpFrames = 100;
/// Frames for the world's focus to come to the player's ship.
constexpr int kFocusFrames = 2;
/// Metres between the two lines, and between the ships along a line.
constexpr double kLineDistance = 900;
constexpr double kShipSpacing = 120;
/// Where the player waits, from the station, as the single-player act has it.
constexpr double kPlayerOffset = -4000;

constexpr const char* kStartSystem = "voroviriz";
constexpr const char* kAnchorName = "Redod Anchorage";
constexpr const char* kPlayerTemplate = "ini:/ships/kestrel";
constexpr const char* kRaiderTemplate = "ini:/ships/raider";
constexpr const char* kCorvetteTemplate = "ini:/ships/corvette";
constexpr int kWingmen = 4;
constexpr int kRaiders = 4;

/// The player fires with the key that the default scheme gives it.
constexpr std::string_view kInputScheme = "[icPlayerPilot.CurrentWeaponFire]\nKeyboard, Space\n";

/// The game's application in a window of its own, on the real graphics device, with fake input and sound, and the
/// baked content. Frames are 20 ms of the stepped clock.
class Play {
public:
    Play() {
        m_earlier_settings = FcConfig::Instance();
        FcINIFile& configuration = FcConfig::Instance();
        configuration.SetValue("FcGame", "graphics_device", FcString("vidcore7.fcGraphicsDeviceD3D"));
        configuration.SetValue("FcGame", "input_device", FcString("FakeInputDevice"));
        configuration.SetValue("FcGame", "sound_device", FcString("FakeSoundDevice"));
        configuration.SetValue("FcGame", "network_device", FcString());
        configuration.SetValue("FcGame", "full_screen", false);
        configuration.SetValue("FcGame", "width", kWidth);
        configuration.SetValue("FcGame", "height", kHeight);
        // A frame is timed as drawn, not as the display's refresh lets it out.
        configuration.SetValue("fcGraphicsDeviceD3D", "vsync", false);
        ReadHUDSettings(configuration);
        FcGame::StaticClass()->LoadConfiguration();
        WriteInputScheme(ScopedInputScheme::kPath, kInputScheme);
        FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
        icSPMasterScreen::m_start_system = kStartSystem;
        icSPMasterScreen::SetActPackage({});

        SDL_VideoInit(nullptr);
        m_p_window = SDL_CreateWindow("Kavri", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        m_clock.StartTimers(kFrameTime);
        FcInputMapper::Destroy();
        FcApp::Create("icGame");
    }

    ~Play() {
        if (icGame* game = icGame::Instance(); game && game->IsInitialised())
            game->Terminate();
        FcApp::Destroy();
        FcInputMapper::Destroy();
        icSPMasterScreen::m_start_system = FcString();
        if (m_p_window)
            SDL_DestroyWindow(m_p_window);
        FcINIFile& configuration = FcConfig::Instance();
        configuration = m_earlier_settings;
        FcRegistry::Instance().LoadSystemConfiguration();
    }

    Play(const Play&) = delete;
    Play& operator=(const Play&) = delete;

    /// From the start-up to flight, and the fight staged and under way. False, with the reason given, otherwise.
    bool Start(benchmark::State& state) {
        icGame* game = icGame::Instance();
        if (!m_p_window || !game || !game->Initialise(m_p_window)) {
            state.SkipWithError("The game did not start on the graphics device");
            return false;
        }
        game->OnRestore();
        game->PushScreen("icSPMasterScreen");
        for (int frame = 0; !IsFlying(); ++frame) {
            if (frame >= kMaxLoadingFrames) {
                state.SkipWithError("The flight did not start");
                return false;
            }
            RunFrame();
        }
        if (!StageFight()) {
            state.SkipWithError("The ships of the fight could not be made");
            return false;
        }
        FakeInputDevice::Get().Press(kKeySpace);
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            RunFrame();
        return true;
    }

    /// One frame of the game, until its last pixel is drawn.
    void RunFrame() {
        m_clock.Advance(kFrameTime);
        FnSystem::Tick();
        ScopedScreen::Finish();
    }

    /// The ships still in the fight.
    int ShipsLeft() const {
        int left = 0;
        for (uint32_t id : m_ships)
            left += FFind<icShip>(id) != nullptr;
        return left;
    }

private:
    /// The HUD's elements, as the game's own settings list them.
    static void ReadHUDSettings(FcINIFile& configuration) {
        FcDiskFile file;
        if (!file.Open(BesideProgram("../content/zelk.ini").c_str(), FiFile::kRead))
            return;
        const FcINIFile settings(&file);
        configuration.SetValue("icHUD", "elements", settings.StringKeys("icHUD", "elements"));
    }

    static bool IsFlying() {
        const icClient* client = icClient::Instance();
        return client && client->State() == FcClient::eState::Playing;
    }

    icShip* MakeShip(const char* request, const FcDoubleVector& at, icFaction* faction) {
        std::unique_ptr<FiSim> sim = FiSim::Create(request);
        auto* ship = FCast<icShip>(sim.get());
        FcWorld* world = FcWorld::ActiveWorld();
        if (!ship || !world)
            return nullptr;
        ship->SetFaction(faction);
        world->PlaceSim(sim.release(), at);
        m_ships.push_back(ship->ID());
        return ship;
    }

    static void OrderAttack(icShip& ship, const icShip& target) {
        if (auto* pilot = FCast<icAIPilot>(ship.Pilot())) {
            pilot->ClearOrders();
            pilot->AddOrder(
                icAIOrder("Attack", icAIServices::DefaultAttack(&target), icAIOrder::Attack, icAIOrder::NoFlags));
        }
    }

    /// The two lines face each other across the gap; each AI pilot attacks its opposite number.
    bool StageFight() {
        icClient* client = icClient::Instance();
        icFactions* factions = icFactions::Instance();
        const FiSim* anchor =
            FCast<FiSim>(FcRegistry::Instance().FindInstance(kAnchorName, FiSim::StaticClassID(), true));
        if (!client || !factions || !anchor)
            return false;
        icFaction* rangers = factions->CreateFaction("Rangers", 1);
        icFaction* raiders = factions->CreateFaction("Raiders", 2);
        if (!rangers || !raiders)
            return false;
        rangers->SetFeeling(raiders->FactionID(), -1);
        raiders->SetFeeling(rangers->FactionID(), -1);

        const FcDoubleVector player_at = anchor->Position() + FcDoubleVector(0, 0, kPlayerOffset);
        icShip* player = MakeShip(kPlayerTemplate, player_at, rangers);
        if (!player)
            return false;
        client->SetPlayerShip(player);
        // The world keeps only what lies near its focus, which follows the player's ship from the next frame on.
        for (int frame = 0; frame < kFocusFrames; ++frame)
            RunFrame();

        std::vector<icShip*> blue{player};
        std::vector<icShip*> red;
        for (int i = 1; i <= kWingmen + kRaiders; ++i) {
            const bool wingman = i <= kWingmen;
            const double across = ((wingman ? i : i - kWingmen) - (kWingmen + 1) / 2.0) * kShipSpacing;
            const FcDoubleVector at = player_at + FcDoubleVector(across, 0, wingman ? 0 : kLineDistance);
            icShip* ship = MakeShip(wingman ? kPlayerTemplate : kRaiderTemplate, at, wingman ? rangers : raiders);
            if (!ship)
                return false;
            (wingman ? blue : red).push_back(ship);
        }
        icShip* corvette = MakeShip(kCorvetteTemplate, player_at + FcDoubleVector(0, 60, kLineDistance * 1.5), raiders);
        if (!corvette)
            return false;
        red.push_back(corvette);

        for (size_t i = 1; i < blue.size(); ++i)
            client->SetAIShip(blue[i]);
        for (icShip* ship : red)
            client->SetAIShip(ship);
        for (size_t i = 1; i < blue.size(); ++i)
            OrderAttack(*blue[i], *red[i - 1]);
        for (size_t i = 0; i < red.size(); ++i)
            OrderAttack(*red[i], *blue[i % blue.size()]);
        return true;
    }

    ScratchFolder m_folder;
    FcINIFile m_earlier_settings;
    SDL_Window* m_p_window = nullptr;
    SteppedClock m_clock;
    std::vector<uint32_t> m_ships;
};

void PlayFrame(benchmark::State& state) {
    FnRandom::SetSeed(7);
    Play play;
    if (!play.Start(state))
        return;
    for (auto _ : state)
        play.RunFrame();
    state.counters["ships"] = play.ShipsLeft();
}

}  // namespace

BENCHMARK(PlayFrame)->Name("play/frame")->UseRealTime()->Unit(benchmark::kMillisecond);
