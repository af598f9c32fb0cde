/*
 * Drives a director with button and axis messages, world ticks and overlay draws, and checks the
 * camera, mode, fade, bars, field of view and sound listener that result. Frame moves the clock on
 * by 100 ms, then ticks the world and then the director, so input sent before it takes effect
 * within it. Fades move on in RenderOverlay instead, so the overlay tests step the clock and draw
 * for themselves. Each test has a fresh director, but rows of a case table often share one and
 * build on each other. The second group adds a HUD with a score page as its sole element.
 */
#include <cmath>
#include <set>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/presentation/director/cameras/FollowCameras.h"
#include "game/presentation/director/cameras/InternalCamera.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/ListPages.h"
#include "tests/game/presentation/director/DirectorFixture.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/ScopedDevice.h"

namespace {

using D = icDirector;

class DirectorControlTest : public DirectorFixture {
protected:
    // Hands the message straight to the director, past the registry and the key bindings, so
    // `command` is the number that the director itself acts on.
    void Press(uint32_t command) { director->OnMessage(FMakePtr<FmInputButton>(command, FcInputMapper::PRESSED)); }
};

TEST_F(DirectorControlTest, CameraButtonsCycleTheirLists) {
    SpawnPlayer();
    SpawnShip("ini:/ships/fighter", {0, 0, 900});
    Frame();
    struct sCase {
        uint32_t button;
        D::eCamera from, to;
    };
    // The order of the rows matters: most begin on the camera where the row before ended. Button
    // 0, for one, goes from cockpit to no cockpit to arcade and back to the cockpit in three rows.
    const sCase cases[] = {
        {0, D::CAM_INTERNAL_COCKPIT, D::CAM_INTERNAL_NO_COCKPIT},
        {0, D::CAM_INTERNAL_NO_COCKPIT, D::CAM_ARCADE},
        {0, D::CAM_ARCADE, D::CAM_INTERNAL_COCKPIT},
        {2, D::CAM_INTERNAL_COCKPIT, D::CAM_EXTERNAL},
        {3, D::CAM_EXTERNAL, D::CAM_DROP},
        {4, D::CAM_DROP, D::CAM_DISTANTDROP},
        {4, D::CAM_DISTANTDROP, D::CAM_DISTANTDROP},  // The two-shot needs a target.
        {0, D::CAM_CHASE, D::CAM_INTERNAL_COCKPIT},
        {4, D::CAM_CAPSULE_DROP, D::CAM_INTERNAL_COCKPIT},
    };
    for (const sCase& c : cases) {
        // The cameras that need a target are refused without one; the cycle then stays.
        if (director->Camera() != c.from && c.from != D::CAM_CAPSULE_DROP)
            director->ChangeCamera(c.from);
        if (c.from == D::CAM_CAPSULE_DROP)
            director->ChangeCamera(c.from);
        // Stops the test here, since a wrong starting camera would make the rows after it
        // meaningless.
        ASSERT_EQ(director->Camera(), c.from) << c.button;
        Press(c.button);
        EXPECT_EQ(director->Camera(), c.to) << c.button << " from " << c.from;
    }
}

TEST_F(DirectorControlTest, WithATargetTheCycleOfAllReachesEveryCameraOfTheSet) {
    SpawnPlayer();
    const icShip& target = SpawnShip("ini:/ships/fighter", {0, 0, 900});
    icPlayerContactList contacts;
    icContact sensed;
    sensed.sim = target.ID();
    sensed.range = 900;
    sensed.flags = icContact::CraftOrStation;
    // A sensed contact reaches the list only within a pass, so Process stands between PreProcess
    // and PostProcess.
    contacts.PreProcess();
    contacts.Process(sensed);
    contacts.PostProcess();
    Frame();
    std::set<D::eCamera> seen;
    // A press moves on by one camera at most, so twice the number of cameras is enough to go round
    // the whole cycle from any start.
    for (int press = 0; press < 2 * D::CAM_COUNT; ++press) {
        Press(4);
        // The tick gives the director its chance to turn down a camera that cannot shoot, so what
        // is noted next is a camera that held.
        Frame();
        EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
        seen.insert(director->Camera());
    }
    std::set<D::eCamera> expected;
    // Counts through the enumerators, so a camera added between these two is expected in the cycle
    // too. The sets must be equal: a camera from outside the range fails the test just as a
    // missing one does.
    for (int32_t camera = D::CAM_INTERNAL_COCKPIT; camera <= D::CAM_DOLLY; ++camera)
        expected.insert(D::eCamera(camera));
    EXPECT_EQ(seen, expected);
}

TEST_F(DirectorControlTest, CameraButtonsTakeTheCameraBackFromTheDirectorButNotFromTheEnd) {
    SpawnPlayer();
    Frame();
    Press(16);
    EXPECT_EQ(director->Mode(), D::MODE_DIRECTOR);
    EXPECT_EQ(director->Camera(), D::CAM_DROP);
    // Back in the player's camera first, then on along its list.
    Press(0);
    EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
    EXPECT_EQ(director->Camera(), D::CAM_INTERNAL_NO_COCKPIT);

    // From here on the buttons are dead: the camera must stay the one that was current when play
    // ended.
    ASSERT_TRUE(director->ChangeMode(D::MODE_END, true));
    Press(2);
    EXPECT_EQ(director->Camera(), D::CAM_INTERNAL_NO_COCKPIT);
    Press(16);
    EXPECT_EQ(director->Mode(), D::MODE_END);
}

TEST_F(DirectorControlTest, FreeCameraInputIsSmoothedPerMessage) {
    struct sCase {
        float seconds, previous, value, expected;
    };
    const float k = D::m_input_acceleration;
    // In a tenth of a second an input covers 0.1 * k of a gap of one. The first two rows therefore
    // need k to be at most ten, and the third needs it to be at least one.
    const sCase cases[] = {
        {0.1f, 0, 1, 0.1f * k},   {0.1f, 1, 0, 1 - 0.1f * k}, {1, 0, 1, 1},  // Never beyond the value.
        {1, 1, -1, -1},           {0.1f, 2e-7f, 0, 0},                       // Tiny values become zero.
        {0.1f, 0.5f, 0.5f, 0.5f},
    };
    for (const sCase& c : cases) {
        float value = c.value;
        // The new input goes in through `value` and the smoothed one comes back in its place.
        D::DampInput(c.seconds, c.previous, value);
        EXPECT_FLOAT_EQ(value, c.expected) << c.previous << " to " << c.value;
    }

    // An axis at full deflection reaches the external camera only in part at first.
    SpawnPlayer();
    Frame();
    director->ChangeCamera(D::CAM_EXTERNAL);
    Frame();
    const FcVector eye = director->Camera(D::CAM_EXTERNAL).Eye();
    director->OnMessage(FMakePtr<FmInputAxis>(6u, 1.0f));
    // A still mouse brings the pan back towards nothing.
    director->OnMessage(FMakePtr<FmInputPosition>(11u, 0));
    Frame();
    const FcVector turned = director->Camera(D::CAM_EXTERNAL).Eye();
    EXPECT_FALSE(IsNear(turned, eye, 0.1f));
    // The smoothed value is spent with the frame.
    Frame();
    // No message came before this frame, so an input still in force would have turned the camera
    // further.
    EXPECT_TRUE(IsNear(director->Camera(D::CAM_EXTERNAL).Eye(), turned, 1e-4f));
}

TEST_F(DirectorControlTest, FadesRunOnGameTimeAndHoldTheirEnd) {
    // Every world begins with a second's fade from black.
    EXPECT_EQ(director->FadeLevel(), 1);
    // Five frames go by, but the fade moves only with the one draw after them, by a single frame:
    // 1 - 0.1 / 1 = 0.9.
    Frame(5);
    director->RenderOverlay();
    EXPECT_NEAR(director->FadeLevel(), 0.9f, 1e-4f);
    struct sCase {
        bool in;
        float seconds;
        float after;
    };
    // The last row starts from clear, though the row before it left the level at 1: one frame of
    // 0.1 s out of 0.5 s gives 0.2.
    for (const sCase& c : {sCase{true, 0, 0}, sCase{false, 0, 1}, sCase{true, -1, 1}, sCase{false, 0.5f, 0.2f}}) {
        if (c.in)
            director->FadeIn(c.seconds, FcColour::White());
        else
            director->FadeOut(c.seconds, FcColour::White());
        clock.RunFrames(1, kFrame);
        director->RenderOverlay();
        EXPECT_NEAR(director->FadeLevel(), c.after, 1e-4f) << c.in << " " << c.seconds;
    }
}

TEST_F(DirectorControlTest, TheOverlayDrawsTheFadeAndTheLetterboxBars) {
    // A fade of no length ends the opening fade from black, which would otherwise be drawn.
    director->FadeIn(0, FcColour::Black());
    Device().Clear();
    director->RenderOverlay();
    EXPECT_TRUE(Draws().empty());

    ASSERT_TRUE(director->ChangeMode(D::MODE_DIRECTOR, true));
    for (int i = 0; i < 12; ++i) {
        clock.RunFrames(1, kFrame);
        director->RenderOverlay();
    }
    EXPECT_EQ(director->LetterboxLevel(), 1);
    Device().Clear();
    // Two seconds keep the fade translucent at the draw below: one frame brings it to 0.1 / 2 =
    // 0.05.
    director->FadeOut(2, FcColour::Red());
    clock.RunFrames(1, kFrame);
    director->RenderOverlay();
    // A translucent fade over the screen, then two opaque bars of an eighth of its height.
    ASSERT_GE(Draws().size(), 3u);
    // Counted from the back, as other things may be drawn before the fade and the bars.
    const auto& fade = Draws()[Draws().size() - 3];
    EXPECT_EQ(fade.state.blend, FcGraphicsEngine::B_AlphaPlusInvAlpha);
    EXPECT_EQ(Draws().back().state.blend, FcGraphicsEngine::B_None);
    float lowest = 0;
    // Screen y grows downwards, so the largest y of the upper bar is its inner edge. For a
    // viewport 1080 high that is 135; the tolerance allows for rounding to a whole pixel.
    for (const auto& vertex : Draws()[Draws().size() - 2].vertices)
        lowest = std::max(lowest, vertex.Position().y);
    EXPECT_NEAR(lowest, float(Engine().Viewport().m_height) * D::kLetterboxHeight, 0.51f);

    // The bars go as the player takes over again.
    ASSERT_TRUE(director->ChangeMode(D::MODE_PLAYER, true));
    director->FadeIn(0, FcColour::Black());
    for (int i = 0; i < 12; ++i) {
        clock.RunFrames(1, kFrame);
        director->RenderOverlay();
    }
    EXPECT_EQ(director->LetterboxLevel(), 0);
}

TEST_F(DirectorControlTest, TheFieldOfViewOverrideHoldsUntilTheCameraChanges) {
    SpawnPlayer();
    Frame();
    director->SetFieldOfView(0.5f, 1.5f, 1);
    Frame(5);
    float fov = 0;
    ASSERT_TRUE(director->FieldOfView(fov));
    // Halfway through the second: 0.5 + (1.5 - 0.5) * 0.5 = 1.0.
    EXPECT_NEAR(fov, 1.0f, 1e-4f);
    // The chase camera takes the override although it is not the current one. The tolerance lets
    // it lag by one frame, which is a step of 0.1.
    EXPECT_NEAR(director->Camera(D::CAM_CHASE).EngineCamera().m_field_of_view, 1.0f, 0.11f);
    director->ChangeCamera(D::CAM_CHASE);
    EXPECT_FALSE(director->FieldOfView(fov));
    // The override is gone at once, but the camera takes up its own setting only in a tick.
    Frame();
    EXPECT_FLOAT_EQ(director->Camera(D::CAM_CHASE).EngineCamera().m_field_of_view,
                    icChaseCamera::m_settings.field_of_view);
}

TEST_F(DirectorControlTest, TheCockpitViewTurnsWithTheSteeringOfThePlayerOnly) {
    icShip& ship = SpawnPlayer();
    icShip& other = SpawnShip("ini:/ships/fighter", {0, 0, 900});
    Frame();
    player_pilot->yoke.angular.yaw = 1;
    Frame(10);
    // The casts are unchecked and hold only for cameras that really are of the internal kind.
    const auto& cockpit = static_cast<const icInternalCamera&>(director->Camera(D::CAM_INTERNAL_COCKPIT));
    const auto& bare = static_cast<const icInternalCamera&>(director->Camera(D::CAM_INTERNAL_NO_COCKPIT));
    EXPECT_GT(cockpit.Head().x, 0.1f);
    EXPECT_EQ(bare.Head().x, 0);
    // Read after the ten frames, because the ship itself has been turning under the same yoke.
    const FcVector ahead = ship.OrientationMatrix().Forward();
    EXPECT_GT(FDotProduct(cockpit.EngineCamera().m_orientation.Forward(), ahead), 0.9f);
    EXPECT_TRUE(IsNear(bare.EngineCamera().m_orientation.Forward(), ahead, 1e-4f));

    // Another ship's seat is steady.
    director->BeginCutscene();
    director->SetFocus(&other);
    Frame(2);
    // The yoke is still hard over, so the head is centred by the change of focus and not by a
    // released stick.
    EXPECT_EQ(cockpit.Head().x, 0);
}

TEST_F(DirectorControlTest, ADropLeftFarBehindGivesWayToTheChaseCamera) {
    icShip& ship = SpawnPlayer();
    Frame();
    director->ChangeCamera(D::CAM_DROP);
    Frame();
    // Moves the ship in one jump, while the dropped camera stays near the origin where it was
    // left.
    ship.SetPosition({0, 0, 20000});
    Frame();
    Frame();
    EXPECT_EQ(director->Camera(), D::CAM_CHASE);
}

TEST_F(DirectorControlTest, TheListenerFollowsTheCamera) {
    ScopedDevice<FakeSoundDevice> sound;
    icShip& ship = SpawnPlayer();
    ship.SetVelocity({0, 0, 50});
    Frame();
    director->ChangeCamera(D::CAM_EXTERNAL);
    Frame(4);
    const auto& listener = (*sound).listener;
    const FcMatrix3x3& view = Engine().Camera().m_orientation;
    EXPECT_TRUE(IsNear(listener.position, Engine().Camera().m_position));
    // Vectors multiply from the left: the camera's sideways axis goes out to the world and comes
    // back unchanged through the listener's matrix, which must therefore undo the camera's.
    EXPECT_TRUE(IsNear(FcVector(1, 0, 0) * view * listener.orientation, {1, 0, 0}, 1e-4f));
    EXPECT_TRUE(IsNear(listener.velocity, ship.Velocity(), 0.5f));
}

}  // namespace

namespace {

class DirectorHUDTest : public DirectorControlTest {
protected:
    // The names must be set before the HUD is made from them. The sound device, being a member, is
    // already in place by then.
    DirectorHUDTest() {
        icHUD::SetElementNames({"icHUDScore"});
        hud = std::make_unique<icHUD>();
    }
    // The HUD goes while the director and the sound device still exist, and the shared list of
    // names is emptied for the tests that follow.
    ~DirectorHUDTest() override {
        hud.reset();
        icHUD::SetElementNames({});
    }
    /// Draws with the bars in for that many frames, and counts the draws of the last.
    size_t DrawOverlay(int frames) {
        for (int i = 0; i < frames; ++i) {
            clock.RunFrames(1, kFrame);
            Device().Clear();
            director->RenderOverlay();
        }
        return Draws().size();
    }

    ScopedDevice<FakeSoundDevice> sound;
    std::unique_ptr<icHUD> hud;
};

TEST_F(DirectorHUDTest, TheCaptionTypesAboveTheLowerBarOnceTheBarsAreIn) {
    // Without this the opening fade would add a draw to the counts below.
    director->FadeIn(0, FcColour::Black());
    ASSERT_TRUE(director->ChangeMode(D::MODE_DIRECTOR, true));
    EXPECT_TRUE(director->IsCaptionActive());
    // While the bars come in only they are drawn; once in, the caption types itself out over them.
    EXPECT_EQ(DrawOverlay(5), 2u);
    EXPECT_GT(DrawOverlay(30), 2u);
    director->SetLocalisedCaption({}, 0);
    EXPECT_EQ(DrawOverlay(1), 2u);
}

TEST_F(DirectorHUDTest, AtTheEndSkipShowsTheScoreSheetWhichTheMenuDirectionsPage) {
    ASSERT_TRUE(director->ChangeMode(D::MODE_END, true));
    constexpr uint32_t kSkip = 17, kMenuUp = 18, kMenuDown = 19;
    // Before the sheet is up this press must neither open it nor move its selection.
    Press(kMenuDown);
    EXPECT_FALSE(hud->IsScoreSheetShown());
    // Pressed once only, since a second skip would leave the end view.
    Press(kSkip);
    ASSERT_TRUE(hud->IsScoreSheetShown());
    EXPECT_TRUE(director->ScoreSheetShown());
    icScoreTable table;
    // The cast relies on the score page being the HUD's only element.
    auto& score = static_cast<icHUDScore&>(*hud->Page());
    score.OnActivate();
    Press(kMenuDown);
    Press(kMenuDown);
    Press(kMenuUp);
    // Two down and one up from the first entry: 0, 1, 2, 1.
    EXPECT_EQ(score.Selection(), 1u);
}

}  // namespace
