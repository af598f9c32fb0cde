/*
 * Checks the state a career keeps: which instance is current, flags for places, objectives, ships
 * won and cargo, mail, and the talk shown by the comms. Saved parts are written through a store
 * archive into a text sink and read back from its bytes through a load archive, which reports bad
 * input by HasFailed. In the comms tests a conversation is created, then begun, then spoken in;
 * the comms take their speaker and their busy state from it, and a phrase runs out as the clock
 * moves on and Tick is called.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/utils/archive/FileArchive.h"
#include "game/career/Comms.h"
#include "game/career/EmailStore.h"
#include "game/career/Inventory.h"
#include "game/career/Loadout.h"
#include "game/career/Log.h"
#include "game/career/Objectives.h"
#include "game/career/SaveGame.h"
#include "game/career/ScoreTable.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/TextStreams.h"

namespace {

// The suite runs its one test for each type in Singletons. A type listed there needs a default
// constructor and static Create, Destroy and Instance functions.
template <typename T>
class CareerSingletonTest : public testing::Test {};

using Singletons =
    testing::Types<icLog, icScoreTable, icSaveGame, icObjectives, icComms, icInventory, icLoadout, icEmailStore>;
TYPED_TEST_SUITE(CareerSingletonTest, Singletons);

TYPED_TEST(CareerSingletonTest, CreateMakesOneInstanceAndDestroyEndsIt) {
    ASSERT_EQ(TypeParam::Instance(), nullptr);
    TypeParam::Create();
    TypeParam* created = TypeParam::Instance();
    ASSERT_NE(created, nullptr);
    TypeParam::Create();
    EXPECT_EQ(TypeParam::Instance(), created);
    // One Destroy undoes both Creates: the second Create found an instance and kept it, and calls
    // are not counted.
    TypeParam::Destroy();
    EXPECT_EQ(TypeParam::Instance(), nullptr);

    // One that the game builds itself is the instance while it lives, and Destroy leaves it alone.
    {
        TypeParam own;
        EXPECT_EQ(TypeParam::Instance(), &own);
        TypeParam::Destroy();
        EXPECT_EQ(TypeParam::Instance(), &own);
    }
    EXPECT_EQ(TypeParam::Instance(), nullptr);
}

TEST(SaveGameTest, EachBodyHasAFlagWordAndAClearWordLeavesNoRecord) {
    icSaveGame save;
    const FcString sol = "ini:/geography/sol";
    const FcString other = "ini:/geography/other";
    EXPECT_TRUE(save.IsKnown(sol, 3)) << "no record: known";

    save.SetHidden(sol, 3, true);
    save.SetDestroyed(sol, 3, true);
    // Known is stored the other way round, as an unknown flag, which is why a body with no record
    // counts as known.
    save.SetKnown(sol, 4, false);
    save.SetMapHidden(other, 3, true);
    EXPECT_EQ(save.Flags(sol, 3), icSaveGame::GF_Hidden | icSaveGame::GF_Destroyed);
    EXPECT_TRUE(save.IsHidden(sol, 3));
    EXPECT_FALSE(save.IsHiddenOnMap(sol, 3));
    EXPECT_TRUE(save.IsHiddenOnMap(other, 3));
    EXPECT_FALSE(save.IsKnown(sol, 4));
    EXPECT_EQ(save.Flags(sol, 4), uint32_t{icSaveGame::GF_Unknown});
    // Records go by geography and number together: sol 3, sol 4 and other 3. The two flags of sol
    // 3 share one record.
    EXPECT_EQ(save.GeographyRecordCount(), 3u);

    save.SetHidden(sol, 3, false);
    save.SetDestroyed(sol, 3, false);
    save.SetKnown(sol, 4, true);
    save.SetHidden(sol, 9, false);  // clearing what was never set makes nothing
    // Sol 3 and sol 4 have no flags left and lose their records; other 3 still has its map flag.
    EXPECT_EQ(save.GeographyRecordCount(), 1u);
    EXPECT_EQ(save.Flags(sol, 3), 0u);
}

TEST(SaveGameTest, ResetGeographyForgetsFlagsAndVisitsAndNoGameLoads) {
    icSaveGame save;
    save.SetDestroyed("a", 1, true);
    EXPECT_TRUE(save.SystemsVisited().Insert("a"));
    EXPECT_FALSE(save.SystemsVisited().Insert("a"));
    EXPECT_TRUE(save.SystemsVisited().Contains("a"));

    save.ResetGeography();
    EXPECT_EQ(save.GeographyRecordCount(), 0u);
    EXPECT_EQ(save.SystemsVisited().Count(), 0u);
    EXPECT_FALSE(save.LoadGame("quicksave"));
}

TEST(ObjectivesTest, KeepsOrderAndStatesAndDropsTheCompleted) {
    icObjectives objectives;
    objectives.AddToLog("a1_m01_reach_station");
    objectives.AddToLog("a1_m01_escort");
    objectives.AddToLog("a1_m02_survive");
    EXPECT_TRUE(objectives.SetState("a1_m01_reach_station", icObjectives::Succeeded));
    EXPECT_TRUE(objectives.SetState("a1_m02_survive", icObjectives::Failed));
    EXPECT_FALSE(objectives.SetState("a9_m99_none", icObjectives::Failed));
    objectives.AddToLog("a1_m02_survive");  // given again: current, in its place

    FcString name;
    // Starts as a state other than the one expected, so that a call that wrote nothing would show.
    icObjectives::eState state = icObjectives::Failed;
    ASSERT_EQ(objectives.Count(), 3u);
    ASSERT_TRUE(objectives.GetObjective(2, name, state));
    EXPECT_EQ(name, "a1_m02_survive");
    EXPECT_EQ(state, icObjectives::Current);
    EXPECT_FALSE(objectives.GetObjective(3, name, state));
    EXPECT_EQ(name, "a1_m02_survive") << "an index past the end leaves the outputs";

    objectives.RemoveCompleted();
    // Only the succeeded objective goes. The one that had failed was made current again by the
    // second AddToLog, so it stays.
    ASSERT_EQ(objectives.Count(), 2u);
    ASSERT_TRUE(objectives.GetObjective(0, name, state));
    EXPECT_EQ(name, "a1_m01_escort");
}

TEST(ObjectivesTest, SaveAndLoadAndRefuseAnUnknownState) {
    icObjectives objectives;
    objectives.AddToLog("a2_m05_find");
    objectives.AddToLog("a2_m05_return");
    objectives.SetState("a2_m05_return", icObjectives::Failed);
    TextSink sink;
    FcFileArchive store(&sink, FcArchive::eMode::Store);
    objectives.Serialise(store);

    icObjectives loaded;
    // The bytes are read while the store archive is still alive, so they have to be in the sink by
    // the time Serialise returns.
    TextSource source(sink.Text());
    FcFileArchive load(&source, FcArchive::eMode::Load);
    loaded.Serialise(load);
    ASSERT_FALSE(load.HasFailed());
    FcString name;
    icObjectives::eState state = icObjectives::Current;
    ASSERT_EQ(loaded.Count(), 2u);
    ASSERT_TRUE(loaded.GetObjective(1, name, state));
    EXPECT_EQ(name, "a2_m05_return");
    EXPECT_EQ(state, icObjectives::Failed);

    // The second record's state made 7.
    std::string bytes = sink.Text();
    // The last byte of the data belongs to the last state written, so changing it leaves the first
    // record whole.
    bytes[bytes.size() - 1] = 7;
    TextSource bad(bytes);
    FcFileArchive bad_load(&bad, FcArchive::eMode::Load);
    loaded.Serialise(bad_load);
    EXPECT_TRUE(bad_load.HasFailed());
    // The object still held two objectives from the good load. A count of one means that loading
    // replaces the old list and that the record before the bad one is kept.
    EXPECT_EQ(loaded.Count(), 1u);
}

TEST(InventoryTest, ShipsWonAreBitsAndRangesFindTheFirstContainer) {
    icInventory inventory;
    inventory.SetGot(icInventory::S_Tug, true);
    inventory.SetGot(icInventory::S_GreySkua, true);
    EXPECT_FALSE(inventory.GotCommandSection());
    EXPECT_TRUE(inventory.GotTug());
    EXPECT_TRUE(inventory.GotGreySkua());
    inventory.SetGot(icInventory::S_Tug, false);
    EXPECT_FALSE(inventory.GotTug());

    EXPECT_EQ(inventory.CategoryContaining(4), -1);
    inventory.AddCategory({0, 9});
    inventory.AddCategory({5, 20});
    inventory.AddSuperSet({1, 1});
    // Both ranges include 9, and the first one added wins; 10 lies only in the second. The ends
    // belong to the range: 9 is the last of the first, and 21 is one past the second.
    EXPECT_EQ(inventory.CategoryContaining(9), 0);
    EXPECT_EQ(inventory.CategoryContaining(10), 1);
    EXPECT_EQ(inventory.CategoryContaining(21), -1);
    EXPECT_EQ(inventory.SuperSetContaining(1), 0);
    EXPECT_EQ(inventory.SuperSetContaining(0), -1);

    EXPECT_EQ(inventory.FindCargoType(3), nullptr);
    inventory.AddCargo({"cargo_ore", 3, 12, false});
    ASSERT_NE(inventory.FindCargoType(3), nullptr);
    EXPECT_EQ(inventory.FindCargoType(3)->Name(), "cargo_ore");
    EXPECT_EQ(inventory.FindCargoType(3)->Value(), 12);
    EXPECT_FALSE(inventory.FindCargoType(3)->PlayerSystem());
    EXPECT_EQ(inventory.TradeCount(), 0u);
    EXPECT_EQ(inventory.NthTrade(0), nullptr);
    inventory.AddTrade({icTrade::CC_Category, 1});
    ASSERT_NE(inventory.NthTrade(0), nullptr);
    EXPECT_EQ(inventory.NthTrade(0)->CargoClass(), icTrade::CC_Category);
    EXPECT_EQ(inventory.NthTrade(0)->CargoWanted(), 1);
}

TEST(InventoryTest, TheShipsWonSurviveASave) {
    icInventory inventory;
    inventory.SetGot(icInventory::S_HeavyCorvette, true);
    TextSink sink;
    FcFileArchive store(&sink, FcArchive::eMode::Store);
    inventory.Serialise(store);

    icInventory loaded;
    TextSource source(sink.Text());
    FcFileArchive load(&source, FcArchive::eMode::Load);
    loaded.Serialise(load);
    EXPECT_FALSE(load.HasFailed());
    EXPECT_TRUE(loaded.GotHeavyCorvette());
    EXPECT_FALSE(loaded.GotFastAttackShip());
}

TEST(EmailStoreTest, SavesAnEmptyBoxAndRefusesAFullOne) {
    icEmailStore store;
    TextSink sink;
    FcFileArchive out(&sink, FcArchive::eMode::Store);
    store.Serialise(out);
    EXPECT_EQ(sink.Text(), std::string(4, '\0'));

    // The length has to be given, since a string made from the bare literal would end at its first
    // zero byte. A last byte of 1 in place of 0 is enough to make the load fail.
    TextSource full(std::string("\0\0\0\1", 4));
    FcFileArchive in(&full, FcArchive::eMode::Load);
    store.Serialise(in);
    EXPECT_TRUE(in.HasFailed());
}

TEST(CommsTest, IsIdleWithoutALineAndKeepsWhatTheScreensSet) {
    icComms comms;
    comms.CreateHeads(icComms::DM_Flight);
    comms.SetPaused(true);
    comms.SetLockedDown(true);
    EXPECT_TRUE(comms.HeadsCreated());
    EXPECT_EQ(comms.DisplayMode(), uint32_t{icComms::DM_Flight});
    EXPECT_TRUE(comms.IsPaused());
    EXPECT_TRUE(comms.IsLockedDown());
    EXPECT_FALSE(comms.IsBusy());
    EXPECT_FALSE(comms.IsResponding());
    EXPECT_EQ(comms.ConversationSimID(), 0u);
    comms.DestroyHeads();
    EXPECT_FALSE(comms.HeadsCreated());
}

// The comms are a member of the derived fixture, so they are built after the ship fixture's own
// members and destroyed before them.
class CommsConversationTest : public ShipFixture {
protected:
    icComms m_comms;
};

TEST_F(CommsConversationTest, LinesJoinTheCurrentConversationAndNameItsSpeaker) {
    EXPECT_EQ(m_comms.CurrentConversation(), nullptr);
    EXPECT_EQ(m_comms.Speaker(), "");
    EXPECT_EQ(m_comms.SpeakerShip(), nullptr);

    icShip& wingman = SpawnShip("ini:/ships/bare");
    icConversation* chat = m_comms.CreateConversation(0, false);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(m_comms.CurrentConversation(), nullptr) << "only Begin makes it current";
    chat->Begin();
    chat->Say(wingman.ID(), "Alpha", "Form up", false);
    // A speaker number of 0 stands for no sim: the name is still given, but no ship is found for
    // it.
    chat->Say(0, "***", "hello", false);
    EXPECT_EQ(m_comms.CurrentConversation(), chat);
    ASSERT_EQ(chat->Lines().Count(), 2u);
    EXPECT_EQ(chat->Lines()[0].text, "Form up");
    EXPECT_EQ(m_comms.Speaker(), "***");
    EXPECT_EQ(m_comms.SpeakerShip(), nullptr) << "no sim spoke last";

    chat->Say(wingman.ID(), "Alpha", "On your wing", false);
    EXPECT_EQ(m_comms.Speaker(), "Alpha");
    EXPECT_EQ(m_comms.SpeakerShip(), &wingman);
    EXPECT_TRUE(m_comms.IsBusy()) << "the last line shows";

    // Beginning a second conversation makes it the current one, and the number reported is the one
    // it was created with. Abort(true) leaves no current conversation, so speaker and number fall
    // back to nothing.
    icConversation* hail = m_comms.CreateConversation(wingman.ID(), false);
    hail->Begin();
    EXPECT_EQ(m_comms.ConversationSimID(), wingman.ID());
    m_comms.Abort(true);
    EXPECT_EQ(m_comms.CurrentConversation(), nullptr);
    EXPECT_EQ(m_comms.ConversationSimID(), 0u);
    EXPECT_EQ(m_comms.Speaker(), "");
}

TEST_F(CommsConversationTest, AConversationKeepsItsLatestLinesByCountAndByBytes) {
    icConversation* chat = m_comms.CreateConversation(0, false);
    chat->Begin();
    const FcString long_text(std::string(64 * 1024, 'x'));
    struct sCase {
        const char* what;
        FcString text;
        uint32_t most_lines;
    };
    // In the second case name and text are both cut to kMaxLineLength, so a full line costs twice
    // that, and the byte limit divided by it gives the lines that fit. Uncut, 5000 such lines
    // would take about 625 MiB.
    const sCase cases[] = {
        {"short lines, by count", "hello", icConversation::kMaxLines},
        {"long lines, by bytes", long_text, icConversation::kMaxBytes / (2 * icConversation::kMaxLineLength)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases speak in the same conversation, so the long lines also have to push out the
        // short ones left by the first.
        for (uint32_t i = 0; i < 5000; ++i)
            chat->Say(0, FcString::Formatted("Pilot%u", i) + c.text, FcString::Formatted("%u ", i) + c.text, false);
        EXPECT_EQ(chat->Lines().Count(), c.most_lines);
        EXPECT_LE(chat->Bytes(), icConversation::kMaxBytes);
        // Bytes is compared with a fresh sum, since a total that missed a cut or a dropped line
        // would drift from the text held.
        uint32_t bytes = 0;
        for (const icConversation::sLine& line : chat->Lines()) {
            EXPECT_LE(line.text.Length(), icConversation::kMaxLineLength);
            bytes += line.name.Length() + line.text.Length();
        }
        EXPECT_EQ(bytes, chat->Bytes());
        // The newest is the one on show, and the oldest went.
        EXPECT_EQ(chat->Lines().Last().text.Left(5), "4999 ");
        EXPECT_EQ(m_comms.Speaker().Left(9), "Pilot4999");
    }
}

TEST_F(CommsConversationTest, ALineShowsForItsTimeExceptWhilePausedAndUntilAborted) {
    icConversation* chat = m_comms.CreateConversation(0, false);
    chat->Say(0, "Alpha", "unheard", false);
    EXPECT_FALSE(m_comms.IsBusy()) << "a conversation not begun shows nothing";
    chat->Begin();
    const FcString text = "Break left";
    chat->Say(0, "Alpha", text, false);
    ASSERT_TRUE(m_comms.IsBusy());
    const float shown = icComms::kPhraseLeastSeconds + icComms::kPhraseSecondsPerCharacter * float(text.Length());
    // The time of a ten-character phrase in whole frames, rounded up. If it lasted 10.4 frames
    // this would be 11: after 10 ticks it still shows, after 12 it is gone. The one tick more than
    // needed leaves room for rounding in the float sums.
    const int frames = int(std::ceil(shown / kFrameSeconds));
    m_comms.SetPaused(true);
    // Twice the phrase's time passes while paused, and none of it counts towards the phrase.
    for (int i = 0; i < 2 * frames; ++i) {
        clock.RunFrames(1, kFrame);
        m_comms.Tick();
    }
    EXPECT_TRUE(m_comms.IsBusy()) << "paused comms keep the phrase";
    m_comms.SetPaused(false);
    for (int i = 0; i + 1 < frames; ++i) {
        clock.RunFrames(1, kFrame);
        m_comms.Tick();
    }
    EXPECT_TRUE(m_comms.IsBusy());
    for (int i = 0; i < 2; ++i) {
        clock.RunFrames(1, kFrame);
        m_comms.Tick();
    }
    EXPECT_FALSE(m_comms.IsBusy());
    EXPECT_EQ(m_comms.Speaker(), "Alpha") << "the conversation stays after its phrase";

    chat->Say(0, "Alpha", text, false);
    EXPECT_TRUE(m_comms.IsBusy());
    m_comms.Abort(false);
    EXPECT_FALSE(m_comms.IsBusy());
}

}  // namespace
