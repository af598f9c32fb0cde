/*
 * Measures how fast a cluster answers whether two systems are directly connected. It writes a map
 * file for each system of a ring and an index that lists them, loads the cluster from these, and
 * then asks about every ordered pair, a system with itself included. Only the questions are timed.
 */
#include "game/world/cluster/Cluster.h"

#include <string>

#include <benchmark/benchmark.h>

#include "game/career/SaveGame.h"
#include "game/world/system/SolarSystem.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"
#include "tools/writers/SystemWriter.h"

namespace {

std::string SystemName(int64_t index) {
    return "s" + std::to_string(index);
}

/// A ring of systems, each with its centre and a gate to each neighbour, as the cluster map asks of every pair.
void Connected(benchmark::State& state) {
    ScratchFolder folder;
    ScopedResources resources;
    icSaveGame save;
    const int64_t count = state.range(0);
    std::string clusters = "[ring]\n";
    for (int64_t i = 0; i < count; ++i) {
        FcSystemWriter system;
        system.bodies.push_back({.kind = 2, .name = "centre"});
        // Adding count first keeps the remainder from going negative: in a ring of 20, system 0
        // gets neighbours 19 and 1.
        const int64_t neighbours[] = {(i + count - 1) % count, (i + 1) % count};
        for (const int64_t neighbour : neighbours) {
            // The link's key is the index its gate is about to get, so it must be set before the
            // push. The centre is body 0, which makes the gates 1 and 2.
            system.links[static_cast<uint32_t>(system.bodies.size())] = SystemName(neighbour);
            system.bodies.push_back(
                {.kind = 2, .name = "to " + SystemName(neighbour), .position = {1e6 * double(neighbour), 0, 0}});
        }
        WriteFile("geog/ring/" + SystemName(i) + ".map", system.Bytes());
        clusters += "system[] = map:/geog/ring/" + SystemName(i) + "\n";
    }
    WriteFile("geog/clusters.ini", clusters);
    icCluster cluster;
    if (!cluster.Load("ring")) {
        state.SkipWithError("the ring did not load");
        return;
    }
    const auto& systems = cluster.InactiveSystems();
    for (auto _ : state) {
        uint32_t connected = 0;
        for (const icSolarSystem* a : systems) {
            for (const icSolarSystem* b : systems)
                connected += cluster.AreDirectlyConnected(*a, *b);
        }
        // Keeps the compiler from dropping the loops, as nothing else uses the sum.
        benchmark::DoNotOptimize(connected);
    }
    // Counts pairs, 400 an iteration for 20 systems and 40000 for 200, so that the rates of both
    // sizes compare directly.
    state.SetItemsProcessed(state.iterations() * int64_t(systems.Count()) * int64_t(systems.Count()));
}
BENCHMARK(Connected)->Name("geog/connected")->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
