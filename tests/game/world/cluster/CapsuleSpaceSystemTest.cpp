/*
 * Puts sims into capsule space and checks which of them stay. The ship set in icPlayerShip keeps
 * its place there with what hangs from it and takes on the tunnel's velocity, while a stranger is
 * passed on to the world given to SetNonPlayerWorld. The player's ship is global state, so the
 * first fixture sets it for its tests and clears it afterwards. The second fixture works on
 * resource files and follows the tunnel's sound through activation and deactivation.
 */
#include <gtest/gtest.h>

#include "engine/sim/world/World.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/system/PlayerShip.h"
#include "tests/support/Resources.h"
#include "tests/support/TestSim.h"

namespace {

/// The player's ship, with a weapon on it and a pod on the weapon, about to go down the tunnel from the world left.
class CapsuleSpaceSystemTest : public testing::Test {
protected:
    CapsuleSpaceSystemTest() {
        ship->AttachChild(weapon, {1, 0, 0}, {});
        weapon->AttachChild(pod, {0, 1, 0}, {});
        // Both velocities start non-zero, so a test can tell that the tunnel replaced them.
        ship->SetVelocity({10, 0, 0});
        ship->SetAngularVelocity({0, 1, 0});
        left.AddSim(ship);
        icPlayerShip::Set(ship);
        space.SetNonPlayerWorld(&left);
    }
    ~CapsuleSpaceSystemTest() override {
        // This body runs before the members are destroyed, so neither global points at the ship or
        // a world while they go.
        icPlayerShip::Set(nullptr);
        FcWorld::m_p_active_world = nullptr;
    }

    // Declared before space, which holds on to it, and so destroyed after it.
    FcWorld left;
    icCapsuleSpaceSystem space;
    TestSim* ship = new TestSim(10, 5);
    TestSim* weapon = new TestSim(1, 1);
    TestSim* pod = new TestSim(1, 1);
};

TEST_F(CapsuleSpaceSystemTest, PlayerShipGoesDownTheTunnelWithWhatHangsFromIt) {
    left.RemoveSim(ship);
    space.AddSim(ship);
    EXPECT_EQ(ship->World(), &space);
    EXPECT_EQ(ship->Velocity(), FcVector(0, 0, icCapsuleSpaceSystem::kTunnelSpeed));
    EXPECT_EQ(ship->AngularVelocity(), FcVector());
    for (const TestSim* child : {weapon, pod}) {
        EXPECT_EQ(child->World(), &space);
        // Only the root carries the tunnel speed.
        EXPECT_EQ(child->Velocity(), FcVector());
    }
}

TEST_F(CapsuleSpaceSystemTest, OtherSimsLandInTheWorldThePlayerLeft) {
    auto* stranger = new TestSim(1, 1);
    space.AddSim(stranger);
    EXPECT_EQ(stranger->World(), &left);

    auto* towed = new TestSim(1, 1);
    // A weak tie to the ship does not count: towed hangs directly from it yet does not belong,
    // while pod belongs through weapon.
    towed->SetWeaklyParented(true);
    ship->AttachChild(towed, {}, {});
    EXPECT_FALSE(icCapsuleSpaceSystem::BelongsToPlayerShip(towed));
    EXPECT_TRUE(icCapsuleSpaceSystem::BelongsToPlayerShip(pod));
    space.AddSim(nullptr);
    space.RemoveSim(nullptr);
}

class CapsuleSpaceContentTest : public ResourceTest {};

TEST_F(CapsuleSpaceContentTest, TunnelIsBuiltAndItsSoundPlaysOnlyWhileActive) {
    icCapsuleSpaceSystem space;
    EXPECT_NE(space.Tunnel(), nullptr);
    // Written after space is built, so the sound has to be read on activation.
    WriteFile("audio/sfx/capsule_tunnel.ini", "[Class]\nname = FcLightNode\n");
    space.OnBecomeActive();
    EXPECT_NE(space.TunnelSound(), nullptr);
    space.OnBecomeInactive();
    EXPECT_EQ(space.TunnelSound(), nullptr);
    // A sound that is no scene node is not kept.
    WriteFile("audio/sfx/capsule_tunnel.ini", "[Class]\nname = icCluster\n");
    space.OnBecomeActive();
    EXPECT_EQ(space.TunnelSound(), nullptr);
}

TEST_F(CapsuleSpaceSystemTest, NothingBelongsWithoutAPlayer) {
    icPlayerShip::Set(nullptr);
    EXPECT_FALSE(icCapsuleSpaceSystem::BelongsToPlayerShip(ship));
    icCapsuleSpaceSystem lost;
    auto* stranger = new TestSim(1, 1);
    lost.AddSim(stranger);  // with no world to pass it on to, it goes nowhere
    EXPECT_EQ(stranger->World(), nullptr);
    // The sim joined no world, so the test deletes it itself.
    delete stranger;
}

}  // namespace
