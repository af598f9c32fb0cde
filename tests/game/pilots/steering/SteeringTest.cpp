/*
 * Flies ships in a small world by the steering controller alone and judges it by where they end up
 * and what it demands. A test describes a target, hands it over with SetData and ticks the world;
 * in each tick SteeringPilot runs the controller and passes its yokes on to the ship. The tests
 * cover plain flight, lost targets, avoiding obstacles, and LDS travel alone and in formation,
 * where a follower rides its leader as a child sim. The rules at the end are static functions
 * checked without a world.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/sim/world/Group.h"
#include "engine/utils/config/DeveloperMode.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/pilots/steering/AITarget.h"
#include "game/world/system/Planet.h"
#include "tests/game/support/ShipFixture.h"

namespace {

using cData = icAITarget::cData;

/// An AI pilot without orders that flies its ship by its steering controller alone: each think runs the
/// controller and hands its two yokes to the ship as direct demands.
class SteeringPilot : public icAIPilot {
public:
    // The control flags tell whether a yoke is meant. Without its flag a yoke is replaced by zero,
    // so a demand from an earlier think does not go on pushing the ship.
    void Think(float seconds) override {
        idle = controller.Think(seconds);
        yoke.mode = sYoke::Direct;
        yoke.lateral = controller.IsFlagSet(icAITarget::LateralControl) ? controller.LateralYoke() : FcVector();
        yoke.angular = controller.IsFlagSet(icAITarget::AngularControl) ? controller.AngularYoke() : icEuler();
    }
    const sYoke& Yoke() const override { return yoke; }

    // Bound while the pilot is being built. The base class is complete by then, so its controller
    // can already be referred to.
    icAITarget& controller = Target();
    sYoke yoke;
    bool idle = false;
};

class SteeringTest : public ShipFixture {
protected:
    // Adds a ship with an LDS drive to those of the base fixture. Its top LDS speed of 50000 is
    // the figure by which the tests below read the yoke.
    SteeringTest() {
        WriteFile("systems/lds.ini", System("icLDSDrive", "max_speed = 50000\nacceleration = 0.5\nramp_up_time = 1\n"));
        WriteFile("ships/courier.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 1000\nwidth = 10\nheight = 5\nlength = 20\n"
                  "acceleration = (20, 20, 50)\nspeed = (50, 50, 200)\nyaw_rate = 90\npitch_rate = 60\n"
                  "roll_rate = 120\nyaw_accel = 180\npitch_accel = 120\nroll_accel = 240\ntype = T_Fighter\n"
                  "[Subsims]\ntemplate[0] = ini:/systems/reactor\ntemplate[1] = ini:/systems/drive\n"
                  "template[2] = ini:/systems/thrusters\ntemplate[3] = ini:/systems/lds\n");
    }

    // Replaces the pilot's usual thinking, so no order can change the target a test has set.
    SteeringPilot& Steer(icShip& ship) {
        auto* pilot = new SteeringPilot;
        ship.EnableAIThrusters(true);
        ship.AttachPilot(pilot);
        return *pilot;
    }

    // Writes the vector and its flag separately, because SetLocalTargetVector would also set
    // LocalTargetVector. Without that flag and without a target sim, the vector is a point in the
    // world.
    static cData PointTarget(const FcVector& point) {
        cData data;
        data.SetPositionTarget();
        data.m_target_vector = point;
        data.SetFlag(cData::TargetVectorSet);
        data.m_completion_radius = 2;
        data.m_completion_velocity = 1;
        return data;
    }

    // Position only: the ship goes to the sim without being told where to point its nose. Tests
    // add flags or an offset to the result before handing it over.
    static cData SimTarget(const iiSim& sim) {
        cData data;
        data.SetPositionTarget();
        data.SetTargetSim(sim.ID());
        data.m_completion_radius = 2;
        data.m_completion_velocity = 1;
        return data;
    }

    /// Flies until the controller reports its target complete, for at most a minute.
    bool FlyUntilComplete(SteeringPilot& pilot) {
        // A tick is a tenth of a second, so 600 of them make the minute. A target that has failed
        // counts as complete too, which is why callers also check where the ship is.
        for (int frame = 0; frame < 600; ++frame) {
            Tick();
            if (pilot.controller.IsComplete(false))
                return true;
        }
        return false;
    }
};

TEST_F(SteeringTest, AShipFliesToAPointAheadAndStopsThere) {
    icShip& ship = SpawnShip();
    SteeringPilot& pilot = Steer(ship);
    pilot.controller.SetData(PointTarget({0, 0, 500}));

    ASSERT_TRUE(FlyUntilComplete(pilot));
    // The bounds are a little wider than the description's own tolerances, a radius of 2 and a
    // velocity of 1.
    EXPECT_NEAR(ship.Position().z, 500, 3);
    EXPECT_NEAR(ship.Position().x, 0, 3);
    EXPECT_LT(ship.Velocity().Length(), 2);
}

TEST_F(SteeringTest, EachShipRunsForItsPointAtItsOwnPilotsShareOfTheTopSpeed) {
    icShip& expert = SpawnShip();
    icShip& novice = SpawnShip("ini:/ships/fighter", {1000, 0, 0});
    SteeringPilot& expert_pilot = Steer(expert);
    SteeringPilot& novice_pilot = Steer(novice);
    // Skill scales the speed a pilot asks for, so half the skill gives half the top speed in the
    // same type of ship.
    expert_pilot.SetSkillLevel(1);
    novice_pilot.SetSkillLevel(0.5f);
    // The points are parallel and far away, so neither ship is braking yet when the speeds are
    // compared.
    expert_pilot.controller.SetData(PointTarget({0, 0, 20000}));
    novice_pilot.controller.SetData(PointTarget({1000, 0, 20000}));

    // Both take four seconds to reach their speeds; ten leave them cruising well short of the point.
    Tick(100);
    EXPECT_NEAR(expert.Velocity().z, kTopSpeed, 5);
    EXPECT_NEAR(novice.Velocity().z, 0.5f * kTopSpeed, 5);
}

TEST_F(SteeringTest, WhileThePlayerFreezesTheAIEveryShipBrakesToAHalt) {
    icShip& ship = SpawnShip();
    SteeringPilot& pilot = Steer(ship);
    pilot.controller.SetData(PointTarget({0, 0, 5000}));
    Tick(30);
    // Without real speed to lose, the halt below would prove nothing.
    ASSERT_GT(ship.Velocity().z, 20);

    // Freezing the AI is a developer's switch.
    const bool developer = FcDeveloperMode::IsEnabled();
    FcDeveloperMode::Enable(true);
    // A second ship, 1000 off the course, because the freeze is switched by a player's pilot and
    // that pilot needs a ship.
    icShip& own = SpawnShip("ini:/ships/fighter", {0, 1000, 0});
    auto player = std::make_unique<icPlayerPilot>();
    player->DisableInput(false);
    own.AttachPilot(player.get());
    player->OnMessage(FcPtr<FmBase>(new FmInputButton(icPlayerPilot::B_DevFreezeAI, FcInputMapper::PRESSED)));
    Tick();
    // The second tick gives the steered ship a think that surely follows the switch, whichever of
    // the two ships thinks first.
    ASSERT_TRUE(player->AIFrozen());
    Tick();
    // Full authority against the way it moves, though its target still lies ahead.
    EXPECT_FLOAT_EQ(pilot.controller.LateralYoke().z, -1);
    Tick(300);
    EXPECT_LT(ship.Velocity().Length(), 0.5f);
    // The target is at 5000, so a ship at rest short of 2000 was halted and did not arrive.
    EXPECT_LT(ship.Position().z, 2000);

    // The player pilot pointer, the input mapper and the developer mode are shared by the whole
    // program, so they are put back for the tests that follow.
    player.reset();
    iiSim::SetPlayerPilot(nullptr);
    FcInputMapper::Destroy();
    FcDeveloperMode::Enable(developer);
}

TEST_F(SteeringTest, ACombinedTargetTurnsTheShipTowardsAPointBehindItAndReachesIt) {
    icShip& ship = SpawnShip();
    SteeringPilot& pilot = Steer(ship);
    cData data = PointTarget({300, 0, -300});
    // Swaps the position flag set by PointTarget for the combined one, so heading and course are
    // steered together.
    data.SetCombinedTarget();
    pilot.controller.SetData(data);

    // Two seconds are enough to see the turn begin and too short to arrive.
    Tick(20);
    // Turning towards the point: the nose has come round to the right.
    EXPECT_GT(ship.DirectionToWorld({0, 0, 1}).x, 0.3f);
    ASSERT_TRUE(FlyUntilComplete(pilot));
    EXPECT_LT((ship.Position() - FcDoubleVector(300, 0, -300)).Length(), 3);
}

TEST_F(SteeringTest, AnOrientationTargetTurnsTheNoseToTheTargetAndCompletes) {
    icShip& ship = SpawnShip();
    icShip& target = SpawnShip("ini:/ships/bare", {0, 500, 0});
    SteeringPilot& pilot = Steer(ship);
    cData data;
    data.SetTargetSim(target.ID());
    data.SetOrientationTarget();
    // Asks for the nose to point at the target itself, not for a given orientation.
    data.SetFlag(cData::OrientForTarget);
    pilot.controller.SetData(data);

    ASSERT_TRUE(FlyUntilComplete(pilot));
    // The target is straight up, so the nose's y is the cosine of the angle still missing: 0.99
    // leaves about 8 degrees.
    EXPECT_GT(ship.DirectionToWorld({0, 0, 1}).y, 0.99f);
}

TEST_F(SteeringTest, ATargetKilledOrDeletedBetweenThinksFailsTheNextThink) {
    icShip& ship = SpawnShip();
    icShip& target = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    SteeringPilot& pilot = Steer(ship);
    pilot.controller.SetData(SimTarget(target));
    Tick();
    // Shows that the target was really being flown to, so the idle think below comes from the
    // kill.
    EXPECT_FALSE(pilot.idle);
    EXPECT_EQ(pilot.controller.TargetSim(), &target);

    // A killed sim still exists, so the pointer to it stays good. It is the killed state that ends
    // the target.
    target.SetKilled(true);
    Tick();
    EXPECT_TRUE(pilot.idle);
    EXPECT_TRUE(pilot.controller.IsComplete(false));

    // Gone between two thinks: nothing outside the think sees a stale sim.
    target.Destroy();
    Tick();
    EXPECT_EQ(pilot.controller.TargetSim(), nullptr);
    // One more think with the target gone: the controller stays idle and does not go back to it.
    Tick();
    EXPECT_TRUE(pilot.idle);

    // Deleted after one think and before the next: what asks in between is told by identifier that it is gone.
    icShip& deleted = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    pilot.controller.SetData(SimTarget(deleted));
    Tick();
    ASSERT_EQ(pilot.controller.TargetSim(), &deleted);
    // Removed and deleted by hand, with no tick in between, so the controller gets no think in
    // which to notice.
    world->RemoveSim(&deleted);
    delete &deleted;
    // The answer is null and not the old address, which would now point to freed memory.
    EXPECT_EQ(pilot.controller.TargetSim(), nullptr);
    Tick();
    EXPECT_TRUE(pilot.idle);

    // A hidden target is no target either.
    icShip& hidden = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    pilot.controller.SetData(SimTarget(hidden));
    Tick();
    EXPECT_FALSE(pilot.idle);
    // The sim is alive and in the world; the flag alone makes it unfit as a target.
    hidden.SetSimFlag(FiSim::kHidden);
    Tick();
    EXPECT_TRUE(pilot.idle);
}

TEST_F(SteeringTest, ALostTargetIsReplacedFromItsGroupButNeverByTheShipItself) {
    icShip& ship = SpawnShip();
    icShip& lost = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    icShip& other = SpawnShip("ini:/ships/bare", {0, 0, 2000});
    auto group = std::make_unique<FcGroup>();
    // The first sim added becomes the leader, so the leader the flag asks for is the searching
    // ship itself.
    group->AddSim(&ship);
    group->AddSim(&other);
    SteeringPilot& pilot = Steer(ship);
    cData data = SimTarget(lost);
    data.SetTargetGroup(group->ID());
    data.SetFlag(cData::TargetLeaderOfGroup);
    pilot.controller.SetData(data);

    lost.SetKilled(true);
    Tick();
    EXPECT_FALSE(pilot.idle);
    // The replacement is written into the description, so later thinks go on with it. The leader
    // is passed over because it is the ship itself, and the other member is taken.
    EXPECT_EQ(pilot.controller.Data().m_target_sim, other.ID());
    EXPECT_EQ(group->Leader(), &ship);
    // The group is a local and the ships outlive it, so they leave it before it is deleted.
    group->RemoveSim(&ship);
    group->RemoveSim(&other);
}

TEST_F(SteeringTest, AnEqualisedPickTakesTheTargetLeastTargetedByTheShipsGroup) {
    // Three targets, chased by two, none and one of the wingmen.
    std::vector<icShip*> targets;
    auto target_group = std::make_unique<FcGroup>();
    for (int i = 0; i < 3; ++i) {
        targets.push_back(&SpawnShip("ini:/ships/bare", {double(i) * 100, 0, 2000}));
        target_group->AddSim(targets.back());
    }
    auto wing = std::make_unique<FcGroup>();
    // Each number is the index of the target that one wingman chases, which gives the three
    // targets 2, 0 and 1 pursuers.
    for (const int chased : {0, 0, 2}) {
        icShip& wingman = SpawnShip("ini:/ships/bare", {double(chased) * 50, 100, 0});
        Steer(wingman).controller.SetData(SimTarget(*targets[size_t(chased)]));
        wing->AddSim(&wingman);
    }
    icShip& ship = SpawnShip();
    // The ship's own target lies outside the target group, so it adds nothing to the counts.
    icShip& lost = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    wing->AddSim(&ship);
    SteeringPilot& pilot = Steer(ship);
    cData data = SimTarget(lost);
    data.SetTargetGroup(target_group->ID());
    // Two groups are needed: one to pick from, and one whose members' targets are counted.
    data.SetShipGroup(wing->ID());
    data.SetFlag(cData::EqualiseTargetFromGroup);
    pilot.controller.SetData(data);

    lost.SetKilled(true);
    Tick();
    // Target 1 is chased by nobody. Target 0 has two pursuers and target 2 has one.
    EXPECT_EQ(pilot.controller.Data().m_target_sim, targets[1]->ID());
    // Takes out the member at index 0 until none is left, so both groups are empty before they are
    // deleted.
    while (wing->SimCount() > 0)
        wing->RemoveSim(0u);
    while (target_group->SimCount() > 0)
        target_group->RemoveSim(0u);
}

TEST_F(SteeringTest, AGenericTargetOnAShipWithoutSensorStopsPolling) {
    icShip& ship = SpawnShip("ini:/ships/bare");
    icShip& target = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    SteeringPilot& pilot = Steer(ship);
    cData data = SimTarget(target);
    // Asks for any suitable target, looked for again every second. This ship has no sensor to find
    // one with.
    data.SetFlag(cData::GenericTarget | cData::PollingTimer);
    data.m_poll_time = 1;
    pilot.controller.SetData(data);

    target.Destroy();
    // Two ticks are 0.2 s, well within the poll time of 1 s, so the flags go without waiting for
    // the timer to run out.
    Tick(2);
    EXPECT_TRUE(pilot.idle);
    EXPECT_FALSE(pilot.controller.Data().IsFlagSet(cData::GenericTarget));
    EXPECT_FALSE(pilot.controller.Data().IsFlagSet(cData::PollingTimer));
}

TEST_F(SteeringTest, TakingATargetBringsItsTolerancesIntoRange) {
    struct sCase {
        float radius, velocity, poll;
        float want_radius, want_velocity, want_poll;
    };
    // A radius is held between 0.01 and 3000. A velocity of 0 is raised to 0.01, while -1 passes
    // unchanged. A poll time of 0.2 is raised to 0.5, while 0 stays 0.
    const sCase cases[] = {
        {5000, 2, 0, 3000, 2, 0},
        {0, 0, 0.2f, 0.01f, 0.01f, 0.5f},
        {1, -1, 3, 1, -1, 3},
    };
    icShip& ship = SpawnShip();
    SteeringPilot& pilot = Steer(ship);
    for (const sCase& c : cases) {
        cData data = PointTarget({0, 0, 100});
        data.m_completion_radius = c.radius;
        data.m_completion_velocity = c.velocity;
        data.m_poll_time = c.poll;
        data.SetFlag(cData::PollingTimer);
        // The limits are applied as the description is taken, so Data already shows them without a
        // think.
        pilot.controller.SetData(data);
        EXPECT_FLOAT_EQ(pilot.controller.Data().m_completion_radius, c.want_radius) << c.radius;
        EXPECT_FLOAT_EQ(pilot.controller.Data().m_completion_velocity, c.want_velocity) << c.velocity;
        EXPECT_FLOAT_EQ(pilot.controller.Data().m_poll_time, c.want_poll) << c.poll;
    }
}

TEST_F(SteeringTest, AMarkerRadiusIsWorkedOutFromTheTargetWhenTheTargetIsTaken) {
    icShip& ship = SpawnShip();
    icShip& target = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    SteeringPilot& pilot = Steer(ship);
    for (const bool inner : {true, false}) {
        cData data = SimTarget(target);
        data.SetRadius(inner ? icAIServices::InnerMarkerIdentifier() : icAIServices::OuterMarkerIdentifier());
        pilot.controller.SetData(data);
        const float radius =
            inner ? icAIServices::InnerMarkerRadius(ship, target) : icAIServices::OuterMarkerRadius(ship, target);
        EXPECT_TRUE(pilot.controller.IsFlagSet(inner ? icAITarget::InnerMarkerRadius : icAITarget::OuterMarkerRadius));
        // The flag remembers which marker was asked for, since the radius itself no longer shows
        // it.
        EXPECT_FLOAT_EQ(pilot.controller.Data().m_radius, radius) << inner;
        // The completion radius of 2 is replaced as well, by a twentieth of the marker radius up
        // to the default maximum of 0.5. A marker radius of 6 would give 0.3, and from 10 upwards
        // it is 0.5.
        EXPECT_FLOAT_EQ(pilot.controller.Data().m_completion_radius,
                        std::min(0.05f * radius, icAITarget::MaximumDefaultCompletionRadius()))
            << inner;
    }
}

TEST_F(SteeringTest, AReportedObstacleOnTheWayIsSteeredRoundAndAnExceptedOneIsNot) {
    icShip& ship = SpawnShip();
    icShip& rock = SpawnShip("ini:/ships/bare", {0, 0, 200});
    SteeringPilot& pilot = Steer(ship);
    cData data = PointTarget({0, 0, 1000});
    pilot.controller.SetData(data);
    Tick();

    // The obstacle sits on the course, with contact due where it stands now.
    pilot.controller.SetAvoidanceParameters({0, 0, 0}, 2, 1, rock.ID());
    // A report is just stored. Reset, which opens the next think, weighs it against the
    // description and decides whether to steer round it.
    pilot.controller.Reset();
    EXPECT_TRUE(pilot.controller.IsAvoiding());

    data.m_avoidance_exception = rock.ID();
    // The exception is part of the description, so it has to be handed over again, and the
    // obstacle is reported anew for it to be tested on.
    pilot.controller.SetData(data);
    pilot.controller.SetAvoidanceParameters({0, 0, 0}, 2, 1, rock.ID());
    pilot.controller.Reset();
    EXPECT_FALSE(pilot.controller.IsAvoiding());

    // Missiles only: a ship is not one.
    data.m_avoidance_exception = 0;
    data.SetFlag(cData::AvoidMissilesOnly);
    pilot.controller.SetData(data);
    pilot.controller.SetAvoidanceParameters({0, 0, 0}, 2, 1, rock.ID());
    pilot.controller.Reset();
    EXPECT_FALSE(pilot.controller.IsAvoiding());
}

TEST_F(SteeringTest, AShipPassesAnObstacleOnItsCourseWithoutTouchingIt) {
    icShip& ship = SpawnShip();
    // Six metres beside the line to the target, so the ship has a shorter side to pass on.
    icShip& rock = SpawnShip("ini:/ships/bare", {6, 0, 300});
    SteeringPilot& pilot = Steer(ship);
    pilot.controller.SetData(PointTarget({0, 0, 600}));

    // The two bounding spheres touch at this distance between centres, so anything above it is a
    // miss.
    const float clearance = rock.BoundsRadius() + ship.BoundsRadius();
    float closest = 1e9f;
    bool arrived = false;
    for (int frame = 0; frame < 900 && !arrived; ++frame) {
        // The difference is taken in double precision and narrowed afterwards, which keeps it
        // exact far from the origin.
        const FcVector offset(rock.Position() - ship.Position());
        float time = 0;
        FcVector point;
        // Report the obstacle as the collision prediction would, while the ship closes on it.
        if (icAITarget::Intercept(offset, ship.Velocity() - rock.Velocity(),
                                  icAITarget::AvoidanceFunction(rock.BoundsRadius(), ship.BoundsRadius()), time, point))
            pilot.controller.SetAvoidanceParameters(point, time, 1, rock.ID());
        // The tick comes after the report, so the think inside it already knows the obstacle's
        // latest position.
        Tick();
        closest = std::min(closest, float((rock.Position() - ship.Position()).Length()));
        arrived = pilot.controller.IsComplete(false);
    }
    // Staying clear is not enough: a ship that merely stopped or turned away would also keep its
    // distance.
    EXPECT_TRUE(arrived);
    EXPECT_GT(closest, clearance);
    // Untouched: nothing has pushed it.
    EXPECT_LT((rock.Position() - FcDoubleVector(6, 0, 300)).Length(), 0.01);
}

TEST_F(SteeringTest, LDSIsEngagedOnlyFarAwayAndFacingTheTarget) {
    struct sCase {
        const char* story;
        FcVector target;
        bool forbidden;
        bool engaged;
    };
    // The point stays 60000 away, 30000 to the side and about 51960 ahead, so it is the angle and
    // not the distance that rules LDS out.
    const float off = 60000 * std::sin(0.5236f);  // 30 degrees to the side
    const sCase cases[] = {
        {"far and dead ahead", {0, 0, 60000}, false, true},
        {"far and dead ahead, but told not to", {0, 0, 60000}, true, false},
        {"far but 30 degrees off", {off, 0, 60000 * std::cos(0.5236f)}, false, false},
        {"ahead but within the entry distance", {0, 0, 40000}, false, false},
    };
    for (const sCase& c : cases) {
        icShip& ship = SpawnShip("ini:/ships/courier");
        ASSERT_NE(ship.LDSDrive(), nullptr);
        SteeringPilot& pilot = Steer(ship);
        cData data = PointTarget(c.target);
        data.SetCombinedTarget();
        if (c.forbidden)
            data.SetFlag(cData::DoNotUseLDS);
        pilot.controller.SetData(data);
        // The drive is ready in all four cases, so where LDS is not engaged it is the controller
        // that decided against it.
        ASSERT_TRUE(ship.IsLDSAvailable()) << c.story;
        // The decision rests on the heading and distance of the think before.
        Tick(2);
        EXPECT_EQ(pilot.controller.IsFlagSet(icAITarget::LDS), c.engaged) << c.story;
        if (c.engaged) {
            // Under LDS the demand is one forward speed, never below the drive's floor of 1000.
            Tick();
            const FcVector yoke = pilot.controller.LateralYoke();
            EXPECT_EQ(yoke.x, 0);
            EXPECT_EQ(yoke.y, 0);
            // The yoke is a share of the drive's top speed, so the floor of 1000 in 50000 comes to
            // 0.02.
            EXPECT_GE(yoke.z, 1000.0f / 50000);
            EXPECT_LE(yoke.z, 1);
        }
        // The tick lets the destroyed ship leave the world before the next one appears in the same
        // place.
        ship.Destroy();
        Tick();
    }
}

TEST_F(SteeringTest, UnderLDSAShipSteersPastAPlanetOnItsWayButNotOneBehindOrBeyond) {
    struct sCase {
        const char* story;
        FcDoubleVector planet;
        bool detour;
    };
    const sCase cases[] = {
        {"on the way", {2000, 0, 100000}, true},
        {"behind", {0, 0, -100000}, false},
        {"beyond the target", {0, 0, 250000}, false},
    };
    for (const sCase& c : cases) {
        auto* planet = new iiSim;
        // A bare sim made a planet by its type and radius is enough for the detour.
        planet->SetType(iiSim::T_Planet);
        planet->SetRadius(5000);
        world->PlaceSim(planet, c.planet);
        icShip& ship = SpawnShip("ini:/ships/courier");
        SteeringPilot& pilot = Steer(ship);
        // At 200000 the target lies beyond the first planet and short of the third, which stands
        // at 250000.
        cData data = PointTarget({0, 0, 200000});
        data.SetCombinedTarget();
        pilot.controller.SetData(data);
        Tick(3);
        ASSERT_TRUE(pilot.controller.IsFlagSet(icAITarget::LDS)) << c.story;
        EXPECT_EQ(pilot.controller.IsLDSAvoiding(), c.detour) << c.story;
        if (c.detour) {
            // The new course runs along the planet's danger sphere, 1.1 of its radii beyond its heat distance.
            const icAITarget::cData& detour = pilot.controller.ActiveData();
            // The detour is an auxiliary target: a place given as an offset from the planet, while
            // the order's own target is kept for afterwards.
            EXPECT_EQ(detour.m_target_sim, planet->ID());
            // Ship to planet plus planet to the aimed place gives the course from the ship.
            const FcVector aim = FcVector(planet->Position() - ship.Position()) + detour.m_target_vector;
            const FcVector to_planet(planet->Position() - ship.Position());
            // The cross product with a unit vector gives the distance from the planet's centre to
            // the line of the course. With the planet at (0, 0, 100) and a course along (0.6, 0,
            // 0.8) it would be 60.
            const float miss = FCrossProduct(to_planet, aim.Normalised()).Length();
            EXPECT_NEAR(miss, (icPlanet::HeatDistanceAsRadiusMultiplier() + 1.1f) * 5000, 50) << c.story;
        }
        ship.Destroy();
        planet->Destroy();
        Tick();
    }
}

TEST_F(SteeringTest, AFollowerRidesItsLeadersTrolleyOnceTheLeadersLDSRuns) {
    icShip& leader = SpawnShip("ini:/ships/courier");
    icShip& follower = SpawnShip("ini:/ships/courier", {100, 0, -300});
    SteeringPilot& lead = Steer(leader);
    SteeringPilot& follow = Steer(follower);
    cData trip = PointTarget({0, 0, 400000});
    trip.SetCombinedTarget();
    lead.controller.SetData(trip);
    cData place = SimTarget(leader);
    // The follower's place is 100 beside and 100 behind the leader, in the leader's own frame, so
    // it turns with the leader. The follower starts 200 further back.
    place.SetLocalTargetVector({100, 0, -100});
    place.SetFlag(cData::FormationFollower);
    follow.controller.SetData(place);

    // While the leader warms up the follower waits on the trolley, asking for nothing.
    bool waited = false;
    for (int frame = 0; frame < 50 && !leader.IsLDSEngaged(); ++frame) {
        Tick();
        // The trolley flag is set before the leader moves under LDS, and the follower must then
        // demand no thrust of its own.
        if (leader.IsLDSWarmingUp() && follow.controller.IsFlagSet(icAITarget::LDSTrolley)) {
            waited = true;
            EXPECT_FALSE(follow.controller.IsFlagSet(icAITarget::LateralControl));
        }
    }
    ASSERT_TRUE(leader.IsLDSEngaged());
    EXPECT_TRUE(waited);

    Tick(3);
    // Riding shows in the sim tree: the follower becomes the leader's child and is carried by the
    // leader's motion.
    ASSERT_EQ(follower.Parent(), &leader);
    EXPECT_TRUE(follow.controller.IsOnTrolley());
    // The seat is where the follower sits now, in the leader's frame, which need not be the place
    // it was ordered to.
    const FcVector seat = leader.PointToLocal(follower.Position());
    Tick(10);
    // Carried along: the follower keeps its seat while the formation crosses the system.
    EXPECT_GT(leader.Position().z, 1000);
    EXPECT_LT((leader.PointToLocal(follower.Position()) - seat).Length(), 100);

    // The leader stops near its goal: a follower close to its place leaves the trolley with it.
    lead.controller.AbortLDS();
    // The new goal is 100 ahead, far inside the entry distance for LDS, so the leader does not
    // engage it again.
    lead.controller.SetData(PointTarget(FcVector(leader.Position() + FcDoubleVector(0, 0, 100))));
    Tick(20);
    EXPECT_EQ(follower.Parent(), nullptr);
    EXPECT_FALSE(follow.controller.IsFlagSet(icAITarget::LDS));
}

TEST_F(SteeringTest, ARiderIsNeverPartOfItsTrolleyNotWhenItLeavesNorWhenTheTrolleyGoes) {
    icShip& leader = SpawnShip("ini:/ships/courier");
    icShip& follower = SpawnShip("ini:/ships/courier", {100, 0, -300});
    SteeringPilot& lead = Steer(leader);
    SteeringPilot& follow = Steer(follower);
    // Taken before anyone boards, as the figure that boarding and leaving must not change.
    const float mass = leader.Mass();
    // Gives both orders afresh, because the follower has to board twice. It waits at most six
    // seconds, and the check after the call tells whether the follower got on.
    const auto board = [&] {
        cData trip = PointTarget({0, 0, 400000});
        trip.SetCombinedTarget();
        lead.controller.SetData(trip);
        cData place = SimTarget(leader);
        place.SetLocalTargetVector({100, 0, -100});
        place.SetFlag(cData::FormationFollower);
        follow.controller.SetData(place);
        for (int frame = 0; frame < 60 && follower.Parent() != &leader; ++frame)
            Tick();
    };
    board();
    ASSERT_EQ(follower.Parent(), &leader);
    // The rider is a child of the leader but not one of its parts, so the leader weighs what it
    // did before.
    EXPECT_FLOAT_EQ(leader.Mass(), mass);

    // Leaving the trolley takes nothing from the leader, which never carried the rider's weight.
    follow.controller.AbortLDS();
    ASSERT_EQ(follower.Parent(), nullptr);
    EXPECT_FLOAT_EQ(leader.Mass(), mass);

    // A culled leader takes its own parts with it, not the ships that ride it.
    board();
    ASSERT_EQ(follower.Parent(), &leader);
    // The identifier is kept because the object may be gone after the deletion, and a lookup by
    // identifier can be asked without touching it.
    const uint32_t rider = follower.ID();
    leader.SetSimFlag(FiSim::kCulled);
    FiSim::Delete(&leader);
    EXPECT_NE(FFind<FiSim>(rider), nullptr);
}

TEST_F(SteeringTest, AFormationUnderLDSRidesRoundAPlanetOnItsWayWithoutTouchingIt) {
    auto* planet = new iiSim;
    planet->SetType(iiSim::T_Planet);
    planet->SetRadius(5000);
    // Two kilometres off the straight line and 5000 in radius, so the direct course would run
    // through the planet.
    world->PlaceSim(planet, {2000, 0, 150000});
    icShip& leader = SpawnShip("ini:/ships/courier");
    icShip& follower = SpawnShip("ini:/ships/courier", {100, 0, -300});
    SteeringPilot& lead = Steer(leader);
    SteeringPilot& follow = Steer(follower);
    cData trip = PointTarget({0, 0, 400000});
    trip.SetCombinedTarget();
    lead.controller.SetData(trip);
    cData place = SimTarget(leader);
    place.SetLocalTargetVector({100, 0, -100});
    place.SetFlag(cData::FormationFollower);
    follow.controller.SetData(place);

    // Until the formation is well past the planet, each ship's closest pass and whether the follower rode along.
    float closest = FLT_MAX;
    bool detoured = false;
    int frame = 0;
    // Ends 100000 past the planet, or after five minutes if the formation is stuck.
    for (; frame < 3000 && leader.Position().z < 250000; ++frame) {
        Tick();
        // Collected over the whole flight, since the detour is over by the time the loop ends.
        detoured |= lead.controller.IsLDSAvoiding();
        for (const icShip* ship : {&leader, &follower})
            closest = std::min(closest, float((ship->Position() - planet->Position()).Length()));
        // Looked at in every tenth frame, and just while LDS runs, because the follower is not
        // bound to be on the trolley before that.
        if (leader.IsLDSEngaged() && frame % 10 == 0) {
            EXPECT_EQ(follower.Parent(), &leader) << frame;
        }
    }
    ASSERT_LT(frame, 3000) << "the formation never got past the planet";
    EXPECT_TRUE(detoured);
    // Both ships are of the same type, so the leader's bounds serve for the follower's passes too.
    EXPECT_GT(closest, planet->BoundsRadius() + leader.BoundsRadius());
    EXPECT_EQ(follower.Parent(), &leader);
    EXPECT_TRUE(follow.controller.IsOnTrolley());
}

TEST_F(SteeringTest, OnThePlayersTrolleyOnlyAShipThePlayerHasNotMarkedHostileCatchesUp) {
    struct sCase {
        bool marked;
        bool catches_up;
    };
    for (const sCase c : {sCase{false, true}, sCase{true, false}}) {
        icShip& leader = SpawnShip("ini:/ships/courier");
        icShip& follower = SpawnShip("ini:/ships/courier", {100, 0, -600});
        SteeringPilot& lead = Steer(leader);
        SteeringPilot& follow = Steer(follower);
        // Makes the leader's pilot the player's, so that the follower is riding the player's
        // trolley.
        iiSim::SetPlayerPilot(&lead);
        // Built anew in each round, so a hostile mark does not carry over to the next.
        icPlayerContactList players_list;
        if (c.marked)
            players_list.SetSimAsHostile(follower.ID());
        // Ten times as far as the other trips, so the leader is still under LDS when the gap is
        // measured.
        cData trip = PointTarget({0, 0, 4e6f});
        trip.SetCombinedTarget();
        lead.controller.SetData(trip);
        cData place = SimTarget(leader);
        place.SetLocalTargetVector({100, 0, -100});
        place.SetFlag(cData::FormationFollower);
        follow.controller.SetData(place);
        for (int frame = 0; frame < 60 && follower.Parent() != &leader; ++frame)
            Tick();
        ASSERT_EQ(follower.Parent(), &leader) << c.marked;

        // The seat lies some 500 m ahead of where the follower boards.
        const auto gap = [&] { return (leader.PointToLocal(follower.Position()) - FcVector(100, 0, -100)).Length(); };
        // Measured at boarding, because what counts is whether the gap shrinks over the next three
        // seconds and not how large it is.
        const float boarded = gap();
        Tick(30);
        EXPECT_EQ(gap() < boarded, c.catches_up)
            << (c.marked ? "marked" : "unmarked") << ": " << boarded << " to " << gap();
        // The pointer is shared by the whole program and would otherwise outlast the leader's
        // pilot.
        iiSim::SetPlayerPilot(nullptr);
        follower.Destroy();
        leader.Destroy();
        Tick();
    }
}

TEST_F(SteeringTest, ThePanelShowsMoreRowsInFullAndSaysWhenThereIsNoAuxiliaryTarget) {
    icShip& ship = SpawnShip();
    SteeringPilot& pilot = Steer(ship);
    pilot.controller.SetData(PointTarget({0, 0, 500}));
    Tick();
    const auto rows = [&](unsigned page) {
        FcPoint<float> pen{0, 0};
        // With no canvas nothing is drawn, but the pen still moves down 10 for each row, so its
        // final height gives the number of rows.
        pilot.controller.Debug(nullptr, pen, page);
        return pen.y / 10;
    };
    // Brief: the title, nine description rows, the terminations, eight lines of flags, three of the controller's
    // rows and one line of its flags. In full also the miscellany, eleven controller rows and six lines of flags.
    EXPECT_EQ(rows(0), 23);
    // The 23 brief rows, one of miscellany, eight more of the controller's and five more lines of
    // flags.
    EXPECT_EQ(rows(1), 37);
    // The third page is about the auxiliary target. There is none here, so one row says so.
    EXPECT_EQ(rows(2), 1);
    pilot.controller.DebugRender();
}

TEST(SteeringRulesTest, SeparationKeepsAFloorForRealBodies) {
    // Radii of 10 and 4 add up to 14 but are kept 20 apart, which is the floor. With a first
    // radius of 0 the floor does not apply and the result is 5. Radii of 20 and 10 need more than
    // the floor and get 34.5.
    EXPECT_FLOAT_EQ(icAITarget::AvoidanceFunction(10, 4), 20);
    EXPECT_FLOAT_EQ(icAITarget::AvoidanceFunction(0, 4), 5);
    EXPECT_FLOAT_EQ(icAITarget::AvoidanceFunction(20, 10), 34.5f);
}

TEST(SteeringRulesTest, TwoBodiesSharesCoverTheSeparationEitherWayRound) {
    // At the floor, at large sizes and at none, where the floor does not hold.
    for (const auto& [a, b] :
         {std::pair{10.f, 4.f}, {0.f, 4.f}, {0.f, 0.f}, {20.f, 10.f}, {500.f, 3.f}, {1e4f, 1e4f}}) {
        // A share is worked out from one body without knowing the other, so two shares together
        // must reach the separation whichever body is named first.
        const float shares = icAITarget::AvoidanceShare(a) + icAITarget::AvoidanceShare(b);
        EXPECT_GE(shares, icAITarget::AvoidanceFunction(a, b)) << a << " " << b;
        EXPECT_GE(shares, icAITarget::AvoidanceFunction(b, a)) << a << " " << b;
    }
    // A body of radius 8 claims the whole floor of 20 by itself, since its partner's share may be
    // small.
    EXPECT_FLOAT_EQ(icAITarget::AvoidanceShare(8), 20);
}

TEST(SteeringRulesTest, InterceptFindsWhereAPathEntersTheSphere) {
    float time = 0;
    FcVector point;
    // Without relative movement the distance never changes, so there is no moment of entry.
    EXPECT_FALSE(icAITarget::Intercept({0, 0, 100}, {}, 10, time, point));
    // Moving straight at it.
    ASSERT_TRUE(icAITarget::Intercept({0, 0, 100}, {0, 0, 10}, 10, time, point));
    // From 100 away at a speed of 10, the surface of a sphere of radius 10 is reached after 90,
    // which takes 9 s.
    EXPECT_NEAR(time, 9, 0.05f);
    // The point is measured from the sphere's centre, which is why its length is the radius and
    // not the 90 travelled.
    EXPECT_NEAR(point.Length(), 10, 0.25f);
    // Moving away, or passing wide, never meets it.
    EXPECT_FALSE(icAITarget::Intercept({0, 0, 100}, {0, 0, -10}, 10, time, point));
    // The path misses the centre by 50, five times the radius.
    EXPECT_FALSE(icAITarget::Intercept({50, 0, 100}, {0, 0, 10}, 10, time, point));
}

TEST(SteeringRulesTest, TinyDirectionComponentsCountAsOnTheAxis) {
    // One small component is positive and one negative, so a clamp that looked at the value
    // without its size would fail here.
    FcVector v(0.00005f, -0.00009f, 1);
    icAITarget::ClampDirectionVector(v);
    EXPECT_EQ(v, FcVector(0, 0, 1));
}

}  // namespace
