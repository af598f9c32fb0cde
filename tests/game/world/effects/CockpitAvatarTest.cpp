#include "engine/sim/world/World.h"
#include "game/world/effects/CockpitAvatar.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSim.h"

namespace {

const FiSim* g_p_seen = nullptr;

class CockpitAvatarTest : public SceneTest {
protected:
    CockpitAvatarTest() {
        icCockpitAvatar::SetViewer([](const FcSubsim*&) { return g_p_seen; });
        m_world.AddSim(&m_ship);
        m_world.SetGraphicsFocus({0, 0, 90});
        m_ship.SetPosition({0, 0, 100});
    }
    ~CockpitAvatarTest() override {
        icCockpitAvatar::SetViewer(nullptr);
        g_p_seen = nullptr;
        m_world.RemoveSim(&m_ship);
    }

    FcWorld m_world;
    TestSim m_ship{100, 5};
};

TEST_F(CockpitAvatarTest, TheCockpitIsDrawnOnlyRoundTheShipThatIsSeenFromInside) {
    WriteFile("avatars/cockpit/setup.lws", "LWSC\n1\n\nAddNullObject <node class=icSignAvatar texture=panel>\n");
    auto& cockpit = Add<icCockpitAvatar>();
    ASSERT_NE(cockpit.FirstChild(), nullptr);

    RenderFrames();
    EXPECT_FALSE(cockpit.IsShown());
    EXPECT_TRUE(Draws().empty());

    g_p_seen = &m_ship;
    RenderFrames();
    EXPECT_TRUE(cockpit.IsShown());
    EXPECT_EQ(cockpit.Position(), FcVector(0, 0, 10));
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(CockpitAvatarTest, WithoutItsSceneTheCockpitHasNothingToDraw) {
    const icCockpitAvatar cockpit;
    EXPECT_EQ(cockpit.FirstChild(), nullptr);
}

}  // namespace
