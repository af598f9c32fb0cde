#include <benchmark/benchmark.h>

#include "benchmarks/game/Fighter.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/app/server/ServerFleets.h"
#include "game/career/ScoreTable.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "tests/support/ScriptedPeers.h"

namespace {

/// A frame of the dedicated server; its clients are updated every sixth or seventh.
constexpr std::chrono::milliseconds kFrame{16};
/// Long enough for the pairs to have closed on each other, and the first losses to have come back.
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 600;
/// The world holds every raider in full, as the server's does, where no player's view decides what matters.
constexpr float kInterestingRange = 1e6f;
constexpr float kPotentialCollisionRange = 8000;
/// The skirmish package's own gap between the lines.
constexpr float kLineGap = 1500;
/// The pairs lie further apart than a sensor sees, so that a raider has as many others around it at every size, and
/// the benchmark measures how the server copes with more of them rather than with a denser crowd.
constexpr float kPairSpacing = 21000;
constexpr float kRespawnDelay = 3;

struct sFight {
    uint64_t shots = 0;
    double hull = 0;       ///< Of the raiders flying.
    double full_hull = 0;  ///< Of one raider.
    double missing = 0;    ///< Raiders lost whose return is not yet due.
    double returns = 0;
};

sFight Fight(const icServerFleets& fleets, icScoreTable& scores, size_t raiders_wanted) {
    const std::vector<uint32_t> raiders = fleets.Raiders();
    sFight fight{scores.OwnStatistics().shots_fired, 0, 0, double(raiders_wanted - raiders.size()),
                 double(fleets.Returns())};
    for (const uint32_t id : raiders) {
        if (const auto* raider = FFind<iiSim>(id)) {
            fight.hull += raider->HitPoints();
            fight.full_hull = raider->MaxHitPoints();
        }
    }
    return fight;
}

/// One frame of a skirmish's server: its world ticks with that many raiders of its own set on each other in pairs
/// (the lost coming back), and when an update is due it tells two playing clients, whose ships it holds as
/// proxies, everything that changed. The device discards what is sent.
void Bots(benchmark::State& state) {
    const ScratchFolder folder;
    {
        HostedGame game;
        // The prototypes hold each gun's round: without them no raider would ever fire.
        FiSim::CreateCache();
        WriteFighter();
        // A raider attacking its like holds station half its guns' reach and a kilometre more from it, which for
        // the fighter's 3 km is the very edge, and it would hardly fire. Bolts that fly twice as long, and keep more
        // of their bite, make a fight of it: the measured frames see hulls holed and the lost come back.
        WriteFile("ordnance/bolt.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 1500\nlifetime = 4\n"
                  "damage = 20\nhalf_time = 4\nlength = 5\n");
        game.device.discarding = true;
        icFactions factions;
        // Shots fired by raiders, which belong to no player, count in the table's own record.
        icScoreTable scores;
        game.JoinWithShip(2, "MP_NAME_Ann");
        game.JoinWithShip(3, "MP_NAME_Bob");
        FcWorld& world = *game.server.World();
        world.SetAsActiveWorld();
        world.SetInterestingRange(kInterestingRange);
        world.SetPotentialCollisionRange(kPotentialCollisionRange);

        icServerFleets::sLayout layout;
        layout.raider_template = "ini:/ships/fighter";
        layout.pairs = static_cast<uint32_t>(state.range(0) / 2);
        layout.blue_line = 0;
        layout.red_line = kLineGap;
        layout.pair_spacing = kPairSpacing;
        layout.respawn_delay = kRespawnDelay;
        icServerFleets fleets(layout);
        const auto frame = [&] {
            game.clock.RunFrames(1, kFrame);
            game.server.Tick();
            fleets.Tick(world, FnTimeWin32::GameTime());
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        const sFight before = Fight(fleets, scores, 2 * layout.pairs);
        for (auto _ : state)
            frame();
        const sFight after = Fight(fleets, scores, 2 * layout.pairs);

        // What the measured frames held of the fight: shots fired, hull points taken, raiders lost and made again.
        state.counters["raiders"] = static_cast<double>(fleets.Raiders().size());
        state.counters["shots"] = static_cast<double>(after.shots - before.shots);
        state.counters["damage"] = before.hull + (after.returns - before.returns) * after.full_hull - after.hull;
        state.counters["losses"] = after.returns - before.returns + after.missing - before.missing;
        state.counters["returns"] = after.returns - before.returns;
    }
    FcWorld::DeleteWorldlessSims();
    FiSim::DestroyCache();
}

BENCHMARK(Bots)->Name("server/bots")->Arg(6)->Arg(60)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
