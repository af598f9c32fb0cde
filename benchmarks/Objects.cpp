#include <vector>

#include <benchmark/benchmark.h>

#include "engine/utils/object/Object.h"
#include "engine/utils/object/Registry.h"

namespace {

/// Creates objects, finds each by its identifier, and destroys them oldest first.
void Churn(benchmark::State& state) {
    std::vector<std::unique_ptr<FcObject>> objects(state.range(0));
    for (auto _ : state) {
        for (auto& object : objects)
            object = FcObject::CreateInstance();
        for (const auto& object : objects)
            benchmark::DoNotOptimize(FFind(object->ID()));
        for (auto& object : objects)
            object.reset();
    }
}

// A fixed number of iterations, since a process has only so many serials.
BENCHMARK(Churn)->Name("objects/churn")->Arg(5000)->Arg(50000)->Iterations(20)->Unit(benchmark::kMillisecond);

/// Collects the static properties of every registered class into the configuration, as the program does before
/// it writes the configuration file.
void SaveConfiguration(benchmark::State& state) {
    for (auto _ : state)
        FcRegistry::Instance().SaveSystemConfiguration();
}

BENCHMARK(SaveConfiguration)->Name("objects/save_configuration")->Unit(benchmark::kMicrosecond);

}  // namespace
