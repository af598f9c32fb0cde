/*
 * Checks the planet settings read from a file and the way the planets pass sizes, places and
 * counts the nodes of bodies. A planet is never handed the pass: its node joins when the planet
 * creates its avatar and leaves when the avatar is destroyed.
 */
#include <gtest/gtest.h>

#include "game/world/system/Planet.h"
#include "game/world/system/PlanetAvatar.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "tests/game/support/Bodies.h"
#include "tests/support/TestSim.h"

namespace {

/// The planets pass with planet settings whose detail switch is (0.05, 0.2).
class PlanetsPassTest : public BodiesTest {
protected:
    PlanetsPassTest() {
        // The file has to be written before the properties are constructed, because they read it
        // at that point.
        WriteFile("planets.ini",
                  "[Planets]\ndetail_switch[] = 0.05\ndetail_switch[] = 0.2\n"
                  "colours[] = (255, 0, 51)\natmosphere_height = 1.5\n");
        properties = std::make_unique<icPlanetProperties>();
    }

    std::unique_ptr<icPlanetProperties> properties;
    icPlanetsAvatar pass;
};

TEST_F(PlanetsPassTest, TheSettingsAreReadFromTheirFile) {
    EXPECT_FLOAT_EQ(properties->AtmosphereHeight(), 1.5f);
    ASSERT_EQ(properties->Colours().Count(), 1u);
    EXPECT_FLOAT_EQ(properties->Colours()[0].b, 0.2f);
    EXPECT_EQ(properties->SunHaloTexture(), nullptr) << "no graphics device";
    EXPECT_EQ(properties->Model(0, false), nullptr);
    // Without a graphics device this call must do no harm and leave no bumpy planets.
    properties->MakeBumpyPlanets();
    EXPECT_FALSE(properties->HaveBumpyPlanets());
}

TEST_F(PlanetsPassTest, DetailLevelsFollowTheSwitchWidths) {
    // Widths of 0.05 and 0.2 split sizes into three levels: 0.01 gives 0, 0.1 gives 1 and 0.5
    // gives 2. A size as small as 0.001 gives -1, for no level. NaN compares false with
    // everything, so it must not slip through to a real level.
    struct {
        float size;
        int32_t level;
    } const cases[] = {{0.001f, -1}, {0.01f, 0}, {0.1f, 1}, {0.5f, 2}, {std::numeric_limits<float>::quiet_NaN(), -1}};
    for (const auto& c : cases)
        EXPECT_EQ(icPlanetAvatar::DetailLevelForSize(c.size), c.level) << c.size;
}

TEST_F(PlanetsPassTest, NodesAreShrunkByTheirBodysRadius) {
    TestSim body(1, 1e7f);
    body.SetRadius(1e7f);
    FcSceneNode node;
    node.SetPosition({0, 0, 1e9f});
    // The position is divided by the body's radius: 1e9 / 1e7 = 100. The last argument decides the
    // scale: true leaves it at 1, false sets it to 1 / 1e7.
    icPlanetsAvatar::PlaceNode(&node, &body, true);
    EXPECT_NEAR(node.Position().z, 100, 1e-3f);
    EXPECT_EQ(node.Scale(), FcVector(1, 1, 1));
    // PlaceNode overwrites the position, so it is set afresh before each call.
    node.SetPosition({0, 0, 1e9f});
    icPlanetsAvatar::PlaceNode(&node, &body, false);
    EXPECT_FLOAT_EQ(node.Scale().x, 1e-7f);

    // A body of no size leaves the node alone, rather than sending it to infinity.
    body.SetRadius(0);
    node.SetPosition({0, 0, 1e9f});
    icPlanetsAvatar::PlaceNode(&node, &body, false);
    EXPECT_FLOAT_EQ(node.Position().z, 1e9f);
    EXPECT_FLOAT_EQ(node.Scale().x, 1e-7f);
}

TEST_F(PlanetsPassTest, PlanetNodesJoinThePassAndLeaveIt) {
    icPlanet& planet = AddBody<icPlanet>(1);
    planet.SetRadius(1000);
    planet.SetBodyType(3);
    Activate();
    planet.CreateAvatar();
    EXPECT_EQ(pass.NodeCount(), 1u);
    planet.DestroyAvatar();
    EXPECT_EQ(pass.NodeCount(), 0u);
    pass.AddNode(nullptr);
    EXPECT_EQ(pass.NodeCount(), 0u);
}

}  // namespace
