#include <algorithm>
#include <cfloat>

#include "game/pilots/ai/AIFormateAgent.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "tests/game/support/ShipFixture.h"

namespace {

/// Fighters that fly themselves, in a world that runs long enough for them to get somewhere.
class AIFlightTest : public ShipFixture {
protected:
    icAIPilot& Pilot(icShip& ship) {
        auto* pilot = new icAIPilot;
        ship.AttachPilot(pilot);
        return *pilot;
    }

    /// Ticks until the pilot has no order left, or the time is up.
    bool FlyUntilDone(icAIPilot& pilot, int frames) {
        for (int frame = 0; frame < frames && pilot.CurrentOrder(); ++frame)
            Tick();
        return pilot.CurrentOrder() == nullptr;
    }
};

}  // namespace

TEST_F(AIFlightTest, AnApproachStopsAtTheTargetsMarker) {
    icShip& ship = SpawnShip("ini:/ships/fighter", {});
    icShip& beacon = SpawnShip("ini:/ships/bare", {0, 0, 3000});
    icAIPilot& pilot = Pilot(ship);
    const icAITarget::cData data = icAIServices::DefaultApproach(&ship, &beacon);
    pilot.AddOrder(icAIOrder("approach", data, icAIOrder::Approach, icAIOrder::NoFlags));
    EXPECT_TRUE(FlyUntilDone(pilot, 1200));
    const float distance = float((beacon.Position() - ship.Position()).Length());
    EXPECT_NEAR(distance, data.m_radius, 0.25f * data.m_radius);
}

TEST_F(AIFlightTest, AnApproachPassesARockInTheWay) {
    icShip& ship = SpawnShip("ini:/ships/fighter", {});
    icShip& beacon = SpawnShip("ini:/ships/bare", {0, 0, 4000});
    // A little off the line of flight, so that there is a side to pass it on.
    icShip& rock = SpawnShip("ini:/ships/bare", {60, 0, 2000});
    rock.SetType(iiSim::T_Asteroid);
    rock.SetRadius(150);
    world->SetPotentialCollisionRange(8000);
    icAIPilot& pilot = Pilot(ship);
    const icAITarget::cData data = icAIServices::DefaultApproach(&ship, &beacon);
    pilot.AddOrder(icAIOrder("approach", data, icAIOrder::Approach, icAIOrder::NoFlags));
    float closest = FLT_MAX;
    for (int frame = 0; frame < 1500 && pilot.CurrentOrder(); ++frame) {
        Tick();
        closest = std::min(closest, float((rock.Position() - ship.Position()).Length()));
    }
    EXPECT_EQ(pilot.CurrentOrder(), nullptr);
    EXPECT_GT(closest, rock.BoundsRadius() + ship.BoundsRadius());
    EXPECT_NEAR(float((beacon.Position() - ship.Position()).Length()), data.m_radius, 0.25f * data.m_radius);
}

TEST_F(AIFlightTest, ADockEndsAtTheStationsPortAndTheNextOrderUndocks) {
    icShip& ship = SpawnShip("ini:/ships/fighter", {0, 0, 3000});
    icShip& station = SpawnShip("ini:/ships/fighter", {});
    station.SetType(iiSim::T_Station);
    station.SetDockingPriority(1);
    icAIPilot& pilot = Pilot(ship);
    icAITarget::cData data;
    data.SetTargetSim(station.ID());
    pilot.AddOrder(icAIOrder("dock", data, icAIOrder::Dock, icAIOrder::NoFlags));
    EXPECT_TRUE(FlyUntilDone(pilot, 3000));
    EXPECT_TRUE(ship.IsDocked());
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kNoCollision));

    pilot.AddOrder(
        icAIOrder("leave", icAIServices::DefaultApproach(&ship, &station), icAIOrder::Approach, icAIOrder::NoFlags));
    EXPECT_FALSE(ship.IsDocked());
}

TEST_F(AIFlightTest, AWingmanKeepsItsPlaceBesideItsLeader) {
    icShip& leader = SpawnShip("ini:/ships/fighter", {});
    icShip& wingman = SpawnShip("ini:/ships/fighter", {-300, 0, -200});
    icShip& beacon = SpawnShip("ini:/ships/bare", {0, 0, 4000});
    icAIPilot& lead = Pilot(leader);
    icAIPilot& wing = Pilot(wingman);
    lead.AddOrder(
        icAIOrder("lead", icAIServices::DefaultApproach(&leader, &beacon), icAIOrder::Approach, icAIOrder::NoFlags));
    icAITarget::cData place = icAIServices::DefaultFormate(&wingman, &leader);
    place.SetLocalTargetVector({60, 0, 0});
    place.SetRadius(0);
    wing.AddOrder(icAIOrder("wing", place, icAIOrder::Formate, icAIOrder::NoFlags));

    EXPECT_TRUE(FlyUntilDone(lead, 1200));
    Tick(100);
    const FcVector offset = leader.DirectionToLocal(FPositionSubtract(wingman.Position(), leader.Position()));
    EXPECT_NEAR(offset.x, 60, 10);
    EXPECT_NEAR(offset.y, 0, 10);
    EXPECT_NEAR(offset.z, 0, 10);
    EXPECT_EQ(wing.TopAgent()->State(), icAIFormateAgent::InFormation);
}

TEST_F(AIFlightTest, AShipOnItsWaySeesARockComingAtItFromAfarAsSoonAsItWouldMeetItWithinItsLookAhead) {
    // The ship has only begun to move, so it is the rock's own speed that brings it near in time: 7 km behind the
    // ship, it meets it in under the eight seconds that the ship looks ahead at 900 m/s, and never at rest.
    world->SetPotentialCollisionRange(8000);
    // Each trial far from the last.
    double x = 0;
    for (const float speed : {900.f, 0.f}) {
        SCOPED_TRACE(speed);
        icShip& ship = SpawnShip("ini:/ships/fighter", {x, 0, 0});
        icShip& beacon = SpawnShip("ini:/ships/bare", {x, 0, 4000});
        icShip& rock = SpawnShip("ini:/ships/bare", {x, 0, -7000});
        rock.SetType(iiSim::T_Asteroid);
        rock.SetRadius(150);
        rock.SetVelocity({0, 0, speed});
        icAIPilot& pilot = Pilot(ship);
        pilot.AddOrder(icAIOrder("approach", icAIServices::DefaultApproach(&ship, &beacon), icAIOrder::Approach,
                                 icAIOrder::NoFlags));
        Tick();
        EXPECT_EQ(pilot.Target().AvoidanceSim(), speed > 0 ? rock.ID() : 0u);
        x += 1e6;
    }
}
