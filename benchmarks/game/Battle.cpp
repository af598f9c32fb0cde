#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "benchmarks/game/Fighter.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
/// The battle is fought by squadrons of five a side, each ship within gun range of the enemy it attacks. The
/// squadrons' skirmishes lie on a lattice, further apart than a sensor sees, so that a ship has as many others
/// around it at every size and the benchmark measures how the world copes with more of them.
constexpr int kSquadron = 5;
constexpr double kSkirmishSpacing = 30000;
constexpr float kSkirmishRadius = 1000;
/// Long enough for every duel to have turned and opened fire.
constexpr int kWarmUpFrames = 300;
/// Every size is measured over the same two seconds of its battle, which wears on as ships die.
constexpr int kMeasuredFrames = 120;
constexpr float kPotentialCollisionRange = 8000;
constexpr float kInterestingRange = 1e6f;

/// A fighter of the faction, flown by an AI pilot.
icShip* MakeFighter(icFaction* faction) {
    std::unique_ptr<FiSim> sim = FiSim::Create("ini:/ships/fighter");
    auto* ship = FCast<icShip>(sim.get());
    if (!ship)
        return nullptr;
    sim.release();
    ship->SetFaction(faction);
    ship->AttachPilot(new icAIPilot);
    return ship;
}

/// One steady 16 ms tick of two hostile fleets of AI fighters, each ship attacking one of the other fleet:
/// think, steer, fly, fire, collide and die.
void Battle(benchmark::State& state) {
    ScratchFolder folder;
    ScopedResources resources;
    FiSim::CreateCache();
    WriteFighter();
    SteppedClock clock;
    clock.StartTimers(kFrame);
    icFactions factions;
    icFaction* blue = factions.CreateFaction("blue", 1);
    icFaction* red = factions.CreateFaction("red", 2);
    blue->SetFeeling(red->ID(), -1);
    red->SetFeeling(blue->ID(), -1);
    {
        FcWorld world;
        world.SetAsActiveWorld();
        world.SetPotentialCollisionRange(kPotentialCollisionRange);
        // The whole battle is in view, so every ship thinks and flies in full.
        world.SetInterestingRange(kInterestingRange);
        world.Start();

        FcRandom random(1);
        const auto skirmishes = int(state.range(0) / (2 * kSquadron));
        const auto lattice = int(std::ceil(std::cbrt(double(skirmishes))));
        std::vector<icShip*> fleets[2];
        for (int skirmish = 0; skirmish < skirmishes; ++skirmish) {
            const FcDoubleVector centre =
                FcDoubleVector(skirmish % lattice, skirmish / lattice % lattice, skirmish / (lattice * lattice)) *
                kSkirmishSpacing;
            for (int i = 0; i < 2 * kSquadron; ++i) {
                icShip* ship = MakeFighter(i % 2 ? red : blue);
                if (!ship) {
                    state.SkipWithError("the fighter did not load");
                    return;
                }
                world.PlaceSim(ship, centre + FcDoubleVector(random.UnitVector() * random.Float(0, kSkirmishRadius)));
                fleets[i % 2].push_back(ship);
            }
        }
        for (int side = 0; side < 2; ++side) {
            for (size_t i = 0; i < fleets[side].size(); ++i) {
                icAITarget::cData data = icAIServices::DefaultAttack(fleets[1 - side][i]);
                fleets[side][i]->AIPilot()->AddOrder(icAIOrder("battle", data, icAIOrder::Attack, icAIOrder::NoFlags));
            }
        }

        const auto tick = [&] {
            clock.RunFrames(1, kFrame);
            world.Tick();
        };
        // Into the fight before measuring.
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            tick();
        for (auto _ : state)
            tick();
        state.SetItemsProcessed(state.iterations() * state.range(0));

        // What the battle was like: live shots, ships still fighting, and their mean speed.
        double shots = 0;
        double ships = 0;
        double fighting = 0;
        double speed = 0;
        for (FiSim* sim : world.Sims()) {
            shots += FCast<icBullet>(sim) != nullptr;
            if (const auto* ship = FCast<icShip>(sim)) {
                ++ships;
                fighting += ship->AIPilot() && ship->AIPilot()->TopAgent();
                speed += ship->Velocity().Length();
            }
        }
        state.counters["shots"] = shots;
        state.counters["ships"] = ships;
        state.counters["fighting"] = fighting;
        state.counters["mean_speed"] = ships > 0 ? speed / ships : 0;
    }
    FcWorld::DeleteWorldlessSims();
    FiSim::DestroyCache();
}

BENCHMARK(Battle)->Name("battle")->Arg(50)->Arg(500)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
