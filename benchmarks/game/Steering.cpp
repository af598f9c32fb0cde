#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/sim/world/World.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"

namespace {

/// One steering think for each of a crowd of AI ships, each flying to a point of its own while facing its way.
void Think(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    auto world = std::make_unique<FcWorld>();
    world->SetAsActiveWorld();
    std::vector<icAITarget*> controllers;
    for (uint32_t i = 0; i < count; ++i) {
        auto* ship = new icShip;
        world->PlaceSim(ship, {double(i) * 100, 0, 0});
        auto* pilot = new icAIPilot;
        ship->AttachPilot(pilot);
        icAITarget::cData data;
        data.SetCombinedTarget();
        data.m_target_vector = {float(i) * 100, 500, 3000};
        data.SetFlag(icAITarget::cData::TargetVectorSet);
        data.m_completion_radius = 1;
        data.m_completion_velocity = 1;
        pilot->Target().SetData(data);
        controllers.push_back(&pilot->Target());
    }
    for (auto _ : state) {
        for (icAITarget* controller : controllers)
            benchmark::DoNotOptimize(controller->Think(0.016f));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count));
    world.reset();
    FcWorld::DeleteWorldlessSims();
}
BENCHMARK(Think)->Name("ai/think")->Arg(20)->Arg(200);

/// The collision prediction of every pair of a crowd of AI ships closing on each other, all within 8 km.
void Avoidance(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    auto world = std::make_unique<FcWorld>();
    world->SetAsActiveWorld();
    std::vector<icShip*> ships;
    for (uint32_t i = 0; i < count; ++i) {
        auto* ship = new icShip;
        ship->SetRadius(10);
        // A cube of ships 100 m apart, each heading for the middle.
        const FcDoubleVector place(double(i % 8) * 100, double(i / 8 % 8) * 100, double(i / 64) * 100);
        world->PlaceSim(ship, place);
        ship->SetVelocity(FcVector(FcDoubleVector(350, 350, 350) - place) * 0.1f);
        auto* pilot = new icAIPilot;
        ship->AttachPilot(pilot);
        icAITarget::cData data;
        data.SetCombinedTarget();
        data.m_target_vector = {350, 350, 350};
        data.SetFlag(icAITarget::cData::TargetVectorSet);
        pilot->Target().SetData(data);
        ships.push_back(ship);
    }
    for (auto _ : state) {
        for (icShip* a : ships) {
            for (icShip* b : ships)
                if (a != b)
                    a->OnPotentialCollision(*b, FcVector(b->Position() - a->Position()));
            // The think consumes the reports; the next round starts afresh.
            a->AIPilot()->Target().Think(0.016f);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(count) * int64_t(count - 1));
    world.reset();
    FcWorld::DeleteWorldlessSims();
}
BENCHMARK(Avoidance)->Name("ai/avoidance")->Arg(50)->Arg(500);

}  // namespace
