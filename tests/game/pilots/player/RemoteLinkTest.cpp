/*
 * Checks the link by which the player flies another ship by remote while the true ship stays
 * behind. RemoteLink moves the pilot and the contact list to the remote ship, and losing the link
 * moves them back if the true ship still exists. Tick watches range and kills, while deleting the
 * remote ship takes effect at once.
 */
#include <gtest/gtest.h>

#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/weapons/Gun.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

class RemoteLinkTest : public PlayerFixture {
protected:
    // Without remote protocols the drone would refuse the link.
    RemoteLinkTest() { drone.SetRemoteProtocols(true); }

    icShip& drone = SpawnShip("ini:/ships/fighter", {0, 0, 1000});
};

TEST_F(RemoteLinkTest, TheLinkFadesWithRangeAndBreaksBeyondIt) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    EXPECT_TRUE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &drone);
    EXPECT_EQ(pilot->TrueShip(), &own);
    // A pilot sits in one ship at a time. The true ship is only remembered, and its pilot's seat
    // is empty.
    EXPECT_EQ(own.Pilot(), nullptr);
    EXPECT_EQ(list->Ship(), &drone);
    struct sCase {
        double distance;
        float strength;
    };
    // Strength is full up to 25000 and then falls evenly to 0 at 50000. At 37500 that gives 12500
    // / 25000 = 0.5, and at 49000 it gives 1000 / 25000 = 0.04.
    for (const sCase test : {sCase{20000, 1.0f}, sCase{25000, 1.0f}, sCase{37500, 0.5f}, sCase{49000, 0.04f}}) {
        drone.SetPosition({0, 0, test.distance});
        // Both ships are stopped so that the distance in Tick is the one just set.
        drone.SetVelocity({0, 0, 0});
        own.SetVelocity({0, 0, 0});
        Tick();
        ASSERT_TRUE(pilot->IsRemotePiloting()) << test.distance;
        EXPECT_NEAR(pilot->RemoteLinkStrength(), test.strength, 0.01f) << test.distance;
    }
    drone.SetPosition({0, 0, 60000});
    Tick();
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &own);
    EXPECT_EQ(own.Pilot(), pilot.get());
    EXPECT_EQ(drone.Pilot(), nullptr);
    EXPECT_EQ(list->Ship(), &own);
    EXPECT_EQ(pilot->RemoteLinkStrength(), 0);
}

TEST_F(RemoteLinkTest, DeletingTheRemoteShipBringsThePlayerHome) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    delete &drone;
    // No Tick has run: the pilot must be home before anything can use the deleted ship.
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &own);
    EXPECT_EQ(own.Pilot(), pilot.get());
    EXPECT_EQ(list->Ship(), &own);
    Tick(2);
    EXPECT_EQ(pilot->Ship(), &own);
}

TEST_F(RemoteLinkTest, DeletingTheTrueShipEndsTheLinkWithNothingLeftOver) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    delete &own;
    EXPECT_EQ(pilot->TrueShip(), nullptr);
    // The link outlives the true ship until this Tick. With no ship to return to, the pilot ends
    // up with none and leaves the drone as well.
    Tick();
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), nullptr);
    EXPECT_EQ(drone.Pilot(), nullptr);
    EXPECT_EQ(list->Ship(), nullptr);
    Tick();
}

TEST_F(RemoteLinkTest, AKilledShipEndsTheLink) {
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    drone.SetKilled(true);
    // A killed ship still exists as an object, so the link ends when Tick notices the state.
    Tick();
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &own);
}

TEST_F(RemoteLinkTest, RefusesWhatCannotBeLinked) {
    EXPECT_FALSE(pilot->RemoteLink(nullptr));
    drone.SetRemoteProtocols(false);
    EXPECT_FALSE(pilot->RemoteLink(&drone));
    drone.SetRemoteProtocols(true);
    // A remote missile may ask once the player has no ship.
    own.DetachPilot();
    // The drone would accept, but a link needs a true ship to come back to.
    EXPECT_FALSE(pilot->RemoteLink(&drone));
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(drone.Pilot(), nullptr);
}

TEST_F(RemoteLinkTest, TheRemoteKeyLinksToTheTargetAndBack) {
    // The contact list has to be updated before the drone can be targeted.
    list->Update(kFrameSeconds);
    list->TargetSim(drone.ID());
    Press(icPlayerPilot::B_RemotePilot);
    Tick();
    ASSERT_TRUE(pilot->IsRemotePiloting());
    Press(icPlayerPilot::B_RemotePilot);
    Tick();
    EXPECT_FALSE(pilot->IsRemotePiloting());
    EXPECT_EQ(pilot->Ship(), &own);
}

TEST_F(RemoteLinkTest, AnAbandonedShipWithTheProgramDefendsItselfUntilThePlayerComesBack) {
    ASSERT_NE(own.CPU(), nullptr);
    own.CPU()->SetProperty("programs", FcValue(int32_t(icCPU::P_SelfDefence)));
    ASSERT_TRUE(own.HasProgram(icCPU::P_SelfDefence));
    own.AddSubsim(new icCannon);  // a ship with nothing to fight with is given no attack
    ASSERT_TRUE(pilot->RemoteLink(&drone));
    // Leaving the ship gave it an AI pilot with an attack order, though no Tick has run yet.
    const icAIPilot* guard = own.AIPilot();
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(guard->CurrentOrder(), nullptr);
    EXPECT_EQ(guard->CurrentOrder()->Agent(), icAIOrder::Attack);
    Tick(2);
    pilot->SeverRemoteLink();
    EXPECT_EQ(own.Pilot(), pilot.get());
    // The guard must be gone on return, or two pilots would steer one ship.
    EXPECT_EQ(own.AIPilot(), nullptr);
    EXPECT_EQ(pilot->Ship(), &own);
}

}  // namespace
