#include <functional>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ordnance/Blast.h"
#include "game/world/effects/FFEffects.h"
#include "tests/game/presentation/director/DirectorFixture.h"
#include "tests/support/FakeInputDevice.h"

ZELK_REGISTER(DirectorInbox);

namespace {

using D = icDirector;

class DirectorTest : public DirectorFixture {};

TEST_F(DirectorTest, ChangesModeUntilPlayEndsAndThenRefuses) {
    EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
    EXPECT_TRUE(director->ChangeMode(D::MODE_PLAYER, false));
    EXPECT_TRUE(director->ChangeMode(D::MODE_DIRECTOR, false));
    EXPECT_EQ(director->Caption(), FcLocalisedText::Instance().Field("cam_director_mode"));
    EXPECT_TRUE(director->ChangeMode(D::MODE_END, false));
    for (D::eMode mode : {D::MODE_PLAYER, D::MODE_CUTSCENE, D::MODE_DIRECTOR})
        EXPECT_FALSE(director->ChangeMode(mode, true)) << mode;
    EXPECT_TRUE(director->ChangeMode(D::MODE_END, true));
    EXPECT_EQ(director->Mode(), D::MODE_END);
}

TEST_F(DirectorTest, EndModeTakesAllInputAndLeavesNoListenerBehindHoweverPlayEnds) {
    FcRegistry& registry = FcRegistry::Instance();
    const auto skip = [&] {
        registry.DispatchMessage(director->ID(), FMakePtr<FmInputButton>(17u, FcInputMapper::PRESSED));
    };
    struct sCase {
        const char* way;
        std::function<void()> leave;
    };
    const sCase cases[] = {
        {"quit to the PDA", [&] { skip(); }},
        {"world teardown", [&] { director.reset(); }},
    };
    for (const sCase& c : cases) {
        DirectorInbox inbox;
        director = std::make_unique<icDirector>();
        ASSERT_TRUE(director->ChangeMode(D::MODE_END, true));
        // Only the director hears anything now; the first skip shows the score sheet.
        registry.DispatchMessage(inbox.ID(), FMakePtr<FmInputButton>(0u, FcInputMapper::PRESSED));
        EXPECT_TRUE(inbox.received.empty()) << c.way;
        skip();
        EXPECT_TRUE(director->ScoreSheetShown()) << c.way;

        c.leave();
        registry.DispatchMessage(inbox.ID(), FMakePtr<FmInputButton>(0u, FcInputMapper::PRESSED));
        EXPECT_EQ(inbox.received.size(), 1u) << c.way;
        // The director hears nothing more once it has quit.
        if (director) {
            skip();
            director->Tick();
        }
    }
}

TEST_F(DirectorTest, AnEndViewLeftAloneBringsTheScoreSheetAfterItsSecondsOfGameTime) {
    ASSERT_TRUE(director->ChangeMode(D::MODE_END, true));
    // Frames of a second short of the end view's time, and then of a second past it: the frame times that the game
    // counts are smoothed, so that its first frames count a little longer.
    const auto frames_of = [](float seconds) {
        return static_cast<int>(seconds * 1000 / static_cast<float>(kFrame.count()));
    };
    Frame(frames_of(D::kEndViewSeconds - 1));
    EXPECT_FALSE(director->ScoreSheetShown());
    Frame(frames_of(2));
    EXPECT_TRUE(director->ScoreSheetShown());
}

TEST_F(DirectorTest, ChangesCameraOnlyToOneThatCanShoot) {
    icShip& ship = SpawnPlayer();
    icShip& other = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    Frame(3);
    EXPECT_EQ(director->Focus(), ship.ID());
    EXPECT_FALSE(director->CameraChanged());

    // Both foci are needed for the tactical camera; the target display's two are never current.
    for (D::eCamera camera : {D::CAM_TACTICAL, D::CAM_ORBIT, D::CAM_WIDE_ANGLE_ORBIT, D::CAM_NONE}) {
        director->ChangeCamera(camera);
        EXPECT_EQ(director->Camera(), D::CAM_INTERNAL_COCKPIT) << camera;
    }
    director->SetSecondaryFocus(&other);
    director->ChangeCamera(D::CAM_TACTICAL);
    EXPECT_EQ(director->Camera(), D::CAM_TACTICAL);
    EXPECT_TRUE(director->CameraFlags().IsSet(D::CF_PLAYER_VIEW));
    // On a player-view camera the secondary focus is the player's target; with none, the cockpit comes back.
    Frame();
    EXPECT_EQ(director->SecondaryFocus(), 0u);
    EXPECT_EQ(director->Camera(), D::CAM_INTERNAL_COCKPIT);

    director->ChangeCamera(D::CAM_EXTERNAL);
    EXPECT_TRUE(director->CameraChanged());
    Frame();
    EXPECT_TRUE(director->CameraChanged());
    Frame();
    EXPECT_FALSE(director->CameraChanged());
    EXPECT_EQ(director->Camera(), D::CAM_EXTERNAL);
}

TEST_F(DirectorTest, OnPlayerViewsTheSecondFocusIsThePlayersTarget) {
    icPlayerContactList contacts;
    icShip& ship = SpawnPlayer();
    icShip& target = SpawnShip("ini:/ships/fighter", {0, 0, 900});
    target.SetSimFlag(D::kTargetViewSimFlag);
    icContact sensed;
    sensed.sim = target.ID();
    sensed.range = 900;
    sensed.offset = {0, 0, 900};
    sensed.flags = icContact::CraftOrStation;
    contacts.PreProcess();
    contacts.Process(sensed);
    contacts.PostProcess();
    contacts.TargetNextContact();
    Frame();
    EXPECT_EQ(director->Focus(), ship.ID());
    EXPECT_EQ(director->SecondaryFocus(), target.ID());
    EXPECT_EQ(director->FocusRecord(D::FOCUS_TARGET_VIEW).m_id, target.ID());
    director->ChangeCamera(D::CAM_TACTICAL);
    Frame(2);
    EXPECT_EQ(director->Camera(), D::CAM_TACTICAL);
    // The tactical camera films the target from behind the player's ship.
    const FcVector ahead = FcVector(target.Position() - ship.Position()).Normalised();
    EXPECT_GT(FDotProduct(FcGraphicsEngine::Instance().Camera().m_orientation.Forward(), ahead), 0.99f);
}

TEST_F(DirectorTest, APlayerCueTakesTheCameraForOneShotAndGivesItBack) {
    icShip& ship = SpawnPlayer();
    icShip& station = SpawnShip("ini:/ships/fighter", {0, 0, 800});
    Frame();
    director->ChangeCamera(D::CAM_CHASE);
    Frame();
    // A weapon firing never takes the camera; a docking of the player's ship does.
    director->Cue(D::EV_WEAPON_FIRED, ship, &station);
    EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
    director->Cue(D::EV_DOCK, station, &ship);
    EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
    director->Cue(D::EV_DOCK, ship, &station);
    EXPECT_EQ(director->Mode(), D::MODE_DIRECTOR);
    EXPECT_EQ(director->Event(), D::EV_DOCK);
    EXPECT_THAT(director->Camera(), testing::AnyOf(D::CAM_DROP, D::CAM_TWO_SHOT));
    // The sequence runs to its end whatever else is cued.
    Frame(15);
    director->Cue(D::EV_KILLED, station, nullptr);
    EXPECT_EQ(director->Event(), D::EV_DOCK);
    Frame(96);
    EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
    EXPECT_EQ(director->Camera(), D::CAM_CHASE);
    EXPECT_EQ(director->Event(), D::EV_NONE);
}

TEST_F(DirectorTest, CutscenesBeginAndEndOnlyOnceAndEndInTheCockpit) {
    SpawnPlayer();
    Frame();
    director->ChangeCamera(D::CAM_CHASE);
    Frame();
    director->EndCutscene();
    EXPECT_EQ(director->Camera(), D::CAM_CHASE);
    director->BeginCutscene();
    EXPECT_TRUE(director->IsCutsceneInProgress());
    EXPECT_EQ(director->FadeLevel(), 0);
    director->BeginCutscene();
    director->EndCutscene();
    EXPECT_EQ(director->Mode(), D::MODE_PLAYER);
    EXPECT_EQ(director->Camera(), D::CAM_INTERNAL_COCKPIT);
}

TEST_F(DirectorTest, AskingForTheDropCameraAgainDropsItAnew) {
    SpawnPlayer();
    Frame();
    director->ChangeCamera(D::CAM_DROP);
    Frame(3);
    ASSERT_EQ(director->Camera(), D::CAM_DROP);
    ASSERT_FALSE(director->CameraChanged());
    director->ChangeCamera(D::CAM_DROP);
    EXPECT_TRUE(director->CameraChanged());
    director->ChangeCamera(D::CAM_EXTERNAL);
    Frame(3);
    director->ChangeCamera(D::CAM_EXTERNAL);
    EXPECT_FALSE(director->CameraChanged());
}

TEST_F(DirectorTest, ALostFocusCoastsOnItsLastVelocity) {
    icShip& ship = SpawnShip();
    ship.SetVelocity({0, 0, 100});
    Direct(ship);
    const FcDoubleVector last = director->FocusRecord(D::FOCUS_PRIMARY).m_position;
    const FcVector velocity = director->FocusRecord(D::FOCUS_PRIMARY).m_velocity;
    ASSERT_GT(velocity.z, 50);
    const uint32_t id = ship.ID();
    delete &ship;
    Frame(40);
    const D::sFocus& record = director->FocusRecord(D::FOCUS_PRIMARY);
    if (FcObject* found = FFind(id))
        ADD_FAILURE() << found->ClassName();
    EXPECT_EQ(record.m_id, id);
    EXPECT_TRUE(record.m_lost);
    EXPECT_TRUE(IsAt(record.m_position, last + FcDoubleVector(velocity * 4), 0.01));
}

TEST_F(DirectorTest, CuesCutByPriorityOnceTheShotHasRunLongEnough) {
    icShip& ship = SpawnShip();
    icShip& target = SpawnShip("ini:/ships/fighter", {0, 0, 800});
    Direct(ship);

    director->Cue(D::EV_WEAPON_FIRED, ship, &target);
    EXPECT_EQ(director->Event(), D::EV_WEAPON_FIRED);
    EXPECT_EQ(director->SecondaryFocus(), target.ID());
    EXPECT_THAT(director->Camera(), testing::AnyOf(D::CAM_TACTICAL_NO_HUD, D::CAM_TWO_SHOT, D::CAM_DROP));

    // Too soon for anything but a kill; an equal or lower priority never cuts.
    // However short the drawn length of the shot, it has not run for ten seconds.
    const float min_cut_time = D::m_min_cut_time;
    D::m_min_cut_time = 10;
    director->Cue(D::EV_ARRIVE, target, nullptr);
    EXPECT_EQ(director->Event(), D::EV_WEAPON_FIRED);
    D::m_min_cut_time = min_cut_time;
    // The shot has run long enough once its nominal four seconds less what is left of it reach a second.
    while (4 - director->CutTime() < D::m_min_cut_time)
        Frame();
    ASSERT_EQ(director->Event(), D::EV_WEAPON_FIRED);
    director->Cue(D::EV_PROJECTILE_HIT, target, &ship);
    EXPECT_EQ(director->Event(), D::EV_WEAPON_FIRED);
    director->Cue(D::EV_ARRIVE, target, nullptr);
    EXPECT_EQ(director->Event(), D::EV_ARRIVE);
    EXPECT_EQ(director->Focus(), target.ID());
    EXPECT_EQ(director->SecondaryFocus(), 0u);
    director->Cue(D::EV_KILLED, ship, nullptr);
    EXPECT_EQ(director->Event(), D::EV_ARRIVE);
}

TEST_F(DirectorTest, AKillCutsAtOnceAndTheShotEndsByTime) {
    icShip& ship = SpawnShip();
    icShip& other = SpawnShip("ini:/ships/fighter", {0, 0, 800});
    Direct(ship);
    director->Cue(D::EV_WEAPON_FIRED, ship, &other);
    director->Cue(D::EV_KILLED, other, nullptr);
    EXPECT_EQ(director->Event(), D::EV_KILLED);
    EXPECT_EQ(director->Focus(), other.ID());
    // At most one and a half times the four seconds of the shot.
    Frame(61);
    EXPECT_EQ(director->Event(), D::EV_NONE);
    EXPECT_EQ(director->Mode(), D::MODE_DIRECTOR);
}

TEST_F(DirectorTest, AHeldCapsuleShotKeepsToItsFocus) {
    icShip& ship = SpawnShip();
    icShip& other = SpawnShip("ini:/ships/fighter", {0, 0, 800});
    Direct(ship);
    director->Cue(D::EV_CAPSULE_ENTER, ship, nullptr);
    EXPECT_EQ(director->Camera(), D::CAM_CAPSULE_DROP);
    Frame(100);
    EXPECT_EQ(director->Event(), D::EV_CAPSULE_ENTER);
    // Held: a lower priority replaces it, but only for the same sim.
    director->Cue(D::EV_KILLED, other, nullptr);
    EXPECT_EQ(director->Event(), D::EV_CAPSULE_ENTER);
    director->Cue(D::EV_ARRIVE, ship, nullptr);
    EXPECT_EQ(director->Event(), D::EV_ARRIVE);
}

TEST_F(DirectorTest, CutscenesIgnoreCues) {
    icShip& ship = SpawnPlayer();
    ASSERT_TRUE(director->ChangeMode(D::MODE_CUTSCENE, true));
    director->Cue(D::EV_KILLED, ship, nullptr);
    EXPECT_EQ(director->Event(), D::EV_NONE);
}

TEST_F(DirectorTest, WhenNoCameraOfTheEventCanShootTheDropCameraIsCut) {
    icShip& ship = SpawnShip();
    Direct(ship);
    director->ChangeCamera(D::CAM_DROP);
    Frame(3);
    ASSERT_FALSE(director->CameraChanged());
    // Two-shot, two-shot, drop: without a second sim only the drop can shoot, and is dropped again.
    director->Cue(D::EV_UNDOCK, ship, nullptr);
    EXPECT_EQ(director->Camera(), D::CAM_DROP);
    EXPECT_TRUE(director->CameraChanged());
}

TEST_F(DirectorTest, IdleDirectionFollowsTheBusiestShipNearTheCamera) {
    icShip& calm = SpawnShip();
    icShip& busy = SpawnShip("ini:/ships/fighter", {0, 0, 300});
    icShip& far = SpawnShip("ini:/ships/fighter", {0, 0, 1e7});
    for (icShip* ship : {&calm, &busy, &far})
        ship->SetSensorType(iiSim::eSensorType(D::kShipSensorType));
    Fly(calm);
    Fly(busy).yoke.lateral = {1, 0, 0};
    Fly(far).yoke.lateral = {1, 1, 1};
    world->SetRenderingRange(20000);
    Direct(calm);
    Frame(2);
    EXPECT_EQ(director->Event(), D::EV_IDLE);
    EXPECT_EQ(director->Focus(), busy.ID());
}

TEST_F(DirectorTest, ShakesAreKeptByStrengthAtTheCamera) {
    struct sCase {
        float magnitude, decay, range;
        FcVector position;
        bool stored;
        float kept_magnitude, kept_decay, kept_range;
    };
    const sCase cases[] = {
        {5, 1, 100, {}, true, 1, 1, 100},         {0.5f, 0, 100, {10, 0, 0}, true, 0.5f, 0.1f, 100},
        {1, 50, 0, {}, true, 1, 10, 1},           {1, 1, 100, {0, 101, 0}, false, 0, 0, 0},
        {1, 1, 100, {80, 80, 0}, false, 0, 0, 0}, {0, 1, 100, {}, false, 0, 0, 0},
    };
    for (const sCase& c : cases) {
        icDirector fresh;
        fresh.ShakeCamera(c.magnitude, c.decay, c.position, c.range);
        // A new shake takes the last of the empty slots.
        const D::sShake& shake = fresh.Shake(D::kShakeSlots - 1);
        EXPECT_EQ(shake.m_magnitude > 0, c.stored) << c.magnitude << " at " << c.position;
        if (c.stored) {
            EXPECT_EQ(shake.m_magnitude, c.kept_magnitude);
            EXPECT_FLOAT_EQ(shake.m_decay_time, c.kept_decay);
            EXPECT_EQ(shake.m_range, c.kept_range);
        }
    }

    // Eight strong shakes leave no room for a weak one, and the weakest slot goes to a stronger one.
    for (uint32_t i = 0; i < D::kShakeSlots; ++i)
        director->ShakeCamera(0.8f + 0.01f * float(i), 1, {}, 100);
    director->ShakeCamera(0.5f, 1, {}, 100);
    for (uint32_t i = 0; i < D::kShakeSlots; ++i)
        EXPECT_GE(director->Shake(i).m_magnitude, 0.8f);
    director->ShakeCamera(1, 3, {}, 100);
    EXPECT_EQ(director->Shake(D::kShakeSlots - 1).m_decay_time, 3);
}

TEST_F(DirectorTest, AShakeTurnsTheViewSlightlyAndDrivesTheFeedback) {
    SpawnPlayer();
    Frame();
    director->ChangeCamera(D::CAM_EXTERNAL);
    Frame(2);
    EXPECT_EQ(director->FeedbackShake(), 0);
    EXPECT_TRUE(IsNear(FcGraphicsEngine::Instance().Camera().m_orientation.Forward(),
                       director->Camera(D::CAM_EXTERNAL).EngineCamera().m_orientation.Forward()));

    for (int i = 0; i < 3; ++i)
        director->ShakeCameraAmbient(0.7f);
    Frame();
    // Capped at one: at most 0.4 degrees about each of two axes.
    EXPECT_FLOAT_EQ(director->FeedbackShake(), 1);
    const FcMatrix3x3 shaken = FcGraphicsEngine::Instance().Camera().m_orientation;
    const FcMatrix3x3 unshaken = director->Camera(D::CAM_EXTERNAL).EngineCamera().m_orientation;
    const float turn = std::acos(std::clamp(FDotProduct(shaken.Forward(), unshaken.Forward()), -1.0f, 1.0f));
    EXPECT_GT(turn, 0);
    EXPECT_LE(turn, 2 * D::kMaxShakeAngle);

    // The ambient shake lasts one frame; a positional one fades over its decay time.
    Frame();
    EXPECT_EQ(director->FeedbackShake(), 0);
    director->ShakeCamera(1, 0.5f, {}, 100);
    Frame(2);
    EXPECT_GT(director->FeedbackShake(), 0);
    Frame(4);
    EXPECT_EQ(director->FeedbackShake(), 0);
}

TEST_F(DirectorTest, AnExplosionWithinItsRangeShakesTheViewAndTheStickAndAFarOneDoesNot) {
    ScopedDevice<FakeInputDevice> input;
    FakeEffect& stick = input->effects["rumble"];
    WriteFile("forcefeedback/shake.ini", "[Class]\nname = FcForceFeedback\n[Properties]\nurl = rumble\n");
    icFFEffects::Create();
    SpawnPlayer();
    Frame();
    const auto blast = [&](const FcDoubleVector& position) {
        // Felt for 25 m per metre of radius: 500 m here.
        world->PlaceSim(new icExplosion(20, 0), position);
        Frame();
    };

    blast({0, 0, 3000});
    EXPECT_EQ(director->FeedbackShake(), 0);
    EXPECT_TRUE(stick.starts.empty());

    blast({0, 0, 100});
    const float near = director->FeedbackShake();
    EXPECT_GT(near, 0);
    ASSERT_EQ(stick.starts.size(), 1u);
    EXPECT_FLOAT_EQ(stick.starts[0].magnitude, near);
    // It dies away over its second, and the stick with it.
    Frame(12);
    EXPECT_EQ(director->FeedbackShake(), 0);
    icFFEffects::Destroy();
}

TEST_F(DirectorTest, TheCockpitRumblesAtSpeedOnTheInsideCamerasOnly) {
    icShip& ship = SpawnPlayer();
    Frame();
    const float base = ship.BaseSpeed().z;
    ASSERT_GT(base, 0);
    struct sCase {
        D::eCamera camera;
        float speed;  ///< In base speeds.
        float feedback;
    };
    const sCase cases[] = {
        {D::CAM_INTERNAL_COCKPIT, 0.5f, 0},
        {D::CAM_INTERNAL_COCKPIT, 2.4f, 0.2f},
        {D::CAM_INTERNAL_NO_HUD, 5, 0.4f},
        {D::CAM_INTERNAL_NO_COCKPIT, 5, 0},
        {D::CAM_EXTERNAL, 5, 0},
    };
    for (const sCase& c : cases) {
        director->ChangeCamera(c.camera);
        ASSERT_EQ(director->Camera(), c.camera);
        // The rumble of one frame is felt in the next.
        for (int frame = 0; frame < 2; ++frame) {
            ship.SetVelocity({0, 0, c.speed * base});
            director->Tick();
        }
        EXPECT_NEAR(director->FeedbackShake(), c.feedback, 1e-4f) << c.camera << " at " << c.speed;
    }
}

TEST_F(DirectorTest, AShakeIsFeltByItsApproximateDistanceWithinItsRange) {
    struct sCase {
        FcVector position;
        float intensity;
    };
    // With a range of 100 and a magnitude of 0.5. The distance starts from the larger of y and z when that reaches
    // x, and adds 0.34375 of the smaller and a quarter of x; otherwise from x, adding 0.34375 of the smaller and a
    // quarter of the larger of y and z.
    const sCase cases[] = {
        {{0, 0, 0}, 0.5f},
        {{30, 40, 0}, 0.5f * 0.525f * 0.525f},          // 40 + 0.25 * 30
        {{-60, 20, 10}, 0.5f * 0.315625f * 0.315625f},  // 60 + 0.34375 * 10 + 0.25 * 20
        {{0, 0, -99}, 0.5f * 0.01f * 0.01f},
        {{70, 0, 75}, 0},  // inside the box, outside the sphere
    };
    for (const sCase& c : cases) {
        D::sShake shake;
        shake.m_magnitude = 0.5f;
        shake.m_range = 100;
        shake.m_position = c.position;
        EXPECT_NEAR(D::ShakeIntensity(shake, {}), c.intensity, 1e-5f) << c.position;
    }
}

}  // namespace
