/*
 * Drives a score table through the events of a game and checks the kills, scores and totals that
 * come out. The fixture first names the local player and registers which player owns which sim id;
 * a credited kill is then resolved from aggressor to owner and lands in that player's current
 * record, or in the table's own record when nobody owns the aggressor. Flushing moves current
 * records into the totals, and storing and loading must carry the table's records over. The last
 * fixture replaces registration by a ship with the player's pilot, to show that ownership can also
 * come from who flies.
 */
#include <gtest/gtest.h>

#include "engine/utils/archive/FileArchive.h"
#include "game/career/ScoreTable.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/TextStreams.h"

namespace {

constexpr uint32_t kLocalPlayer = 7;
constexpr uint32_t kRemotePlayer = 9;
constexpr uint32_t kPlayerShip = 100;
constexpr uint32_t kPlayerMissile = 101;
constexpr uint32_t kRemoteShip = 200;
constexpr uint32_t kPirate = 300;  ///< Nobody's.

// Registers two sims for the local player and one for the remote player before each test. The
// pirate is left out on purpose, since the tests need an aggressor that resolves to no player.
class ScoreTableTest : public testing::Test {
protected:
    ScoreTableTest() {
        m_table.SetLocalPlayer(kLocalPlayer);
        m_table.SetOwner(kPlayerShip, kLocalPlayer);
        m_table.SetOwner(kPlayerMissile, kLocalPlayer);
        m_table.SetOwner(kRemoteShip, kRemotePlayer);
    }

    icScoreTable m_table;
};

// The kill type is the second argument, and the aggressor id decides whose record it goes to. Ship
// 100 and missile 101 share owner 7, so their kills add up: two of type 3 and one of type 5 make
// three. The table's own record must stay at its default, as each aggressor here has an owner.
TEST_F(ScoreTableTest, CreditsKillsByTypeToThePlayerWhoOwnsTheAggressor) {
    m_table.Credit(kPlayerShip, 3);
    m_table.Credit(kPlayerMissile, 3);
    m_table.Credit(kPlayerShip, 5);
    m_table.Credit(kRemoteShip, 3);

    const icScoreTable::cStats& local = m_table.CurrentStatistics(kLocalPlayer);
    EXPECT_EQ(local.kills, 3u);
    EXPECT_EQ(local.kills_by_type[3], 2u);
    EXPECT_EQ(local.kills_by_type[5], 1u);
    const icScoreTable::cStats& remote = m_table.CurrentStatistics(kRemotePlayer);
    EXPECT_EQ(remote.kills, 1u);
    EXPECT_EQ(remote.kills_by_type[3], 1u);
    EXPECT_EQ(m_table.OwnStatistics(), icScoreTable::cStats());
}

TEST_F(ScoreTableTest, AKillScoresWhatItsCategoryIsWorthAndTheRatingRisesWithTheScore) {
    // The last category is the catch-all, so it is derived from the count and follows it if
    // categories are added.
    constexpr uint32_t kOtherCraft = icScoreTable::kNumKillTypes - 1;
    constexpr uint32_t kStation = 14;
    constexpr uint32_t kMissile = 8;
    constexpr uint32_t kWeapon = 7;
    EXPECT_STREQ(icScoreTable::Rating(m_table.CurrentStatistics(kLocalPlayer).score), "statistics_rating_harmless");

    // Shots and missiles that die on a ship count as kills but score nothing.
    m_table.Credit(kPlayerShip, kWeapon);
    m_table.Credit(kPlayerShip, kMissile);
    EXPECT_EQ(m_table.CurrentStatistics(kLocalPlayer).score, 0);
    EXPECT_EQ(m_table.CurrentStatistics(kLocalPlayer).kills, 2u);

    // The local player gets 100 for the other craft, 100 for type 250, which falls into that same
    // last category, and 1000 for the station, 1200 in all. The remote player's single craft,
    // worth 100, pins down the split.
    m_table.Credit(kPlayerShip, kOtherCraft);
    m_table.Credit(kPlayerMissile, 250);  // a ship type beyond the categories is another craft
    m_table.Credit(kPlayerShip, kStation);
    m_table.Credit(kRemoteShip, kOtherCraft);
    const int32_t score = m_table.CurrentStatistics(kLocalPlayer).score;
    EXPECT_EQ(score, 1200);
    EXPECT_STREQ(icScoreTable::Rating(score), "statistics_rating_average");
    EXPECT_EQ(m_table.CurrentStatistics(kRemotePlayer).score, 100);

    m_table.FlushScore();
    EXPECT_EQ(m_table.Totals().Find(kLocalPlayer)->score, 1200) << "the score goes with the game into the totals";
}

TEST_F(ScoreTableTest, AnAggressorOfNoPlayerCountsInTheTablesOwnRecord) {
    m_table.Credit(kPirate, 2);
    m_table.Credit(kPirate, 250);  // a type beyond the categories counts in the last
    // Once its registration is gone, the same ship id counts like the pirate's: the table's own
    // record ends with two kills of type 2 and one in the last category.
    m_table.RemoveOwner(kPlayerShip);
    m_table.Credit(kPlayerShip, 2);

    EXPECT_EQ(m_table.OwnStatistics().kills, 3u);
    EXPECT_EQ(m_table.OwnStatistics().kills_by_type[2], 2u);
    EXPECT_EQ(m_table.OwnStatistics().kills_by_type[icScoreTable::kNumKillTypes - 1], 1u);
    EXPECT_EQ(m_table.Current().Count(), 0u) << "no record was made for the unknown";
}

TEST_F(ScoreTableTest, SimZeroIsTheLocalPlayerAndOthersResolveOnlyWhenOwned) {
    uint32_t player = 0;
    EXPECT_TRUE(m_table.ResolveID(0, player));
    EXPECT_EQ(player, kLocalPlayer);
    EXPECT_TRUE(m_table.ResolveID(kRemoteShip, player));
    EXPECT_EQ(player, kRemotePlayer);
    // A marker value, to show that a failed lookup returns false and leaves the output argument as
    // it was.
    player = 55;
    EXPECT_FALSE(m_table.ResolveID(kPirate, player));
    EXPECT_EQ(player, 55u);
}

TEST_F(ScoreTableTest, FlushScoreAddsTheCurrentGameToTheTotals) {
    // The reference writes straight into the table's current record, which stands in for the
    // events of a game.
    icScoreTable::cStats& current = m_table.CurrentStatistics(kLocalPlayer);
    current.shots_fired = 10;
    current.shots_hit = 4;
    current.score = 300;
    m_table.Credit(kPlayerShip, 1);
    m_table.FlushScore();
    // The record is looked up afresh after the flush, so the test does not rely on the earlier
    // reference. The second game's 5 shots must be added to the first game's 10, giving 15, while
    // the 4 hits stay as they were.
    m_table.CurrentStatistics(kLocalPlayer).shots_fired = 5;
    m_table.Credit(kPlayerShip, 1);
    m_table.FlushScore();

    EXPECT_EQ(m_table.CurrentStatistics(kLocalPlayer), icScoreTable::cStats());
    const icScoreTable::cStats* total = m_table.Totals().Find(kLocalPlayer);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->shots_fired, 15u);
    EXPECT_EQ(total->shots_hit, 4u);
    EXPECT_EQ(total->score, 300);
    EXPECT_EQ(total->kills_by_type[1], 2u);
}

TEST_F(ScoreTableTest, FlushingAShipsScoreTouchesOnlyItsPlayersRecord) {
    m_table.Credit(kPlayerShip, 1);
    m_table.Credit(kRemoteShip, 2);
    m_table.Credit(kPirate, 3);
    m_table.FlushScore(kPlayerShip);
    // The pirate has no player, so this flush has nothing to move and its kill must stay in the
    // table's own record.
    m_table.FlushScore(kPirate);

    EXPECT_EQ(m_table.CurrentStatistics(kLocalPlayer), icScoreTable::cStats());
    const icScoreTable::cStats* local_total = m_table.Totals().Find(kLocalPlayer);
    ASSERT_NE(local_total, nullptr);
    EXPECT_EQ(local_total->kills_by_type[1], 1u);
    EXPECT_EQ(m_table.CurrentStatistics(kRemotePlayer).kills, 1u) << "another player's game goes on";
    EXPECT_EQ(m_table.Totals().Find(kRemotePlayer), nullptr);
    EXPECT_EQ(m_table.OwnStatistics().kills, 1u);
}

TEST(ScoreTableRatingTest, EachScoreEarnsTheRatingOfItsBand) {
    EXPECT_STREQ(icScoreTable::Rating(-5), "statistics_rating_harmless");
    EXPECT_STREQ(icScoreTable::Rating(249), "statistics_rating_harmless");
    EXPECT_STREQ(icScoreTable::Rating(250), "statistics_rating_novice");
    EXPECT_STREQ(icScoreTable::Rating(50000), "statistics_rating_elite");
}

// Puts different data in the totals, the current records and the table's own record, so that a
// part left out or read in the wrong order shows up.
TEST_F(ScoreTableTest, StatisticsSurviveAStoreAndLoad) {
    m_table.Credit(kPlayerShip, 4);
    // This value does not fit in 32 bits, so a counter cut short on the way to the file would come
    // back different. The shift starts from a 64-bit one because shifting a plain int that far is
    // undefined.
    m_table.CurrentStatistics(kLocalPlayer).missiles_fired = uint64_t{1} << 40;
    m_table.Credit(kRemoteShip, 6);
    m_table.FlushScore();
    m_table.Credit(kPirate, 8);
    m_table.CurrentStatistics(kRemotePlayer).pirated_value = -12;

    TextSink sink;
    FcFileArchive store(&sink, FcArchive::eMode::Store);
    m_table.Serialise(store);
    ASSERT_FALSE(store.HasFailed());

    icScoreTable loaded;
    TextSource source(sink.Text());
    FcFileArchive load(&source, FcArchive::eMode::Load);
    loaded.Serialise(load);
    ASSERT_FALSE(load.HasFailed());
    // Loading must consume exactly what storing wrote, so bytes left over mean that the two sides
    // disagree.
    EXPECT_TRUE(load.IsEof());
    EXPECT_EQ(loaded.CurrentStatistics(kRemotePlayer).pirated_value, -12);
    EXPECT_EQ(loaded.Totals()[kLocalPlayer], m_table.Totals()[kLocalPlayer]);
    EXPECT_EQ(loaded.Totals()[kLocalPlayer].missiles_fired, uint64_t{1} << 40);
    EXPECT_EQ(loaded.Totals()[kRemotePlayer].kills_by_type[6], 1u);
    EXPECT_EQ(loaded.OwnStatistics().kills_by_type[8], 1u);

    // Big-endian, as every saved file: the first map's count leads.
    EXPECT_EQ(sink.Text().substr(0, 4), std::string("\0\0\0\2", 4));
}

TEST_F(ScoreTableTest, ACountTheDataCannotHoldLoadsNoRecords) {
    // A record count of two billion with one record's worth of bytes behind it.
    std::string bytes("\x7f\xff\xff\xff", 4);
    bytes.append(200, '\0');
    TextSource source(bytes);
    FcFileArchive load(&source, FcArchive::eMode::Load);
    // Gives the table a record before loading, so the count of zero below also shows that a failed
    // load does not keep the old records.
    m_table.Credit(kPlayerShip, 1);
    m_table.Serialise(load);
    EXPECT_TRUE(load.HasFailed());
    EXPECT_EQ(m_table.Current().Count(), 0u);
}

/// The ship that the player flies belongs to the local player without being registered, so that a single-player
/// game scores the player's kills.
class ScoreTablePlayerShipTest : public ShipFixture {
protected:
    // The player's pilot is held statically and would outlast the test. A derived destructor runs
    // before its base's, so the pointer is cleared before the ship fixture is torn down.
    ~ScoreTablePlayerShipTest() override { iiSim::SetPlayerPilot(nullptr); }

    icScoreTable m_table;
};

// Both ships come from the same template, both have pilots and neither is registered with the
// table. The one difference is which pilot is the player's, so that alone must decide who gets the
// kill.
TEST_F(ScoreTablePlayerShipTest, ThePlayersShipScoresForTheLocalPlayer) {
    m_table.SetLocalPlayer(kLocalPlayer);
    icShip& own = SpawnShip("ini:/ships/bare");
    icShip& other = SpawnShip("ini:/ships/bare");
    iiSim::SetPlayerPilot(&Fly(own));
    Fly(other);

    uint32_t player = 0;
    EXPECT_TRUE(m_table.ResolveID(own.ID(), player));
    EXPECT_EQ(player, kLocalPlayer);
    EXPECT_FALSE(m_table.ResolveID(other.ID(), player));

    m_table.Credit(own.ID(), 2);
    m_table.Credit(other.ID(), 2);
    EXPECT_EQ(m_table.CurrentStatistics(kLocalPlayer).kills_by_type[2], 1u);
    EXPECT_EQ(m_table.OwnStatistics().kills, 1u);
    m_table.FlushScore(own.ID());
    ASSERT_NE(m_table.Totals().Find(kLocalPlayer), nullptr);
    EXPECT_EQ(m_table.Totals().Find(kLocalPlayer)->kills, 1u);
}

}  // namespace
