/*
 * Times an asteroid field as its focus point moves steadily forward. The benchmark writes its own
 * rock and field templates, makes a solar system the active world, then moves the player focus and
 * ticks the field once per iteration.
 */
#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "game/world/system/SimField.h"
#include "game/world/system/SolarSystem.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

/// One frame of an asteroid field round a ship flying through it at 300 m/s: the rocks left behind are recycled and
/// placed again ahead.
void FieldTick(benchmark::State& state) {
    ScratchFolder folder;
    ScopedResources resources;
    SteppedClock clock;
    clock.StartTimers(16ms);
    WriteFile("fields/rock.ini",
              "[Class]\nname = icFieldSim\n[Properties]\nwidth = 23.1\nheight = 23.1\nlength = 23.1\n");
    WriteFile("fields/asteroid.ini",
              "[Properties]\nsim_templates[] = ini:/fields/rock\ncount = " + std::to_string(state.range(0)) +
                  "\nmin_radius = 10\nmax_radius = 20\nmax_rotation_rate = 30\nmax_speed = 5\n");
    icSolarSystem system;
    system.SetAsActiveWorld();
    system.Start();
    FcDoubleVector ship;
    system.SetPlayerFocus(ship);
    {
        // This inner scope destroys the field while the system it works in is still alive.
        icAsteroidField field;
        field.Activate();
        for (auto _ : state) {
            clock.RunFrames(1, 16ms);
            // One frame at 300 m/s covers 4.8 m, matching the 16 ms the clock has just advanced.
            ship.z += 300 * 0.016;
            system.SetPlayerFocus(ship);
            field.Tick();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
        field.Reset();
    }
    // The static pointer is cleared before the local system it refers to is destroyed.
    FcWorld::m_p_active_world = nullptr;
}
BENCHMARK(FieldTick)->Name("fields/tick")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
