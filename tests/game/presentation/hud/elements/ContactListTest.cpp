/*
 * Checks the two panels fed by the player's sensor: the contact list, with its scrolling, thumb
 * and fixed text columns, and the orb, with its count and blips. Both belong to the fixture's HUD
 * and read the same contacts. A test runs a sensor pass over the first few ships, may choose a
 * target, and then calls Frame before it looks at the panels or at the recorded draws. The tests
 * of row text call static functions and need no frame.
 */
#include <gtest/gtest.h>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/presentation/hud/elements/ContactList.h"
#include "game/presentation/hud/elements/OrbRadar.h"
#include "game/sims/systems/Sensor.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"
#include "tests/game/support/SensedContact.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"

namespace {

/// Seven fighters ahead of the player's, in the sensor's view of both sensor panels.
class SensorPanelsTest : public ElementFixture {
protected:
    SensorPanelsTest() {
        // Each ship is farther off than the one before, from about 814 m to about 1408 m, so a
        // ship's index is also its place in a list sorted by distance.
        for (int i = 0; i < 7; ++i) {
            ships.push_back(&SpawnShip("ini:/ships/fighter", {double(i) * 50 - 150, 0, 800 + double(i) * 100}));
            ships.back()->SetName(FcString::Formatted("raider %d", i));
        }
    }
    // Runs one whole pass; count must not exceed the number of ships.
    void SenseFirst(size_t count) {
        contacts.PreProcess();
        for (size_t i = 0; i < count; ++i)
            contacts.Process(SensedContact(*ships[i], player));
        contacts.PostProcess();
    }
    /// The vertices of the contact list's thumb: the one untextured strip of four.
    static std::vector<FcRenderTypes::sVertex> Thumb() {
        for (const auto& draw : Draws()) {
            if (draw.type == FcGraphicsEngine::PT_TriangleStrip && draw.vertices.size() == 4 &&
                draw.state.texture.IsEmpty() && draw.vertices[0].x == 3)
                return draw.vertices;
        }
        // Empty when no thumb was drawn, which is what the test with six contacts looks for.
        return {};
    }

    std::vector<icShip*> ships;
    icHUDContactList& list = Add<icHUDContactList>();
    icHUDOrbRadar& orb = Add<icHUDOrbRadar>();
};

TEST_F(SensorPanelsTest, TheListScrollsToTheTargetAndItsThumbShowsWhere) {
    SenseFirst(7);
    contacts.TargetSim(ships[6]->ID());
    Frame();
    ASSERT_NE(hud.Target(), nullptr);
    // The target points into the contact array itself, so the difference of the pointers is its
    // row.
    const uint32_t index = uint32_t(hud.Target() - hud.Contacts().begin());
    ASSERT_EQ(index, 6u);  // the farthest, last
    EXPECT_EQ(list.Selected(), index);
    // Six rows fit, so showing index 6 means starting at 1. The thumb then ends at 29 + 64 = 93,
    // which is the end of the track, 19 + 74.
    EXPECT_EQ(list.First(), 1u);
    const auto thumb = Thumb();
    ASSERT_EQ(thumb.size(), 4u);
    // 74 pixels of track: 64 long, from floor(74 / 7) + 19.
    EXPECT_FLOAT_EQ(thumb[0].y, 29);
    EXPECT_FLOAT_EQ(thumb[2].y - thumb[0].y, 64);
    EXPECT_FALSE(list.NameCaption().Text().IsEmpty());

    // With no target the list goes back to its top, no row is selected and the name caption is
    // emptied.
    contacts.TargetSim(0);
    Frame();
    EXPECT_EQ(list.First(), 0u);
    EXPECT_EQ(list.Selected(), icHUDContactList::kNoRow);
    EXPECT_TRUE(list.NameCaption().Text().IsEmpty());
}

TEST_F(SensorPanelsTest, SixContactsNeedNoThumb) {
    SenseFirst(6);
    Frame();
    EXPECT_TRUE(Thumb().empty());
    // The sixth row, the lowest, still lies within the panel, and so on the screen.
    const float last_row_bottom = icHUDContactList::kTop + 5 * 16 + 8;
    EXPECT_GE(list.Height(), last_row_bottom);
    EXPECT_LE(list.Y() + list.Height(), 480);
}

TEST_F(SensorPanelsTest, ANameLongerThanItsColumnIsShortenedFromItsStart) {
    EXPECT_EQ(icHUDContactList::RowText("CIV", "FTR", "800m", "ABCDEFGHIJKLM"),
              FcString("CIV   FTR   800m  ABCDEFGHIJKLM"));
    // The first three columns hold five characters and a space, and the name has 13. "Neutral" is
    // simply cut to five; a name of 15 letters keeps 12 and ends in a full stop, while the 13
    // letters above fit whole.
    EXPECT_EQ(icHUDContactList::RowText("Neutral", "STN", "4000m", "REDOD ANCHORAGE"),
              FcString("Neutr STN   4000m REDOD ANCHOR."));
}

TEST_F(SensorPanelsTest, EveryRangeFitsItsColumnSoTheNameAlwaysStandsApart) {
    struct sCase {
        double metres;
        const char* name;
        const char* row;
        const char* target_row;  ///< The name stands in its own caption there.
    };
    // Ranges are cut and not rounded: 99999 m gives 99.9k, since 100.0k would take six characters
    // and touch the name. Past the largest unit the number is held at 999. Every row is padded to
    // 31 characters, with or without the name.
    const sCase cases[] = {
        {316, "RAIDER", "CIV   FTR   316m  RAIDER       ", "CIV   FTR   316m               "},
        {2430, "RAIDER", "CIV   FTR   2430m RAIDER       ", "CIV   FTR   2430m              "},
        {99999, "ABCDEFGHIJKL", "CIV   FTR   99.9k ABCDEFGHIJKL ", "CIV   FTR   99.9k              "},
        {9999999, "", "CIV   FTR   9999k              ", "CIV   FTR   9999k              "},
        {1e12, "ABCDEFGHIJKLMN", "CIV   FTR   1Tm   ABCDEFGHIJKL.", "CIV   FTR   1Tm                "},
        {3e37, "A NAME OF TWENTY....", "CIV   FTR   999Em A NAME OF TW.", "CIV   FTR   999Em              "},
    };
    for (const sCase& c : cases) {
        const FcString range = iiHUDElement::FormatDistance(c.metres);
        EXPECT_EQ(icHUDContactList::RowText("CIV", "FTR", range, c.name), FcString(c.row)) << c.metres;
        EXPECT_EQ(icHUDContactList::RowText("CIV", "FTR", range, c.name, true), FcString(c.target_row)) << c.metres;
    }
    // A faction's full name keeps to its column, so the range stays clear of the target's name.
    EXPECT_EQ(icHUDContactList::RowText("Redod Pirates", "CORVETTE", "2430m", "RAIDER", true),
              FcString("Redod CORVE 2430m              "));
    EXPECT_EQ(icHUDContactList::RowText("Redod Pirates", "FTR", "2430m", "RAIDER"),
              FcString("Redod FTR   2430m RAIDER       "));
}

TEST(ContactListTextsTest, TheShippedOutOfSystemRangeFitsItsColumn) {
    ScopedResources resources;
    // Reads the real content beside the program, because the length of the shipped text is what
    // matters here.
    FcResourceManager::m_search_paths = {FcString(BesideProgram("../content").c_str())};
    FcResourceManager::Instance().OnPropertiesChanged();
    FcLocalisedText::Instance().Add("csv:/text/hud");
    const FcString range = FcLocalisedText::Instance().Field("hud_outsystem_range_5");
    // Makes sure that a text was found, and not just the key handed back, before its length is
    // measured.
    EXPECT_NE(range, FcString("hud_outsystem_range_5"));
    EXPECT_LE(range.Length(), icHUDContactList::kColumnChars) << range.CString();
}

TEST_F(SensorPanelsTest, TheOrbCountsTheContactsAndPlacesABlipForEach) {
    // No pass has run yet: no contacts has a text of its own without a number, and one contact has
    // a singular.
    Frame();
    EXPECT_EQ(orb.Caption().Text(), iiHUDElement::m_contact_texts[iiHUDElement::CT_NoContacts]);
    SenseFirst(1);
    Frame();
    EXPECT_EQ(orb.Caption().Text(), "1 " + iiHUDElement::m_contact_texts[iiHUDElement::CT_Contact]);
    EXPECT_EQ(orb.Blips().Count(), 1u);
    SenseFirst(7);
    Frame();
    EXPECT_EQ(orb.Caption().Text(), "7 " + iiHUDElement::m_contact_texts[iiHUDElement::CT_Contacts]);
    ASSERT_EQ(orb.Blips().Count(), 7u);
    // Every blip lies in the panel's own viewport; all these ships are ahead, so below its middle.
    for (const FcVector& blip : orb.Blips()) {
        // Blips are in the panel's own coordinates, so they are held against 0 and its size and
        // not against its place on the screen.
        EXPECT_GE(blip.x, 0);
        EXPECT_LE(blip.x, orb.Width());
        EXPECT_GE(blip.y, 0);
        EXPECT_LE(blip.y, orb.Height());
    }
    EXPECT_TRUE(AllFinite());
}

TEST_F(SensorPanelsTest, WithoutAWorkingSensorTheOrbShrinksAndTheListGoes) {
    SenseFirst(3);
    Frame();
    EXPECT_EQ(orb.Height(), icHUDOrbRadar::kOnlineHeight);
    EXPECT_GT(CountOf(5), 0u);  // blips

    icSensor* sensor = player.Sensor();
    ASSERT_NE(sensor, nullptr);
    // Breaks the player's sensor only; the contact list itself is not touched.
    sensor->Flags().Set(iiShipSystem::Destroyed);
    Frame();
    EXPECT_EQ(orb.Height(), icHUDOrbRadar::kOfflineHeight);
    EXPECT_EQ(orb.Caption().Text(), iiHUDElement::m_contact_texts[iiHUDElement::CT_NoContacts]);
    EXPECT_EQ(CountOf(5), 0u);

    sensor->Flags().Clear(iiShipSystem::Destroyed);
    Frame();
    EXPECT_EQ(orb.Height(), icHUDOrbRadar::kOnlineHeight);
    // All three contacts are back without another pass from the test: a dead sensor hides them
    // from the panel but does not drop them.
    EXPECT_EQ(orb.Caption().Text(), "3 " + iiHUDElement::m_contact_texts[iiHUDElement::CT_Contacts]);
}

}  // namespace
