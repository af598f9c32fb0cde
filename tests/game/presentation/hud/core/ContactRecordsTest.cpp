#include <cfloat>

#include <gtest/gtest.h>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/FakeSoundDevice.h"

namespace {

class Watcher : public iiHUDOverlayElement {
    ZELK_CLASS(Watcher, iiHUDOverlayElement)

public:
    void Draw() override {}
};
ZELK_REGISTER(Watcher);

/// The player's fighter looking along z at two others, with a HUD watching the contact list.
class ContactRecordsTest : public ShipFixture {
protected:
    ContactRecordsTest() {
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        Engine().SetClipPlanes(1, 100000);
        m_contacts.SetShip(&m_player);
        m_hud.AddElement(std::make_unique<Watcher>());
        m_watcher = m_hud.Overlays()[0];
    }

    /// One sensor pass that senses these ships at their places.
    void Sense(std::initializer_list<icShip*> ships) {
        m_contacts.PreProcess();
        for (icShip* ship : ships) {
            icContact contact;
            contact.sim = ship->ID();
            contact.offset = FcVector(ship->Position() - m_player.Position());
            contact.range = contact.offset.Length();
            contact.flags = icContact::CraftOrStation;
            m_contacts.Process(contact);
        }
        m_contacts.PostProcess();
    }
    void Update() {
        m_watcher->m_new_target = m_watcher->m_subtarget_changed = false;
        m_hud.UpdateContacts(m_contacts, m_player);
    }

    ScopedDevice<FakeSoundDevice> m_sound;
    icShip& m_player = SpawnShip();
    icShip& m_ahead = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    icShip& m_aside = SpawnShip("ini:/ships/fighter", {300, 0, 900});
    icPlayerContactList m_contacts;
    icHUD m_hud;
    iiHUDElement* m_watcher = nullptr;
};

TEST_F(ContactRecordsTest, RecordsPlaceEachContactOnTheScreen) {
    Sense({&m_ahead, &m_aside});
    Update();
    ASSERT_EQ(m_hud.Contacts().Count(), 2u);
    const icHUD::sContact* ahead = m_hud.FindContactRecord(m_ahead.ID());
    ASSERT_NE(ahead, nullptr);
    EXPECT_EQ(ahead->ship, &m_ahead);
    EXPECT_FLOAT_EQ(ahead->distance, 500);
    EXPECT_TRUE(ahead->on_screen);
    EXPECT_NEAR(ahead->screen.x, 320, 0.5f);
    EXPECT_NEAR(ahead->screen.y, 240, 0.5f);
    // The ship's box, 10 m wide at 500 m, frames the point.
    EXPECT_LT(ahead->screen_box.left, ahead->screen.x);
    EXPECT_GT(ahead->screen_box.right, ahead->screen.x);
    const icHUD::sContact* aside = m_hud.FindContactRecord(m_aside.ID());
    ASSERT_NE(aside, nullptr);
    EXPECT_GT(aside->screen.x, 320);
    EXPECT_EQ(m_hud.FindContactRecord(m_player.ID()), nullptr);
}

TEST_F(ContactRecordsTest, ANewTargetIsAnnouncedOnce) {
    Sense({&m_ahead, &m_aside});
    m_contacts.TargetSim(m_aside.ID());
    FakeSound* sound = m_sound->Find("sound:/audio/hud/target_changed");
    ASSERT_NE(sound, nullptr);
    Update();
    ASSERT_NE(m_hud.Target(), nullptr);
    EXPECT_EQ(m_hud.Target()->sim_id, m_aside.ID());
    EXPECT_EQ(sound->plays, 1);
    EXPECT_TRUE(m_watcher->m_new_target);

    Update();
    EXPECT_EQ(sound->plays, 1);
    EXPECT_FALSE(m_watcher->m_new_target);

    m_contacts.TargetSim(m_ahead.ID());
    Update();
    EXPECT_EQ(sound->plays, 2);
    EXPECT_TRUE(m_watcher->m_new_target);
}

TEST_F(ContactRecordsTest, TheTargetKeepsOnlyItsIdentifierWhenItGoes) {
    Sense({&m_ahead});
    m_contacts.TargetSim(m_ahead.ID());
    m_ahead.SetMaxHitPoints(0);
    Update();
    EXPECT_EQ(m_hud.TargetHullPercent(), 100);  // no maximum shows whole
    EXPECT_EQ(m_hud.LastTarget().sim_id, m_ahead.ID());

    // The target leaves the sensor: nothing of it is kept to point at.
    Sense({});
    Update();
    EXPECT_EQ(m_hud.Target(), nullptr);
    EXPECT_EQ(m_hud.LastTarget().sim, nullptr);
    EXPECT_EQ(m_hud.LastTarget().sim_id, 0u);
    EXPECT_TRUE(m_watcher->m_new_target);
}

}  // namespace
