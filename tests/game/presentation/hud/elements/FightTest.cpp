#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/career/ScoreTable.h"
#include "game/presentation/hud/elements/Brackets.h"
#include "game/presentation/hud/elements/ContactList.h"
#include "game/presentation/hud/elements/OrbRadar.h"
#include "game/presentation/hud/elements/Reticle.h"
#include "game/presentation/hud/pages/TargetDisplay.h"
#include "game/sims/weapons/Gun.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"

namespace {

/// The player's fighter with a cannon that fires by itself at a raider ahead, seen through the HUD's brackets,
/// orb, contact list, reticle and target display, and counted by the score table.
class FightTest : public ElementFixture {
protected:
    FightTest() {
        FiSim::CreateCache();
        WriteFile("ordnance/bullet.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\ndamage = 10\nlength = 5\n");
        WriteFile("cannon.ini",
                  "[Class]\nname = icCannon\n[Properties]\nhit_points = 100\n"
                  "projectile_template = ini:/ordnance/bullet\nhorizontal_fire_arc = 30\n"
                  "vertical_fire_arc = 30\npower = 100\ncapacity = 10\nshot_energy_cost = 5\n"
                  "refire_delay = 0.2\n");
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create("ini:/cannon");
        cannon = FCast<icCannon>(subsim.get());
        player.AddSubsim(subsim.release());
        scores->SetLoggingEnabled(true);
        raider.SetName("raider");
        raider.SetMaxHitPoints(60);
        raider.SetHitPoints(60);  // six hits
    }

    /// Whether the reticle drew its four arrows about the lead point.
    static bool ArrowsDrawn() {
        return CountOf(iiHUDElement::SP_ArrowLeft) == 1 && CountOf(iiHUDElement::SP_ArrowUp) == 1;
    }

    /// The lit segments of the target display's hull bar, the only segmented bar of these panels: the whole ones
    /// and the one partly lit after them.
    static size_t HullSegmentsDrawn() { return CountOf(kHullSegment); }
    static size_t HullSegmentsFor(float fraction) {
        return size_t(std::floor(kHullSegments * std::clamp(fraction, 0.0f, 1.0f))) + 1;
    }
    static constexpr uint32_t kHullSegment = iiHUDElement::kBarStyles[1].segment;
    static constexpr float kHullSegments = 5;  // as many as the display's bar holds

    /// Pixels from the reticle's averaged aim point to the target's place on the screen, in the world's view.
    float AimOffset(const icHUD::sContact& target) {
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        FcVector aim = reticle.AveragedAim();
        if (!Engine().TransformToViewportChecked(Engine().WorldToScreen(), aim))
            return 1e9f;
        return std::hypot(aim.x - target.m_screen.x, aim.y - target.m_screen.y);
    }

    std::unique_ptr<icScoreTable> scores = std::make_unique<icScoreTable>();
    icShip& raider = SpawnShip("ini:/ships/fighter", {0, 0, 400});
    icCannon* cannon = nullptr;
    icHUDBrackets& brackets = Add<icHUDBrackets>();
    icHUDOrbRadar& orb = Add<icHUDOrbRadar>();
    icHUDContactList& list = Add<icHUDContactList>();
    icHUDReticle& reticle = Add<icHUDReticle>();
    icHUDTargetMFD& display = Add<icHUDTargetMFD>();
};

TEST_F(FightTest, TargetAHostileAndKillItAndEveryPanelAgreesAtEveryStep) {
    ASSERT_NE(cannon, nullptr);
    pilot->RecacheWeapons();
    ASSERT_EQ(pilot->CurrentWeapon(), cannon->ID());
    cannon->SetMode(iiWeapon::M_Automatic);
    cannon->SetTarget(raider.ID());

    int frames = 0;
    while (!raider.IsKilled() && frames < 300) {
        Sense({&raider});
        if (frames == 0)
            contacts.TargetSim(raider.ID());
        Tick();
        Frame();
        ++frames;
        const icHUD::sContact* target = hud.Target();
        ASSERT_NE(target, nullptr) << frames;
        ASSERT_EQ(target->m_p_sim, &raider);
        // The brackets mark it, the orb has its blip, the list selects its row and names it.
        EXPECT_GE(CountOf(1) + CountOf(4), 4u) << frames;
        EXPECT_EQ(orb.Blips().Count(), 1u);
        EXPECT_EQ(list.Selected(), 0u);
        EXPECT_EQ(list.NameCaption().Text(), target->m_name);
        EXPECT_EQ(reticle.NameCaption().Text(), target->m_name);
        // The target display shows it, full height, with its hull as the HUD measures it.
        EXPECT_EQ(display.Mode(), icHUDTargetMFD::MFD_Target) << frames;
        EXPECT_EQ(display.Height(), icHUDTargetMFD::kFullHeight);
        EXPECT_EQ(display.Line1().Text(), target->m_name);
        const float hull = raider.HitPoints() / raider.MaxHitPoints();
        EXPECT_FLOAT_EQ(hud.TargetHull(), hull) << frames;
        // The view fades in from nothing on the frame that it first shows.
        if (frames > 1) {
            EXPECT_EQ(HullSegmentsDrawn(), HullSegmentsFor(hull)) << frames << " at " << hull;
        }
        if (frames > int(icHUDReticle::kAimSamples)) {
            // The lead arrows stand over the raider, which sits still ahead.
            EXPECT_TRUE(ArrowsDrawn()) << frames;
            EXPECT_LT(AimOffset(*target), 20) << frames;
        }
        EXPECT_EQ(scores->StatisticsFor(player.ID()).kills, raider.IsKilled() ? 1u : 0u);
    }
    ASSERT_TRUE(raider.IsKilled()) << frames << " frames, " << scores->OwnStatistics().shots_fired << " shots";
    EXPECT_EQ(scores->StatisticsFor(player.ID()).kills, 1u);
    // The hits took the bar down from where it started.
    EXPECT_LT(HullSegmentsDrawn(), HullSegmentsFor(1));

    // The sensor loses the wreck: every panel lets go of it together.
    Sense({});
    Tick();
    Frame();
    EXPECT_EQ(hud.Target(), nullptr);
    EXPECT_EQ(orb.Blips().Count(), 0u);
    EXPECT_EQ(orb.Caption().Text(), iiHUDElement::m_contact_texts[iiHUDElement::CT_NoContacts]);
    EXPECT_EQ(list.Selected(), icHUDContactList::kNoRow);
    EXPECT_TRUE(list.NameCaption().Text().IsEmpty());
    EXPECT_TRUE(reticle.NameCaption().Text().IsEmpty());
    EXPECT_FALSE(ArrowsDrawn());
    EXPECT_EQ(CountOf(1) + CountOf(2), 0u);
    EXPECT_EQ(display.Mode(), icHUDTargetMFD::MFD_NoTarget);
    EXPECT_EQ(display.Height(), icHUDTargetMFD::kCompactHeight);
    EXPECT_EQ(display.Title().Text(), icHUDTargetMFD::Text(icHUDTargetMFD::TX_NoTarget));
    EXPECT_TRUE(display.Line1().Text().IsEmpty());
    EXPECT_EQ(HullSegmentsDrawn(), 0u);
}

}  // namespace
