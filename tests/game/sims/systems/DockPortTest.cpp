/*
 * Takes a pair of docking ports through reserving, docking, locking and freeing, and checks what
 * becomes of the two ships that carry them. A pair has to be reserved before it can dock; docking
 * then makes one ship the child of the other, and freeing parts them, with or without a launch.
 * Either port may start a step and both must show the result, so the tests act on one side and
 * look at the other. The fixture sets the ports to meet exactly, and tests move or turn the
 * fighter to spoil that.
 */
#include <numbers>

#include "game/career/Log.h"
#include "game/sims/systems/DockPort.h"
#include "tests/game/support/ShipSystems.h"

namespace {

/// A carrier with a port on its nose, and a fighter whose port faces it across the gap.
class DockPortTest : public ShipSystemFixture {
protected:
    DockPortTest()
        : carrier(SpawnShip()),
          fighter(SpawnShip({0, 0, 8})),
          bay(Mount<icDockPort>(carrier, "type_flags = 1\n")),
          clamp(Mount<icDockPort>(fighter, "type_flags = 1\n")) {
        // Puts the carrier above the fighter, so the fighter becomes the child whichever port
        // starts the docking.
        carrier.SetDockingPriority(1);
        bay.SetPosition({0, 0, 10});
        // With the fighter at z = 8 this port lies at 8 + 2 = 10, the same point as the bay.
        clamp.SetPosition({0, 0, 2});
        // Ports have to face each other, so this one is turned to look back along -z at the bay.
        clamp.SetOrientation(HalfTurn());
    }

    static FcUnitQuaternion HalfTurn() {
        return FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), std::numbers::pi_v<float>);
    }

    icShip& carrier;
    icShip& fighter;
    icDockPort& bay;
    icDockPort& clamp;
};

TEST_F(DockPortTest, APortDocksWithItsPartnerOnlyOnceReserved) {
    EXPECT_FALSE(bay.TryToDock());
    // Dock skips the distance check but not the reservation, so it is refused as well.
    EXPECT_FALSE(bay.Dock());
    bay.Reserve(&clamp);
    EXPECT_TRUE(bay.IsReserved());
    EXPECT_EQ(clamp.Partner(), &bay);
    EXPECT_FALSE(bay.IsAvailable());

    // A third port cannot take either of the pair.
    icShip& other = SpawnShip({100, 0, 0});
    auto& third = Mount<icDockPort>(other, "type_flags = 1\n");
    // The bay is already promised to the clamp, so the call changes neither side. The check at the
    // end shows that the types match and were not the reason.
    third.Reserve(&bay);
    EXPECT_TRUE(third.IsFree());
    EXPECT_EQ(bay.Partner(), &clamp);
    EXPECT_TRUE(bay.IsCompatibleWith(&third));
}

TEST_F(DockPortTest, DockingMakesTheLowerPrioritySimAChildWithThePortsFaceToFace) {
    bay.Reserve(&clamp);
    EXPECT_FLOAT_EQ(bay.Alignment(), 1);
    ASSERT_TRUE(bay.TryToDock());
    EXPECT_TRUE(bay.IsDocked());
    EXPECT_TRUE(clamp.IsDocked());
    EXPECT_EQ(bay.DockedPort(), &clamp);
    EXPECT_EQ(fighter.Parent(), &carrier);
    // Relative to the carrier the fighter's origin lies at 10 - 2 = 8, the bay's position less the
    // clamp's.
    EXPECT_TRUE(IsAt(FcDoubleVector(fighter.ChildPosition()), {0, 0, 8}));
    EXPECT_TRUE(fighter.IsDocked());
}

TEST_F(DockPortTest, EqualPrioritiesMakeTheFirstToDockTheParent) {
    // Brings the carrier down to the fighter's priority, so who starts the docking decides: the
    // clamp does, and its ship becomes the parent.
    carrier.SetDockingPriority(0);
    clamp.Reserve(&bay);
    ASSERT_TRUE(clamp.TryToDock());
    EXPECT_EQ(carrier.Parent(), &fighter);
    EXPECT_EQ(fighter.Parent(), nullptr);
}

TEST_F(DockPortTest, PortsFacingTheSameWayNeverDock) {
    // Undoes the half turn. The ports still meet at one point, so the facing alone prevents
    // docking.
    clamp.SetOrientation({});
    bay.Reserve(&clamp);
    EXPECT_LT(bay.Alignment(), icDockPort::kAlignment);
    EXPECT_FALSE(bay.TryToDock());
}

TEST_F(DockPortTest, TheToleranceGrowsWithSpeedAndTurning) {
    struct sCase {
        FcVector velocity;
        FcVector angular_velocity;
        float tolerance;
    };
    // At rest the tolerance is 1. The last row has the forward speed of the second and turns as
    // well, yet gives the same 21 as turning alone, so the two effects do not add up there.
    const sCase cases[] = {
        {{}, {}, 1},
        {{0, 0, 500}, {}, 2.5f},
        {{0, 2000, 0}, {}, 20},
        {{}, {0, std::numbers::pi_v<float>, 0}, 21},
        {{0, 0, 500}, {0, 0, 10}, 21},
    };
    for (const sCase& c : cases) {
        carrier.SetVelocity(c.velocity);
        carrier.SetAngularVelocity(c.angular_velocity);
        EXPECT_NEAR(bay.Tolerance(), c.tolerance, 1e-4) << c.velocity << " " << c.angular_velocity;
    }

    bay.Reserve(&clamp);
    // The last case leaves the carrier moving and turning, which would widen the tolerance, so it
    // is brought to rest first.
    carrier.SetVelocity({});
    carrier.SetAngularVelocity({});
    // Puts the clamp at 10.5, a gap of 0.5 and within the tolerance of 1 at rest.
    fighter.SetPosition({0, 0, 8.5});
    EXPECT_TRUE(bay.TryToDock());
}

TEST_F(DockPortTest, AFarPortDoesNotDockUntilDockIsForced) {
    // The clamp is now at 12 + 2 = 14, a gap of 4 against a tolerance of 1.
    fighter.SetPosition({0, 0, 12});
    bay.Reserve(&clamp);
    EXPECT_FALSE(bay.TryToDock());
    EXPECT_TRUE(bay.Dock());
    EXPECT_EQ(fighter.Parent(), &carrier);
}

TEST_F(DockPortTest, FreeingLaunchesACarriedShipAlongThePort) {
    struct sCase {
        float acceleration;
        float radius;
        float speed;
    };
    // The figures match the speed reached over four radii: sqrt(2 x 50 x 1600) = 400. A radius of
    // 25 would give only 100 and no acceleration 0, but both leave at 200; the last case would
    // pass 56000 and is held at 8000.
    const sCase cases[] = {{50, 400, 400}, {50, 25, 200}, {0, 400, 200}, {1e6, 400, 8000}};
    for (const sCase& c : cases) {
        // The expected speeds follow from the y value, the largest of the three, not from the
        // vector's length.
        fighter.SetMaximumAcceleration({c.acceleration / 2, c.acceleration, 0});
        fighter.SetRadius(c.radius);
        carrier.SetVelocity({10, 0, 0});
        bay.Reserve(&clamp);
        ASSERT_TRUE(bay.Dock());
        bay.Free(false);
        EXPECT_TRUE(bay.IsFree());
        EXPECT_FALSE(clamp.IsDocked());
        EXPECT_EQ(fighter.Parent(), nullptr);
        EXPECT_NEAR(fighter.Velocity().z, c.speed, c.speed * 1e-4) << c.acceleration << " " << c.radius;
        // The launch is added to the carrier's own motion, so its 10 sideways has to survive.
        EXPECT_FLOAT_EQ(fighter.Velocity().x, 10);
    }
}

TEST_F(DockPortTest, AShipThatDockedNoseInLeavesNoseFirst) {
    // The fighter's clamp is on its nose, so it docks facing the carrier.
    clamp.SetOrientation({});
    fighter.SetOrientation(HalfTurn());
    fighter.SetPosition({0, 0, 12});
    bay.Reserve(&clamp);
    ASSERT_TRUE(bay.TryToDock());
    const FcDoubleVector docked_at = fighter.Position();
    ASSERT_LT(fighter.OrientationMatrix().Row(2).z, -0.99f);

    clamp.Free(false);
    EXPECT_EQ(fighter.Parent(), nullptr);
    EXPECT_GT(fighter.OrientationMatrix().Row(2).z, 0.99f) << "its nose should point away, out of the port";
    EXPECT_GT(fighter.OrientationMatrix().Row(1).y, 0.99f) << "it turns about its own up axis";
    EXPECT_GT(fighter.Velocity().z, 0);
    // The turn happens on the spot: the ship is not moved by being launched.
    EXPECT_TRUE(IsAt(fighter.Position(), docked_at));

    // Freed without a launch it stays as it was.
    fighter.SetOrientation(HalfTurn());
    fighter.SetPosition({0, 0, 12});
    bay.Reserve(&clamp);
    ASSERT_TRUE(bay.TryToDock());
    bay.Free(true);
    EXPECT_LT(fighter.OrientationMatrix().Row(2).z, -0.99f);
}

TEST_F(DockPortTest, FreeingWithoutLaunchLeavesTheChildsVelocity) {
    bay.Reserve(&clamp);
    bay.Dock();
    // Set while docked, to a value that neither the carrier's motion nor a launch would produce.
    fighter.SetVelocity({1, 2, 3});
    clamp.Free(true);
    EXPECT_EQ(fighter.Parent(), nullptr);
    EXPECT_EQ(fighter.Velocity(), FcVector(1, 2, 3));
}

TEST_F(DockPortTest, ALockedPairCannotBeFreed) {
    bay.Reserve(&clamp);
    bay.Dock();
    // Locked from one side and unlocked from the other, because the lock holds for the pair.
    clamp.Lock();
    EXPECT_TRUE(bay.IsLocked());
    bay.Free(false);
    EXPECT_TRUE(bay.IsDocked());
    EXPECT_EQ(fighter.Parent(), &carrier);
    bay.Unlock();
    bay.Free(false);
    EXPECT_FALSE(clamp.IsDocked());
}

TEST_F(DockPortTest, ThePlayerIsToldThatALockedPortWillNotLetGo) {
    // The log is a global instance: it has to exist before the ports write to it, and is destroyed
    // at the end.
    icLog::Create();
    FlyAsPlayer(fighter);
    bay.Reserve(&clamp);
    bay.Dock();
    clamp.Lock();
    clamp.Free(false);
    const icLog& log = *icLog::Instance();
    // Exactly one entry, so docking and locking wrote nothing and only the refusal was logged.
    ASSERT_EQ(log.HistoryCount(), 1);
    EXPECT_EQ(log.HistoryEntry(0).event, icLog::E_DockportNotReady);
    clamp.Unlock();
    clamp.Free(false);
    EXPECT_EQ(log.HistoryEntry(log.HistoryCount() - 1).event, icLog::E_Undocking);
    icLog::Destroy();
}

TEST_F(DockPortTest, APortThatGoesFreesItsPartner) {
    bay.Reserve(&clamp);
    // Taken off the ship before it is deleted, so the ship is not left holding it. The bay must
    // then forget its partner, as the pointer is no longer valid.
    fighter.RemoveSubsim(&clamp);
    delete &clamp;
    EXPECT_TRUE(bay.IsFree());
    EXPECT_FALSE(bay.IsDocked());
}

TEST_F(ShipSystemFixture, APortOnASimWithoutAShipTicks) {
    // A plain iiSim, so a port must not count on its owner being a ship. The port is ticked by
    // hand and still reports full efficiency.
    auto* crate = new iiSim;
    world->PlaceSim(crate, {});
    auto& port = Mount<icDockPort>(*crate, "hit_points = 5\ntype_flags = 2\n");
    port.Simulate(kTick);
    EXPECT_EQ(port.Efficiency(), 1);
    EXPECT_TRUE(port.IsCompatableWith(icDockPort::DT_SpewerBase));
    EXPECT_FALSE(port.IsCompatableWith(icDockPort::DT_Standard));
    EXPECT_TRUE(port.Flags().IsSet(iiShipSystem::NotSubTarget));
}

}  // namespace
