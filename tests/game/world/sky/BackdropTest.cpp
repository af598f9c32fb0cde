/*
 * Checks the star and fill lights, the fog and the far clip plane that a solar system sets up once
 * it is active. A test names the system, writes a scene file if it wants one, then activates the
 * system, which looks for its backdrop at that moment. Rendering afterwards recolours the lights
 * and sets fog and clipping from the system's state. The first fixture uses small scenes made up
 * on the spot, the second the game's own content.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/LightNode.h"
#include "game/world/sky/StarfieldAvatar.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/Graphics.h"

namespace {

/// A system named after its file, made active so that it builds its backdrop from "geog/test/home.lws".
class BackdropTest : public GraphicsTest {
protected:
    BackdropTest() {
        system.SetName("map:/geog/test/home");
        // This is a class-wide setting, so it also reaches the starfield that a scene file creates
        // through its node class.
        icStarfieldAvatar::m_dim_star_count = 0;
    }
    // Some tests have already made the system inactive by now, so OnBecomeInactive has to bear a
    // second call.
    ~BackdropTest() override { system.OnBecomeInactive(); }

    static std::string Light(const std::string& name, const std::string& settings) {
        return "AddLight\nLightName " + name +
               "\nLightMotion (unnamed)\n9\n1\n0 0 0 0 0 0 1 1 1\n0 1 0 0 0\nEndBehavior 1\nLgtIntensity 0.5\n" +
               settings + "\n";
    }
    // A scene file must be written before this call, since the backdrop is built during
    // activation.
    void Enter() {
        system.SetAsActiveWorld();
        system.OnBecomeActive();
    }

    icSolarSystem system;
};

TEST_F(BackdropTest, WithoutAScenePlainLightsStandIn) {
    Enter();
    ASSERT_NE(system.StarLight(), nullptr);
    ASSERT_NE(system.FillLight(), nullptr);
    EXPECT_EQ(system.StarLight()->Colour(), FcColour(1, 1, 1));
    EXPECT_EQ(system.FillLight()->Colour(), FcColour(1, 0, 1));
    EXPECT_EQ(system.StarLight()->Type(), FcGraphicsEngine::LT_Distant);
    EXPECT_EQ(system.StarLight()->ParentNode(), nullptr);
    system.OnBecomeInactive();
    EXPECT_EQ(system.StarLight(), nullptr);
}

TEST_F(BackdropTest, TheScenesLightsLeaveItWithTheirIntensityInTheirColour) {
    WriteFile("geog/test/home.lws",
              "LWSC\n1\nFirstFrame 0\nLastFrame 0\nFramesPerSecond 25\n"
              "AddNullObject <node class=icStarfieldAvatar>\n"
              "ObjectMotion (unnamed)\n9\n1\n0 0 0 0 0 0 1 1 1\n0 1 0 0 0\nEndBehavior 1\n" +
                  Light("<star>", "LightColor 255 128 0\nLightType 1") +
                  Light("<fill>", "LightColor 0 0 255\nLightType 1"));
    Enter();
    FcLightNode* star = system.StarLight();
    FcLightNode* fill = system.FillLight();
    ASSERT_NE(star, nullptr);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(star->ParentNode(), nullptr);
    EXPECT_EQ(star->Type(), FcGraphicsEngine::LT_Distant);
    // The scene's intensity of 0.5 is multiplied into the colour, so green 128 becomes 0.5 x 128 /
    // 255, about 0.251, and the light's own intensity is left at 1.
    EXPECT_NEAR(star->Colour().g, 0.5f * 128 / 255, 1e-5f);
    EXPECT_FLOAT_EQ(star->Intensity().GetValue(0), 1);
    EXPECT_NEAR(fill->Colour().b, 0.5f, 1e-5f);

    // No sun: the light comes from the system centre, which here is nowhere.
    Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, FcVector::AxisY(), 1);
    system.Render(nullptr);
    EXPECT_NEAR(star->Colour().r, 0.5f, 1e-5f) << "the brightness is kept";
    EXPECT_FALSE(Engine().FogEnabled());
    EXPECT_FLOAT_EQ(Engine().FarClipPlane(), icSolarSystem::m_far_clip);
}

// The fill lights what the star leaves dark, the cockpit's struts too: a light without a direction would light
// nothing beyond its range, and the scenes give their fill none.
class GameBackdropTest : public testing::Test {
private:
    ScopedContent m_content;
    ScopedGraphics m_graphics;
};

TEST_F(GameBackdropTest, TheGamesSystemsFillTheirShadowsFromOppositeTheSun) {
    for (const char* name : {"map:/geog/farreach/voroviriz", "map:/geog/farreach/ossian"}) {
        icSolarSystem system;
        system.SetName(name);
        system.SetAsActiveWorld();
        system.OnBecomeActive();
        const FcLightNode* fill = system.FillLight();
        ASSERT_NE(fill, nullptr) << name;
        EXPECT_EQ(fill->Type(), FcGraphicsEngine::LT_Directional) << name;
        // Not the plain light that stands in when the scene is missing.
        EXPECT_NE(fill->Colour(), FcColour(1, 0, 1)) << name;
        system.OnBecomeInactive();
        // The system is local to the loop body, so the static pointer must not go on referring to
        // it in the next round.
        FcWorld::m_p_active_world = nullptr;
    }
}

TEST_F(BackdropTest, ANebulaFogsTheViewAndHidesTheBackdrop) {
    Enter();
    system.EnterNebula(5000, "texture:/images/sfx/cloud", {0, 1, 0});
    // At full opacity the nebula's green replaces both lights' own colours, and the far plane lies
    // a tenth beyond the 5000 given to EnterNebula.
    system.SetNebulaOpacity(1);
    system.Render(nullptr);
    EXPECT_TRUE(Engine().FogEnabled());
    EXPECT_FLOAT_EQ(Engine().FarClipPlane(), 5500);
    EXPECT_EQ(system.StarLight()->Colour(), FcColour(0, 1, 0));
    EXPECT_EQ(system.FillLight()->Colour(), FcColour(0, 1, 0));
}

}  // namespace
