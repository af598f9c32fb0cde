#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/hud/elements/Reticle.h"
#include "game/world/system/LagrangePoint.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"
#include "tests/game/support/SensedContact.h"

namespace {

TEST(ReticleTest, RangesReadInMetresKilometresAndGroupedThousands) {
    const std::pair<double, const char*> cases[] = {
        {999.9, "999.9m"},           {1000, "1.0km"},
        {999999, "1000.0km"},        {1000000, "1,000km"},
        {1234567800, "1,234,568km"}, {123456789000, "123,456,789km"},
        {10000000, "10,000km"},
    };
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(icHUDReticle::FormatRange(metres), FcString(text)) << metres;
}

TEST(ReticleTest, SpeedsAreSignedWithThreeFiguresAndSaturate) {
    const std::pair<float, const char*> cases[] = {
        {-120, "-120m/s"},   {5.9f, "+005m/s"},    {0, "+000m/s"},
        {20000, "+9999m/s"}, {-20000, "-9999m/s"}, {std::numeric_limits<float>::quiet_NaN(), "+000m/s"},
    };
    for (const auto& [speed, text] : cases)
        EXPECT_EQ(icHUDReticle::FormatSpeed(speed), FcString(text)) << speed;
}

TEST(ReticleTest, GaugeFractionsAreFiniteWhateverTheShipReports) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed;
        float top;
        float fraction;
        bool in_range;
    };
    const Case cases[] = {
        {100, 200, 0.5f, true}, {-120, 200, -0.6f, true}, {200.2f, 200, 1, true},  // within 100.1 %
        {300, 200, 1, false},   {-300, 200, -1, false},   {50, 0, 0, true},  // no top speed: reads empty and in range
        {0, 0, 0, true},        {nan, 200, 0, true},
    };
    for (const Case& c : cases) {
        bool in_range = false;
        EXPECT_FLOAT_EQ(icHUDReticle::SpeedFraction(c.speed, c.top, in_range), c.fraction) << c.speed << " " << c.top;
        EXPECT_EQ(in_range, c.in_range) << c.speed << " " << c.top;
    }

    // The LDS scale starts above 1000 m/s; at or below it, or with a maximum of no span, it reads 0.
    const std::tuple<float, float, float> lds[] = {
        {5000, 5000, 1}, {1001, 5000, 0}, {1000, 5000, 0}, {900, 5000, 0},
        {3000, 1001, 0}, {3000, 900, 0},  {9000, 5000, 1},
    };
    for (const auto& [speed, maximum, fraction] : lds) {
        const float f = icHUDReticle::LDSFraction(speed, maximum);
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_FLOAT_EQ(f, fraction) << speed << " " << maximum;
    }
    EXPECT_NEAR(icHUDReticle::LDSFraction(1000 + std::exp(2.0f), 1000 + std::exp(4.0f)), 0.5f, 1e-5f);
}

/// The reticle over the player's fighter, with a hostile fighter ahead.
class ReticleDrawTest : public ElementFixture {
protected:
    icHUDReticle& reticle = Add<icHUDReticle>();
    icShip& other = SpawnShip("ini:/ships/fighter", {0, 0, 1000});

    /// Boxes of what was drawn, in the reticle's frame: each text once, though a bright one is drawn in passes.
    static std::vector<FcRect<float>> DrawnBoxes(const std::function<bool(const RecordingDevice::sDraw&)>& which) {
        std::vector<FcRect<float>> boxes;
        for (const auto& draw : Draws()) {
            if (draw.vertices.empty() || !which(draw))
                continue;
            FcRect<float> box{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
            for (const auto& vertex : draw.vertices)
                box = {std::min(box.left, vertex.x), std::min(box.top, vertex.y), std::max(box.right, vertex.x),
                       std::max(box.bottom, vertex.y)};
            if (std::ranges::none_of(boxes, [&](const FcRect<float>& b) {
                    return b.left == box.left && b.top == box.top && b.right == box.right && b.bottom == box.bottom;
                }))
                boxes.push_back(box);
        }
        return boxes;
    }

    static std::vector<FcRect<float>> Lettering() {
        return DrawnBoxes(
            [](const auto& draw) { return draw.state.texture.View().find("/fonts/") != std::string_view::npos; });
    }
};

TEST_F(ReticleDrawTest, ANearlyCentralTargetIsMarkedOverTheRingAndAFarOneGetsAPointer) {
    Sense({&other});
    contacts.TargetSim(other.ID());
    Frame();
    EXPECT_GT(CountOf(93), 0u);  // the spinning centre marker of a hostile
    EXPECT_EQ(CountOf(35), 0u);
    EXPECT_TRUE(AllFinite());

    other.SetPosition({900, 0, 1000});  // far to the right
    Sense({&other});
    Frame();
    EXPECT_EQ(CountOf(93), 0u);
    EXPECT_EQ(CountOf(35), 1u);  // the pointer on the ring

    other.SetPosition({0, 0, -1000});  // behind: marked at the screen's edge
    Sense({&other});
    Frame();
    EXPECT_EQ(CountOf(35), 1u);
    EXPECT_EQ(CountOf(45), 1u);
}

bool Meet(const FcRect<float>& a, const FcRect<float>& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(ReticleDrawTest, ATargetMarkedBesideTheRingMovesTheReadoutOffItsMarkAndName) {
    auto* point = new icLagrangePointWaypoint;
    point->SetName("far point");
    world->PlaceSim(point, {0, 0, 1000});
    other.SetName("raider");
    const auto sense = [&] {
        contacts.PreProcess();
        contacts.Process(SensedContact(other, player));
        contacts.Process(SensedContact(*point, player, icContact::Navigation | icContact::Neutral));
        contacts.PostProcess();
    };
    sense();
    contacts.TargetSim(other.ID());
    Frame();
    ASSERT_NE(hud.Target(), nullptr);
    const float centre = hud.Target()->m_screen.x;
    other.SetPosition({100, 0, 1000});
    sense();
    Frame();
    const float pixels_per_metre = (hud.Target()->m_screen.x - centre) / 100;
    ASSERT_GT(pixels_per_metre, 0);

    // Just beyond the middle of the reticle, where the name or the icon stands in the readout's way, level with
    // the centre and a little higher and lower: a fighter, named beside its brackets, and a Lagrange point, whose
    // icon is wider.
    const auto place = [&](iiSim& sim, float dy) {
        sim.SetPosition({(icHUDReticle::kCentralRadius + 6) / pixels_per_metre, -dy / pixels_per_metre, 1000});
        sense();
        contacts.TargetSim(sim.ID());
        Frame();
        Frame();
    };
    for (iiSim* sim : {static_cast<iiSim*>(&other), static_cast<iiSim*>(point)}) {
        for (const float dy : {0.0f, -10.0f, 12.0f}) {
            place(*sim, dy);
            // Marked beside the ring, with the pointer on it, and not over the centre.
            ASSERT_EQ(CountOf(35), 1u) << dy;
            ASSERT_EQ(CountOf(93) + CountOf(94), 0u) << dy;
            const std::vector<FcRect<float>> text = Lettering();
            ASSERT_GE(text.size(), 3u) << dy;  // the name, and the readout's figures
            for (size_t i = 0; i < text.size(); ++i) {
                for (size_t j = i + 1; j < text.size(); ++j)
                    EXPECT_FALSE(Meet(text[i], text[j])) << dy << ": text at " << text[i].left << ", " << text[i].top
                                                         << " meets text at " << text[j].left << ", " << text[j].top;
            }
        }
    }
    // The Lagrange point's icon, last placed, is read into none of the lettering.
    const auto& icon = iiHUDElement::m_sprites[iiHUDElement::SP_LagrangePointIcon];
    const std::vector<FcRect<float>> icons = DrawnBoxes([&](const auto& draw) {
        return draw.state.texture.View().ends_with("/sprites") && draw.vertices[0].state.u == icon.left &&
               draw.vertices[0].state.v == icon.top;
    });
    ASSERT_EQ(icons.size(), 1u);
    for (const FcRect<float>& text : Lettering())
        EXPECT_FALSE(Meet(icons[0], text)) << "text at " << text.left << ", " << text.top;
}

TEST_F(ReticleDrawTest, ANewTargetNamesTheCaptionAndLosingItEmptiesIt) {
    other.SetName("raider");
    Sense({&other});
    contacts.TargetSim(other.ID());
    Frame();
    EXPECT_FALSE(reticle.NameCaption().Text().IsEmpty());
    contacts.TargetSim(0);
    Frame();
    EXPECT_TRUE(reticle.NameCaption().Text().IsEmpty());
}

TEST_F(ReticleDrawTest, NothingIsDrawnWhileTheMenuIsOpen) {
    Sense({&other});
    contacts.TargetSim(other.ID());
    hud.OpenMenu();
    ASSERT_TRUE(hud.IsMenuOpen());
    Frame();
    EXPECT_EQ(CountOf(90), 0u);
}

TEST_F(ReticleDrawTest, TheStatusIconsShowTheAutopilotAndAReadoutForTwoSecondsAfterItChanges) {
    Frame();
    const auto& icons = reticle.Icons();
    for (uint32_t k = icHUDReticle::I_AutopilotApproach; k <= icHUDReticle::I_AutopilotDock; ++k)
        EXPECT_FALSE(icons[k].m_visible);
    // The readouts begin unseen, so the first frame shows each; two seconds later they are gone.
    EXPECT_TRUE(icons[icHUDReticle::I_Reactor].m_visible);
    for (int i = 0; i < 25; ++i) {
        clock.RunFrames(1, kFrame);
        Frame();
    }
    EXPECT_FALSE(icons[icHUDReticle::I_Reactor].m_visible);
    EXPECT_FALSE(icons[icHUDReticle::I_Heat].m_visible);
}

TEST_F(ReticleDrawTest, AReadoutRingsOneDotInTwentyFourOfItsFillAndNoneForANaN) {
    constexpr uint32_t kDot = 20;
    const auto& icons = reticle.Icons();
    // At first only the reactor's readout, full, has dots.
    Frame();
    ASSERT_FLOAT_EQ(icons[icHUDReticle::I_Reactor].m_fill, 1);
    EXPECT_EQ(CountOf(kDot), 24u);

    // Half the heat that does harm: twelve dots. The heat also brightens the ship to 4/15 of the signature scale,
    // six dots and a faint seventh.
    const float full_heat = icShip::HeatDamageThreshold() / icHUD::kHeatScale;
    player.AddHeat(full_heat / 2);
    Frame();
    ASSERT_FLOAT_EQ(icons[icHUDReticle::I_Heat].m_fill, 0.5f);
    ASSERT_NEAR(icons[icHUDReticle::I_Signature].m_fill, 4.0f / 15, 1e-5f);
    EXPECT_EQ(CountOf(kDot), 24u + 12 + 7);

    // A heat that is not a number still shows its icon, with no dots, and the signature reads none.
    player.AddHeat(std::numeric_limits<float>::quiet_NaN());
    Frame();
    ASSERT_TRUE(icons[icHUDReticle::I_Heat].m_visible);
    ASSERT_TRUE(std::isnan(icons[icHUDReticle::I_Heat].m_fill));
    ASSERT_EQ(icons[icHUDReticle::I_Signature].m_fill, 0);
    EXPECT_EQ(CountOf(kDot), 24u);
    EXPECT_TRUE(AllFinite());
}

TEST_F(ReticleDrawTest, TheCapsuleIconRingsOnlyWhileTheAutopilotHasAJumpRouteQueued) {
    auto* entry = new icLagrangePointWaypoint;
    auto* exit = new icLagrangePointWaypoint;
    world->PlaceSim(entry, {0, 0, 90000});
    world->PlaceSim(exit, {0, 0, -90000});
    const auto& icon = reticle.Icons()[icHUDReticle::I_Capsule];
    const auto ringing = [&] { return icon.m_visible && icon.m_icon_flags == 11; };
    icAITarget& steering = pilot->AutopilotAI().Target();

    // Bound for a jump point, but with nowhere known to come out: no route.
    ASSERT_TRUE(steering.ForceLPUse(entry, nullptr));
    ASSERT_TRUE(steering.IsFlagSet(icAITarget::CapsuleJumpTarget));
    Frame();
    EXPECT_FALSE(ringing());

    ASSERT_TRUE(steering.ForceLPUse(entry, exit));
    Frame();
    EXPECT_TRUE(ringing());
}

TEST(ReticleIconTest, IconsStandOnTheirRingClockwiseFromTheTop) {
    const icHUDReticle::sStatusIcon up(0, 30, 62, iiHUDElement::kOrange, 9);
    EXPECT_FLOAT_EQ(up.m_radius, 110);
    EXPECT_FLOAT_EQ(up.m_x, 0);
    EXPECT_FLOAT_EQ(up.m_y, -110);
    const icHUDReticle::sStatusIcon right(0.5f, 30, 62, iiHUDElement::kOrange, 9);
    EXPECT_FLOAT_EQ(right.m_x, 110);
    EXPECT_NEAR(right.m_y, 0, 1);
}

}  // namespace
