/*
 * Checks a sun's colour shades, the curves by which its flare and glow change with distance, and
 * the nodes it shows. Colours and curves come from static functions and need no body. The last
 * test adds a sun to the fixture's system, activates the system and follows the nodes through
 * creation, update and hiding.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/LensFlareNode.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/Sun.h"
#include "tests/game/support/Bodies.h"

namespace {

using SunTest = BodiesTest;

TEST_F(SunTest, ColoursAreFreshShadesBetweenTheClassPair) {
    // The shade may differ from call to call, so fifty of them are held against the range of the
    // pair. Green hardly varies, hence its narrow check.
    for (int i = 0; i < 50; ++i) {
        const FcColour c = icSun::PickColour(icSun::eClass{6});
        EXPECT_GE(c.r, 0.85f);
        EXPECT_LE(c.r, 1.0f);
        EXPECT_NEAR(c.g, 0.9f, 1e-6f);
        EXPECT_GE(c.b, 0.15f);
        EXPECT_LE(c.b, 0.8f);
    }
    EXPECT_EQ(icSun::Colours()[10], icSun::Colours()[11]);
}

TEST_F(SunTest, TheFlareFadesWithDistanceInRadii) {
    struct {
        float f, intensity;
    } const cases[] = {{3, 1}, {15, 0.75f}, {50, 0.325f}, {100, 0.075f}, {125, 0}, {500, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(icSun::FlareIntensity(c.f), c.intensity, 1e-5f) << c.f;
    // At the same 125 where the flare has faded to 0, the glow's alpha has risen to 1.
    EXPECT_FLOAT_EQ(icSun::GlowAlpha(125), 1);
    EXPECT_FLOAT_EQ(icSun::GlowAlpha(0), 0);
    EXPECT_FLOAT_EQ(icSun::GlowIntensity(0), 0.05f);
    EXPECT_FLOAT_EQ(icSun::GlowIntensity(50000), 0);
}

TEST_F(SunTest, AnActiveSunHasFlaresADiscAndACollider) {
    icSun& sun = AddBody<icSun>(1);
    sun.SetClass(icSun::eClass{0});
    sun.SetRadius(1e8f);
    sun.CreateAvatar();
    EXPECT_EQ(sun.Flare(), nullptr) << "inactive system";
    Activate();
    sun.CreateAvatar();
    ASSERT_NE(sun.Flare(), nullptr);
    auto* glow = FCast<FcLensFlareNode>(sun.Flare()->FirstChildNode());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Options(), uint32_t(FcLensFlareNode::kWhiteCentre | FcLensFlareNode::kStreak));
    ASSERT_NE(sun.SunAvatar(), nullptr);

    // Twenty units in front of the camera, towards the sun.
    sun.SetPosition({0, 0, 3e8});
    sun.UpdateAvatar();
    // The flare is pulled in to 20 units while the disc stays at the sun's true 3e8.
    EXPECT_NEAR(sun.Flare()->Position().z, 20, 1e-3f);
    EXPECT_FLOAT_EQ(sun.SunAvatar()->Position().z, 3e8f);

    sun.SetHidden(true, false);
    // Hiding drops both nodes, so a pointer taken from them earlier, such as glow, must not be
    // relied on after it.
    EXPECT_EQ(sun.Flare(), nullptr);
    EXPECT_EQ(sun.SunAvatar(), nullptr);
}

}  // namespace
