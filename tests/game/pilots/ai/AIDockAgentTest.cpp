/*
 * Steps a docking agent by hand from its first approach until it is docked, and checks what
 * becomes of port reservations when docking cannot start or breaks off. The world is not ticked: a
 * test sets the controller's completion flags itself, puts the ship where the agent wants it and
 * calls Think to reach the next state, so the order of flag, move and Think matters.
 */
#include <memory>

#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIDockAgent.h"
#include "game/presentation/director/Director.h"
#include "game/sims/systems/DockPort.h"
#include "tests/game/pilots/ai/AIFixture.h"

namespace {

class cOpenDock : public icAIDockAgent {
public:
    using icAIDockAgent::icAIDockAgent;
    using icAIDockAgent::WorldTargetPositionOffset;
};

/// A station with one port 100 m out along its z axis, and a ship with one port on its nose, facing forward.
class AIDockAgentTest : public AIFixture {
protected:
    static constexpr float kPortMount = 100;
    static constexpr float kNoseMount = 5;

    AIDockAgentTest() {
        station.SetType(iiSim::T_Station);
        station.SetRadius(kPortMount);
        ship.SetRadius(10);
        station_port = &AddPort(station, {0, 0, kPortMount}, {});
        // The ship's port looks ahead, so the ship faces the station's port when it points down its axis.
        ship_port = &AddPort(ship, {0, 0, kNoseMount}, {});
        // Half a turn about y swings the nose port from +z to -z: with the ship at z = 3000 the
        // port sits at 2995, looking back at the station's port at 100.
        ship.SetOrientation(FcUnitQuaternion::FromAxisAngle(FcVector::AxisY(), kPi));
    }

    static icDockPort& AddPort(iiSim& sim, const FcVector& position, const FcUnitQuaternion& orientation) {
        auto* port = new icDockPort;
        port->SetProperty("type_flags", int32_t(icDockPort::DT_Standard));
        port->SetPosition(position);
        port->SetOrientation(orientation);
        sim.AddSubsim(port);
        return *port;
    }

    /// Puts the ship's centre where the agent wants it.
    void FlyTo(cOpenDock& agent) {
        // The offset counts from the station's position along the world's axes. It changes with
        // the agent's state, so one call serves the present stage and not the next.
        const FcVector goal = agent.WorldTargetPositionOffset();
        ship.SetPosition(station.Position() + FcDoubleVector(goal.x, goal.y, goal.z));
    }

    icAITarget& Controller() { return PilotOf(ship).Target(); }

    icShip& station = SpawnShip({}, false);
    icShip& ship = SpawnShip({0, 0, 3000});
    icDockPort* station_port = nullptr;
    icDockPort* ship_port = nullptr;
};

}  // namespace

TEST_F(AIDockAgentTest, ADockClimbsDownTheBeanstalkAndEndsDocked) {
    auto director = std::make_unique<icDirector>();
    ASSERT_TRUE(director->ChangeMode(icDirector::MODE_DIRECTOR, true));
    cOpenDock agent(Order(icAIOrder::Dock, &station), &PilotOf(ship));
    EXPECT_EQ(agent.Think(0.1f), icAIAgent::Continue);
    EXPECT_EQ(agent.OwnPort(), ship_port);
    EXPECT_EQ(agent.TargetPort(), station_port);
    agent.Think(0.1f);
    EXPECT_EQ(agent.State(), icAIDockAgent::ApproachOuterMarker);

    // Stands in for the flight controller, which does not run here; the agent learns from this
    // flag that the marker is reached.
    Controller().SetFlag(icAITarget::PositionComplete);
    agent.Think(0.1f);
    agent.Think(0.1f);
    EXPECT_EQ(agent.State(), icAIDockAgent::Descend);
    // A bounds radius of 100 m gives 200 m; under 50 m the floor of 100 m applies, over 2500 m the
    // ceiling of 5000 m.
    EXPECT_FLOAT_EQ(agent.BeanstalkHeight(), std::clamp(2 * station.BoundsRadius(), 100.0f, 5000.0f));

    // At the foot of the beanstalk the ports are a clearance apart: the descent is over.
    EXPECT_GT(agent.Clearance(), 2 * icDockPort::kMovingTolerance);
    FlyTo(agent);
    agent.Think(0.1f);
    EXPECT_FLOAT_EQ(agent.Alignment(), 1.0f);
    ASSERT_EQ(agent.State(), icAIDockAgent::FinalApproach);
    EXPECT_TRUE(Controller().Data().IsFlagSet(icAITarget::cData::NoAvoidance));
    // The director is told, and watches the ship go in to the station.
    EXPECT_EQ(director->Focus(), ship.ID());
    EXPECT_EQ(director->SecondaryFocus(), station.ID());

    Controller().SetFlag(icAITarget::OrientationComplete);
    agent.Think(0.1f);
    EXPECT_EQ(agent.State(), icAIDockAgent::Docking);
    EXPECT_EQ(agent.Think(0.1f), icAIAgent::Continue);
    EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kNoCollision)) << "the last metres are flown through";

    // The gap left at the foot of the beanstalk is still open, so the ship has to be moved again
    // before the ports can join.
    FlyTo(agent);
    EXPECT_EQ(agent.Think(0.1f), icAIAgent::Finished);
    EXPECT_TRUE(ship_port->IsDocked());
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kNoCollision));
}

TEST_F(AIDockAgentTest, ThePortsNamedByAnOrderMustBeFree) {
    icShip& rival = SpawnShip({0, 0, -3000}, false);
    icDockPort& rival_port = AddPort(rival, {}, {});
    // The rival now holds the station's port, so one of the two ports named below is taken and the
    // agent gives up at its first Think.
    rival_port.Reserve(station_port);

    icAIOrder order = Order(icAIOrder::Dock, &station);
    order.Data().m_order_flags = icAIDockAgent::PortsNamed;
    order.Data().SetShipGroup(ship_port->ID());
    order.Data().SetTargetGroup(station_port->ID());
    cOpenDock agent(order, &PilotOf(ship));
    EXPECT_EQ(agent.Think(0.1f), icAIAgent::Finished);
    EXPECT_TRUE(ship_port->IsFree());
}

TEST_F(AIDockAgentTest, AnAgentThatEndsUndockedGivesItsReservationBack) {
    {
        cOpenDock agent(Order(icAIOrder::Dock, &station), &PilotOf(ship));
        agent.Think(0.1f);
        Controller().SetFlag(icAITarget::PositionComplete);
        agent.Think(0.1f);
        agent.Think(0.1f);
        agent.Think(0.1f);
        ASSERT_EQ(agent.State(), icAIDockAgent::Descend);
        // Shows that there is a reservation to give back; the agent's destruction at the end of
        // this block releases it.
        EXPECT_EQ(ship_port->Partner(), station_port);
    }
    EXPECT_TRUE(ship_port->IsFree());
    EXPECT_TRUE(station_port->IsFree());
}
