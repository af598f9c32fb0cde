#include <benchmark/benchmark.h>

#include "benchmarks/game/Fighter.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/app/server/ServerFleets.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "tests/support/ScriptedPeers.h"

namespace {

/// A frame of the dedicated server; its clients are updated every sixth or seventh.
constexpr std::chrono::milliseconds kFrame{16};
/// Long enough for the pairs to have closed on each other, and the first losses to have come back.
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 300;
/// The world holds every raider in full, as the server's does, where no player's view decides what matters.
constexpr float kInterestingRange = 1e6f;
constexpr float kPotentialCollisionRange = 8000;
constexpr float kLineGap = 800;
/// The pairs lie further apart than a sensor sees, so that a raider has as many others around it at every size, and
/// the benchmark measures how the server copes with more of them rather than with a denser crowd.
constexpr float kPairSpacing = 21000;
constexpr float kRespawnDelay = 3;

/// One frame of a skirmish's server: its world ticks with that many raiders of its own set on each other in pairs
/// (the lost coming back), and when an update is due it tells two playing clients, whose ships it holds as
/// proxies, everything that changed. The device discards what is sent.
void Bots(benchmark::State& state) {
    const ScratchFolder folder;
    {
        HostedGame game;
        // The prototypes hold each gun's round: without them no raider would ever fire.
        FiSim::CreateCache();
        WriteFighter();
        game.device.discarding = true;
        icFactions factions;
        game.JoinWithShip(2, "MP_NAME_Ann");
        game.JoinWithShip(3, "MP_NAME_Bob");
        FcWorld& world = *game.server.World();
        world.SetAsActiveWorld();
        world.SetInterestingRange(kInterestingRange);
        world.SetPotentialCollisionRange(kPotentialCollisionRange);

        icServerFleets::sLayout layout;
        layout.raider_template = "ini:/ships/fighter";
        layout.pairs = static_cast<uint32_t>(state.range(0) / 2);
        layout.blue_line = 0;
        layout.red_line = kLineGap;
        layout.pair_spacing = kPairSpacing;
        layout.respawn_delay = kRespawnDelay;
        icServerFleets fleets(layout);
        const auto frame = [&] {
            game.clock.RunFrames(1, kFrame);
            game.server.Tick();
            fleets.Tick(world, FnTimeWin32::GameTime());
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        for (auto _ : state)
            frame();

        double shots = 0;
        for (FiSim* sim : world.Sims())
            shots += FCast<icBullet>(sim) != nullptr;
        state.counters["raiders"] = static_cast<double>(fleets.Raiders().size());
        state.counters["shots"] = shots;
    }
    FcWorld::DeleteWorldlessSims();
    FiSim::DestroyCache();
}

BENCHMARK(Bots)->Name("server/bots")->Arg(6)->Arg(60)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
