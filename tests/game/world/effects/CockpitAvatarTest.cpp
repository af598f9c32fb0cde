/*
 * Checks when the cockpit is drawn and where it is placed, first with a stand-alone viewer
 * function and then with a real director, pilot and ship. The first fixture replaces the function
 * that tells the avatar which sim is seen from inside, so a test picks the answer through one
 * global pointer. The second leaves that function alone and changes camera, remote link and pilot
 * instead. In both, the ship is at z = 100 and the graphics focus at z = 90, so the cockpit
 * belongs at z = 10 relative to the focus.
 */
#include "engine/sim/world/World.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/systems/Crew.h"
#include "game/world/effects/CockpitAvatar.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/support/Scenes.h"
#include "tests/support/TestSim.h"

namespace {

// The viewer function captures nothing, so it reads its answer from here. Null means that no ship
// is seen from inside.
const FiSim* g_p_seen = nullptr;

class CockpitAvatarTest : public SceneTest {
protected:
    CockpitAvatarTest() {
        icCockpitAvatar::SetViewer([](const FcSubsim*&) { return g_p_seen; });
        m_world.AddSim(&m_ship);
        m_world.SetGraphicsFocus({0, 0, 90});
        m_ship.SetPosition({0, 0, 100});
    }
    // The viewer is static and would outlast the test, so it is taken back here. The ship leaves
    // the world first because, being declared after it, it is destroyed before it.
    ~CockpitAvatarTest() override {
        icCockpitAvatar::SetViewer(nullptr);
        g_p_seen = nullptr;
        m_world.RemoveSim(&m_ship);
    }

    FcWorld m_world;
    TestSim m_ship{100, 5};
};

TEST_F(CockpitAvatarTest, TheCockpitIsDrawnOnlyRoundTheShipThatIsSeenFromInside) {
    // The scene has to be written before the cockpit is made, since the cockpit already has its
    // child right after construction.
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
    // The scene holds a single sign, hence one draw.
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(CockpitAvatarTest, WithoutItsSceneTheCockpitHasNothingToDraw) {
    const icCockpitAvatar cockpit;
    EXPECT_EQ(cockpit.FirstChild(), nullptr);
}

}  // namespace

namespace {

/// The player's fighter, flown by the player's pilot, under a director whose first camera is the cockpit's.
class PlayerCockpitTest : public ShipFixture {
protected:
    PlayerCockpitTest() {
        own.SetPosition({0, 0, 100});
        own.AttachPilot(pilot.get());
        world->SetGraphicsFocus({0, 0, 90});
    }
    // The ship is parted from the pilot before the pilot is destroyed, and the static player pilot
    // is cleared last, so that neither is left pointing at a dead object.
    ~PlayerCockpitTest() override {
        director.reset();
        own.DetachPilot();
        pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
    }

    // Prepare is where the avatar decides on visibility and position, so it has to run before
    // either is read. No frame is rendered for this.
    bool Shown() {
        cockpit.Prepare();
        return cockpit.IsShown();
    }

    std::unique_ptr<icDirector> director = std::make_unique<icDirector>();
    icShip& own = SpawnShip();
    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
    icCockpitAvatar cockpit;
};

TEST_F(PlayerCockpitTest, TheCockpitIsShownFromInsideThePlayersOwnShipAtItsCrew) {
    ASSERT_TRUE(director->CameraFlags().IsSet(icDirector::CF_COCKPIT));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(cockpit.Position(), FcVector(0, 0, 10));

    // With a crew compartment, the cockpit is where the crew sits.
    auto* crew = new icCrew;
    crew->SetPosition({0, 2, 3});
    own.AddSubsim(crew);
    EXPECT_TRUE(Shown());
    // The crew's offset is added to the ship's place relative to the focus: (0, 0, 10) + (0, 2, 3)
    // = (0, 2, 13).
    EXPECT_EQ(cockpit.Position(), FcVector(0, 2, 13));
}

TEST_F(PlayerCockpitTest, TheCockpitIsHiddenFromOutsideWhileFlyingAnotherShipAndWithoutAShip) {
    director->SetFocus(&own);
    director->Tick();
    director->ChangeCamera(icDirector::CAM_EXTERNAL);
    ASSERT_FALSE(director->CameraFlags().IsSet(icDirector::CF_COCKPIT));
    EXPECT_FALSE(Shown());
    // Both cameras look from inside. Leaving out the cockpit hides it, while leaving out the HUD
    // does not.
    director->ChangeCamera(icDirector::CAM_INTERNAL_NO_COCKPIT);
    EXPECT_FALSE(Shown());
    director->ChangeCamera(icDirector::CAM_INTERNAL_NO_HUD);
    EXPECT_TRUE(Shown());

    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    // The drone has to accept remote control before the link is made. While linked, the player
    // flies a ship other than his own, and severing the link brings the cockpit back.
    drone.SetRemoteProtocols(true);
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    EXPECT_FALSE(Shown());
    pilot->SeverRemoteLink();
    EXPECT_TRUE(Shown());

    own.DetachPilot();
    EXPECT_FALSE(Shown());
    // From here there is neither a piloted ship nor a director to ask, and the answer must still
    // be no. The fixture's destructor then resets a pointer that is already empty, which does
    // nothing.
    director.reset();
    EXPECT_FALSE(Shown());
}

}  // namespace
