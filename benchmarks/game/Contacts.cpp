#include <benchmark/benchmark.h>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"

namespace {

class BenchmarkSensor : public icSensor {
public:
    using icSensor::SenseInto;
};

/// One sensor pass of the player's ship into the player's contact list, with its sort and the settling of the
/// target, over ships all within the sensor's range.
void PlayerPass(benchmark::State& state) {
    FcWorld world;
    FcRandom random(1);
    auto* ship = new icShip;
    world.PlaceSim(ship, {});
    auto* sensor = new BenchmarkSensor;
    sensor->SetProperty("range", 20000.0f);
    sensor->SetProperty("identification_range", 20000.0f);
    ship->AddSubsim(sensor);
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto* other = new icShip;
        world.PlaceSim(other, {random.Float(-5000, 5000), random.Float(-5000, 5000), random.Float(-5000, 5000)});
    }

    icPlayerContactList list;
    list.SetShip(ship);
    for (auto _ : state) {
        sensor->SenseInto(list, true);
        benchmark::DoNotOptimize(list.Target());
    }
    state.counters["contacts"] = list.Count();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(PlayerPass)->Name("contacts/player")->Arg(50)->Arg(500);

}  // namespace
