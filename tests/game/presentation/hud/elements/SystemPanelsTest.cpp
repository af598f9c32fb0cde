/*
 * Mounts shields and weapons on the fixture's player ship, draws frames and checks what the HUD
 * panels report and which sprites reach the graphics device. Templates are written as ini files
 * first, and a subsim is then created from its file and handed to the player. A weapon must also
 * be selected through the pilot before its panel has rows to show. Panels are drawn again by
 * Frame(), so checks on rows, heights and icons follow a fresh frame after each change.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/presentation/hud/elements/Shields.h"
#include "game/presentation/hud/elements/ShipStatus.h"
#include "game/presentation/hud/elements/Weapons.h"
#include "game/sims/systems/MountPoint.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Magazine.h"
#include "game/sims/weapons/WeaponLink.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"

namespace {

/// The panels that show the player's ship's own systems: its shields, the status strip and its weapons.
class SystemPanelsTest : public ElementFixture {
protected:
    SystemPanelsTest() {
        FiSim::CreateCache();
        WriteFile("ordnance/bullet.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\ndamage = 10\nlength = 5\n");
        // The capacity of 0 is deliberate: the shield test needs a charge ratio that divides by
        // zero.
        WriteFile("systems/lda.ini", System("icPlayerLDA", "capacity = 0\n"));
    }

    // Ownership passes to the player, and the reference stays good until a test removes the subsim
    // and deletes it.
    FcSubsim& Mount(const char* request) {
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(request);
        EXPECT_NE(subsim, nullptr) << request;
        FcSubsim& mounted = *subsim;
        player.AddSubsim(subsim.release());
        return mounted;
    }
    // Each call writes a file of its own, gun_0.ini, then gun_1.ini, so guns with different
    // properties never share a template. The unchecked cast holds because that file names the
    // class of the template argument.
    template <typename Gun>
    Gun& MountGun(const std::string& properties) {
        const std::string name = "gun_" + std::to_string(m_guns++);
        WriteFile(name + ".ini", std::string("[Class]\nname = ") + Gun::m_static_class_name +
                                     "\n[Properties]\nhit_points = 100\nprojectile_template = ini:/ordnance/bullet\n" +
                                     properties);
        auto& gun = static_cast<Gun&>(Mount(FcString(("ini:/" + name).c_str()).CString()));
        gun.SetName("slugger");
        return gun;
    }
    // Recaching comes first so that a weapon mounted just before is in the pilot's list. The loop
    // makes at most one step for each weapon, so an identifier that is not in the list ends in a
    // failed assertion and not in an endless loop.
    void Select(uint32_t id) {
        pilot->RecacheWeapons();
        for (uint32_t i = 0; i < pilot->Weapons().Count() && pilot->CurrentWeapon() != id; ++i)
            pilot->CycleWeapon();
        ASSERT_EQ(pilot->CurrentWeapon(), id);
    }
    /// Where the status strip's system ticks stand, one place for each system.
    static size_t TickPlaces() {
        // Sprites arrive as two triangles, six vertices each, and one counts as a tick when its
        // first vertex has the texture corner of sprite 16. The set keeps only the left edge, so
        // ticks stacked at the same x count as one system. Writing the bound as i + 5 keeps an
        // empty vertex list from wrapping below zero.
        std::set<float> places;
        const auto& tick = iiHUDElement::m_sprites[16];
        for (const auto& draw : Draws()) {
            for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6) {
                if (draw.vertices[i].state.u == tick.left && draw.vertices[i].state.v == tick.top)
                    places.insert(std::min(draw.vertices[i].x, draw.vertices[i + 2].x));
            }
        }
        return places.size();
    }

private:
    int m_guns = 0;
};

TEST_F(SystemPanelsTest, TheStripShowsOnlyShipSystemsWithinTheScreensWidth) {
    icHUDShipStatus& strip = Add<icHUDShipStatus>();
    Frame();
    size_t systems = 0;
    // The expected number comes from the ship itself, as the cast gives null for a subsim that is
    // no ship system.
    for (const FcSubsim* subsim : player.Subsims())
        systems += FCast<iiShipSystem>(subsim) ? 1 : 0;
    EXPECT_EQ(TickPlaces(), systems);
    // A mount point is a subsim but no system: it gets no ticks.
    player.AddSubsim(new icMountPoint);
    Frame();
    EXPECT_EQ(TickPlaces(), systems);
    EXPECT_TRUE(AllFinite());

    // One system needs a width of 24, and a negative width must give 0, not wrap to a huge
    // unsigned count.
    const std::pair<float, uint32_t> widths[] = {{320, 50}, {24, 1}, {23, 0}, {-100, 0}};
    for (const auto& [width, most] : widths)
        EXPECT_EQ(icHUDShipStatus::MostShown(width), most) << width;
    // Without this, the ticks of the last frame would still be counted.
    Device().Clear();
    strip.DrawSystems(&player, 320, 14, 20);
    EXPECT_EQ(TickPlaces(), 0u);
}

TEST_F(SystemPanelsTest, ShieldsTakeARowEachUpToTwoAndNoRoomWithoutAny) {
    icHUDShields& shields = Add<icHUDShields>();
    Frame();
    EXPECT_EQ(shields.Height(), 0);
    Mount("ini:/systems/lda");
    Frame();
    EXPECT_EQ(shields.Height(), 48);
    Mount("ini:/systems/lda");
    Mount("ini:/systems/lda");
    Frame();
    // Three are mounted now. One row took 48 and a second adds 32, so a third would make 112 if
    // rows were not capped at two.
    EXPECT_EQ(shields.Height(), 80);
    // Charge over a capacity of 0 reads as an empty bar, not as NaN; and so does NaN given to the bars.
    EXPECT_TRUE(AllFinite());
    Device().Clear();
    iiHUDElement::DrawSegmentBar(0, 0, 74, std::nanf(""), 1, true);
    iiHUDElement::DrawVerticalSegmentBar(0, 0, 40, std::nanf(""));
    EXPECT_TRUE(AllFinite());
}

TEST_F(SystemPanelsTest, AGunShowsItsRoundsAndTheRowsFollowTheSelection) {
    icHUDWeapons& weapons = Add<icHUDWeapons>();
    Frame();
    EXPECT_EQ(weapons.Height(), 0);

    auto& slugs = MountGun<icSlugThrower>("ammo_count = 7\nmax_ammo_count = 20\n");
    Select(slugs.ID());
    Frame();
    EXPECT_EQ(weapons.RowCount(), 1u);
    EXPECT_EQ(weapons.Height(), 48);
    EXPECT_EQ(weapons.Icon(), icHUDWeapons::kSlugIcon);
    EXPECT_EQ(weapons.Caption().Text(), FcString("SLUGGER"));
    EXPECT_EQ(CountOf(icHUDWeapons::kSlugIcon), 1u);

    pilot->RecacheWeapons();
    // The gun leaves the player before it is deleted, or the ship would keep a pointer to freed
    // memory.
    player.RemoveSubsim(&slugs);
    delete &slugs;
    Frame();
    EXPECT_EQ(weapons.RowCount(), 0u);
    EXPECT_EQ(weapons.Height(), 0);
}

TEST_F(SystemPanelsTest, MissilesShowAsIconsUpToSixAndAsOneIconAndACountBeyond) {
    icHUDWeapons& weapons = Add<icHUDWeapons>();
    // The maximum of 2000 stays above the largest count set below, 1000.
    auto& missiles = MountGun<icMagazine>("ammo_count = 6\nmax_ammo_count = 2000\n");
    Select(missiles.ID());
    Frame();
    EXPECT_EQ(weapons.Icon(), icHUDWeapons::kMissileIcon);
    EXPECT_EQ(CountOf(icHUDWeapons::kMissileIcon), 6u);
    for (const unsigned rounds : {7u, 999u, 1000u}) {
        missiles.SetAmmoCount(rounds);
        Frame();
        EXPECT_EQ(CountOf(icHUDWeapons::kMissileIcon), 1u) << rounds;
    }
    // The count has three digits and the slug counter four, each held at its largest.
    const std::pair<uint32_t, const char*> counts[] = {{7, "x007"}, {999, "x999"}, {1000, "x999"}, {1234, "x999"}};
    for (const auto& [rounds, text] : counts)
        EXPECT_EQ(icHUDWeapons::CountText(rounds), FcString(text)) << rounds;
    const std::pair<uint32_t, const char*> counters[] = {
        {7, "x0007"}, {999, "x0999"}, {1000, "x1000"}, {9999, "x9999"}, {10000, "x9999"}};
    for (const auto& [shown, text] : counters)
        EXPECT_EQ(icHUDWeapons::CounterText(shown), FcString(text)) << shown;
}

TEST_F(SystemPanelsTest, ALinkKeepsItsRowsByIdentifierSoAWeaponThatGoesDropsItsRow) {
    icHUDWeapons& weapons = Add<icHUDWeapons>();
    auto& first = MountGun<icSlugThrower>("ammo_count = 60\nmax_ammo_count = 100\nrefire_delay = 0.5\n");
    auto& second = MountGun<icSlugThrower>("ammo_count = 60\nmax_ammo_count = 100\nrefire_delay = 0.5\n");
    auto* link = new icWeaponLink;
    link->AddWeapon(&first);
    link->AddWeapon(&second);
    player.AddSubsim(link);
    Select(link->ID());
    Frame();
    ASSERT_EQ(weapons.RowCount(), 2u);
    EXPECT_EQ(weapons.Height(), 80);
    // Fifty rounds or more: a counter of five steps a round, rolling down after a shot.
    EXPECT_FLOAT_EQ(weapons.Counter(0), 300);
    // One round fewer moves the target from 300 to 59 * 5 = 295, and after one frame the counter
    // is still between the two.
    first.SetAmmoCount(59);
    clock.RunFrames(1, kFrame);
    Frame();
    EXPECT_LT(weapons.Counter(0), 300);
    EXPECT_GT(weapons.Counter(0), 295);
    first.SetAmmoCount(50);  // a bigger change jumps
    Frame();
    EXPECT_FLOAT_EQ(weapons.Counter(0), 250);

    // The test tells neither the link nor the pilot that this weapon is going, so the panel must
    // cope by itself.
    player.RemoveSubsim(&second);
    delete &second;
    Frame();  // the second row's weapon is gone: its row is skipped, nothing is read from it
    EXPECT_TRUE(AllFinite());
    EXPECT_EQ(CountOf(icHUDWeapons::kSlugIcon), 1u);
}

}  // namespace
