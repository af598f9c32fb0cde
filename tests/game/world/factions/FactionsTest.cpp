/*
 * Checks how feelings between factions are banded, clamped and worsened, how a table of 55
 * allegiance slots follows its factions, and what a save holds and gives back. The fixture makes a
 * set before a test body and destroys it afterwards, and the tests reach it through the one shared
 * instance. For the save format, bytes built by hand are compared with what Serialise writes, or
 * fed to it whole or damaged. Destroying a set deletes its ordinary factions, so their pointers
 * are dead after Renew, while threshold settings outlive the set.
 */
#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/object/Value.h"
#include "game/world/factions/Factions.h"
#include "tests/support/TextStreams.h"

namespace {

/// Saved bytes, written out field by field as a save file holds them: big-endian.
class SaveBytes {
public:
    // Returns the object so that fields chain in the order they are stored. The shift binds
    // tighter than the mask, so 9 goes out as 00 00 00 09 whatever the byte order of the machine.
    SaveBytes& Word(uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            m_bytes += static_cast<char>(value >> shift & 0xFF);
        return *this;
    }
    // The bits are stored unchanged, so 0.5 becomes the word 0x3F000000.
    SaveBytes& Float(float value) { return Word(std::bit_cast<uint32_t>(value)); }
    // A name is a length word with its top bit set, then the characters and a terminator that the
    // length counts: "Pirates" gives 0x80000008 and eight bytes. An empty name is a single zero
    // word with no terminator.
    SaveBytes& Name(const std::string& name) {
        if (name.empty())
            return Word(0);
        Word(static_cast<uint32_t>(name.size() + 1) | 0x80000000u);
        m_bytes += name;
        m_bytes += '\0';
        return *this;
    }
    /// A record with every feeling zero but the one towards its own allegiance.
    SaveBytes& Record(const std::string& name, IeAllegiance allegiance) {
        Name(name).Word(icFaction::kFeelingCount);
        // An allegiance outside the table, such as 200 or -1, matches no index, so such a record
        // has only zero feelings.
        for (uint32_t index = 0; index < icFaction::kFeelingCount; ++index)
            Float(static_cast<IeAllegiance>(index) == allegiance ? 1.0f : 0.0f);
        return Word(static_cast<uint32_t>(allegiance));
    }
    /// No name, no feelings, and the slot's own number as the allegiance.
    SaveBytes& EmptyRecord(IeAllegiance slot) {
        Name("").Word(icFaction::kFeelingCount);
        for (uint32_t index = 0; index < icFaction::kFeelingCount; ++index)
            Float(0.0f);
        return Word(static_cast<uint32_t>(slot));
    }
    const std::string& Text() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Of the 55 slots, 0 belongs to the neutral faction and 8 is left out, and neither is saved, which
// leaves 53.
constexpr uint32_t kStoredRecords = 53;
/// An empty name, the count, 55 feelings and the allegiance.
constexpr size_t kEmptyRecordSize = 4 + 4 + 4 * 55 + 4;

// The helpers are static because they work on the shared instance and keep nothing in the fixture.
// A test that destroys the set makes another before it ends.
class FactionsTest : public testing::Test {
protected:
    void SetUp() override { icFactions::Create(); }
    void TearDown() override { icFactions::Destroy(); }

    /// A fresh set, made the way the master screens make it.
    static void Renew() {
        // The old set has to go first, as there is one shared instance. One test calls this after
        // deleting the instance itself, so Destroy must also cope with there being none.
        icFactions::Destroy();
        icFactions::Create();
    }

    static icFactions& Factions() { return *icFactions::Instance(); }

    static std::string Save() {
        TextSink sink;
        FcFileArchive archive(&sink, FcArchive::eMode::Store);
        Factions().Serialise(archive);
        // A failed store is reported here, so that a test comparing the bytes does not show only a
        // puzzling mismatch.
        EXPECT_FALSE(archive.HasFailed());
        return sink.Text();
    }
    /// Whether the archive held all that the factions read.
    static bool Load(const std::string& bytes) {
        TextSource source(bytes);
        FcFileArchive archive(&source, FcArchive::eMode::Load);
        // Loading replaces the factions that the set held. A false result does not mean that
        // nothing was loaded: whole records read before the failure stay in the table.
        Factions().Serialise(archive);
        return !archive.HasFailed();
    }
    /// The factions in the table, other than the neutral one.
    static std::vector<icFaction*> Listed() {
        std::vector<icFaction*> listed;
        // Empty slots come back as null and have to be skipped. A faction of allegiance 8 is
        // missing from this list even when it exists.
        for (icFaction* faction : Factions().Factions()) {
            if (faction && faction != &Factions().NeutralFaction())
                listed.push_back(faction);
        }
        return listed;
    }
};

TEST_F(FactionsTest, FeelingsFallIntoBandsThatTakeInTheirUpperBoundary) {
    // Each boundary belongs to the lower band: -0.6 is still Hate and -0.59 is already Dislike,
    // just as 0.6 is Like and 0.61 is Love.
    const std::pair<float, icFactions::eFeelingType> cases[] = {
        {-1.0f, icFactions::Hate},    {-0.6f, icFactions::Hate},   {-0.59f, icFactions::Dislike},
        {-0.2f, icFactions::Dislike}, {0.0f, icFactions::Neutral}, {0.2f, icFactions::Neutral},
        {0.21f, icFactions::Like},    {0.6f, icFactions::Like},    {0.61f, icFactions::Love},
    };
    for (const auto& [feeling, type] : cases)
        EXPECT_EQ(icFactions::FeelingType(feeling), type) << feeling;

    // A level is the middle of its band, so Hate, from -1 to -0.6, gives -0.8. The type doubles as
    // the index here, which needs Hate to be 0 and Love 4.
    const float levels[] = {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f};
    for (int32_t type = icFactions::Hate; type <= icFactions::Love; ++type)
        EXPECT_FLOAT_EQ(icFactions::FeelingLevel(static_cast<icFactions::eFeelingType>(type)), levels[type]);
    // 5 is one past Love, and a type outside the bands counts as neutral.
    EXPECT_EQ(icFactions::FeelingLevel(static_cast<icFactions::eFeelingType>(5)), 0.0f);
}

TEST_F(FactionsTest, ThresholdSettingsTakeEffectWithTheNextSet) {
    Factions().SetProperty("hate_dislike", FcValue(-0.9f));
    // The running set keeps its old boundary of -0.6, so -0.8 is still Hate until the set is
    // renewed.
    EXPECT_EQ(icFactions::FeelingType(-0.8f), icFactions::Hate);
    Renew();
    EXPECT_EQ(icFactions::FeelingType(-0.8f), icFactions::Dislike);
    // The level follows the moved boundary: halfway between -1 and -0.9.
    EXPECT_FLOAT_EQ(icFactions::FeelingLevel(icFactions::Hate), -0.95f);

    // The setting survives the set it was made on, so it must be put back and taken up by a new
    // set, or later tests would run with the wrong bands.
    Factions().SetProperty("hate_dislike", FcValue(-0.6f));
    Renew();
    EXPECT_EQ(icFactions::FeelingType(-0.8f), icFactions::Hate);
}

TEST_F(FactionsTest, ANewFactionLovesItselfAndFeelsNeutralTowardsTheRest) {
    icFaction* pirates = Factions().CreateFaction("Pirates", 3);
    icFaction* police = Factions().CreateFaction("Police", 4);
    EXPECT_EQ(pirates->Feeling(pirates->FactionID()), 1.0f);
    EXPECT_EQ(pirates->Feeling(police->FactionID()), 0.0f);
    EXPECT_EQ(pirates->Feeling(Factions().NeutralFaction().FactionID()), 0.0f);

    // Feelings are clamped to the range -1 to 1, so 3 is stored as 1 and -7.5 as -1.
    pirates->SetFeeling(police->FactionID(), 3.0f);
    EXPECT_EQ(pirates->Feeling(police->FactionID()), 1.0f);
    pirates->SetFeeling(police->FactionID(), -7.5f);
    EXPECT_EQ(pirates->Feeling(police->FactionID()), -1.0f);
    EXPECT_EQ(police->Feeling(pirates->FactionID()), 0.0f) << "feelings are one way";

    icFaction& neutral = Factions().NeutralFaction();
    // The neutral faction ignores attempts to give it a feeling.
    neutral.SetFeeling(police->FactionID(), -1.0f);
    EXPECT_EQ(neutral.Feeling(police->FactionID()), 0.0f);
}

TEST_F(FactionsTest, WhatIsNoFactionIsFeltNeutrallyAndLeavesFeelingsAlone) {
    icFaction* pirates = Factions().CreateFaction("Pirates", 3);
    icFaction* rogue = Factions().CreateFaction("Rogue", 200);
    // Only the identifier is kept, because the faction is deleted on the next line.
    const uint32_t gone = Factions().CreateFaction("Gone", 5)->FactionID();
    delete icFactions::FindFaction(gone);

    // Four ways of not being a faction in the table: a deleted one, one whose allegiance of 200
    // has no slot, the identifier of the set itself, and zero.
    for (const uint32_t id : {gone, rogue->FactionID(), Factions().ID(), 0u}) {
        pirates->SetFeeling(id, -1.0f);
        pirates->AdjustFeeling(id, -4.0f);
        EXPECT_EQ(pirates->Feeling(id), 0.0f) << id;
    }
    EXPECT_EQ(pirates->Feeling(pirates->FactionID()), 1.0f);
    EXPECT_EQ(rogue->Feeling(rogue->FactionID()), 0.0f) << "it has no feeling for its own allegiance";
}

TEST_F(FactionsTest, AdjustingOnlyEverWorsensAFeelingBetweenOrdinaryFactions) {
    // From a feeling of 0, a delta of -2 costs 0.5 and -4 costs 1; -9 stops at the lower limit. A
    // positive delta or a NaN changes nothing.
    const std::pair<float, float> cases[] = {
        {-2.0f, -0.5f}, {-4.0f, -1.0f}, {-9.0f, -1.0f}, {2.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    icFaction* pirates = Factions().CreateFaction("Pirates", 3);
    icFaction* police = Factions().CreateFaction("Police", 4);
    for (const auto& [delta, feeling] : cases) {
        // Adjustments build on the current feeling, so it is reset before the next case.
        pirates->SetFeeling(police->FactionID(), 0.0f);
        pirates->AdjustFeeling(police->FactionID(), delta);
        EXPECT_FLOAT_EQ(pirates->Feeling(police->FactionID()), feeling) << delta;
    }
    // The loss depends on the starting feeling as well: -2 takes 0 down by 0.5, but takes 0.5 down
    // by 0.75, to -0.25.
    pirates->SetFeeling(police->FactionID(), 0.5f);
    pirates->AdjustFeeling(police->FactionID(), -2.0f);
    EXPECT_FLOAT_EQ(pirates->Feeling(police->FactionID()), -0.25f);

    // Neither side of a pair that includes the neutral faction can be adjusted.
    icFaction& neutral = Factions().NeutralFaction();
    pirates->AdjustFeeling(neutral.FactionID(), -4.0f);
    neutral.AdjustFeeling(pirates->FactionID(), -4.0f);
    EXPECT_EQ(pirates->Feeling(neutral.FactionID()), 0.0f);
    EXPECT_EQ(neutral.Feeling(pirates->FactionID()), 0.0f);
}

TEST_F(FactionsTest, TheTableFollowsFactionsThatComeGoAndChangeAllegiance) {
    icFaction& neutral = Factions().NeutralFaction();
    EXPECT_EQ(Factions().FindFactionByAllegiance(5), &neutral);
    icFaction* traders = Factions().CreateFaction("Traders", 5);
    EXPECT_EQ(Factions().FindFactionByAllegiance(5), traders);

    // Changing allegiance must both empty the old slot and fill the new one. An empty slot answers
    // with the neutral faction, not null.
    traders->SetAllegiance(6);
    EXPECT_EQ(Factions().FindFactionByAllegiance(5), &neutral);
    EXPECT_EQ(Factions().FindFactionByAllegiance(6), traders);

    delete traders;
    EXPECT_EQ(Factions().FindFactionByAllegiance(6), &neutral);

    Factions().CreateFaction("Rogue", 200);
    // 55 is the first number past the table. 200 gives the neutral faction although a faction with
    // that allegiance exists.
    for (const uint32_t allegiance : {55u, 200u, 0xFFFFFFFFu})
        EXPECT_EQ(Factions().FindFactionByAllegiance(allegiance), &neutral) << allegiance;
}

TEST_F(FactionsTest, TheListLeavesOutAllegianceEightAndShowsEmptySlots) {
    icFaction* eighth = Factions().CreateFaction("Eighth", 8);
    icFaction* ninth = Factions().CreateFaction("Ninth", 9);
    const FcList<icFaction*> listed = Factions().Factions();
    ASSERT_EQ(listed.Count(), 54u);
    // Copied to a vector to be indexed. With slot 8 left out, later slots move down by one, so the
    // ninth faction is at index 8 and 55 slots give 54 entries.
    const std::vector<icFaction*> entries(listed.begin(), listed.end());
    EXPECT_EQ(entries[0], &Factions().NeutralFaction());
    EXPECT_EQ(entries[1], nullptr);
    EXPECT_EQ(entries[8], ninth);
    EXPECT_EQ(std::ranges::count(entries, eighth), 0);
    EXPECT_EQ(Factions().FindFactionByAllegiance(8), eighth);
    EXPECT_EQ(icFactions::Count(), 55u);
}

TEST_F(FactionsTest, FactionsAreFoundByIdentifierAndByName) {
    icFaction* pirates = Factions().CreateFaction("Pirates", 3);
    EXPECT_EQ(icFactions::FindFaction(pirates->FactionID()), pirates);
    EXPECT_EQ(icFactions::FindFaction("Pirates"), pirates);
    EXPECT_EQ(icFactions::FindFaction("Neutral"), &Factions().NeutralFaction());
    // The set has an identifier too, but it is not a faction, so the search must check what kind
    // of object it finds.
    EXPECT_EQ(icFactions::FindFaction(Factions().ID()), nullptr);
    EXPECT_EQ(icFactions::FindFaction("Nobody"), nullptr);
}

TEST_F(FactionsTest, NoFactionStandsForTheNeutralOneWhileThereIsASet) {
    icFaction* pirates = Factions().CreateFaction("Pirates", 3);
    EXPECT_EQ(icFactions::FactionOrNeutral(pirates), pirates);
    // The casts choose between the const and the non-const overload, which a bare nullptr would
    // leave ambiguous.
    EXPECT_EQ(icFactions::FactionOrNeutral(static_cast<const icFaction*>(nullptr)), &Factions().NeutralFaction());
    icFactions::Destroy();
    EXPECT_EQ(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)), nullptr);
    icFactions::Create();
}

TEST_F(FactionsTest, DestroyingASetDeletesEveryFactionButTheNeutralOnes) {
    const uint32_t pirates = Factions().CreateFaction("Pirates", 3)->FactionID();
    // A second set beside the shared one. Destroying it also deletes factions created through the
    // other, but leaves the other's neutral faction alone; its own neutral one goes with it.
    auto other = std::make_unique<icFactions>();
    const uint32_t other_neutral = other->NeutralFaction().FactionID();
    other.reset();
    EXPECT_EQ(icFactions::FindFaction(pirates), nullptr);
    EXPECT_EQ(icFactions::FindFaction(other_neutral), nullptr);
    EXPECT_EQ(Factions().FindFactionByAllegiance(3), &Factions().NeutralFaction());
    EXPECT_EQ(icFactions::FindFaction(Factions().NeutralFaction().FactionID()), &Factions().NeutralFaction());

    // Deleting the instance directly must clear the shared pointer as well, or Renew would go on
    // to destroy a dead object.
    delete icFactions::Instance();
    EXPECT_EQ(icFactions::Instance(), nullptr);
    Renew();
}

TEST_F(FactionsTest, ThePrefixIsTheLocalisedName) {
    // The field is in lower case and the faction's name is not, so the lookup has to bridge the
    // difference. The text table is shared, hence the removal at the end.
    FcLocalisedText::Instance().AddField("pirates", "Reaver Clans");
    EXPECT_EQ(Factions().CreateFaction("Pirates", 3)->FactionPrefix(), "Reaver Clans");
    FcLocalisedText::Instance().RemoveField("pirates");
}

TEST_F(FactionsTest, AnEmptySetSavesFiftyThreeEmptyRecordsInSlotOrder) {
    SaveBytes expected;
    for (IeAllegiance slot = 1; slot < 55; ++slot) {
        if (slot != 8)
            expected.EmptyRecord(slot);
    }
    const std::string saved = Save();
    // 53 records of 232 bytes make 12296.
    EXPECT_EQ(saved.size(), kStoredRecords * kEmptyRecordSize);
    // Slot 9, the eighth record, ends with its own number.
    EXPECT_EQ(saved.substr(8 * kEmptyRecordSize - 4, 4), std::string("\0\0\0\x09", 4));
    EXPECT_EQ(saved, expected.Text());

    EXPECT_TRUE(Load(saved));
    EXPECT_TRUE(Listed().empty());
}

TEST_F(FactionsTest, SavedFactionsComeBackWithTheirNamesFeelingsAndAllegiances) {
    icFaction* pirates = Factions().CreateFaction("Pirates", 3);
    // 54 is the last slot, so this also checks the end of the table. The faction in slot 8 is
    // there to be left out of the save.
    icFaction* police = Factions().CreateFaction("Police", 54);
    Factions().CreateFaction("Eighth", 8);
    pirates->SetFeeling(police->FactionID(), -0.75f);
    police->SetFeeling(pirates->FactionID(), -1.0f);
    const std::string saved = Save();
    EXPECT_EQ(saved.size(), kStoredRecords * kEmptyRecordSize + 8 + 7) << "two names, with their terminators";

    Renew();
    // Occupies the slot that the saved Pirates need, to show that loading clears the table first.
    Factions().CreateFaction("Stale", 3);
    ASSERT_TRUE(Load(saved));
    const std::vector<icFaction*> listed = Listed();
    ASSERT_EQ(listed.size(), 2u);
    icFaction* loaded_pirates = Factions().FindFactionByAllegiance(3);
    icFaction* loaded_police = Factions().FindFactionByAllegiance(54);
    EXPECT_EQ(loaded_pirates->Name(), "Pirates");
    EXPECT_EQ(loaded_police->Name(), "Police");
    // The factions have been created anew, so feelings cannot be tied to the old identifiers; they
    // are stored by allegiance. This one was read before the faction it concerns existed.
    EXPECT_FLOAT_EQ(loaded_pirates->Feeling(loaded_police->FactionID()), -0.75f);
    EXPECT_FLOAT_EQ(loaded_police->Feeling(loaded_pirates->FactionID()), -1.0f);
    EXPECT_EQ(loaded_pirates->Feeling(loaded_pirates->FactionID()), 1.0f);
    EXPECT_EQ(icFactions::FindFaction("Stale"), nullptr);
    EXPECT_EQ(icFactions::FindFaction("Eighth"), nullptr);
    EXPECT_EQ(Factions().NeutralFaction().Name(), "Neutral");
}

// Worked out by hand: a record of "Ab", two feelings (0.5 and -1) and allegiance 3, and then the save ends.
TEST_F(FactionsTest, ACutOffSaveKeepsTheWholeRecordsBeforeTheCut) {
    // The length is given because the text contains zero bytes. The pieces are split so that a
    // hexadecimal escape does not swallow the letter after it, as \x03 would the A of "Ab". The
    // second name promises three bytes but the save ends after two.
    const std::string bytes(
        "\x80\0\0\x03"
        "Ab\0"
        "\0\0\0\x02"
        "\x3F\0\0\0"
        "\xBF\x80\0\0"
        "\0\0\0\x03"
        "\x80\0\0\x03"
        "Cd",
        29);
    EXPECT_FALSE(Load(bytes));
    const std::vector<icFaction*> listed = Listed();
    ASSERT_EQ(listed.size(), 1u);
    icFaction* ab = listed[0];
    EXPECT_EQ(ab->Name(), "Ab");
    // The record came first but belongs in slot 3: the stored allegiance decides the slot, not the
    // position.
    EXPECT_EQ(ab->Allegiance(), 3);
    // The first stored feeling is for allegiance 0, the neutral faction, and the second for
    // allegiance 1, which gets its faction only below.
    EXPECT_EQ(ab->Feeling(Factions().NeutralFaction().FactionID()), 0.5f);
    icFaction* other = Factions().CreateFaction("Other", 1);
    EXPECT_EQ(ab->Feeling(other->FactionID()), -1.0f);
    icFaction* far = Factions().CreateFaction("Far", 54);
    EXPECT_EQ(ab->Feeling(far->FactionID()), 0.0f) << "feelings the record lacks are kept, at 0";
    EXPECT_EQ(icFactions::FindFaction("Cd"), nullptr);
}

TEST_F(FactionsTest, AHostileSaveLoadsWhatItCanAndNothingElse) {
    SaveBytes rogue_allegiances;
    rogue_allegiances.Record("Rogue", 200).Record("Good", 2).Record("Negative", -1);
    // Fills up to the full 53 records, so the load succeeds and the two bad allegiances are
    // dropped without counting as a failure.
    for (uint32_t record = 3; record < kStoredRecords; ++record)
        rogue_allegiances.EmptyRecord(static_cast<IeAllegiance>(record));
    EXPECT_TRUE(Load(rogue_allegiances.Text()));
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Factions().FindFactionByAllegiance(2)->Name(), "Good");
    EXPECT_EQ(icFactions::FindFaction("Rogue"), nullptr);
    EXPECT_EQ(icFactions::FindFaction("Negative"), nullptr);

    SaveBytes huge_count;
    // The count claims over two thousand million feelings while eight bytes follow. The load has
    // to fail without keeping the record, yet keep the whole one before it.
    huge_count.Record("Good", 2).Name("Huge").Word(0x80000000u).Float(0.5f).Word(4);
    EXPECT_FALSE(Load(huge_count.Text()));
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Factions().FindFactionByAllegiance(2)->Name(), "Good");
    EXPECT_EQ(icFactions::FindFaction("Huge"), nullptr);

    SaveBytes many_feelings;
    // Five feelings more than there are slots, with the only non-zero one at the very end, index
    // 59.
    many_feelings.Name("Many").Word(60);
    for (uint32_t index = 0; index < 60; ++index)
        many_feelings.Float(index == 59 ? -1.0f : 0.0f);
    many_feelings.Word(7);
    // The load fails because the save ends after one record, not because of the long list; that
    // record is kept.
    EXPECT_FALSE(Load(many_feelings.Text()));
    ASSERT_EQ(Listed().size(), 1u);
    // The name adds five bytes and the extra feelings twenty. The save has to come before "Late"
    // is created, whose name would add five more.
    EXPECT_EQ(Save().size(), kStoredRecords * kEmptyRecordSize + 5 + 5 * 4) << "all 60 feelings are kept";
    icFaction* many = Factions().FindFactionByAllegiance(7);
    EXPECT_EQ(many->Name(), "Many");
    // Slot 54 reads its own zero, so the -1 stored beyond the table has not spilled into it.
    EXPECT_EQ(many->Feeling(Factions().CreateFaction("Late", 54)->FactionID()), 0.0f);
}

}  // namespace
