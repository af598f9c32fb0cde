#include <gtest/gtest.h>

#include "game/sims/systems/Drive.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

/// The player at the controls of their own fighter, with a drone in reach of a remote link.
class PlayerShipTest : public PlayerFixture {
protected:
    PlayerShipTest() { drone.SetRemoteProtocols(true); }

    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
};

TEST_F(PlayerShipTest, TheOwnShipStaysThePlayersWhileADroneIsFlownByRemoteLink) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    EXPECT_TRUE(own.IsPlayerShip());
    EXPECT_FALSE(drone.IsPlayerShip());

    // Systems of the drone answer for the player only when asked for the ship flown now.
    const auto* own_drive = own.Drive();
    const auto* drone_drive = drone.Drive();
    ASSERT_NE(own_drive, nullptr);
    ASSERT_NE(drone_drive, nullptr);
    EXPECT_TRUE(own_drive->IsPlayer(false));
    EXPECT_TRUE(own_drive->IsPlayer(true));
    EXPECT_FALSE(drone_drive->IsPlayer(false));
    EXPECT_TRUE(drone_drive->IsPlayer(true));
}

TEST_F(PlayerShipTest, KillingTheDroneBringsThePlayerHomeAndKillingTheOwnShipOnlyHidesIt) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    drone.Kill();
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &own);
    EXPECT_EQ(own.Pilot(), pilot.get());

    own.Kill();
    EXPECT_TRUE(own.IsSimFlagSet(FiSim::kHidden));
}

}  // namespace
