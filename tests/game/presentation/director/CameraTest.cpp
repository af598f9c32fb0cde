/*
 * Drives the director's cameras by hand with made-up focus records and checks where the eye lands,
 * which way it looks, and the zoom, range or field of view that results. A shot usually begins
 * with Cut, which takes the starting state from the primary and secondary focus, and then Update
 * steps it by a frame time with optional player input. Eye() is read relative to the filmed sim
 * rather than in world space, so expected eyes are multiples of that sim's radius. Cameras that
 * draw random numbers are held to bounds and relations instead of exact places.
 */
#include <cmath>
#include <functional>
#include <vector>

#include "engine/utils/maths/Random.h"
#include "game/presentation/director/cameras/DropCamera.h"
#include "game/presentation/director/cameras/ExternalCameras.h"
#include "game/presentation/director/cameras/FollowCameras.h"
#include "game/presentation/director/cameras/TwoSimCameras.h"
#include "game/sims/objects/Waypoints.h"
#include "tests/engine/sim/SimFixture.h"
#include "tests/support/Maths.h"

namespace {

using D = icDirector;
using sFocus = D::sFocus;

/// A sim at a point, facing +z, as the director would record it.
sFocus Record(uint32_t id, const FcDoubleVector& position, float radius = 20, const FcVector& velocity = {}) {
    // m_quaternion keeps its default, which is what makes the sim face +z; a test that needs
    // another heading sets it on the returned record.
    sFocus focus;
    focus.m_id = id;
    focus.m_position = position;
    focus.m_radius = radius;
    focus.m_velocity = velocity;
    return focus;
}

FcVector Forward(const iiCamera& camera) {
    return camera.EngineCamera().m_orientation.Forward();
}

// GoogleTest builds a new fixture for each test, so the seed restarts there and random drops and
// orbits do not depend on which tests ran before.
class CameraTest : public GraphicsTest {
protected:
    CameraTest() { FnRandom::SetSeed(7); }

    // Seconds per step. Loop counts below are worked out from it: 200 steps are 20 seconds, and a
    // ship at 100 m/s must be moved 10 m a step.
    static constexpr float kFrame = 0.1f;
    // The ship stands off the world origin so that an eye given in world space would show up as
    // 100 too far along x.
    const sFocus ship = Record(1, {100, 0, 0});
    // Straight ahead of the ship by 1000, and with a different radius, so a result scaled by the
    // wrong sim's size is noticed.
    const sFocus other = Record(2, {100, 0, 1000}, 50);
};

TEST_F(CameraTest, ADropAheadOfAShipAtRestFramesItFromBeforeItsNose) {
    icDropCamera drop;
    drop.Cut(ship, {});
    // Distance at which a sphere of radius 20 fills half the view angle to either side. The
    // default drop may scatter around that point by one radius, hence the limit of 20.
    const float framing = 20 / std::tan(icDropCamera::m_field_of_view / 2);
    EXPECT_LE(FDistance(drop.Offset(), FcVector(0, 0, framing)), 20.001f);
    EXPECT_TRUE(IsAt(drop.WorldPosition(), ship.m_position + FcDoubleVector(drop.Offset())));
    drop.Update(kFrame, ship, {}, nullptr);
    EXPECT_TRUE(IsNear(Forward(drop), -drop.Offset().Normalised()));
    // The drop camera puts the graphics focus at its own place in the world, so its eye is the
    // origin of that frame and Offset() carries the distance from the ship.
    EXPECT_TRUE(IsNear(drop.Eye(), {}));
    EXPECT_TRUE(IsAt(drop.UpdateGraphicsFocus(ship, {}), drop.WorldPosition()));

    // The capsule drop scatters by up to eight radii.
    icDropCamera capsule(false, 8);
    float widest = 0;
    for (int i = 0; i < 50; ++i) {
        capsule.Cut(ship, {});
        widest = std::max(widest, FDistance(capsule.Offset(), FcVector(0, 0, framing)));
    }
    // More than 20 shows that the wider scatter is really used, as the default drop could never
    // reach it; 160 is eight radii of 20.
    EXPECT_GT(widest, 20);
    EXPECT_LE(widest, 160.001f);
}

// The second case gives the limits reversed, 3 and 2, and still expects a time from 2 to 3. The
// last gives equal limits, which leave one possible time.
TEST_F(CameraTest, TheDropTimeLiesBetweenTheLimitsInEitherOrder) {
    struct sCase {
        float min_time, max_time, low, high;
    };
    // The limits are static and shared with other tests, so they are put back at the end. The
    // checks between are EXPECT, which carries on after a failure and still reaches the restore.
    const float saved_min = icDropCamera::m_min_time, saved_max = icDropCamera::m_max_time;
    for (const sCase& c : {sCase{1.5f, 2, 1.5f, 2}, sCase{3, 2, 2, 3}, sCase{1.7f, 1.7f, 1.7f, 1.7f}}) {
        icDropCamera::m_min_time = c.min_time;
        icDropCamera::m_max_time = c.max_time;
        icDropCamera drop;
        for (int i = 0; i < 20; ++i) {
            drop.Cut(Record(1, {}, 20, {0, 0, 100}), {});
            EXPECT_GE(drop.Time(), c.low);
            EXPECT_LE(drop.Time(), c.high);
        }
        // The camera waits where the ship will be by then.
        EXPECT_GT(drop.Offset().z, 100 * c.low);
    }
    icDropCamera::m_min_time = saved_min;
    icDropCamera::m_max_time = saved_max;
}

TEST_F(CameraTest, TheFlyByDropsAgainOnlyOnceTheShipLooksSmall) {
    icDropCamera flyby(true);
    icDropCamera plain;
    sFocus moving = Record(1, {}, 20, {0, 0, 100});
    flyby.Cut(moving, {});
    plain.Cut(moving, {});
    const FcVector first = plain.Offset();
    // The ship flies past and on; the fly-by is dropped ahead of it again, the plain drop stays behind.
    for (int frame = 0; frame < 400; ++frame) {
        // 10 m in 0.1 s agrees with the recorded velocity of 100, so the ship really goes where
        // the drop predicted. Over 400 frames it covers 4000 m.
        moving.m_position.z += 10;
        flyby.Update(kFrame, moving, {}, nullptr);
        plain.Update(kFrame, moving, {}, nullptr);
    }
    // The plain drop never moves in the world, so its offset from the ship shrinks by the full
    // distance flown.
    EXPECT_TRUE(IsNear(plain.Offset(), first - FcVector(0, 0, 4000), 0.01f));
    EXPECT_GT(flyby.Offset().z, -2000);
    // Compares the ship's angular radius with 1.5% of the field of view: the fly-by must have
    // dropped again before the ship looked smaller than that.
    EXPECT_GT(std::atan(20 / flyby.Offset().Length()), 0.015f * icDropCamera::m_field_of_view);
}

TEST_F(CameraTest, TheExternalCameraTurnsOnlyWithInputAndKeepsItsZoomInBounds) {
    icExternalCamera external;
    external.Cut(ship, {});
    EXPECT_EQ(external.Zoom(), icExternalCamera::m_initial_zoom);
    external.Update(kFrame, ship, {}, nullptr);
    // Ahead of, above and to the right of the ship, three radii away, looking at it.
    const FcVector eye = FcVector(1, 1, 1).Normalised() * 60;
    EXPECT_TRUE(IsNear(external.Eye(), eye, 1e-4f));
    EXPECT_TRUE(IsNear(Forward(external), -eye.Normalised()));

    sFocus moved = ship;
    moved.m_position += FcDoubleVector(500, 0, 0);
    external.Update(kFrame, moved, {}, nullptr);
    // The ship jumped 500 m but the eye is unchanged, because it is held relative to the ship and
    // nothing but input turns it.
    EXPECT_TRUE(IsNear(external.Eye(), eye, 1e-4f));

    D::sInput input;
    input.m_pan = 1;
    external.Update(kFrame, ship, {}, &input);
    EXPECT_FALSE(IsNear(external.Eye(), eye, 1));
    // Panning swings the eye round the ship without changing its distance, still three radii of
    // 20.
    EXPECT_NEAR(external.Eye().Length(), 60, 1e-3f);
    for (float zoom : {50.0f, -50.0f}) {
        input = {};
        input.m_zoom = zoom;
        for (int i = 0; i < 100; ++i)
            external.Update(kFrame, ship, {}, &input);
        // Exact equality holds because the zoom is clamped to its limit, not merely brought near
        // it. The second pass starts from the far limit and must cross the whole range.
        EXPECT_EQ(external.Zoom(), zoom > 0 ? icExternalCamera::m_max_zoom : icExternalCamera::m_min_zoom);
    }
}

TEST_F(CameraTest, TheChaseCameraClosesInAndZoomsWithinItsRange) {
    icChaseCamera chase;
    chase.Cut(ship, {});
    // A frame long enough for the whole way lands at the ideal place at once.
    chase.Update(10, ship, {}, nullptr);
    EXPECT_TRUE(IsNear(chase.Eye(), {0, 0, -2 * 20 * icChaseCamera::m_settings.initial_range}, 1e-3f));
    EXPECT_TRUE(IsNear(Forward(chase), {0, 0, 1}, 1e-3f));
    for (float zoom : {-9.0f, 30.0f}) {
        D::sInput input;
        input.m_zoom = zoom;
        for (int i = 0; i < 20; ++i)
            chase.Update(kFrame, ship, {}, &input);
        // The negative input runs first, so the positive one starts at min_range and has to climb
        // all the way to max_range within two seconds.
        EXPECT_EQ(chase.Range(), zoom > 0 ? icChaseCamera::m_settings.max_range : icChaseCamera::m_settings.min_range);
    }

    icArcadeCamera arcade;
    arcade.Cut(ship, {});
    // After the cut the arcade eye is still about level with the ship's centre along z; a
    // one-second update then carries it to 1.2 radii, 24, above and m_range radii behind.
    EXPECT_GT(arcade.Eye().z, -1);
    arcade.Update(1, ship, {}, nullptr);
    EXPECT_TRUE(IsNear(arcade.Eye(), {0, 1.2f * 20, -icArcadeCamera::m_range * 20}, 1e-3f));
}

// One dolly serves all cases, each choosing another orientation mode before the cut. Record passes
// on no mode, so the camera has to reach the dolly through the id in the secondary focus, and the
// dolly must outlive the loop.
TEST_F(CameraTest, TheDollyCameraLooksFromItsDollyTheWayTheDollySays) {
    // A dolly 300 m to the ship's left, turned a quarter round; a third sim turned the other way.
    icDolly dolly;
    const auto quarter = FcUnitQuaternion::FromAxisAngle({0, 1, 0}, 1.5707964f);
    // Half a turn about x reverses the up axis, so the case that borrows this sim's orientation
    // expects the view upside down while still aimed at the ship.
    const auto back = FcUnitQuaternion::FromAxisAngle({1, 0, 0}, 3.1415927f);
    icTimedWaypoint turned;
    turned.SetOrientation(back);
    sFocus carrier = Record(dolly.ID(), ship.m_position + FcDoubleVector(-300, 0, 0));
    carrier.m_quaternion = quarter;
    const FcVector at_ship = FcVector(300, 0, 0).Normalised();
    const FcVector along_dolly = FcMatrix3x3(quarter).Row(2);
    struct sCase {
        const char* view;
        std::function<void()> choose;
        FcVector forward;
        FcVector up;
    };
    const std::vector<sCase> cases = {
        {"dolly", [&] { dolly.SetUseDollyOrientation(true); }, at_ship, FcMatrix3x3(quarter).Row(1)},
        {"focus", [&] { dolly.SetUseDollyOrientation(false); }, at_ship, {0, 1, 0}},
        {"sim", [&] { dolly.SetUseSimOrientation(&turned); }, at_ship, FcMatrix3x3(back).Row(1)},
        {"forward", [&] { dolly.SetUseFowardOrientation(); }, along_dolly, FcMatrix3x3(quarter).Row(1)},
    };
    for (const sCase& test : cases) {
        SCOPED_TRACE(test.view);
        icDollyCamera camera;
        test.choose();
        camera.Cut(ship, carrier);
        camera.Update(kFrame, ship, carrier, nullptr);
        EXPECT_TRUE(IsNear(camera.Eye(), {-300, 0, 0}, 1e-3f));
        EXPECT_TRUE(IsNear(Forward(camera), test.forward, 1e-3f));
        EXPECT_TRUE(IsNear(camera.EngineCamera().m_orientation.Up(), test.up, 1e-3f));
        // Without its dolly, or with a secondary focus that is no dolly, it keeps the view it had.
        for (const sFocus& secondary : {sFocus{}, Record(turned.ID(), {0, 0, 0})}) {
            // The primary is now the other sim, 1000 away and larger. A camera that still aimed at
            // its focus would turn here, so an unchanged view shows that it was held.
            camera.Update(kFrame, other, secondary, nullptr);
            EXPECT_TRUE(IsNear(camera.Eye(), {-300, 0, 0}, 1e-3f));
            EXPECT_TRUE(IsNear(Forward(camera), test.forward, 1e-3f));
        }
    }
}

TEST_F(CameraTest, ADollyCameraThatNoDollyHasCarriedLooksAtItsFocusFromBehindNotFromInsideIt) {
    icDollyCamera camera;
    camera.Cut(ship, {});
    camera.Update(kFrame, ship, {}, nullptr);
    // With no dolly ever seen there is no earlier view to keep, so the camera falls back to a
    // place behind the focus that grows with its radius.
    const float behind = 20 * icDollyCamera::m_settings.initial_range * 4;
    EXPECT_TRUE(IsNear(camera.Eye(), {0, 0, -behind}, 1e-3f));
    EXPECT_TRUE(IsNear(Forward(camera), {0, 0, 1}, 1e-3f));
}

TEST_F(CameraTest, TheTacticalCameraLooksOverTheShoulderAtTheTarget) {
    icTacticalCamera tactical;
    EXPECT_FALSE(tactical.CanShoot(ship, {}));
    // This camera needs a secondary to look at. ASSERT ends the test here if the shot is refused,
    // since the checks below would mean nothing.
    ASSERT_TRUE(tactical.CanShoot(ship, other));
    tactical.Update(kFrame, ship, other, nullptr);
    // 15 above and 56 behind a ship of radius 20. From there the target, 1000 ahead, is almost
    // straight along +z.
    EXPECT_TRUE(IsNear(tactical.Eye(), {0, 0.75f * 20, -2.8f * 20}, 1e-3f));
    EXPECT_GT(Forward(tactical).z, 0.99f);
}

TEST_F(CameraTest, EachOrbitIsANewRandomPlaneThroughTheShipsAxis) {
    icOrbitCamera orbit;
    orbit.Cut(ship, {});
    const FcVector first = orbit.AxisB();
    orbit.Cut(ship, {});
    EXPECT_FALSE(IsNear(orbit.AxisB(), first, 1e-3f));
    for (const FcVector& axis : {first, orbit.AxisB()})
        EXPECT_NEAR(FDotProduct(axis, {0, 0, 1}), 0, 1e-5f);
    EXPECT_TRUE(IsNear(orbit.AxisC(), {0, 0, 1}));
    // Half a radian a second, four radii out.
    orbit.Update(kFrame, ship, {}, nullptr);
    // The first update after a cut shows angle zero, so the eye is on the random axis. Each later
    // frame adds 0.05 radians, and 31 of them make the 1.55 below, just short of a quarter turn,
    // with the eye nearly ahead of the nose.
    EXPECT_TRUE(IsNear(orbit.Eye(), orbit.AxisB() * 80, 1e-3f));
    for (int i = 0; i < 31; ++i)
        orbit.Update(kFrame, ship, {}, nullptr);
    EXPECT_TRUE(IsNear(orbit.Eye(), (orbit.AxisB() * std::cos(1.55f) + orbit.AxisC() * std::sin(1.55f)) * 80, 0.01f));
}

TEST_F(CameraTest, TwoSimCamerasKeepTheirViewWhenTheSimsCoincide) {
    icTwoShotCamera two_shot;
    icContactCamera contact;
    // This update at a real distance gives both cameras a view to hold; once the sims coincide
    // there is no direction between them to build one from.
    two_shot.Update(kFrame, ship, other, nullptr);
    contact.Update(kFrame, ship, other, nullptr);
    // The field follows the other sim's angular radius: 50 at 1000 is about 0.05 radians, times
    // 1.5 about 0.075.
    EXPECT_NEAR(contact.EngineCamera().m_field_of_view, 1.5f * std::atan(50.0f / 1000), 1e-5f);
    const FcVector two_shot_eye = two_shot.Eye();
    const FcVector looking = Forward(contact);
    const sFocus same = Record(2, ship.m_position);
    two_shot.Update(kFrame, ship, same, nullptr);
    contact.Update(kFrame, ship, same, nullptr);
    EXPECT_TRUE(IsNear(two_shot.Eye(), two_shot_eye));
    EXPECT_TRUE(IsNear(Forward(contact), looking));
}

TEST_F(CameraTest, TheTwoShotAimsBetweenTheSimsEvenWhenTheyOverlap) {
    icTwoShotCamera two_shot;
    // The radii add up to 70, so the sims are well apart at 1000 and overlap at 60 and 10.
    for (double distance : {1000.0, 60.0, 10.0}) {
        const sFocus near = Record(2, ship.m_position + FcDoubleVector(0, 0, distance), 50);
        two_shot.Update(kFrame, ship, near, nullptr);
        // The camera looks at a point on the line from the one to the other, never beyond the other.
        const FcVector eye = two_shot.Eye();
        EXPECT_NEAR(eye.y, 0, 1e-3f);
        // The next line divides by this component, so a view almost parallel to the line between
        // the sims must stop the test first.
        ASSERT_GT(std::abs(Forward(two_shot).x), 1e-3f) << distance;
        // Follows the line of sight to where x is zero, which is the line joining the sims, and
        // takes z there: 0 is the ship and the distance is the other sim.
        const float aim = eye.z + Forward(two_shot).z * (-eye.x / Forward(two_shot).x);
        EXPECT_LE(aim, float(distance) + 1e-3f) << distance;
        EXPECT_GE(aim, 0.1f * float(distance) - 1e-3f) << distance;
    }
}

TEST_F(CameraTest, TheConversationCameraCirclesOnceInFortySeconds) {
    icConversationCamera conversation;
    conversation.Cut(ship, other);
    conversation.Update(kFrame, ship, other, nullptr);
    const FcVector start = conversation.Eye();
    // The eye looks at the midpoint from the side.
    EXPECT_TRUE(IsNear(Forward(conversation), (FcVector(0, 0, 500) - start).Normalised(), 1e-4f));
    for (int i = 0; i < 200; ++i)
        conversation.Update(kFrame, ship, other, nullptr);
    // 200 frames are 20 seconds, half a circle, so the eye is mirrored through the midpoint at z
    // 500. The tolerance of 0.5 leaves room for rounding summed over the steps.
    EXPECT_TRUE(IsNear(conversation.Eye() - FcVector(0, 0, 500), -(start - FcVector(0, 0, 500)), 0.5f));
    for (int i = 0; i < 200; ++i)
        conversation.Update(kFrame, ship, other, nullptr);
    EXPECT_TRUE(IsNear(conversation.Eye(), start, 0.5f));
}

TEST_F(CameraTest, TheBridgeShotOfAShipWithoutCrewLooksBackOneRadiusAhead) {
    icBridgeShotCamera bridge;
    icBridgeShotCamera distant(1.2f);
    bridge.Update(kFrame, ship, {}, nullptr);
    distant.Update(kFrame, ship, {}, nullptr);
    const FcVector seat(0, 0, 20);
    EXPECT_NEAR(FDistance(bridge.Eye(), seat), 20, 1e-3f);
    EXPECT_TRUE(IsNear(Forward(bridge), (seat - bridge.Eye()).Normalised(), 1e-4f));
    EXPECT_NEAR(bridge.EngineCamera().m_field_of_view, kPi / 4, 1e-4f);
    // The constructor argument scales the field of view: 45 degrees times 1.2 gives 54.
    EXPECT_NEAR(distant.EngineCamera().m_field_of_view, 1.2f * kPi / 4, 1e-4f);
}

TEST_F(CameraTest, ASwapCameraFilmsTheSecondSimAsItsPrimary) {
    icSwapCamera swap(std::make_unique<icExternalCamera>());
    auto inner = std::make_unique<icTacticalCamera>();
    // Set before the move, as inner is empty once the swap camera owns it. Swapping the roles also
    // swaps the recut flag from focus to secondary, while the player view flag passes through.
    inner->SetFlags(FcFlags(D::CF_RECUT_ON_FOCUS, D::CF_PLAYER_VIEW));
    icSwapCamera inverse(std::move(inner));
    EXPECT_EQ(inverse.Flags().Bits(), uint32_t(D::CF_RECUT_ON_SECONDARY | D::CF_PLAYER_VIEW));
    // The inner camera gets the empty secondary as its primary, so the tactical shot is refused.
    // In the next check the external camera gets a real sim and accepts, though the outer primary
    // is empty.
    EXPECT_FALSE(inverse.CanShoot(ship, {}));
    EXPECT_TRUE(swap.CanShoot({}, other));

    swap.Cut(ship, other);
    swap.Update(kFrame, ship, other, nullptr);
    // Three of the other's radii, around the other.
    EXPECT_NEAR(swap.Eye().Length(), 150, 1e-3f);
    EXPECT_TRUE(IsAt(swap.UpdateGraphicsFocus(ship, other), other.m_position + FcDoubleVector(swap.Eye())));
    // A swap camera built without an inner camera refuses even a complete pair of sims.
    EXPECT_FALSE(icSwapCamera().CanShoot(ship, other));
}

}  // namespace

// The chase and dolly cameras share their workings in C++ only: by name they are cameras like the rest.
TEST(CameraClassTest, TheRangedCamerasRegisterAsCameras) {
    // Compares the registered base class, not the C++ one, so a shared C++ base must not appear
    // between these cameras and iiCamera in the registry.
    EXPECT_EQ(icChaseCamera::StaticClass()->BaseClass(), iiCamera::StaticClass());
    EXPECT_EQ(icDollyCamera::StaticClass()->BaseClass(), iiCamera::StaticClass());
}
