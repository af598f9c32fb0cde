/*
 * Checks how the HUD turns the contact list into the records that its elements read: each
 * contact's place on the screen, the current and last target, the sub-target, and the signals
 * raised when these change. A test runs a sensor pass, chooses a target in the contact list, then
 * calls Update and reads the HUD. Update clears the watcher's flags first, so what they show
 * belongs to that one update. A few tests place a station or a crate from a template written on
 * the spot instead of using the two fighters.
 */
#include <cfloat>

#include <gtest/gtest.h>

#include "game/presentation/hud/core/ElementBases.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/system/Station.h"
#include "tests/game/support/HUDFixture.h"
#include "tests/game/support/SensedContact.h"

namespace {

// Draws nothing: the tests need only the change flags that it inherits, which the HUD raises on
// its elements.
class Watcher : public iiHUDOverlayElement {
    ZELK_CLASS(Watcher, iiHUDOverlayElement)

public:
    void Draw() override {}
};
ZELK_REGISTER(Watcher);

/// Two other fighters ahead of the player's, and an element that watches for target changes.
class ContactRecordsTest : public HUDFixture {
protected:
    ContactRecordsTest() {
        // The HUD takes ownership, so only a borrowed pointer is kept, read back from the overlay
        // list.
        hud.AddElement(std::make_unique<Watcher>());
        m_watcher = hud.Overlays()[0];
    }
    void Update() {
        // Without this reset a flag raised by an earlier update would still read true, and the
        // checks that a change is announced just once would fail.
        m_watcher->m_new_target = m_watcher->m_subtarget_changed = false;
        UpdateContacts();
    }
    /// Places a sim of the template and makes it the one contact of a sensor pass.
    iiSim& PlaceAndSense(const char* request, const FcDoubleVector& where) {
        // The cast comes before release(), which empties the pointer as it hands the sim over to
        // the world. The returned reference is good only while the world keeps the sim.
        std::unique_ptr<FiSim> created = FiSim::Create(request);
        auto* sim = FCast<iiSim>(created.get());
        EXPECT_NE(sim, nullptr) << request;
        world->PlaceSim(created.release(), where);
        Resense(*sim);
        return *sim;
    }
    // A whole pass with a single contact, apart from PlaceAndSense so that a sim can be sensed
    // again after it was changed.
    void Resense(const iiSim& sim) {
        contacts.PreProcess();
        contacts.Process(SensedContact(sim, player));
        contacts.PostProcess();
    }

    // Dead ahead, so it projects to the middle of the 640 by 480 screen at 320, 240. The other
    // ship stands 300 to the right at a depth of 900, so its x must exceed 320.
    icShip& m_ahead = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    icShip& m_aside = SpawnShip("ini:/ships/fighter", {300, 0, 900});
    iiHUDElement* m_watcher = nullptr;
};

TEST_F(ContactRecordsTest, RecordsPlaceEachContactOnTheScreen) {
    Sense({&m_ahead, &m_aside});
    Update();
    ASSERT_EQ(hud.Contacts().Count(), 2u);
    const icHUD::sContact* ahead = hud.FindContactRecord(m_ahead.ID());
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->m_p_ship, &m_ahead);
    EXPECT_FLOAT_EQ(ahead->m_distance, 500);
    EXPECT_TRUE(ahead->m_on_screen);
    EXPECT_NEAR(ahead->m_screen.x, 320, 0.5f);
    EXPECT_NEAR(ahead->m_screen.y, 240, 0.5f);
    // The ship's box, 10 m wide at 500 m, frames the point.
    EXPECT_LT(ahead->m_screen_box.left, ahead->m_screen.x);
    EXPECT_GT(ahead->m_screen_box.right, ahead->m_screen.x);
    const icHUD::sContact* aside = hud.FindContactRecord(m_aside.ID());
    ASSERT_NE(aside, nullptr);
    EXPECT_GT(aside->m_screen.x, 320);
    // The player's own ship was not in the pass, so it has no record.
    EXPECT_EQ(hud.FindContactRecord(player.ID()), nullptr);
}

TEST_F(ContactRecordsTest, ANewTargetIsAnnouncedOnce) {
    Sense({&m_ahead, &m_aside});
    contacts.TargetSim(m_aside.ID());
    FakeSound* cue = sound->Find("sound:/audio/hud/target_changed");
    ASSERT_NE(cue, nullptr);
    Update();
    ASSERT_NE(hud.Target(), nullptr);
    EXPECT_EQ(hud.Target()->m_sim_id, m_aside.ID());
    EXPECT_EQ(cue->plays, 1);
    EXPECT_TRUE(m_watcher->m_new_target);

    // The same target again: the cue's running total stays at 1 and the flag, just cleared, is not
    // raised.
    Update();
    EXPECT_EQ(cue->plays, 1);
    EXPECT_FALSE(m_watcher->m_new_target);

    contacts.TargetSim(m_ahead.ID());
    Update();
    EXPECT_EQ(cue->plays, 2);
    EXPECT_TRUE(m_watcher->m_new_target);
}

TEST_F(ContactRecordsTest, TheTargetKeepsOnlyItsIdentifierWhenItGoes) {
    Sense({&m_ahead});
    contacts.TargetSim(m_ahead.ID());
    // With a maximum of zero there is no fraction of hull to take, so the percentage needs a value
    // of its own.
    m_ahead.SetMaxHitPoints(0);
    Update();
    EXPECT_EQ(hud.TargetHullPercent(), 100);  // no maximum shows whole
    EXPECT_EQ(hud.LastTarget().m_sim_id, m_ahead.ID());

    // The target leaves the sensor: nothing of it is kept to point at.
    Sense({});
    Update();
    EXPECT_EQ(hud.Target(), nullptr);
    EXPECT_EQ(hud.LastTarget().m_p_sim, nullptr);
    EXPECT_EQ(hud.LastTarget().m_sim_id, 0u);
    // Losing the target counts as a change of target too.
    EXPECT_TRUE(m_watcher->m_new_target);
}

TEST_F(ContactRecordsTest, TheLastTargetIsLookedUpAgainWhenItIsRead) {
    Sense({&m_ahead});
    contacts.TargetSim(m_ahead.ID());
    Update();
    EXPECT_EQ(hud.LastTarget().m_p_ship, &m_ahead);
    EXPECT_EQ(hud.LastTarget().m_p_contact, contacts.Find(m_ahead.ID()));

    // Gone before the next update: the record keeps nothing that points at it.
    const uint32_t id = m_ahead.ID();
    m_ahead.Destroy();
    Tick();
    ASSERT_EQ(FcRegistry::Instance().FindInstance(id), nullptr);
    // No Update has run since the ship went, so the identifier is still there while each pointer
    // reads null. After an update that finds no target, as in the test before, the identifier is 0
    // as well.
    EXPECT_EQ(hud.LastTarget().m_sim_id, id);
    EXPECT_EQ(hud.LastTarget().m_p_sim, nullptr);
    EXPECT_EQ(hud.LastTarget().m_p_ship, nullptr);
    EXPECT_EQ(hud.LastTarget().m_p_contact, nullptr);
}

TEST_F(ContactRecordsTest, AStationBuiltInAnAsteroidIsNamedAsOne) {
    WriteFile("stations/hub.ini", "[Class]\nname = icStation\n[Properties]\nhit_points = 1000\ntype = T_Station\n");
    auto* station = FCast<icStation>(&PlaceAndSense("ini:/stations/hub", {0, 0, 2000}));
    ASSERT_NE(station, nullptr);
    // The template's type is T_Station both times; the scene alone decides which text is shown.
    for (const uint32_t scene : {3u, icStation::kAsteroidScene}) {
        station->SetScene(scene);
        Resense(*station);
        contacts.TargetSim(station->ID());
        Update();
        const uint32_t shown = scene == icStation::kAsteroidScene ? iiSim::T_Asteroid : iiSim::T_Station;
        EXPECT_EQ(hud.TargetType(), iiHUDElement::m_long_type_texts[shown]) << scene;
    }
}

TEST_F(ContactRecordsTest, ACrateIsFramedByItsOwnBox) {
    WriteFile("crate.ini",
              "[Class]\nname = icInertSim\n[Properties]\nhit_points = 10\ntype = T_CargoPod\n"
              "width = 40\nheight = 2\nlength = 2\n");
    const iiSim& crate = PlaceAndSense("ini:/crate", {0, 0, 500});
    Update();
    const icHUD::sContact* record = hud.FindContactRecord(crate.ID());
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->m_on_screen);
    // A long thin crate lying across the view: a square of its radius would stand as tall as it is wide.
    const float width = record->m_screen_box.right - record->m_screen_box.left;
    const float height = record->m_screen_box.bottom - record->m_screen_box.top;
    // The crate is 40 wide and 2 high, a ratio of 20, so a factor of 10 leaves room for rounding;
    // a square would give 1.
    EXPECT_GT(width, 10 * height);
    EXPECT_LT(record->m_screen_box.left, record->m_screen.x);
    EXPECT_GT(record->m_screen_box.right, record->m_screen.x);
}

TEST_F(ContactRecordsTest, AChangeOfSubTargetAloneIsAnnouncedAndItsSystemIsKeptForTheFrame) {
    Sense({&m_ahead});
    contacts.TargetSim(m_ahead.ID());
    // This update uses up the announcement of the new target, so the later one can show a change
    // of sub-target alone.
    Update();
    EXPECT_EQ(hud.SubTarget(), nullptr);

    contacts.CycleSubTarget();
    auto* system = FFind<iiShipSystem>(contacts.SubTarget());
    ASSERT_NE(system, nullptr);
    Update();
    EXPECT_EQ(hud.SubTarget(), system);
    EXPECT_EQ(hud.SubTargetSystem(), system);
    // The sub-target is a ship system and not a sim, so just one of the two typed getters answers.
    EXPECT_EQ(hud.SubTargetSim(), nullptr);
    EXPECT_EQ(hud.SubTargetID(), system->ID());
    EXPECT_TRUE(hud.IsSubTargetOnScreen());
    EXPECT_TRUE(m_watcher->m_subtarget_changed);
    EXPECT_FALSE(m_watcher->m_new_target);

    // Without a target there is no sub-target either.
    contacts.TargetSim(0);
    Update();
    EXPECT_EQ(hud.SubTarget(), nullptr);
    EXPECT_EQ(hud.SubTargetSystem(), nullptr);
    EXPECT_EQ(hud.SubTargetID(), 0u);
    EXPECT_TRUE(m_watcher->m_new_target);
}

}  // namespace
