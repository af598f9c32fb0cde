#include <gtest/gtest.h>

#include "game/career/SaveGame.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/ShipFixture.h"
#include "tools/writers/SystemWriter.h"

namespace {

/// Two systems joined by a pair of gates: "home", with its gate 20 km ahead of the origin facing +z, and "away".
/// An AI fighter starts at home's origin; the player's ship waits far off, so that jumps need not wait for
/// the player's view of them.
class AIJourneyTest : public ShipFixture {
protected:
    AIJourneyTest() {
        for (const char* name : {"home", "away"}) {
            const bool home_system = name[0] == 'h';
            FcSystemWriter file;
            file.bodies.push_back({.kind = 2, .name = "centre"});
            file.bodies.push_back({.kind = 2, .name = "gate", .position = {0, 0, home_system ? 2e4 : 5e4}});
            file.links[1] = home_system ? "away" : "home";
            WriteFile(std::string("geog/far/") + name + ".map", file.Bytes());
        }
        WriteFile("geog/clusters.ini", "[far]\nsystem[] = map:/geog/far/home\nsystem[] = map:/geog/far/away\n");
        EXPECT_TRUE(cluster.Load("far"));
        home = cluster.FindSystem("home");
        away = cluster.FindSystem("away");
        cluster.SetActiveSystem(home);
        cluster.Start();
    }
    ~AIJourneyTest() override {
        icPlayerShip::Set(nullptr);
        cluster.Stop();
        FcWorld::m_p_active_world = world.get();
    }

    static icLagrangePointWaypoint* Gate(const icSolarSystem& system) {
        return FCast<icLagrangePointWaypoint>(
            system.FindFirstSimWithNameAndClass("gate", icLagrangePointWaypoint::StaticClassID()));
    }

    icShip& ShipAtHome(const FcDoubleVector& position) {
        icShip& ship = SpawnShip("ini:/ships/fighter", position);
        world->RemoveSim(&ship);
        home->AddSim(&ship);
        ship.SetSimFlag(FiSim::kKeepWhenUninteresting);
        return ship;
    }

    void Frame() {
        clock.RunFrames(1, kFrame);
        space.PerformJumps();
        cluster.Tick();
        if (FcWorld* active = FcWorld::ActiveWorld())
            active->Tick();
    }

    icSaveGame save;
    icCapsuleSpace space;
    icCluster cluster;
    icSolarSystem* home = nullptr;
    icSolarSystem* away = nullptr;
};

}  // namespace

TEST_F(AIJourneyTest, AShipOrderedToAnotherSystemFliesToTheGateJumpsAndArrives) {
    icShip& player = ShipAtHome({0, 0, -3e5});
    icPlayerShip::Set(&player);
    icShip& ship = ShipAtHome({});
    auto* pilot = new icAIPilot;
    ship.AttachPilot(pilot);
    icAITarget::cData trip = icAIServices::DefaultApproach(&ship, away->SystemCentre());
    pilot->AddOrder(icAIOrder("trip", trip, icAIOrder::Approach, icAIOrder::NoFlags));
    ASSERT_TRUE(pilot->Target().IsCapsuleJumping());
    EXPECT_EQ(pilot->Target().TargetSim(), Gate(*home));

    // Out along the route: to the gate, into its line, charged and through it.
    bool queued = false;
    int frame = 0;
    for (; frame < 6000 && ship.World() == home; ++frame) {
        Frame();
        queued |= Gate(*home)->JumperCount() == 1;
    }
    ASSERT_EQ(ship.World(), away) << "still at home after " << frame << " frames, "
                                  << FPositionSubtract(ship.Position(), Gate(*home)->Position()).Length()
                                  << " m from the gate";
    EXPECT_TRUE(queued);
    EXPECT_FALSE(ship.CapsuleDrive()->IsCharged());

    // Once it has thought in the new system, the hop is over: out of the line at home and on to the centre.
    for (frame = 0; frame < 100 && pilot->Target().IsCapsuleJumping(); ++frame)
        Frame();
    EXPECT_FALSE(pilot->Target().IsCapsuleJumping());
    EXPECT_EQ(Gate(*home)->JumperCount(), 0u);
    ASSERT_NE(pilot->CurrentOrder(), nullptr);
    EXPECT_EQ(pilot->Target().TargetSim(), away->SystemCentre());
    const double arrival = FPositionSubtract(ship.Position(), away->SystemCentre()->Position()).Length();
    for (frame = 0; frame < 600; ++frame)
        Frame();
    EXPECT_LT(FPositionSubtract(ship.Position(), away->SystemCentre()->Position()).Length(), arrival);
}
