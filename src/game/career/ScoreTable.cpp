/*
 * Holds each player's statistics and turns scores into ratings. Credit finds its record through
 * StatisticsFor, which asks ResolveID for the player and falls back to m_own. Deeds gather in
 * m_current until FlushScore adds them to m_totals and zeroes them, so a second flush in a row
 * adds nothing. No flush touches m_own; it is saved and loaded after the two maps.
 */
#include "game/career/ScoreTable.h"

#include <iterator>
#include <memory>

#include "engine/utils/archive/Archive.h"
#include "game/sims/base/Sim.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icScoreTable);

namespace {

// Indexed by category like kKillPoints, so both must keep the same order. The size is fixed here,
// so a missing name would compile and leave a null pointer.
constexpr const char* kKillTypeNames[icScoreTable::kNumKillTypes] = {
    "statistics_kills_0",  "statistics_kills_1",  "statistics_kills_2",  "statistics_kills_3",  "statistics_kills_4",
    "statistics_kills_5",  "statistics_kills_6",  "statistics_kills_7",  "statistics_kills_8",  "statistics_kills_9",
    "statistics_kills_10", "statistics_kills_11", "statistics_kills_12", "statistics_kills_13", "statistics_kills_14",
    "statistics_kills_15", "statistics_kills_16", "statistics_kills_17", "statistics_kills_18",
};

/// What a kill of each category adds to the score. Ordnance and mines, which the blasts and hulls they meet also
/// kill, and the bodies of a system are worth nothing; a craft is worth more the harder it is to bring down.
constexpr int32_t kKillPoints[] = {
    0,     // unknown
    0,     // stars
    0,     // planets
    0,     // nebulae
    0,     // waypoints
    0,     // Lagrange points
    25,    // probes
    0,     // weapons
    0,     // missiles
    0,     // mines
    25,    // dollies
    5,     // asteroids
    25,    // cargo pods
    150,   // gunstars
    1000,  // stations
    100,   // biobombers
    50,    // drones
    25,    // waldos
    100,   // other craft
};

// kKillPoints takes its size from its list, so without this check a missing row would compile and
// Credit could read past the end.
static_assert(std::size(kKillPoints) == icScoreTable::kNumKillTypes, "a kill category without its points");

/// The lowest score of each rating, highest first.
constexpr struct {
    int32_t score;
    const char* key;
} kRatings[] = {
    {50000, "statistics_rating_elite"},        {20000, "statistics_rating_deadly"},
    {8000, "statistics_rating_dangerous"},     {3000, "statistics_rating_competent"},
    {1000, "statistics_rating_average"},       {250, "statistics_rating_novice"},
    {INT32_MIN, "statistics_rating_harmless"},
};

/// The bytes of one stored record, its player included.
constexpr uint64_t kStoredRecordSize = 4 + icScoreTable::kNumKillTypes * 4 + 4 * 4 + 4 * 8;

}  // namespace

// A field added to cStats must be added here too, or FlushScore loses its value when it resets the
// current record after the sum.
icScoreTable::cStats& icScoreTable::cStats::operator+=(const cStats& other) {
    for (uint32_t i = 0; i < kNumKillTypes; ++i)
        kills_by_type[i] += other.kills_by_type[i];
    score += other.score;
    kills += other.kills;
    shots_fired += other.shots_fired;
    shots_hit += other.shots_hit;
    missiles_fired += other.missiles_fired;
    missiles_hit += other.missiles_hit;
    pods_pirated += other.pods_pirated;
    pirated_value += other.pirated_value;
    return *this;
}

// The order of the fields is the stored layout, for writing and reading alike.
void icScoreTable::cStats::Serialise(FcArchive& archive) {
    for (uint32_t& count : kills_by_type)
        archive << count;
    archive << score << kills << shots_fired << shots_hit << missiles_fired << missiles_hit << pods_pirated
            << pirated_value;
}

const char* icScoreTable::KillTypeName(uint32_t category) {
    return category < kNumKillTypes ? kKillTypeNames[category] : "";
}

uint32_t icScoreTable::KillTypeOf(uint32_t sim_type) {
    // Sim type 25 becomes category 18, so the result is always a valid index into the kill tables.
    return sim_type < kNumKillTypes ? sim_type : kNumKillTypes - 1;
}

const char* icScoreTable::Rating(int32_t score) {
    // The rows run from high to low, so the first match is the best rating: 7999 misses the 8000
    // row and earns the 3000 one. The INT32_MIN row catches whatever is left, negative scores
    // included.
    for (const auto& rating : kRatings)
        if (score >= rating.score)
            return rating.key;
    return kRatings[std::size(kRatings) - 1].key;
}

bool icScoreTable::ResolveID(const uint32_t& sim_id, uint32_t& player) const {
    // An owner that was set explicitly comes first, even for sim 0 or the ship the player flies.
    if (const uint32_t* owner = m_owners.Find(sim_id)) {
        player = *owner;
        return true;
    }
    const icShip* player_ship = iiSim::PlayerShip();
    if (sim_id == 0 || (player_ship && player_ship->ID() == sim_id)) {
        player = m_local_player;
        return true;
    }
    return false;
}

icScoreTable::cStats& icScoreTable::StatisticsFor(uint32_t sim_id) {
    uint32_t player = 0;
    return ResolveID(sim_id, player) ? CurrentStatistics(player) : m_own;
}

void icScoreTable::Credit(uint32_t aggressor_id, uint32_t sim_type) {
    cStats& stats = StatisticsFor(aggressor_id);
    const uint32_t category = KillTypeOf(sim_type);
    ++stats.kills;
    ++stats.kills_by_type[category];
    stats.score += kKillPoints[category];
}

void icScoreTable::FlushScore(uint32_t ship_id) {
    uint32_t player = 0;
    if (!ResolveID(ship_id, player))
        return;
    cStats& stats = CurrentStatistics(player);
    // The sum must come before the reset, which clears the same record.
    m_totals[player] += stats;
    stats.ResetStats();
}

void icScoreTable::FlushScore() {
    for (auto& [player, stats] : m_current) {
        m_totals[player] += stats;
        stats.ResetStats();
    }
}

void icScoreTable::Serialise(FcArchive& archive) {
    SerialiseMap(archive, m_current);
    // The parts are stored one after another, so once one fails, the start of the next is unknown
    // and nothing more is read.
    if (!archive.HasFailed())
        SerialiseMap(archive, m_totals);
    if (!archive.HasFailed())
        m_own.Serialise(archive);
}

void icScoreTable::SerialiseMap(FcArchive& archive, FcMap<uint32_t, cStats>& map) {
    uint32_t count = map.Count();
    archive << count;
    if (archive.IsStoring()) {
        for (auto& [player, stats] : map) {
            // The archive operator also serves for reading, so it is given a copy instead of the
            // map's own key.
            uint32_t key = player;
            archive << key;
            stats.Serialise(archive);
        }
        return;
    }
    map.RemoveAll();
    // One record takes 4 + 19 * 4 + 4 * 4 + 4 * 8 = 128 bytes, so a count of 10 asks for 1280.
    // kStoredRecordSize must follow any change to cStats::Serialise.
    if (!archive.ExpectBytes(uint64_t{count} * kStoredRecordSize))
        return;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t player = 0;
        archive << player;
        map[player].Serialise(archive);
    }
}
