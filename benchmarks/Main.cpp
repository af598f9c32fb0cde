/*
 * Parses the benchmark options before starting the engine's system, so an unrecognised argument
 * exits with 1 and starts nothing.
 */
#include <benchmark/benchmark.h>

#include "engine/utils/native/System.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    FnSystem::StartUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
