#include <cmath>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/INIFile.h"
#include "engine/utils/streams/MemoryFile.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Thrusters.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
/// Each fleet fills a cube this wide at 500 ships, and a smaller one of the same density at fewer; the two
/// cubes face each other across the gap. Ships hear of each other within 8 km.
constexpr float kFleetSpread = 40000;
constexpr double kFleetSeparation = 2000;
constexpr float kPotentialCollisionRange = 8000;
constexpr double kFullFleet = 500;
constexpr float kInterestingRange = 100000;

template <typename System>
FcSubsim* MakeSystem(float power) {
    auto* system = new System;
    system->SetProperty("hit_points", 100.0f);
    system->SetProperty("max_hit_points", 100.0f);
    system->SetProperty("power", power);
    return system;
}

/// The hull of a fighter of 20 by 10 by 5 metres, as a template gives it.
constexpr std::string_view kFighter =
    "[Properties]\nhit_points = 1000\nthreat = 1\nwidth = 10\nheight = 5\nlength = 20\n"
    "acceleration = (20, 20, 50)\nspeed = (50, 50, 200)\n"
    "yaw_rate = 90\npitch_rate = 60\nroll_rate = 120\n"
    "yaw_accel = 180\npitch_accel = 120\nroll_accel = 240\ntype = T_Fighter\n";

/// A fighter with a reactor, a drive and thrusters, flown by an AI pilot.
icShip* MakeFighter(icFaction* faction) {
    auto* ship = new icShip;
    FcMemoryFile file;
    file.Open(kFighter.data(), FcMemoryFile::kRead, uint32_t(kFighter.size()));
    ship->Load(FcINIFile(&file));
    ship->AddSubsim(MakeSystem<icReactor>(0));
    ship->AddSubsim(MakeSystem<icDrive>(50));
    ship->AddSubsim(MakeSystem<icThrusters>(20));
    ship->SetFaction(faction);
    ship->AttachPilot(new icAIPilot);
    return ship;
}

/// One steady 16 ms tick of two hostile fleets of AI fighters, each ship attacking one of the other fleet:
/// think, steer, fly and collide.
void Battle(benchmark::State& state) {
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
        const float spread = kFleetSpread * float(std::cbrt(double(state.range(0)) / kFullFleet));
        std::vector<icShip*> fleets[2];
        for (int64_t i = 0; i < state.range(0); ++i) {
            const int side = int(i % 2);
            FcDoubleVector place;
            for (const size_t axis : {0, 1, 2})
                place[axis] = random.Float(-spread / 2, spread / 2);
            place.z += side ? spread / 2 + kFleetSeparation : -spread / 2;
            icShip* ship = MakeFighter(side ? red : blue);
            world.PlaceSim(ship, place);
            fleets[side].push_back(ship);
        }
        for (int side = 0; side < 2; ++side) {
            const std::vector<icShip*>& enemies = fleets[1 - side];
            for (size_t i = 0; i < fleets[side].size(); ++i) {
                const icShip* enemy = enemies[i % enemies.size()];
                icAITarget::cData data = icAIServices::DefaultAttack(enemy);
                fleets[side][i]->AIPilot()->AddOrder(icAIOrder("battle", data, icAIOrder::Attack, icAIOrder::NoFlags));
            }
        }

        const auto tick = [&] {
            clock.RunFrames(1, kFrame);
            world.Tick();
        };
        // Into the fight before measuring.
        for (int frame = 0; frame < 60; ++frame)
            tick();
        for (auto _ : state)
            tick();
        state.SetItemsProcessed(state.iterations() * state.range(0));

        // What the fleets were doing: ships still fighting, and their mean speed.
        double fighting = 0;
        double speed = 0;
        for (const std::vector<icShip*>& fleet : fleets)
            for (const icShip* ship : fleet) {
                fighting += ship->AIPilot()->TopAgent() != nullptr;
                speed += ship->Velocity().Length();
            }
        state.counters["fighting"] = fighting;
        state.counters["mean_speed"] = speed / double(state.range(0));
    }
    FcWorld::DeleteWorldlessSims();
}

BENCHMARK(Battle)->Name("battle")->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
