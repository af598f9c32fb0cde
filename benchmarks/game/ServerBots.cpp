#include <optional>

#include <benchmark/benchmark.h>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/Time.h"
#include "game/app/server/ServerFleets.h"
#include "game/career/ScoreTable.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Factions.h"
#include "tests/support/Files.h"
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
/// The package whose raiders fly here, as its description lays them out.
constexpr const char* kSkirmish = "ini:/multiplayer/packages/skirmish";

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

/// One frame of a skirmish's server: its world ticks with that many of the skirmish's own raiders, laid out as its
/// description lays them out, each pair's lines across from each other and all within one another's sensors, so that
/// every raider has the whole crowd round it to choose from, two players' proxies among them; the lost come back. When
/// an update is due the server tells the two playing clients everything that changed. The device discards what is
/// sent.
void Bots(benchmark::State& state) {
    const ScratchFolder folder;
    const FcArray<FcString> search_paths = FcResourceManager::m_search_paths;
    // The content as the build bakes it, after the scene's own templates for the players' ships.
    FcResourceManager::m_search_paths = {FcString("."), FcString(BesideProgram("../content").c_str())};
    FcResourceManager::Instance().Initialise();
    // A server draws nothing.
    FiSim::SetAvatarLoading(false);
    std::optional<icServerFleets::sLayout> layout = icServerFleets::Read(kSkirmish);
    if (!layout)
        state.SkipWithError("The skirmish's description asks for no raiders");
    if (layout) {
        HostedGame game;
        // The prototypes hold each gun's round: without them no raider would ever fire.
        FiSim::CreateCache();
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

        layout->pairs = static_cast<uint32_t>(state.range(0) / 2);
        icServerFleets fleets(*layout);
        const auto frame = [&] {
            game.clock.RunFrames(1, kFrame);
            game.server.Tick();
            fleets.Tick(world, FnTimeWin32::GameTime());
        };
        for (int i = 0; i < kWarmUpFrames; ++i)
            frame();
        const sFight before = Fight(fleets, scores, 2 * layout->pairs);
        for (auto _ : state)
            frame();
        const sFight after = Fight(fleets, scores, 2 * layout->pairs);

        // What the measured frames held of the fight: shots fired, hull points taken, raiders lost and made again.
        state.counters["raiders"] = static_cast<double>(fleets.Raiders().size());
        state.counters["shots"] = static_cast<double>(after.shots - before.shots);
        state.counters["damage"] = before.hull + (after.returns - before.returns) * after.full_hull - after.hull;
        state.counters["losses"] = after.returns - before.returns + after.missing - before.missing;
        state.counters["returns"] = after.returns - before.returns;
    }
    FcWorld::DeleteWorldlessSims();
    FiSim::DestroyCache();
    FiSim::SetAvatarLoading(true);
    FcResourceManager::Instance().Purge();
    FcResourceManager::m_search_paths = search_paths;
}

BENCHMARK(Bots)->Name("server/bots")->Arg(6)->Arg(60)->Iterations(kMeasuredFrames)->Unit(benchmark::kMillisecond);

}  // namespace
