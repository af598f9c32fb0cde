/*
 * Spawns ships from small templates and checks the limits they fly by: thrust, torque, speed caps,
 * AI thrusters, the LDS drive and hull loss over time. Most tests pass their own properties to
 * Load, so the expected numbers follow from the text in the test. The drive and infection tests
 * take the fixture's bare ship instead. Setters then act on the live ship, and the getters show
 * what changed and what was kept.
 */
#include <gtest/gtest.h>

#include "game/sims/systems/LDSDrive.h"
#include "tests/game/support/ShipFixture.h"

namespace {

class ThrusterSimTest : public ShipFixture {
protected:
    // The properties are appended to the [Properties] section as they stand, so each needs its own
    // line.
    icShip& Load(const std::string& properties) {
        WriteFile("ships/probe.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 10\n" + properties);
        return SpawnShip("ini:/ships/probe");
    }
};

TEST_F(ThrusterSimTest, LoadingDerivesTheLimitsFromTheBox) {
    const icShip& ship = Load(
        "width = -10\nheight = 5\nlength = 20\nyaw_rate = -90\nturn_rate_boost = 0.5\n"
        "acceleration = (10, 1, 100)\nspeed = (0, 0, 200)\nyaw_accel = 180\n");
    // Negative sizes and rates lose their sign, and a boost of 0.5 is raised to 1.
    EXPECT_FLOAT_EQ(ship.Width(), 10);
    EXPECT_FLOAT_EQ(ship.TurnRateBoost(), 1);
    EXPECT_FLOAT_EQ(ship.MaxAngularSpeedEuler().yaw, 90 * kPi / 180);
    // The lateral axes get at least a twentieth of the forward ones.
    EXPECT_EQ(ship.Acceleration(), FcVector(10, 5, 100));
    // A twentieth of 200 is 10, which replaces both zeros.
    EXPECT_EQ(ship.BaseSpeed(), FcVector(10, 10, 200));
    EXPECT_FLOAT_EQ(ship.Mass(), 1);
    // Half the diagonal of the box: sqrt(525) / 2, about 11.46.
    EXPECT_FLOAT_EQ(ship.Radius(), std::sqrt((100.0f + 25 + 400) / 4));
    // Iyy = m / 12 (l² + w²), and 180 degrees a second squared of it.
    EXPECT_NEAR(ship.MaxTorque().y, 500.0f / 12 * kPi, 1e-3);
    // Yaw is in x here and in degrees, while the torque above has it in y and in radians.
    EXPECT_NEAR(ship.AngularAcceleration().x, 180, 1e-3);
    EXPECT_GT(ship.ManeuverabilityRating(), 0);
}

TEST_F(ThrusterSimTest, SpeedLimitRegionsScaleTheWholeSpeed) {
    icShip& ship = Load("speed = (50, 50, 300)\n");
    ship.EnterSpeedLimitRegion(100);
    EXPECT_TRUE(ship.IsSpeedLimited());
    // The limit of 100 is a third of the forward 300, so the sideways 50 shrinks to 16.667 as
    // well.
    const FcVector limited = ship.MaxSpeed(false);
    EXPECT_NEAR(limited.x, 16.667f, 1e-3);
    EXPECT_NEAR(limited.z, 100, 1e-3);
    EXPECT_EQ(ship.MaxSpeed(true), FcVector(50, 50, 300));

    ship.SetIgnoreSpeedLimit(true);
    EXPECT_FALSE(ship.IsSpeedLimited());
    EXPECT_EQ(ship.MaxSpeed(false), FcVector(50, 50, 300));
}

TEST_F(ThrusterSimTest, LeavingTheLastRegionForgetsItsLimit) {
    icShip& ship = Load("speed = (50, 50, 300)\n");
    ship.EnterSpeedLimitRegion(100);
    ship.EnterSpeedLimitRegion(150);
    // The looser region goes first, so the stricter 100 must still hold.
    ship.LeaveSpeedLimitRegion(150);
    EXPECT_FLOAT_EQ(ship.SpeedLimit(), 100);
    ship.LeaveSpeedLimitRegion(100);
    EXPECT_FALSE(ship.IsSpeedLimited());
    // A later, more lenient region is not capped by the old one.
    ship.EnterSpeedLimitRegion(250);
    EXPECT_FLOAT_EQ(ship.SpeedLimit(), 250);
    EXPECT_NEAR(ship.MaxSpeed(false).z, 250, 1e-3);
}

TEST_F(ThrusterSimTest, ChangingTheMassKeepsTheThrustAndTheTorque) {
    icShip& ship = Load("width = 10\nheight = 5\nlength = 20\nacceleration = (20, 20, 50)\nyaw_accel = 180\n");
    const FcVector thrust = ship.MaxPosThrust();
    const float yaw_accel = ship.AngularAcceleration().x;
    ship.SetMass(2);
    // The inertia is read after SetMass, so the halved yaw below also shows that SetMass left it
    // alone.
    ship.SetMomentOfInertia(ship.MomentOfInertia() * 2);
    EXPECT_EQ(ship.MaxPosThrust(), thrust);
    EXPECT_NEAR(ship.AngularAcceleration().x, yaw_accel / 2, 1e-3);
    // The same thrust on twice the mass: 50 * 1.42 / 2 = 35.5.
    EXPECT_NEAR(ship.MaxAIAccel(), 50 * 1.42f / 2, 1e-3);
}

TEST_F(ThrusterSimTest, ACopyKeepsTheLimitsButStartsWithoutAIThrusters) {
    icShip& ship = Load("width = 10\nheight = 5\nlength = 20\nacceleration = (20, 20, 50)\nyaw_accel = 180\n");
    for (const bool ai : {true, false}) {
        SCOPED_TRACE(ai ? "AI thrusters on" : "AI thrusters off");
        ship.EnableAIThrusters(ai);
        const std::unique_ptr<FcObject> copy = ship.Clone();
        const auto* twin = FCast<icShip>(copy.get());
        ASSERT_NE(twin, nullptr);
        // The copy has no pilot yet, so it thrusts by its own axes until one is attached.
        EXPECT_FALSE(twin->AreAIThrustersEnabled());
        EXPECT_EQ(twin->MaxThrust(), ship.MaxPosThrust());
        EXPECT_EQ(twin->MaxTorque(), ship.MaxTorque());
        EXPECT_FLOAT_EQ(twin->MaxAIAccel(), ship.MaxAIAccel());
        // Cloning must not switch the original's own setting.
        EXPECT_EQ(ship.AreAIThrustersEnabled(), ai);
    }
}

TEST_F(ThrusterSimTest, TheLaterOfTwoLDSDrivesIsTheOne) {
    WriteFile("systems/lds.ini", System("icLDSDrive", ""));
    icShip& ship = SpawnShip("ini:/ships/bare");
    auto first = FcSubsim::Create("ini:/systems/lds");
    auto second = FcSubsim::Create("ini:/systems/lds");
    FcSubsim* later = second.get();
    ship.AddSubsim(first.release());
    ship.AddSubsim(second.release());
    // Both sides are compared as FcSubsim pointers, since the drive was created through the base
    // class.
    EXPECT_EQ(static_cast<FcSubsim*>(ship.LDSDrive()), later);
    EXPECT_FALSE(ship.IsLDSEngaged());
    ship.RemoveSubsim(later);
    EXPECT_NE(static_cast<FcSubsim*>(ship.LDSDrive()), later);
    // RemoveSubsim does not delete the part, so it is freed here.
    delete later;
}

TEST_F(ThrusterSimTest, AnInfectionEatsTheHull) {
    icShip& ship = SpawnShip("ini:/ships/bare");
    ship.SetAlienInfectionDamage(10);
    Tick(5);
    // The damage is per second: five frames cost 50 * kFrameSeconds of the 1000 hit points.
    EXPECT_NEAR(ship.HitPoints(), 1000 - 5 * 10 * kFrameSeconds, 1e-2);
}

}  // namespace
