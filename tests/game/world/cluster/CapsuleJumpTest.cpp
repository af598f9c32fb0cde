/*
 * Drives capsule jumps through a cluster of two small systems, frame by frame, and checks where
 * ships end up and in what condition. The fixture writes the system files, loads the cluster and
 * supplies charged ships; a test then starts a jump through a gate or straight at the capsule
 * space and calls Frame until it has run its course. The early tests cover the gate's own rules,
 * the later ones the journey of other ships and of the player, including jumps whose destination
 * disappears on the way. Ships belong to the world they are in, so tests move them with RemoveSim
 * and AddSim.
 */
#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "game/career/Log.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CapsuleEffectNode.h"
#include "game/world/effects/CapsuleEntryBlankAvatar.h"
#include "game/world/system/AsteroidBelt.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/SimField.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/ShipFixture.h"
#include "tools/writers/SystemWriter.h"

namespace {

/// Two systems of a cluster, "home" with a gate at its origin facing +z, "away" with a gate 50 km out; a charged
/// fighter lines up behind the home gate. The camera is at home's origin.
class CapsuleJumpTest : public ShipFixture {
protected:
    CapsuleJumpTest() {
        for (const char* name : {"home", "away"}) {
            FcSystemWriter file;
            file.bodies.push_back({.kind = 2, .name = "centre"});
            file.bodies.push_back({.kind = 2, .name = "gate", .position = {name[0] == 'a' ? 5e4 : 0.0, 0, 0}});
            // The gate is the second body pushed, index 1, and the link is filed under that
            // number. Each system's link names the other one.
            file.links[1] = name[0] == 'a' ? "home" : "away";
            WriteFile(std::string("geog/far/") + name + ".map", file.Bytes());
        }
        WriteFile("geog/clusters.ini", "[far]\nsystem[] = map:/geog/far/home\nsystem[] = map:/geog/far/away\n");
        EXPECT_TRUE(cluster.Load("far"));
        home = cluster.FindSystem("home");
        away = cluster.FindSystem("away");
        cluster.SetActiveSystem(home);
        cluster.Start();
        home_gate = Gate(*home);
        away_gate = Gate(*away);
        // The home gate gets a destination chosen and the away gate does not; tests that jump
        // through the home gate without naming a target depend on this choice.
        home_gate->SetDestination(0);
    }
    ~CapsuleJumpTest() override {
        icPlayerShip::Set(nullptr);
        // The player's ship outlives its worlds, and takes its pilot with it.
        if (icShip* player = icPlayerPilot::Instance() ? icPlayerPilot::Instance()->Ship() : nullptr) {
            // A ship still in a world is taken out before it is deleted, so that the world is not
            // left holding it when the cluster goes.
            if (player->World())
                player->World()->RemoveSim(player);
            delete player;
        }
        delete icPlayerPilot::Instance();  // one that no ship holds any more
        cluster.Stop();
        // The jumps make the cluster's systems the active world, and those go with the cluster.
        // The base fixture's own world is put back for the teardown that follows.
        FcWorld::m_p_active_world = world.get();
    }

    // Both systems call their gate "gate", so the search has to run in the right system. The
    // result is null if there is no such waypoint.
    static icLagrangePointWaypoint* Gate(const icSolarSystem& system) {
        return FCast<icLagrangePointWaypoint>(
            system.FindFirstSimWithNameAndClass("gate", icLagrangePointWaypoint::StaticClassID()));
    }

    /// A fighter in the home system, its capsule drive charged.
    icShip& ChargedShip(const FcDoubleVector& position = {0, 0, -100}) {
        // SpawnShip places the ship in the base fixture's world, so it has to change worlds before
        // it can use a gate of home.
        icShip& ship = SpawnShip("ini:/ships/fighter", position);
        world->RemoveSim(&ship);
        home->AddSim(&ship);
        // Gives up after 200 frames, so a drive that never charges fails the test instead of
        // hanging it.
        for (int frame = 0; frame < 200 && !ship.CapsuleDrive()->IsCharged(); ++frame)
            Frame();
        EXPECT_TRUE(ship.CapsuleDrive()->IsCharged());
        // Set after the charging, so that those frames do not carry the ship off at this speed.
        // 300 lies inside the gate's range of 100 to 2500.
        ship.SetVelocity({0, 0, 300});
        return ship;
    }

    // One frame in the order the tests rely on: clock, jumps, asteroid field, cluster, active
    // world. The active world is looked up after the jumps, because a jump may have just changed
    // it; a system that is not active gets no tick of its own from here.
    void Frame() {
        clock.RunFrames(1, kFrame);
        space.PerformJumps();
        // The fields tick between the jumps and the worlds, as the client ticks them.
        if (icAsteroidField* rocks = icAsteroidField::Instance())
            rocks->Tick();
        cluster.Tick();
        if (FcWorld* active = FcWorld::ActiveWorld())
            active->Tick();
    }

    // Members are destroyed in reverse order, so the capsule space and the save outlive the
    // cluster.
    icSaveGame save;
    icCapsuleSpace space;
    icCluster cluster;
    icSolarSystem* home = nullptr;
    icSolarSystem* away = nullptr;
    icLagrangePointWaypoint* home_gate = nullptr;
    icLagrangePointWaypoint* away_gate = nullptr;
};

// Each case sets one position and velocity and asks the gate for a jump. Both ends of the speed
// range count as inside: 100 and 2500 jump, 99.9 and 2500.1 do not. The point (400, 400, -10) lies
// about 566 m from the gate, which is too far for the sphere although each coordinate fits the
// box.
TEST_F(CapsuleJumpTest, ShipJumpsOnlyFromBehindTheGateAtAJumpingSpeed) {
    icShip& ship = ChargedShip();
    const struct {
        FcDoubleVector position;
        FcVector velocity;
        bool ignore_position;
        bool jumps;
    } kCases[] = {
        {{0, 0, 0}, {0, 0, 300}, false, false},         // on the plane
        {{0, 0, 100}, {0, 0, 300}, false, false},       // in front of it
        {{400, 400, -10}, {0, 0, 300}, false, false},   // within the box, outside the sphere
        {{0, 0, -100}, {0, 0, 99.9f}, false, false},    // too slow
        {{0, 0, -100}, {0, 0, 2500.1f}, false, false},  // too fast
        {{0, 0, -100}, {0, 0, 100}, false, true},      {{0, 0, -100}, {0, 0, 2500}, false, true},
        {{400, 400, -10}, {0, 0, 300}, true, true},  // the zone may be ignored
    };
    // No player is about, so the jumps wait and the drive charges again in between.
    for (const auto& test : kCases) {
        // A successful case empties the drive, and a refusal for an empty drive would look the
        // same as one for position or speed. Position and velocity are set after the wait because
        // the ship moves during it.
        for (int frame = 0; frame < 400 && !ship.CapsuleDrive()->IsCharged(); ++frame)
            Frame();
        ship.SetPosition(test.position);
        ship.SetVelocity(test.velocity);
        EXPECT_EQ(home_gate->TryToJump(ship, test.ignore_position, nullptr), test.jumps) << test.position;
        if (test.jumps) {
            EXPECT_FALSE(ship.CapsuleDrive()->IsCharged());
        }
    }
    // Three cases jumped, yet the ship has a single entry: registering it again does not add a
    // second one.
    EXPECT_EQ(space.Jumps().Count(), 1u);
    // The last success left the drive empty and the ship outside the sphere, so it is refused now.
    EXPECT_FALSE(home_gate->TryToJump(ship, false, nullptr));
}

// Naming the gate itself as target is refused and leaves the choice at 0. Index 7 is out of range,
// so the gate has no destination, but a jump that names a linked gate still works and afterwards
// resets the choice to -1, meaning none. The refused attempt comes first, since a successful one
// would use up the charge.
TEST_F(CapsuleJumpTest, GateChoosesAmongItsOwnDestinationsOnly) {
    icShip& ship = ChargedShip();
    EXPECT_FALSE(home_gate->TryToJump(ship, home_gate, false, nullptr));
    EXPECT_EQ(home_gate->DestinationIndex(), 0);
    home_gate->SetDestination(7);
    EXPECT_EQ(home_gate->Destination(), nullptr);
    EXPECT_TRUE(home_gate->TryToJump(ship, away_gate, false, nullptr));
    EXPECT_EQ(home_gate->DestinationIndex(), -1);
}

// The original has destination 0 chosen and one ship queued, so -1 and an empty queue on the clone
// show that these were reset and not merely equal by chance.
TEST_F(CapsuleJumpTest, CloneOfAGateKeepsItsLinksButNoQueueOrChoice) {
    icShip& ship = ChargedShip();
    home_gate->AddJumper(&ship);
    std::unique_ptr<FcObject> copy = home_gate->Clone();
    auto* clone = FCast<icLagrangePointWaypoint>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Destinations().Count(), home_gate->Destinations().Count());
    EXPECT_TRUE(clone->IsInterstellar());
    EXPECT_EQ(clone->DestinationIndex(), -1);
    EXPECT_EQ(clone->JumperCount(), 0u);
    EXPECT_EQ(clone->GeographyIndex(), uint32_t(-1));
    EXPECT_TRUE(clone->IsKnown());  // in no world
}

// FindJumper returns the ship's place in the queue, or -1, and sets the wait, which is zero at the
// head.
TEST_F(CapsuleJumpTest, QueueCountsEveryEntryPassedAndDropsTheGone) {
    icShip& first = ChargedShip({0, 0, -1000});
    icShip& second = ChargedShip({0, 0, -2000});
    icShip& third = ChargedShip({0, 0, -3000});
    for (icShip* ship : {&first, &second, &third})
        home_gate->AddJumper(ship);
    float wait = 0;
    EXPECT_EQ(home_gate->FindJumper(&first, wait), 0);
    EXPECT_EQ(wait, 0);
    EXPECT_EQ(home_gate->FindJumper(&second, wait), 1);
    EXPECT_GT(wait, 0);
    delete &first;
    // The lookup that meets a deleted ship still counts it while dropping it: third is at 2 here,
    // and at 1 on the next call, when only second is ahead of it.
    EXPECT_EQ(home_gate->FindJumper(&third, wait), 2);
    EXPECT_EQ(home_gate->FindJumper(&third, wait), 1);
    home_gate->RemoveJumper(&second);
    EXPECT_EQ(home_gate->FindJumper(&second, wait), -1);
}

// The ship starts 300 km out, away from the player, so no effect is played and the first frame
// already puts it in the other system. Its speed there follows from stopping within a distance:
// the square root of 2 x 50 x 3000 is 547.7.
TEST_F(CapsuleJumpTest, FarShipIsMovedAtOnceAndLeavesAtAComputedSpeed) {
    icShip& player = ChargedShip({0, 0, -100});
    icPlayerShip::Set(&player);
    icShip& ship = ChargedShip({0, 0, -3e5});
    ship.SetSimFlag(FiSim::kKeepWhenUninteresting);
    space.RegisterJump(ship, *away_gate);
    EXPECT_TRUE(space.IsJumping(&ship));
    Frame();
    EXPECT_EQ(ship.World(), away);
    // Accelerating at 50, it stops within 3 km from about 548.
    EXPECT_NEAR(ship.Velocity().Length(), 547.7f, 0.1f);
    // The ship arrives in one frame and the jump is closed in the next, which is why the entry and
    // the collision flag are checked after a second Frame.
    EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kNoSafePlacement));
    Frame();
    EXPECT_FALSE(space.IsJumping(&ship));
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kNoCollision));
}

// RegisterJump does not apply the gate's speed limits; it raises the ship to at least 50 instead.
// A velocity of (30, 0, 0) keeps its direction and becomes (50, 0, 0), while 60 is left alone.
// Spin is stopped and the ship set drifting, so it holds its course into the jump.
TEST_F(CapsuleJumpTest, SlowShipIsPushedIntoTheJumpAtFiftyAlongItsWay) {
    icShip& ship = ChargedShip();
    const struct {
        FcVector before;
        FcVector after;
    } kCases[] = {
        {{0, 0, 0}, {0, 0, 50}},   // still: along its nose
        {{30, 0, 0}, {50, 0, 0}},  // slow: scaled up along the same way
        {{0, 60, 0}, {0, 60, 0}},  // fast enough already
    };
    for (const auto& test : kCases) {
        ship.SetVelocity(test.before);
        ship.SetAngularVelocity({0, 1, 0});
        space.RegisterJump(ship, *away_gate);
        ASSERT_EQ(space.Jumps().Count(), 1u);
        EXPECT_EQ(space.Jumps()[0].velocity, test.after) << test.before;
        EXPECT_EQ(ship.Velocity(), test.after);
        EXPECT_EQ(ship.AngularVelocity(), FcVector());
        EXPECT_TRUE(ship.IsDrifting());
        // A fresh capsule space forgets the jump, so the next case can register the same ship and
        // again find exactly one entry.
        space = icCapsuleSpace();
    }
}

// The counterpart of the far ship: this one is close by, so its first frame leaves it in the
// Leaving state, with collisions off and its departure in the log, instead of moving it.
TEST_F(CapsuleJumpTest, ShipLeavingNearTheCameraIsLoggedAndPlaysItsEffectBeforeItGoes) {
    icLog log;
    icShip& player = ChargedShip({0, 0, -100});
    icPlayerShip::Set(&player);
    icShip& ship = ChargedShip({0, 0, -500});
    ship.SetSimFlag(FiSim::kKeepWhenUninteresting);
    space.RegisterJump(ship, *away_gate);
    Frame();
    // Must stop the test when the log is empty, because the count is unsigned and subtracting 1
    // from zero would wrap round.
    ASSERT_GT(log.HistoryCount(), 0u);
    EXPECT_EQ(log.HistoryEntry(log.HistoryCount() - 1).event, icLog::E_VesselJumpedOut);
    EXPECT_EQ(space.Jumps()[0].state, icCapsuleSpace::eState::Leaving);
    EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kNoCollision));
    // Without an avatar there is no effect to wait for: the ship goes on the next frame.
    Frame();
    EXPECT_EQ(ship.World(), away);
    EXPECT_FALSE(space.IsJumping(&ship));
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kNoCollision));
}

TEST_F(CapsuleJumpTest, RespawnedShipMaterialisesWithoutCollisionsUntilItsEffectEnds) {
    icShip& ship = ChargedShip();
    // Clears the 300 that ChargedShip left, so the 50 along the nose below can only come from the
    // spawn effect.
    ship.SetVelocity({});
    space.AddSpawnEffect(ship);
    EXPECT_TRUE(space.IsRespawning(&ship));
    EXPECT_TRUE(ship.IsSimFlagSet(FiSim::kNoCollision));
    EXPECT_EQ(ship.Velocity(), FcVector(0, 0, 50));
    // With no avatar to show it, the effect is over at once.
    Frame();
    EXPECT_FALSE(space.IsRespawning(&ship));
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kNoCollision));
    EXPECT_FALSE(ship.IsDrifting());
}

// Follows a whole player jump. Input is taken away during the trip and given back at the end, the
// ship passes through the capsule space system, and the destination becomes the active system. The
// 900 passed to RegisterJump is the speed expected on arrival.
TEST_F(CapsuleJumpTest, PlayerPassesThroughCapsuleSpaceToTheDestination) {
    icDirector director;
    director.ChangeMode(icDirector::MODE_DIRECTOR, false);
    icShip& player = ChargedShip();
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    pilot->DisableInput(false);  // as the flight begins
    // Attaching a player pilot is enough to make this the player's ship; nobody calls
    // icPlayerShip::Set here.
    ASSERT_EQ(icPlayerShip::Get(), &player);
    space.RegisterJump(player, *away_gate, 0, 0, 900, true);
    Frame();
    EXPECT_TRUE(space.HasDisabledPlayerInput());
    EXPECT_TRUE(pilot->IsInputDisabled());
    bool tunnel = false;
    float arrival_speed = 0;
    for (int frame = 0; frame < 40 && space.IsJumping(&player); ++frame) {
        Frame();
        // Latched, since the ship is in the tunnel for just some of the frames and has left it
        // when the loop ends.
        tunnel = tunnel || player.World() == cluster.CapsuleSpaceSystem();
        // Takes the speed on the first frame in the destination, before later frames can change
        // it; zero means not arrived yet.
        if (player.World() == away && arrival_speed == 0)
            arrival_speed = player.Velocity().Length();
    }
    EXPECT_TRUE(tunnel);
    EXPECT_FALSE(space.IsJumping(&player));
    EXPECT_EQ(player.World(), away);
    EXPECT_EQ(cluster.ActiveSystem(), away);
    EXPECT_NEAR(arrival_speed, 900, 0.01f);
    EXPECT_FALSE(space.HasDisabledPlayerInput());
    EXPECT_FALSE(pilot->IsInputDisabled());
    // The test put the director in its own mode at the start, so finding the player mode here
    // shows that the jump changed it.
    EXPECT_EQ(director.Mode(), icDirector::MODE_PLAYER);
}

// No test code asks for this jump: it begins when the ship flies through a gate that its contact
// list knows. Three tries differ in one thing each: no contact list, a list but the nose turned
// aside, and both in order.
TEST_F(CapsuleJumpTest, PlayerJumpsByFlyingThroughTheNearestGateOfItsContacts) {
    icShip& player = ChargedShip({0, 0, -200});
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    pilot->DisableInput(false);
    // Without a contact list the player knows of no gate to go through.
    Frame();
    EXPECT_FALSE(space.IsJumping(&player));

    icPlayerContactList contacts;
    // Runs one full pass of the list with a handmade contact. The range is worked out from the
    // ship's present position, so it has to be called again after the ship has moved.
    const auto sense = [&] {
        contacts.PreProcess();
        icContact gate;
        gate.sim = home_gate->ID();
        gate.flags = icContact::Navigation;
        gate.range = float((home_gate->Position() - player.Position()).Length());
        contacts.Process(gate);
        contacts.PostProcess();
    };
    // Turned away from the gate's axis the ship flies past it.
    player.SetOrientation(FcUnitQuaternion::FromAxisAngle({0, 1, 0}, 1.5f));
    sense();
    Frame();
    EXPECT_FALSE(space.IsJumping(&player));

    player.SetOrientation(FcUnitQuaternion());
    sense();
    ASSERT_NE(contacts.NearestLagrangePoint(), nullptr);
    Frame();
    EXPECT_TRUE(space.IsJumping(&player));
    // The drive is spent, just as when a ship jumps by TryToJump.
    EXPECT_FALSE(player.CapsuleDrive()->IsCharged());
}

TEST_F(CapsuleJumpTest, PlayerGoesThroughTheBlankAndIntoTheTunnelOnlyOnceTheCapsuleSpaceTakesIt) {
    icDirector director;
    director.ChangeMode(icDirector::MODE_DIRECTOR, false);
    icShip& player = ChargedShip();
    // With an avatar there is something to carry the entry effect; ships without one skip the
    // wait, as in the tests above.
    player.AttachAvatar(std::make_unique<FcSceneNode>());
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    pilot->DisableInput(false);
    space.RegisterJump(player, *away_gate, 0, 0, 900, true);
    // A negative value means the ship has not been seen past the blank yet.
    float seconds = 0, through = -1;
    bool seen_player_blank = false;
    for (int frame = 0; frame < 200 && player.World() != cluster.CapsuleSpaceSystem(); ++frame) {
        Frame();
        // Frame does not tick the director, so the test does it for the camera checks at the end.
        director.Tick();
        seconds += kFrameSeconds;
        if (icCapsuleEntryBlankAvatar* blank = icCapsuleEffectNode::FindBlank(player.Avatar())) {
            seen_player_blank = seen_player_blank || blank->IsPlayer();
            // Records the first frame on which progress exceeds 1, that is, when the ship is
            // through; later frames must not overwrite it.
            if (through < 0 && blank->State() == icCapsuleEffectNode::Entering && blank->Progress() > 1)
                through = seconds;
        }
    }
    EXPECT_TRUE(seen_player_blank);
    // Without this moment the difference measured below would mean nothing, so the test stops
    // here.
    ASSERT_GE(through, 0);
    ASSERT_EQ(player.World(), cluster.CapsuleSpaceSystem());
    // Past the blank the player's ship waits a moment before the tunnel takes it.
    EXPECT_NEAR(seconds - through, icCapsuleEntryBlankAvatar::kPlayerEntryWait, 1.5f * kFrameSeconds);
    // The blank's report of the ship through it is what has the director film the way into capsule space.
    EXPECT_EQ(director.Event(), icDirector::EV_CAPSULE_TRAVEL);
    EXPECT_EQ(director.Camera(), icDirector::CAM_CAPSULE_ORBIT);
}

// The gate at the far end is deleted while the player is in the tunnel. The next frame has to end
// the jump, return the ship to home, make home active again, and restore input and collisions.
TEST_F(CapsuleJumpTest, JumpWhoseDestinationVanishesGivesThePlayerBackToTheWorldLeft) {
    icShip& player = ChargedShip();
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    ASSERT_EQ(icPlayerShip::Get(), &player);
    pilot->DisableInput(false);
    space.RegisterJump(player, *away_gate, 0, 0, 0, false);
    for (int frame = 0; frame < 40 && player.World() != cluster.CapsuleSpaceSystem(); ++frame)
        Frame();
    ASSERT_EQ(player.World(), cluster.CapsuleSpaceSystem());
    // Removed from its world before it is deleted, because that world holds it. The pointer is not
    // used again.
    away->RemoveSim(away_gate);
    delete away_gate;
    Frame();
    EXPECT_FALSE(space.IsJumping(&player));
    EXPECT_EQ(player.World(), home);
    EXPECT_EQ(cluster.ActiveSystem(), home);
    EXPECT_FALSE(space.HasDisabledPlayerInput());
    EXPECT_FALSE(pilot->IsInputDisabled());
    EXPECT_FALSE(player.IsSimFlagSet(FiSim::kNoCollision));
}

// Jumps out of a belt and back to a point far from it, and checks that the asteroid field is
// switched off on leaving and stays off on return. The field is made after its files are written;
// their count of 20 is the number of free rocks expected at the end.
TEST_F(CapsuleJumpTest, BeltLeftByAJumpHasNoRocksWhenThePlayerComesBackOutsideIt) {
    WriteFile("fields/rock.ini",
              "[Class]\nname = icFieldSim\n[Properties]\nwidth = 2.31\nheight = 2.31\n"
              "length = 2.31\nhit_points = 10\n");
    WriteFile("fields/asteroid.ini", "[Properties]\nsim_templates[] = ini:/fields/rock\ncount = 20\nmax_radius = 2\n");
    icAsteroidField rocks;
    auto* belt = new icAsteroidBelt;
    belt->SetRadius(1000);
    belt->SetWidth(200);
    home->AddSim(belt);
    icShip& player = ChargedShip();
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    const auto focus = [](icSolarSystem& system, const FcDoubleVector& at) {
        system.SetGraphicsFocus(at);
        system.SetPlayerFocus(at);
    };
    // An ASSERT inside a lambda leaves just the lambda, so after a failed trip the rest of the
    // test still runs.
    const auto jump = [&](icLagrangePointWaypoint& gate, icSolarSystem& destination) {
        space.RegisterJump(player, gate, 0, 0, 900, true);
        for (int frame = 0; frame < 200 && space.IsJumping(&player); ++frame)
            Frame();
        ASSERT_EQ(player.World(), &destination);
        ASSERT_EQ(cluster.ActiveSystem(), &destination);
    };

    // The belt has radius 1000 and width 200, so this point lies in the middle of the ring.
    focus(*home, {1000, 0, 0});
    Frame();
    // Frame ticks the field ahead of the worlds, so a belt that switches it on during the first
    // frame's world tick has its rocks ticked in the second.
    Frame();
    ASSERT_TRUE(belt->WasInside());
    ASSERT_EQ(rocks.ActivationCount(), 1u);
    ASSERT_GT(rocks.ActiveSims().Count(), 0u);

    jump(*away_gate, *away);
    EXPECT_EQ(rocks.ActivationCount(), 0u);
    EXPECT_EQ(rocks.ActiveSims().Count(), 0u);
    EXPECT_FALSE(belt->WasInside());

    // The camera comes back with the player, far out of the belt.
    focus(*home, {0, 0, 5000});
    // The focus is moved before the jump, because home may tick as soon as it is active again and
    // the old focus would still be inside the belt.
    jump(*home_gate, *home);
    for (int frame = 0; frame < 5; ++frame)
        Frame();
    EXPECT_FALSE(belt->WasInside());
    EXPECT_EQ(rocks.ActivationCount(), 0u);
    EXPECT_EQ(rocks.ActiveSims().Count(), 0u);
    // All 20 rocks are back in the pool, so none was lost on the way out or handed out again on
    // return.
    EXPECT_EQ(rocks.FreeSims().Count(), 20u);
}

// Moves the ship by hand, with no jump registered, to show that drifting is set by entering the
// capsule space system and cleared by leaving it.
TEST_F(CapsuleJumpTest, PlayerShipDriftsInCapsuleSpaceAndOnlyThere) {
    icShip& player = ChargedShip();
    player.AttachPilot(new icPlayerPilot);
    ASSERT_EQ(icPlayerShip::Get(), &player);
    icCapsuleSpaceSystem& tunnel = *cluster.CapsuleSpaceSystem();
    tunnel.SetNonPlayerWorld(home);
    home->RemoveSim(&player);
    tunnel.AddSim(&player);
    EXPECT_TRUE(player.IsDrifting());
    tunnel.RemoveSim(&player);
    EXPECT_FALSE(player.IsDrifting());
    home->AddSim(&player);
}

/// The player's jump loses its destination once it has reached a given state.
class CapsuleJumpDropTest : public CapsuleJumpTest, public testing::WithParamInterface<icCapsuleSpace::eState> {};

// Runs once for each state listed below, each time with a new fixture. Which system the player
// ends in depends on how far the jump had got, so either is accepted, but it must be the active
// one and not the tunnel.
TEST_P(CapsuleJumpDropTest, DestinationGoneInAnyStateGivesThePlayerBackControlsAndARealSystem) {
    icShip& player = ChargedShip();
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    pilot->DisableInput(false);
    space.RegisterJump(player, *away_gate, 0, 0, 900, false);
    // The state is tested before the first frame, so a jump that begins in the wanted state is
    // dropped at once. IsJumping comes first because the array may be empty when the jump is over.
    for (int frame = 0; frame < 2000 && space.IsJumping(&player) && space.Jumps()[0].state != GetParam(); ++frame)
        Frame();
    ASSERT_TRUE(space.IsJumping(&player));
    ASSERT_EQ(space.Jumps()[0].state, GetParam());
    // Asks the gate for its world instead of assuming it, and has to do so before the gate is
    // removed.
    FcWorld* destination_world = away_gate->World();
    destination_world->RemoveSim(away_gate);
    delete away_gate;
    Frame();
    EXPECT_FALSE(space.IsJumping(&player));
    EXPECT_FALSE(pilot->IsInputDisabled());
    EXPECT_FALSE(space.HasDisabledPlayerInput());
    EXPECT_EQ(FCast<icCapsuleEffectNode>(player.Avatar()), nullptr);
    EXPECT_FALSE(player.IsSimFlagSet(FiSim::kNoCollision));
    EXPECT_FALSE(player.IsDrifting());
    EXPECT_NE(player.World(), cluster.CapsuleSpaceSystem());
    EXPECT_TRUE(player.World() == home || player.World() == away);
    EXPECT_EQ(cluster.ActiveSystem(), player.World());
}

INSTANTIATE_TEST_SUITE_P(EveryState, CapsuleJumpDropTest,
                         testing::Values(icCapsuleSpace::eState::WaitingForEffect, icCapsuleSpace::eState::IntoTunnel,
                                         icCapsuleSpace::eState::InTunnel, icCapsuleSpace::eState::Emerging,
                                         icCapsuleSpace::eState::Finishing));

// Sends the ship into the tunnel with a jump that would keep it there for a while, then has the
// director receive a button press and expects the ship out within five frames.
TEST_F(CapsuleJumpTest, TheDirectorsSkipLetsThePlayerOutOfCapsuleSpace) {
    icDirector director;
    icShip& player = ChargedShip();
    auto* pilot = new icPlayerPilot;
    player.AttachPilot(pilot);
    pilot->DisableInput(false);
    // Without a skip the player waits at least eight seconds in the tunnel.
    space.RegisterJump(player, *away_gate, 0, 0, 900, false);
    for (int frame = 0; frame < 40 && player.World() != cluster.CapsuleSpaceSystem(); ++frame)
        Frame();
    ASSERT_EQ(player.World(), cluster.CapsuleSpaceSystem());
    // One more frame in the tunnel shows that the ship was not about to leave by itself.
    Frame();
    ASSERT_EQ(player.World(), cluster.CapsuleSpaceSystem());
    // The press goes to the director by its registry ID and not through the player's pilot, whose
    // input is disabled during a jump.
    FcRegistry::Instance().DispatchMessage(director.ID(), FMakePtr<FmInputButton>(17u, FcInputMapper::PRESSED));
    for (int frame = 0; frame < 5 && player.World() == cluster.CapsuleSpaceSystem(); ++frame)
        Frame();
    EXPECT_EQ(player.World(), away);
}

}  // namespace
