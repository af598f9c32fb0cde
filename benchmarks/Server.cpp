#include <benchmark/benchmark.h>

#include "tests/support/ScriptedPeers.h"

namespace {

/// One update round for eight playing clients, with every sim accelerating, on a device that discards.
void Update(benchmark::State& state) {
    constexpr uint8_t kClients = 8;
    constexpr double kSpacing = 100;

    const ScratchFolder folder;
    HostedGame game;
    game.device.discarding = true;
    for (uint8_t player = 2; player < 2 + kClients; ++player)
        game.JoinWithShip(player, "Player");

    std::vector<FiSim*> sims;
    for (int i = 0; i < state.range(0); ++i)
        sims.push_back(&game.server.Spawn("ini:/rock", "rock", {kSpacing * (i + 1), 0, 0}));
    game.Update();

    for (auto _ : state) {
        for (FiSim* sim : sims)
            sim->ApplyForce({0, 0, 100});
        game.Update();
    }
}

BENCHMARK(Update)->Name("server/update")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
