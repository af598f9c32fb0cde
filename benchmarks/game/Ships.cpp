/*
 * Times one world tick for a squadron of ships that all fly under a constant control input. Tick
 * builds the world, places ships from MakeShip at random points, then steps the clock and the
 * world together once per iteration. MakeShip fills each ship through MakeSystem, so the cost
 * measured grows with both the ship count and the systems in each ship.
 */
#include <benchmark/benchmark.h>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/HeatSink.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Thrusters.h"
#include "tests/game/support/YokePilot.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
constexpr int kSystemsPerShip = 20;

template <typename System>
FcSubsim* MakeSystem(float power) {
    auto* system = new System;
    system->SetProperty("hit_points", 100.0f);
    system->SetProperty("max_hit_points", 100.0f);
    system->SetProperty("power", power);
    return system;
}

/// A fighter of 20 by 10 by 5 metres with a reactor, a drive, thrusters and heat sinks.
icShip* MakeShip() {
    auto* ship = new icShip;
    ship->SetMaximumSpeed({50, 50, 200});
    ship->SetHitPoints(1000);
    ship->SetMaxHitPoints(1000);
    ship->SetMass(1);
    // Multiplying by zero clears the matrix first, so only the three diagonal terms set next are
    // non-zero.
    FcMatrix3x3 inertia = FcMatrix3x3() * 0;
    inertia(0, 0) = inertia(1, 1) = inertia(2, 2) = 40;
    ship->SetMomentOfInertia(inertia);
    ship->BaseMaxThrust() = {20, 20, 50};
    ship->SetMaxTorque({100, 100, 100});
    ship->MaxAngularSpeed() = {1, 1.5f, 2};
    ship->AddSubsim(MakeSystem<icReactor>(0));
    ship->AddSubsim(MakeSystem<icDrive>(50));
    ship->AddSubsim(MakeSystem<icThrusters>(20));
    // Starts at 3 because the reactor, drive and thrusters are already fitted, so 17 heat sinks
    // bring the total to 20.
    for (int i = 3; i < kSystemsPerShip; ++i)
        ship->AddSubsim(MakeSystem<icHeatSink>(5));
    // The stick held over: full throttle and a steady turn.
    auto* pilot = new YokePilot;
    pilot->yoke.throttle = 1;
    pilot->yoke.angular = {0.3f, 0.1f, 0};
    ship->AttachPilot(pilot);
    return ship;
}

/// One 16 ms tick of a squadron, each ship with 20 systems, spread through 100 km.
void Tick(benchmark::State& state) {
    SteppedClock clock;
    clock.StartTimers(kFrame);
    FcWorld world;
    world.SetAsActiveWorld();
    world.Start();
    // The fixed seed gives the same layout on every run, which keeps timings comparable.
    FcRandom random(1);
    for (int64_t i = 0; i < state.range(0); ++i) {
        FcDoubleVector place;
        for (const size_t axis : {0, 1, 2})
            place[axis] = random.Float(-50'000, 50'000);
        world.PlaceSim(MakeShip(), place);
    }
    const auto tick = [&] {
        clock.RunFrames(1, kFrame);
        world.Tick();
    };
    // One tick runs untimed, keeping first-tick work out of the measurement.
    tick();
    for (auto _ : state)
        tick();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(Tick)->Name("ships/tick")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
