#include "engine/sim/world/World.h"

#include <benchmark/benchmark.h>

#include "engine/utils/maths/Random.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};

FcVector RandomInCube(FcRandom& random, float half_width) {
    FcVector point;
    for (const size_t axis : {0, 1, 2})
        point[axis] = random.Float(-half_width, half_width);
    return point;
}

/// Spheres of 50 m drift through a cube of 200 km, and hear of each other within 8 km.
void Tick(benchmark::State& state) {
    SteppedClock clock;
    clock.StartTimers(kFrame);
    FcWorld world;
    world.SetAsActiveWorld();
    world.SetPotentialCollisionRange(8000);
    world.Start();

    FcRandom random(1);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* sim = new TestSim(1, 50);
        world.PlaceSim(sim, FcDoubleVector(RandomInCube(random, 100'000)));
        sim->SetVelocity(RandomInCube(random, 200));
    }

    const auto tick = [&] {
        clock.RunFrames(1, kFrame);
        world.Tick();
    };
    tick();
    for (auto _ : state)
        tick();
}

// A fixed number of ticks, before the spheres have drifted apart.
BENCHMARK(Tick)->Name("world/tick")->Arg(5000)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
