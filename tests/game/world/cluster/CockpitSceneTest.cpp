#include <gtest/gtest.h>

#include "game/app/client/Client.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CockpitAvatar.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/WorldBuilding.h"
#include "tests/support/Graphics.h"
#include "tests/support/TestSim.h"

namespace {

/// The sim whose cockpit the camera is in, if any.
const FiSim* g_viewed = nullptr;

const FiSim* Viewer(const FcSubsim*& crew) {
    crew = nullptr;
    return g_viewed;
}

/// A single-player world of the far reach on the recording device, whose cockpit looks out of a sim of the test's.
class CockpitSceneTest : public WorldBuildingTest {
protected:
    CockpitSceneTest() { icCockpitAvatar::SetViewer(&Viewer); }
    ~CockpitSceneTest() override {
        icCockpitAvatar::SetViewer(nullptr);
        g_viewed = nullptr;
    }

    ScopedGraphics graphics;
};

TEST_F(CockpitSceneTest, TheCockpitIsDrawnInTheActiveSystemAndDownTheTunnel) {
    icClient client;
    BuildSinglePlayer(client);
    ASSERT_EQ(client.State(), FcClient::eState::Ready);
    icCockpitAvatar* cockpit = icClient::CockpitAvatar();
    ASSERT_NE(cockpit, nullptr);
    icSolarSystem* system = icCluster::Instance()->ActiveSystem();
    icCapsuleSpaceSystem* tunnel = icCluster::Instance()->CapsuleSpaceSystem();
    ASSERT_NE(system, nullptr);
    ASSERT_NE(tunnel, nullptr);
    auto* ship = new TestSim(10, 5);
    system->AddSim(ship);

    // The cockpit shows only in a frame whose scene it was part of.
    for (FcWorld* world : {static_cast<FcWorld*>(system), static_cast<FcWorld*>(tunnel)}) {
        g_viewed = nullptr;
        world->Render(nullptr);
        EXPECT_FALSE(cockpit->IsShown()) << world->ClassName();
        g_viewed = ship;
        world->Render(nullptr);
        EXPECT_TRUE(cockpit->IsShown()) << world->ClassName();
    }
    client.Terminate();
    EXPECT_EQ(icClient::CockpitAvatar(), nullptr);
}

}  // namespace
