/*
 * Builds a seeded world round one sensing ship, then times repeated calls of SenseInto on it. The
 * contacts go to a list that just counts them, which keeps the receiver's cost small beside the
 * sensor's. The world is not ticked between passes, so each pass meets the same ships in the same
 * places.
 */
#include <benchmark/benchmark.h>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

namespace {

/// Counts what a pass reports.
class CountingList : public iiContactList {
public:
    const icContact* Target() const override { return nullptr; }
    // Starting from zero makes the reported count that of one pass, not a sum over the iterations.
    void PreProcess() override { count = 0; }
    void Process(const icContact& contact) override {
        ++count;
        // Keeps the compiler from dropping the read of the contact.
        benchmark::DoNotOptimize(contact.threat);
    }
    void PostProcess() override {}

    uint32_t count = 0;
};

class BenchmarkSensor : public icSensor {
public:
    using icSensor::SenseInto;
};

FcDoubleVector RandomInCube(FcRandom& random, float half_width) {
    FcDoubleVector point;
    for (const size_t axis : {0, 1, 2})
        point[axis] = random.Float(-half_width, half_width);
    return point;
}

/// One ship's sensor pass over a world of ships of two factions, stations and waypoints, spread through 60 km.
void Pass(benchmark::State& state) {
    icFactions factions;
    icFaction* ours = factions.CreateFaction("ours", 1);
    icFaction* theirs = factions.CreateFaction("theirs", 2);
    ours->SetFeeling(theirs->FactionID(), icFactions::FeelingLevel(icFactions::Hate));

    FcWorld world;
    // The fixed seed gives the same layout in every run.
    FcRandom random(1);
    auto* ship = new icShip;
    ship->SetProperty("threat", 1.0f);
    ship->SetFaction(ours);
    world.PlaceSim(ship, {});
    auto* sensor = new BenchmarkSensor;
    sensor->SetProperty("range", 20000.0f);
    sensor->SetProperty("identification_range", 5000.0f);
    sensor->SetProperty("sensed_brightness", 0.2f);
    ship->AddSubsim(sensor);

    for (int64_t i = 0; i < state.range(0); ++i) {
        iiSim* sim = nullptr;
        // Of every ten sims, eight are ships, four to each faction, and one each has sensor type 3
        // and 4. With 100 sims that makes 80 ships and 10 of each other type.
        if (i % 10 < 8) {
            auto* other = new icShip;
            other->SetProperty("threat", 2.0f);
            other->SetProperty("min_brightness", 0.5f);
            other->SetFaction(i % 2 ? ours : theirs);
            sim = other;
        } else {
            sim = new iiSim;
            sim->SetSensorType(iiSim::eSensorType(i % 10 == 8 ? 3 : 4));
            sim->SetSensorVisibility(true);
            sim->SetBrightness(1);
        }
        // The cube is 60 km wide and the sensor reaches 20 km from its centre, so about 15% of the
        // sims lie within range.
        world.PlaceSim(sim, RandomInCube(random, 30'000));
    }

    CountingList list;
    for (auto _ : state)
        sensor->SenseInto(list, false);
    state.counters["contacts"] = list.count;
    // Items are the sims placed in the world, not the contacts reported.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(Pass)->Name("sensors/pass")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
