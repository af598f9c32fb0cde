/*
 * Checks how forces, torques and contacts change the motion of sims over steps of 0.1 s, mostly
 * with numbers that can be worked out by hand. Forces and torques are given in the sim's own axes,
 * gathered until the next step and then used up. Contacts are passed straight to ProcessContact,
 * which changes speeds and positions at once, without a tick. Two cases pin down the order of
 * float sums or the range of the numbers instead of the physics.
 */
#include "tests/engine/sim/SimFixture.h"

using SimMotionTest = SimFixture;

TEST_F(SimMotionTest, ForcesActInTheSimsOwnAxesForOneStep) {
    TestSim& sim = Spawn({1e9, 0, 0}, 10);
    sim.SetOrientation(QuarterTurn());
    sim.ApplyForce({0, 0, 60});
    sim.ApplyForce({0, 0, 40});
    Tick(2);

    // The 60 and 40 add up, and 100 / 10 for 0.1 s gives 1. The position below moves 0.1 in each
    // of two steps, the first included, so the speed is updated before the position.
    EXPECT_TRUE(IsNear(sim.Velocity(), {1, 0, 0}));
    EXPECT_TRUE(IsAt(sim.Position(), {1e9 + 0.2, 0, 0}));
}

TEST_F(SimMotionTest, ATorqueAppliedAfterQuietStepsActsForOneStep) {
    TestSim& sim = Spawn();
    sim.SetMomentOfInertia({1, 0, 0, 0, 1, 0, 0, 0, 1});
    // The quiet steps come first to show that a sim without any torque so far still takes one up
    // later. Of the three steps that follow, only the first turns it faster, by 2 * 0.1.
    Tick(2);
    sim.ApplyTorque({0, 0, 2});
    Tick(3);

    EXPECT_TRUE(IsNear(sim.AngularVelocity(), {0, 0, 0.2f}));
}

TEST_F(SimMotionTest, AnOffCentreForceTurnsTheSimThroughItsOwnTensor) {
    TestSim& sim = Spawn();
    sim.SetMomentOfInertia({1, 0, 0, 0, 2, 0, 0, 0, 4});
    sim.SetOrientation(QuarterTurn());
    sim.ApplyForce({0, 4, 0}, {2, 0, 0});
    Tick();

    // 8 about the sim's z axis, which is the world's x, for a tenth of a second.
    EXPECT_TRUE(IsNear(sim.AngularVelocity(), {0.2f, 0, 0}));
    // The 8 is divided by the 4 about z, giving 0.2 a second, and so a turn of 0.02 within the
    // same step.
    EXPECT_TRUE(IsNear(sim.OrientationMatrix().Up(), {0, std::cos(0.02f), std::sin(0.02f)}));
}

TEST_F(SimMotionTest, ABodyKilometresAcrossKeepsItsSpin) {
    // A ball of this size has a moment of 0.4 * 1e9 * 5000 * 5000 = 1e16. Its cube, the
    // determinant of the tensor, is 1e48 and does not fit in a float.
    TestSim& station = Spawn({}, 1e9f, 5000);
    station.SetAngularVelocity({0, 0.01f, 0});
    Tick();
    EXPECT_TRUE(IsNear(station.AngularVelocity(), {0, 0.01f, 0}));
}

TEST_F(SimMotionTest, NegligibleMassAndSingularInertiaAreImmovable) {
    TestSim& sim = Spawn();
    sim.SetMass(5e-7f);
    // The zero about z leaves the tensor without an inverse, so the whole of it reads back as
    // zero.
    sim.SetMomentOfInertia({1, 0, 0, 0, 1, 0, 0, 0, 0});
    sim.ApplyForce({1, 2, 3}, {3, 2, 1});
    Tick();

    EXPECT_EQ(sim.Mass(), 0);
    EXPECT_EQ(sim.MomentOfInertia(), FcMatrix3x3() * 0);
    EXPECT_EQ(sim.Position(), FcDoubleVector());
    EXPECT_EQ(sim.AngularVelocity(), FcVector());
}

TEST_F(SimMotionTest, ChangingTheMassKeepsTheMomentum) {
    TestSim& sim = Spawn();
    sim.SetVelocity({4, 0, 0});
    sim.SetMass(200);
    Tick();
    // The momentum of 4 * 100 is now shared by a mass of 200.
    EXPECT_TRUE(IsNear(sim.Velocity(), {2, 0, 0}));
}

TEST_F(SimMotionTest, DistancesAreWithinOneWorld) {
    const TestSim& sim = Spawn({}, 1, 2);
    const TestSim outsider;
    EXPECT_EQ(sim.DistanceBetweenCentres(&Spawn({0, 6, 8}, 1, 3)), 10);
    // The distance is between surfaces, 10 - 2 - 3. In the next case the spheres overlap, and 1 -
    // 2 - 1 is raised to 0.
    EXPECT_EQ(sim.DistanceBetween(&Spawn({0, 6, 8}, 1, 3)), 5);
    EXPECT_EQ(sim.DistanceBetween(&Spawn({1, 0, 0})), 0);
    EXPECT_EQ(sim.DistanceBetween(&outsider), kLargestFloat);
    EXPECT_EQ(sim.DistanceBetweenCentres(nullptr), kLargestFloat);
}

TEST_F(SimMotionTest, AContactBouncesBothAndPushesAsideWhoeverIsNotMuchHeavier) {
    Tick();
    // They close at 20, and part at 10. Each backs away by 1.1 frames of its own speed.
    const struct {
        float left_mass, right_mass;
        float left_speed, right_speed;
        double left_x, right_x;
    } cases[] = {
        {100, 100, -5, 5, -2.1, 2.1}, {200, 100, 0, 10, -2.1, 2.1}, {500, 100, 5, 15, -1, 2.1},
        {100, 500, -15, -5, -2.1, 1}, {0, 100, 0, 20, -1, 2.1},
    };
    // For 200 against 100 the impulse is 1.5 * 20 / (0.005 + 0.01) = 2000, which takes 10 from the
    // left and gives 20 to the right. Twice the other's mass still backs away, here from -1 to
    // -2.1, but five times does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left_mass << " against " << c.right_mass);
        TestSim& left = Spawn({-1, 0, 0}, c.left_mass);
        TestSim& right = Spawn({1, 0, 0}, c.right_mass);
        left.SetVelocity({10, 0, 0});
        right.SetVelocity({-10, 0, 0});

        // The contact is closing when the velocity relative to the other sim, measured along this
        // normal, is negative: here it is -20.
        EXPECT_TRUE(left.ProcessContact(right, {}, {-1, 0, 0}));
        EXPECT_TRUE(IsNear(left.Velocity(), {c.left_speed, 0, 0}));
        EXPECT_TRUE(IsNear(right.Velocity(), {c.right_speed, 0, 0}));
        EXPECT_TRUE(IsAt(left.Position(), {c.left_x, 0, 0}));
        EXPECT_TRUE(IsAt(right.Position(), {c.right_x, 0, 0}));
    }
}

TEST_F(SimMotionTest, AContactIsIgnoredBetweenSimsThatPartOrCannotMove) {
    const auto responds = [&](float mass, float parting_speed) {
        TestSim& sim = Spawn({1, 0, 0}, mass);
        sim.SetVelocity({parting_speed, 0, 0});
        return sim.ProcessContact(Spawn({-1, 0, 0}, mass), {}, {1, 0, 0});
    };
    // A parting speed of up to 0.1 still counts as contact. Two immovable sims give no response
    // even while they close.
    EXPECT_TRUE(responds(100, 0.1f));
    EXPECT_FALSE(responds(100, 0.10001f));
    EXPECT_FALSE(responds(0, -5));
}

TEST_F(SimMotionTest, AContactWithAChildPushesAndSpinsItsRoot) {
    TestSim& root = Spawn({}, 90);
    TestSim& wing = SpawnChild(root, {0, 0, 10});
    TestSim& shell = Spawn({-100, 0, 10}, 100);
    // Set after the wing is attached, so that the wing's share does not come on top of the 10000.
    // With an arm of 10 the leverage is 10 * 10 / 10000.
    root.SetMomentOfInertia(FcMatrix3x3() * 10000);
    Tick();
    // The shell waits far away during the tick and is moved next to the wing only now, so the
    // contact below is the first between them.
    shell.SetPosition({-2, 0, 10});
    shell.SetVelocity({10, 0, 0});
    shell.SetSimFlag(FiSim::kDestroyed);

    // Mass and leverage give 0.01 + 0.01 + 0.01, and so an impulse of 1.5 * 10 / 0.03.
    EXPECT_TRUE(wing.ProcessContact(shell, {-1, 0, 10}, {1, 0, 0}));
    EXPECT_TRUE(IsNear(root.Velocity(), {5, 0, 0}));
    // The impulse of 500 at an arm of 10 gives 5000 about y, divided by 10000.
    EXPECT_TRUE(IsNear(root.AngularVelocity(), {0, 0.5f, 0}));
    EXPECT_TRUE(IsAt(shell.Position(), {-2, 0, 10})) << "nothing backs away from a destroyed sim";
}

TEST_F(SimMotionTest, AContactSumsBothInverseMassesBeforeEitherLeverage) {
    // The heavy sim's inverse mass and its leverage are each half a float step of the light one's 1, so together
    // they would show, but one at a time each is lost in the sum.
    constexpr float kHeavy = 16777216;
    TestSim& light = Spawn({-5, 0, 1}, 1);
    TestSim& heavy = Spawn({}, kHeavy);
    light.SetMomentOfInertia(FcMatrix3x3() * 0);
    heavy.SetMomentOfInertia({1, 0, 0, 0, kHeavy, 0, 0, 0, 1});
    Tick();
    light.SetVelocity({-2, 0, 0});

    EXPECT_TRUE(light.ProcessContact(heavy, {0, 0, 1}, {1, 0, 0}));
    // With both small shares lost the sum is exactly 1, the impulse 1.5 * 2 = 3, and the speed -2
    // + 3. Any other order that kept them would end slightly below 1 and fail the exact
    // comparison.
    EXPECT_EQ(light.Velocity(), FcVector(1, 0, 0));
}
