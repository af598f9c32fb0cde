/*
 * Follows a ship whose target lies in another star system, from the choice of a route to the queue
 * at the Lagrange point it jumps from. The fixture writes three linked systems to files and loads
 * them as a cluster; tests then give a target to an AI ship's controller, or a command to the
 * player's autopilot, and look at the entry point, the exit point and the jump stage. TargetSim is
 * the point to fly to and TargetLP the one to come out at. Giving the position up must also give
 * up the jump and the place in line.
 */
#include <memory>

#include <gtest/gtest.h>

#include "game/career/SaveGame.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/StarSystems.h"

namespace {

using cData = icAITarget::cData;

/// Three systems in a row, a - b - c, each with a centre and gates named after the systems they lead to, and an
/// AI ship at a's centre.
class JumpRouteTest : public StarSystemTest {
protected:
    // The system files have to exist before the cluster that names them is loaded. A route from a
    // to c has to pass through b, because a and c have no gate to each other.
    JumpRouteTest() {
        WriteGates("a", {{"A to b", "b", 1e6}});
        WriteGates("b", {{"B to a", "a", 1e6}, {"B to c", "c", 2e6}});
        WriteGates("c", {{"C to b", "b", 1e6}});
        WriteClusters("[far]\nsystem[] = map:/geog/far/a\nsystem[] = map:/geog/far/b\nsystem[] = map:/geog/far/c\n");
        EXPECT_TRUE(cluster.Load("far"));
    }
    // Both pointers are static and outlive the fixture, so they are cleared before the cluster and
    // its worlds go. Otherwise the next test would start with pointers to deleted objects.
    ~JumpRouteTest() override {
        FcWorld::m_p_active_world = nullptr;
        iiSim::SetPlayerPilot(nullptr);
    }

    struct sGate {
        const char* name;
        const char* links;
        double x;
    };
    static void WriteGates(const std::string& system, std::initializer_list<sGate> gates) {
        FcSystemWriter file;
        file.bodies.push_back({.kind = 2, .name = system + " centre"});
        for (const sGate& gate : gates) {
            // The size before the push is the index that the gate is about to take. The centre is
            // body 0, so in system b the gate to a is linked as 1 and the gate to c as 2. Pushing
            // first would shift the links by one.
            file.links[static_cast<uint32_t>(file.bodies.size())] = gate.links;
            file.bodies.push_back({.kind = 2, .name = gate.name, .position = {gate.x, 0, 0}});
        }
        WriteSystem("geog/far/" + system, file);
    }

    icSolarSystem* System(const char* name) { return cluster.FindSystem(FcString("far/") + name); }
    // Name and class are both asked for, so another kind of sim with the same name is not taken
    // for the gate.
    icLagrangePointWaypoint* Gate(const char* system, const char* name) {
        return FCast<icLagrangePointWaypoint>(
            System(system)->FindFirstSimWithNameAndClass(name, icLagrangePointWaypoint::StaticClassID()));
    }

    // The drive goes in before SetupSystems, and the ship is placed in system a before its pilot
    // is attached. The tests that build their ship by hand keep the same order.
    icShip& SpawnShip(bool capsule_drive, const FcDoubleVector& position = {0, 0, 1000}) {
        auto* ship = new icShip;
        ship->SetMaxHitPoints(100);
        ship->SetHitPoints(100);
        if (capsule_drive)
            ship->AddSubsim(new icCapsuleDrive);
        ship->SetupSystems();
        System("a")->PlaceSim(ship, position);
        ship->AttachPilot(new icAIPilot);
        return *ship;
    }

    // A combined target within 20 of the given sim. It says nothing about systems: whether a jump
    // is needed is left for the controller to find out.
    static cData Approach(const iiSim& target) {
        cData data;
        data.SetCombinedTarget();
        data.SetTargetSim(target.ID());
        data.m_completion_radius = 20;
        return data;
    }

    // Members are built in this order and destroyed in reverse, so a save game exists for the
    // cluster's whole life.
    icSaveGame save;
    icCluster cluster;
};

}  // namespace

TEST_F(JumpRouteTest, ATargetInAnotherSystemIsReachedThroughTheFirstLagrangePointOfTheRoute) {
    icShip& ship = SpawnShip(true);
    icAITarget& controller = ship.AIPilot()->Target();
    // The route to c is a - b - c, and just its first leg is taken up now: in at the gate from a
    // to b, out at b's gate back to a.
    controller.SetData(Approach(*System("c")->SystemCentre()));

    ASSERT_TRUE(controller.IsCapsuleJumping());
    // The order's own target is kept while an auxiliary one, the entry point, is flown to.
    EXPECT_TRUE(controller.IsAuxiliaryTarget());
    EXPECT_EQ(controller.TargetSim(), Gate("a", "A to b"));
    EXPECT_EQ(controller.TargetLP(), Gate("b", "B to a"));
    EXPECT_EQ(controller.CapsuleJumpStage(), 1u);
    EXPECT_FALSE(controller.IsFlagSet(icAITarget::RequestAbortion));
    EXPECT_TRUE(ship.CapsuleDrive()->IsOn());

    // Dropping the target gives the jump up.
    controller.ResetPositionInformation(true);
    EXPECT_FALSE(controller.IsCapsuleJumping());
    EXPECT_EQ(Gate("a", "A to b")->JumperCount(), 0u);
}

TEST_F(JumpRouteTest, ATargetInTheShipsOwnSystemNeedsNoJump) {
    icShip& ship = SpawnShip(true);
    icAITarget& controller = ship.AIPilot()->Target();
    // The target is a gate, but as a sim in the ship's own system it is a place like any other.
    controller.SetData(Approach(*Gate("a", "A to b")));
    EXPECT_FALSE(controller.IsCapsuleJumping());
    EXPECT_FALSE(controller.IsFlagSet(icAITarget::RequestAbortion));
}

TEST_F(JumpRouteTest, AShipWithoutCapsuleDriveCannotLeaveItsSystem) {
    icShip& ship = SpawnShip(false);
    icAITarget& controller = ship.AIPilot()->Target();
    // The same target as in the first test. Without a drive the controller asks for the order to
    // be aborted and reports the position complete, so the ship does not wait for a jump that
    // cannot happen.
    controller.SetData(Approach(*System("c")->SystemCentre()));
    EXPECT_FALSE(controller.IsCapsuleJumping());
    EXPECT_TRUE(controller.IsFlagSet(icAITarget::RequestAbortion));
    EXPECT_TRUE(controller.IsFlagSet(icAITarget::PositionComplete));
}

TEST_F(JumpRouteTest, AForcedJumpQueuesAtTheEntryPointAndLeavesTheLineWhenDropped) {
    // Already inside the sphere round the entry point that ends the approach.
    icShip& ship = SpawnShip(true, {1e6 - 5000, 0, 0});
    icAITarget& controller = ship.AIPilot()->Target();
    icLagrangePointWaypoint* entry = Gate("a", "A to b");
    // The entry point must be in the ship's system. This pair is linked, but it leads from b to c
    // while the ship is in a.
    EXPECT_FALSE(controller.ForceLPUse(Gate("b", "B to c"), Gate("c", "C to b"))) << "not in the ship's system";
    // Needs no target set beforehand: the forced jump brings its own.
    ASSERT_TRUE(controller.ForceLPUse(entry, Gate("b", "B to a")));
    EXPECT_EQ(controller.TargetSim(), entry);

    // At the point: into its line, and then to the place in it, behind the point on its axis.
    controller.Think(0.1f);
    EXPECT_EQ(entry->JumperCount(), 1u);
    EXPECT_EQ(controller.CapsuleJumpStage(), 2u);
    EXPECT_TRUE(controller.IsFlagSet(icAITarget::PollLPQueuing));
    controller.Think(0.1f);
    EXPECT_TRUE(controller.IsCapsuleJumping());
    EXPECT_LE(controller.ActiveData().m_target_vector.z, icAITarget::m_capsule_space_jump_offset);
    EXPECT_FLOAT_EQ(controller.ActiveData().m_completion_radius, 10);

    // Leaving the line belongs to dropping the target. A ship that stayed counted would hold a
    // place it no longer uses.
    controller.ResetPositionInformation(true);
    EXPECT_FALSE(controller.IsCapsuleJumping());
    EXPECT_EQ(entry->JumperCount(), 0u);
}

TEST_F(JumpRouteTest, ThePlayersAutopilotJumpsThroughThePointItsCommandNamed) {
    auto player = std::make_unique<icPlayerPilot>();
    // Built by hand because SpawnShip would attach an AI pilot.
    auto* ship = new icShip;
    ship->AddSubsim(new icCapsuleDrive);
    ship->SetupSystems();
    System("a")->PlaceSim(ship, {0, 0, 1000});
    ship->AttachPilot(player.get());

    icAIPilot& autopilot = player->AutopilotAI();
    cData data = Approach(*Gate("b", "B to c"));
    // The group field carries the entry point's identifier here. It is written directly, since
    // SetTargetGroup would also set TargetGroupSet and mark it as a group to pick targets from.
    data.m_target_group = Gate("a", "A to b")->ID();
    autopilot.AddOrder(icAIOrder("AutopilotApproach", data, icAIOrder::Approach, icAIOrder::NoFlags));
    // The cluster's own route would jump to the point that leads back.
    ASSERT_EQ(autopilot.Target().TargetLP(), Gate("b", "B to a"));

    autopilot.Think(0.1f);
    // The entry point is the same either way. What changes is the exit: the named gate itself
    // instead of the one leading back to a, so the ship comes out at its target.
    EXPECT_EQ(autopilot.Target().TargetSim(), Gate("a", "A to b"));
    EXPECT_EQ(autopilot.Target().TargetLP(), Gate("b", "B to c"));
    EXPECT_EQ(autopilot.Target().Data().m_target_group, 0u) << "used once";

    // The pilot is a local and the ship belongs to the cluster, which lives longer, so the ship
    // has to let go of the pilot first.
    ship->DetachPilot();
}

TEST_F(JumpRouteTest, APointTheShipDoesNotKnowIsUsedOnlyByAShipWhoseFactionKnowsThemAll) {
    icFactions factions;
    icFaction* surveyors = factions.CreateFaction("surveyors", icCluster::kAllKnowingAllegiance);
    icFaction* traders = factions.CreateFaction("traders", 3);
    // This gate is the one way out of a, so hiding it leaves a ship that does not know it without
    // a route.
    Gate("a", "A to b")->SetUnknown();
    ASSERT_FALSE(Gate("a", "A to b")->IsKnown());

    // No faction and an ordinary allegiance are both refused; the all-knowing allegiance is let
    // through.
    const struct {
        icFaction* faction;
        bool routed;
    } kCases[] = {{nullptr, false}, {traders, false}, {surveyors, true}};
    for (const auto& test : kCases) {
        icShip& ship = SpawnShip(true);
        ship.SetFaction(test.faction);
        icAITarget& controller = ship.AIPilot()->Target();
        controller.SetData(Approach(*System("c")->SystemCentre()));
        // The cast gives both branches the same type, a plain C string.
        const char* who = test.faction ? static_cast<const char*>(test.faction->Name()) : "no faction";
        EXPECT_EQ(controller.IsCapsuleJumping(), test.routed) << who;
        EXPECT_EQ(controller.IsFlagSet(icAITarget::RequestAbortion), !test.routed) << who;
        EXPECT_EQ(controller.TargetSim() == Gate("a", "A to b"), test.routed) << who;
        // Gives up the jump before the next ship tries the same gate. The ship itself stays in the
        // system.
        controller.ResetPositionInformation(true);
    }
}

TEST_F(JumpRouteTest, AnAutopilotCommandOnALagrangePointFliesOnThroughItToTheChosenDestination) {
    icLagrangePointWaypoint* gate = Gate("a", "A to b");
    // The first case goes to destination 0, so the list must not be empty.
    ASSERT_GT(gate->Destinations().Count(), 0u);
    struct sCase {
        bool capsule_drive;
        int32_t destination;  // as the star map chose it, -1 for none
        bool through;
    };
    // Flying on through the gate takes both a drive and a chosen destination. The second case
    // lacks the drive and the third the choice, and both end at the gate itself.
    for (const sCase c : {sCase{true, 0, true}, sCase{false, 0, false}, sCase{true, -1, false}}) {
        SCOPED_TRACE(testing::Message() << c.capsule_drive << " " << c.destination);
        gate->SetDestination(c.destination);
        auto list = std::make_unique<icPlayerContactList>();
        auto player = std::make_unique<icPlayerPilot>();
        auto* ship = new icShip;
        if (c.capsule_drive)
            ship->AddSubsim(new icCapsuleDrive);
        ship->SetupSystems();
        System("a")->PlaceSim(ship, {0, 0, 1000});
        ship->AttachPilot(player.get());
        icContact contact;
        contact.sim = gate->ID();
        contact.range = 1e6f;
        // A contact has to pass through the list's three processing steps before it can be
        // targeted.
        list->PreProcess();
        list->Process(contact);
        list->PostProcess();
        list->TargetSim(gate->ID());

        player->SetAutopilot(icPlayerPilot::AP_Approach);
        ASSERT_EQ(player->Autopilot(), icPlayerPilot::AP_Approach);
        const icAIOrder* order = player->AutopilotAI().CurrentOrder();
        ASSERT_NE(order, nullptr);
        // Through the gate, the order aims at the exit in the next system and names the gate as
        // the way in, in the group field that the autopilot uses up when it thinks. Otherwise it
        // aims at the gate and the field stays 0.
        EXPECT_EQ(order->Data().m_target_sim, c.through ? gate->Destinations()[0]->ID() : gate->ID());
        EXPECT_EQ(order->Data().m_target_group, c.through ? gate->ID() : 0u);
        // The pilot is deleted at the end of this round, while its ship stays in the system.
        ship->DetachPilot();
    }
}
