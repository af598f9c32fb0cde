#include <chrono>

#include <benchmark/benchmark.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/native/System.h"
#include "engine/utils/object/Registry.h"
#include "game/app/client/Client.h"
#include "game/app/session/Game.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/SaveGame.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"
#include "tools/writers/SystemWriter.h"

// From the game's start-up to the first frame drawn in flight, against the same world built with no graphics.

namespace {

constexpr std::chrono::milliseconds kFrameTime{20};
/// A start that has not reached flight by then has failed.
constexpr int kMaxFrames = 200;

/// The far reach of two systems, and a session that starts in the first.
class FarReach {
public:
    FarReach() {
        for (const char* system : {"alpha", "beta"})
            WriteFile(std::string("geog/farreach/") + system + ".map", FcSystemWriter{}.Bytes());
        WriteFile("geog/clusters.ini",
                  "[farreach]\nsystem[] = map:/geog/farreach/alpha\nsystem[] = map:/geog/farreach/beta\n");
        icSPMasterScreen::m_start_system = "alpha";
    }
    ~FarReach() { icSPMasterScreen::m_start_system = FcString(); }
    FarReach(const FarReach&) = delete;
    FarReach& operator=(const FarReach&) = delete;

    SteppedClock clock;

private:
    ScratchFolder m_folder;
};

void FirstFrame(benchmark::State& state) {
    FarReach reach;
    icSaveGame save;
    FcINIFile& configuration = FcConfig::Instance();
    const FcINIFile earlier = configuration;
    configuration.SetValue("FcGame", "graphics_device", FcString("RecordingDevice"));
    configuration.SetValue("FcGame", "input_device", FcString("FakeInputDevice"));
    configuration.SetValue("FcGame", "sound_device", FcString("FakeSoundDevice"));
    configuration.SetValue("FcGame", "network_device", FcString());
    configuration.SetValue("FcGame", "full_screen", false);
    FcGame::StaticClass()->LoadConfiguration();
    WriteInputScheme(ScopedInputScheme::kPath, "");
    for (auto _ : state) {
        FcInputMapper::Destroy();
        FcApp::Create("icGame");
        auto* game = icGame::Instance();
        if (!game || !game->Initialise(&reach)) {
            state.SkipWithError("The game did not start");
            break;
        }
        game->OnRestore();
        game->SetScreen("icSpaceFlightScreen");
        int frames = 0;
        // The first frame of play is the one after the client starts playing.
        while (frames++ < kMaxFrames) {
            reach.clock.Advance(kFrameTime);
            FnSystem::Tick();
            const icClient* client = icClient::Instance();
            if (client && client->State() == FcClient::eState::Playing)
                break;
        }
        reach.clock.Advance(kFrameTime);
        FnSystem::Tick();
        if (frames >= kMaxFrames)
            state.SkipWithError("The flight did not start");
        game->Terminate();
        FcApp::Destroy();
    }
    FcInputMapper::Destroy();
    configuration = earlier;
    FcRegistry::Instance().LoadSystemConfiguration();
}

/// The same world, built and played for a tick by a client of its own.
void HeadlessFirstFrame(benchmark::State& state) {
    FarReach reach;
    ScopedResources resources;
    icSaveGame save;
    for (auto _ : state) {
        icClient client;
        client.InitialiseSinglePlayer();
        client.Start();
        client.Tick();
        client.Tick();
        if (client.State() != FcClient::eState::Playing)
            state.SkipWithError("The world was not built");
        client.Terminate();
    }
}

}  // namespace

BENCHMARK(FirstFrame)->Name("app/first-frame")->Unit(benchmark::kMillisecond);
BENCHMARK(HeadlessFirstFrame)->Name("headless/app/first-frame")->Unit(benchmark::kMillisecond);
