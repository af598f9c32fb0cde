#include <cfloat>

#include <gtest/gtest.h>

#include "game/presentation/hud/core/ElementBases.h"
#include "game/world/system/Station.h"
#include "tests/game/support/HUDFixture.h"

namespace {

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
        hud.AddElement(std::make_unique<Watcher>());
        m_watcher = hud.Overlays()[0];
    }
    void Update() {
        m_watcher->m_new_target = m_watcher->m_subtarget_changed = false;
        UpdateContacts();
    }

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
    EXPECT_EQ(ahead->ship, &m_ahead);
    EXPECT_FLOAT_EQ(ahead->distance, 500);
    EXPECT_TRUE(ahead->on_screen);
    EXPECT_NEAR(ahead->screen.x, 320, 0.5f);
    EXPECT_NEAR(ahead->screen.y, 240, 0.5f);
    // The ship's box, 10 m wide at 500 m, frames the point.
    EXPECT_LT(ahead->screen_box.left, ahead->screen.x);
    EXPECT_GT(ahead->screen_box.right, ahead->screen.x);
    const icHUD::sContact* aside = hud.FindContactRecord(m_aside.ID());
    ASSERT_NE(aside, nullptr);
    EXPECT_GT(aside->screen.x, 320);
    EXPECT_EQ(hud.FindContactRecord(player.ID()), nullptr);
}

TEST_F(ContactRecordsTest, ANewTargetIsAnnouncedOnce) {
    Sense({&m_ahead, &m_aside});
    contacts.TargetSim(m_aside.ID());
    FakeSound* cue = sound->Find("sound:/audio/hud/target_changed");
    ASSERT_NE(cue, nullptr);
    Update();
    ASSERT_NE(hud.Target(), nullptr);
    EXPECT_EQ(hud.Target()->sim_id, m_aside.ID());
    EXPECT_EQ(cue->plays, 1);
    EXPECT_TRUE(m_watcher->m_new_target);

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
    m_ahead.SetMaxHitPoints(0);
    Update();
    EXPECT_EQ(hud.TargetHullPercent(), 100);  // no maximum shows whole
    EXPECT_EQ(hud.LastTarget().sim_id, m_ahead.ID());

    // The target leaves the sensor: nothing of it is kept to point at.
    Sense({});
    Update();
    EXPECT_EQ(hud.Target(), nullptr);
    EXPECT_EQ(hud.LastTarget().sim, nullptr);
    EXPECT_EQ(hud.LastTarget().sim_id, 0u);
    EXPECT_TRUE(m_watcher->m_new_target);
}

TEST_F(ContactRecordsTest, TheLastTargetIsLookedUpAgainWhenItIsRead) {
    Sense({&m_ahead});
    contacts.TargetSim(m_ahead.ID());
    Update();
    EXPECT_EQ(hud.LastTarget().ship, &m_ahead);
    EXPECT_EQ(hud.LastTarget().contact, contacts.Find(m_ahead.ID()));

    // Gone before the next update: the record keeps nothing that points at it.
    const uint32_t id = m_ahead.ID();
    m_ahead.Destroy();
    Tick();
    ASSERT_EQ(FcRegistry::Instance().FindInstance(id), nullptr);
    EXPECT_EQ(hud.LastTarget().sim_id, id);
    EXPECT_EQ(hud.LastTarget().sim, nullptr);
    EXPECT_EQ(hud.LastTarget().ship, nullptr);
    EXPECT_EQ(hud.LastTarget().contact, nullptr);
}

TEST_F(ContactRecordsTest, AStationBuiltInAnAsteroidIsNamedAsOne) {
    WriteFile("stations/hub.ini", "[Class]\nname = icStation\n[Properties]\nhit_points = 1000\ntype = T_Station\n");
    std::unique_ptr<FiSim> sim = FiSim::Create("ini:/stations/hub");
    auto* station = FCast<icStation>(sim.get());
    ASSERT_NE(station, nullptr);
    world->PlaceSim(sim.release(), {0, 0, 2000});
    for (const uint32_t scene : {3u, icStation::kAsteroidScene}) {
        station->SetScene(scene);
        contacts.PreProcess();
        icContact contact;
        contact.sim = station->ID();
        contact.offset = {0, 0, 2000};
        contact.range = 2000;
        contact.flags = icContact::CraftOrStation;
        contacts.Process(contact);
        contacts.PostProcess();
        contacts.TargetSim(station->ID());
        Update();
        const uint32_t shown = scene == icStation::kAsteroidScene ? iiSim::T_Asteroid : iiSim::T_Station;
        EXPECT_EQ(hud.TargetType(), iiHUDElement::m_long_type_texts[shown]) << scene;
    }
}

}  // namespace
