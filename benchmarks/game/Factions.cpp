/*
 * Measures looking up the feeling between factions and sorting it into a type, for every ordered
 * pair. The factions are created before timing and found again by identifier.
 */
#include "game/world/factions/Factions.h"

#include <benchmark/benchmark.h>

namespace {

/// How hostile one faction feels towards another: the question every sensor pass asks of each contact.
void Feelings(benchmark::State& state) {
    icFactions factions;
    const auto count = static_cast<uint32_t>(state.range(0));
    std::vector<uint32_t> ids;
    for (uint32_t allegiance = 1; allegiance <= count; ++allegiance)
        ids.push_back(factions.CreateFaction(FcString::Formatted("faction_%u", allegiance), allegiance)->FactionID());

    for (auto _ : state) {
        uint32_t friendly = 0;
        for (const uint32_t from : ids) {
            // Looked up once for each row, so the inner loop times mostly Feeling and FeelingType.
            const icFaction* faction = icFactions::FindFaction(from);
            for (const uint32_t to : ids)
                friendly += icFactions::FeelingType(faction->Feeling(to)) >= icFactions::Neutral;
        }
        benchmark::DoNotOptimize(friendly);
    }
    // With 50 factions an iteration counts as 2500 questions.
    state.SetItemsProcessed(state.iterations() * int64_t(count) * int64_t(count));
}
BENCHMARK(Feelings)->Name("factions/feelings")->Arg(5)->Arg(50);

}  // namespace
