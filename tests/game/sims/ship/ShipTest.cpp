/*
 * Drives single ships, spawned from ini templates into the fixture's world, through changes of
 * power, heat, pilot, systems and course, and reads the result back from the ship. What the ship
 * works out once a tick is checked after Tick(), while limits, docking and avoidance are checked
 * straight after the call that changes them. Several tests write their own template first, because
 * a ship can be spawned from it only once the file exists. The avoidance tests bypass the world
 * and hand the ship an offset directly, so distance and closing speed are exactly what the test
 * chose.
 */
#include <gtest/gtest.h>

#include "game/pilots/ai/AIPilot.h"
#include "game/sims/systems/ActiveSensor.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Sensor.h"
#include "game/sims/systems/Thrusters.h"
#include "tests/game/support/ShipFixture.h"

namespace {

class ShipTest : public ShipFixture {
protected:
    /// Runs the systems of a ship that is off in a world of its own, so that only the heat moves.
    void Heat(icShip& ship, float internal, float external) {
        // Clearing first makes the two amounts below the ship's whole heat, whatever it had
        // gathered before.
        ship.ResetHeat();
        ship.AddHeat(internal);
        ship.AddExternalHeat(external);
    }
};

TEST_F(ShipTest, ThePowerPoolGivesWhatItHasAndNoMore) {
    icShip& ship = SpawnShip("ini:/ships/bare");
    // The tick fills the pool; the calls after it all fall between two ticks, so nothing refills
    // it while the limits are tested.
    Tick();
    // No reactor: the pool starts each tick full.
    EXPECT_FLOAT_EQ(ship.Power(), icShip::kMaxPower);
    // Leaves exactly 30 in the pool, so the request for 50 is met only in part and returns the 30
    // it got.
    ship.UsePower(icShip::kMaxPower - 30);
    EXPECT_FLOAT_EQ(ship.UsePower(50), 30);
    EXPECT_FLOAT_EQ(ship.Power(), 0);
    // Starting from 0, twice the maximum is cut back to the maximum.
    ship.AddPower(2 * icShip::kMaxPower);
    EXPECT_FLOAT_EQ(ship.Power(), icShip::kMaxPower);
    // A negative amount drains the pool but stops at 0: kMaxPower - 3 x kMaxPower would otherwise
    // leave a debt of twice the maximum.
    ship.AddPower(-3 * icShip::kMaxPower);
    EXPECT_FLOAT_EQ(ship.Power(), 0);
}

TEST_F(ShipTest, HeatFromOutsideBurnsTheHullOnceItIsMostOfTheHeat) {
    struct Case {
        float internal, external, damage;
    };
    // The outside share is 300 / 700 = 0.43 in the first case, 450 / 750 = 0.6 in the second and
    // exactly half in the third. Only the second burns, so an even split does no harm.
    for (const Case& c : {Case{400, 300, 0}, Case{300, 450, 25}, Case{100, 100, 0}}) {
        // A fresh ship for each case, since damage from an earlier one would carry over into the
        // hit points.
        icShip& ship = SpawnShip("ini:/ships/bare");
        Heat(ship, c.internal, c.external);
        Tick();
        EXPECT_FLOAT_EQ(ship.HitPoints(), 1000 - c.damage) << c.internal << " " << c.external;
        // Outside a network game a ship never blames itself.
        EXPECT_EQ(ship.LastAggressor(false), 0u);
    }
}

TEST_F(ShipTest, CoolingTakesTheOutsideHeatFirst) {
    icShip& ship = SpawnShip();
    // The outside heat is kept tiny so that one tick's cooling is sure to exceed it and has to
    // spill over to the inside.
    Heat(ship, 100, 0.1f);
    Tick();
    // The heat sink cools more than the hull held: the rest comes off the inside.
    EXPECT_FLOAT_EQ(ship.ExternalHeat(), 0);
    // The exact amount depends on the heat sink, so only the bounds are checked: some heat went,
    // but not all of it.
    EXPECT_LT(ship.InternalHeat(), 100);
    EXPECT_GT(ship.InternalHeat(), 0);
}

TEST_F(ShipTest, BrightnessStartsAtTheIdleGlowAndRisesWithHeat) {
    // The two glow values are deliberately in the unusual order, the minimum above the idle
    // brightness, to show which one the ship starts from.
    WriteFile("ships/glow.ini",
              "[Class]\nname = icShip\n[Properties]\nhit_points = 10\nwidth = 10\nheight = 5\n"
              "length = 20\nmin_brightness = 0.3\nbrightness = 0.2\n");
    icShip& ship = SpawnShip("ini:/ships/glow");
    // The minimum reads 0.2, not the 0.3 the template gives for min_brightness: it does not stay
    // above the idle brightness.
    EXPECT_FLOAT_EQ(ship.MinimumBrightness(), 0.2f);
    EXPECT_FLOAT_EQ(ship.Brightness(), 0.2f);
    ship.AddHeat(250);
    // 250 x 0.4 / 500 adds 0.2 to the idle 0.2, which gives 0.4.
    EXPECT_FLOAT_EQ(ship.Brightness(), 0.2f + 250 * 0.4f / 500);
    // The heat now totals 10250, far past what full brightness needs, so the result has to be held
    // at 1.
    ship.AddHeat(10000);
    EXPECT_FLOAT_EQ(ship.Brightness(), 1);
}

TEST_F(ShipTest, AnAIPilotOfAPlainShipBringsItsOwnThrusters) {
    icShip& ship = SpawnShip("ini:/ships/bare");
    // The thrusters checked below come with the pilot: attaching it fits a set named
    // system_thrusters to a ship whose template has none.
    TestPilot& pilot = Fly(ship);
    EXPECT_EQ(pilot.Ship(), &ship);
    ASSERT_NE(ship.Thrusters(), nullptr);
    EXPECT_EQ(ship.Thrusters()->Name(), FcString("system_thrusters"));
    EXPECT_FLOAT_EQ(ship.Thrusters()->MaxHitPoints(), 100);
    // The ship is 20 long, so the thrusters sit at z = -9, just inside the stern.
    EXPECT_FLOAT_EQ(ship.Thrusters()->Position().z, -0.45f * 20);
    EXPECT_NE(ship.ContactList(), nullptr);
    EXPECT_TRUE(ship.AreAIThrustersEnabled());

    // Detaching has to undo what attaching set up: the contact list goes and the thrusters are
    // switched off again.
    ship.DetachPilot();
    EXPECT_EQ(ship.Pilot(), nullptr);
    EXPECT_EQ(ship.ContactList(), nullptr);
    EXPECT_FALSE(ship.AreAIThrustersEnabled());
}

TEST_F(ShipTest, TheAIPilotIsTheOneFlyingTheShipThroughEveryChangeOfPilot) {
    icShip& ship = SpawnShip("ini:/ships/bare");
    EXPECT_EQ(ship.AIPilot(), nullptr);
    auto* first = new icAIPilot;
    ship.AttachPilot(first);
    EXPECT_EQ(ship.AIPilot(), first);
    // The ship hands out the address of the pilot's own steering, not a copy, so this pointer must
    // not outlive the pilot's time on the ship.
    EXPECT_EQ(ship.AITarget(), &first->Target());

    // A pilot of another kind takes over and the AI one is gone with its steering.
    Fly(ship);
    // Both lookups have to turn null with the change of pilot; a kept pointer would still lead to
    // the first pilot's steering.
    EXPECT_EQ(ship.AIPilot(), nullptr);
    EXPECT_EQ(ship.AITarget(), nullptr);
    EXPECT_FALSE(ship.IsOnTrolley());

    // A second AI pilot shows that the lookup follows the current pilot and is not settled by the
    // first one.
    auto* second = new icAIPilot;
    ship.AttachPilot(second);
    EXPECT_EQ(ship.AIPilot(), second);
    ship.DetachPilot();
    EXPECT_EQ(ship.AIPilot(), nullptr);
    EXPECT_EQ(ship.AITarget(), nullptr);
}

TEST_F(ShipTest, SystemsTickInPriorityOrderAfterTheReactor) {
    icShip& ship = SpawnShip();
    const auto& subsims = ship.SubsimArray();
    // With fewer than three systems the loop below would compare nothing and pass without testing
    // the order.
    ASSERT_GT(subsims.Count(), 2u);
    EXPECT_EQ(subsims[0], static_cast<FcSubsim*>(ship.Reactor()));
    // Starts at 2, so the first pair is slots 1 and 2: the reactor in slot 0 leads whatever its
    // priority and is left out of the comparison.
    for (uint32_t i = 2; i < subsims.Count(); ++i)
        EXPECT_GE(static_cast<const iiShipSystem*>(subsims[i - 1])->Priority(),
                  static_cast<const iiShipSystem*>(subsims[i])->Priority());
    // A ship that keeps its order as loaded.
    ship.BanSubsimReordering(true);
    // Puts the reactor in slot 1. SetupSystems would sort it back to the front if the ban did not
    // hold.
    std::swap(ship.SubsimArray()[0], ship.SubsimArray()[1]);
    ship.SetupSystems();
    EXPECT_NE(ship.SubsimArray()[0], static_cast<FcSubsim*>(ship.Reactor()));
}

TEST_F(ShipTest, DisruptionSwitchesSystemsOffUntilItRunsOut) {
    icShip& ship = SpawnShip();
    ship.Disrupt(0.5f, false);
    // A shorter disruption on top of a longer one neither adds to it nor cuts it short: the time
    // stays 0.5, not 0.7 or 0.2.
    ship.Disrupt(0.2f, false);
    EXPECT_FLOAT_EQ(ship.DisruptionTime(), 0.5f);
    EXPECT_TRUE(ship.IsDisrupted());
    EXPECT_TRUE(ship.Reactor()->Flags().IsSet(iiShipSystem::Disrupted));
    EXPECT_FALSE(ship.Reactor()->IsWorking());
    // Six ticks have to cover the 0.5 seconds, and the flag on the reactor must clear along with
    // the ship's own state.
    Tick(6);
    EXPECT_FALSE(ship.IsDisrupted());
    EXPECT_FALSE(ship.Reactor()->Flags().IsSet(iiShipSystem::Disrupted));

    // Point defence alone: the reactor is left alone.
    ship.Disrupt(1, true);
    EXPECT_FALSE(ship.Reactor()->Flags().IsSet(iiShipSystem::Disrupted));
    // Ends the remaining second at once, without waiting for a tick.
    ship.EndDisruption();
    EXPECT_FALSE(ship.IsDisrupted());
}

TEST_F(ShipTest, TheShipKeepsWhatItsThrustersAndDriveMakeThroughEveryChange) {
    icShip& ship = SpawnShip();
    ship.AttachPilot(new icAIPilot);
    // The ship keeps its own copies of the two efficiencies. They must equal what the systems
    // report now, and a missing system counts as 1, so the same check serves before and after the
    // drive is removed.
    const auto expect_copies = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(ship.ThrustersEfficiency(), ship.Thrusters() ? ship.Thrusters()->Efficiency() : 1);
        EXPECT_EQ(ship.DriveEfficiency(), ship.Drive() ? ship.Drive()->Efficiency() : 1);
    };
    Tick(1);
    expect_copies("running");
    EXPECT_GT(ship.ThrustersEfficiency(), 0.5f);

    // A disruption stops both between one tick and the next; the steering finds out at its next think.
    icAITarget& steering = *ship.AITarget();
    // The steering holds a figure of its own, refreshed when it thinks, so it is made to think by
    // hand before each look at it.
    steering.Think(kFrameSeconds);
    EXPECT_GT(steering.ThrusterEfficiency(), 0);
    ship.Disrupt(1, false);
    // The ship's copies are brought up to date as it ticks; without this tick they would still
    // hold the values from before the disruption.
    Tick(1);
    expect_copies("disrupted");
    EXPECT_EQ(ship.ThrustersEfficiency(), 0);
    steering.Think(kFrameSeconds);
    EXPECT_EQ(steering.ThrusterEfficiency(), 0);
    ship.EndDisruption();
    Tick(2);
    expect_copies("recovered");
    steering.Think(kFrameSeconds);
    EXPECT_GT(steering.ThrusterEfficiency(), 0);

    // A copy of a disrupted ship starts from its own systems, which have not yet run, not from the original's.
    ship.Disrupt(1, false);
    // The original has to be at 0 before it is cloned, or the comparison between the two ships
    // below would prove nothing.
    Tick(1);
    // The clone is never placed in the world, so it does not tick and its systems stay as they
    // were made.
    const std::unique_ptr<FcObject> copy = ship.Clone();
    const auto* twin = FCast<icShip>(copy.get());
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(twin->Thrusters(), nullptr);
    ASSERT_NE(twin->Drive(), nullptr);
    EXPECT_EQ(twin->ThrustersEfficiency(), twin->Thrusters()->Efficiency());
    EXPECT_EQ(twin->DriveEfficiency(), twin->Drive()->Efficiency());
    // The original is at 0 here, so a clone that had simply taken over its figure would be caught.
    EXPECT_NE(twin->ThrustersEfficiency(), ship.ThrustersEfficiency());

    // A ship that loses its drive counts it as whole.
    FcSubsim* drive = ship.Drive();
    ship.RemoveSubsim(drive);
    expect_copies("without a drive");
    EXPECT_EQ(ship.DriveEfficiency(), 1);
    delete drive;
}

TEST_F(ShipTest, AShipDocksAtAnothersPortAndUndocks) {
    icShip& carrier = SpawnShip();
    icShip& fighter = SpawnShip("ini:/ships/fighter", {0, 0, 100});
    // The higher priority makes the carrier the one docked to, which both the direction of
    // IsDockedTo and the undocking below rely on.
    carrier.SetDockingPriority(10);
    icDockPort* own = nullptr;
    icDockPort* theirs = nullptr;
    bool compatible = false;
    // Fills in one port from each ship and whether their types match; the two pointers are null
    // until then.
    EXPECT_TRUE(fighter.FindFreeDockPorts(carrier, own, theirs, compatible));
    EXPECT_TRUE(compatible);
    EXPECT_TRUE(fighter.Dock(&carrier));
    EXPECT_TRUE(fighter.IsDocked());
    EXPECT_TRUE(fighter.IsDockedTo(&carrier, false));
    EXPECT_TRUE(carrier.IsDockedTo(&fighter, true));
    // The fighter's port is now taken, so it has none left to offer.
    EXPECT_EQ(fighter.FindFreeDockPort(theirs), nullptr);

    // Only a partner of higher priority is left by preference.
    carrier.Undock(true, true);
    EXPECT_TRUE(carrier.IsDocked());
    fighter.Undock(true, true);
    EXPECT_FALSE(fighter.IsDocked());
    EXPECT_FALSE(carrier.IsDocked());
}

TEST_F(ShipTest, TheSensorFollowsTheActiveSensorThroughARefit) {
    WriteFile("systems/active.ini", System("icActiveSensor", ""));
    icShip& ship = SpawnShip();
    ASSERT_NE(ship.Sensor(), nullptr);
    EXPECT_EQ(ship.Sensor()->ActiveSensor(), nullptr);
    // The ship takes the system over in AddSubsim; the raw pointer is kept for the comparisons and
    // for taking it off again.
    FcSubsim* active = FcSubsim::Create("ini:/systems/active").release();
    ship.AddSubsim(active);
    EXPECT_EQ(static_cast<FcSubsim*>(ship.Sensor()->ActiveSensor()), active);
    EXPECT_EQ(static_cast<FcSubsim*>(ship.ActiveSensor()), active);
    // Removing the system has to clear both the sensor's link and the ship's, since the object is
    // deleted on the next line and a link left behind would dangle.
    ship.RemoveSubsim(active);
    delete active;
    EXPECT_EQ(ship.Sensor()->ActiveSensor(), nullptr);
    EXPECT_EQ(ship.ActiveSensor(), nullptr);
}

TEST_F(ShipTest, ShipsSteerRoundRocksAndCraftButNotMinesOrPowerUps) {
    // One table, indexed by sim type, serves every ship, so no ship is spawned here.
    EXPECT_TRUE(icShip::m_should_avoid[iiSim::T_Asteroid]);
    EXPECT_TRUE(icShip::m_should_avoid[iiSim::T_Station]);
    EXPECT_TRUE(icShip::m_should_avoid[iiSim::T_Alien]);
    EXPECT_FALSE(icShip::m_should_avoid[iiSim::T_Mine]);
    EXPECT_FALSE(icShip::m_should_avoid[iiSim::T_PowerUp]);
    EXPECT_FALSE(icShip::m_should_avoid[iiSim::T_None]);
}

TEST_F(ShipTest, AnAIShipHearsOfARockInItsWayButNotOfAMine) {
    WriteFile("sims/rock.ini",
              "[Class]\nname = iiSim\n[Properties]\nhit_points = 10\nradius = 50\n"
              "type = T_Asteroid\n");
    WriteFile("sims/mine.ini",
              "[Class]\nname = iiSim\n[Properties]\nhit_points = 10\nradius = 50\n"
              "type = T_Mine\n");
    icShip& ship = SpawnShip();
    auto* pilot = new icAIPilot;
    ship.AttachPilot(pilot);
    icAITarget::cData steer;
    // A point 5000 ahead gives the steering a course along z, the way the ship flies and the way
    // both obstacles lie.
    steer.SetPositionTarget();
    steer.m_target_vector = {0, 0, 5000};
    pilot->Target().SetData(steer);
    ship.SetVelocity({0, 0, 100});
    // Neither sim is placed in the world, so the ship hears of them only through the calls below.
    std::unique_ptr<FiSim> mine = FiSim::Create("ini:/sims/mine");
    std::unique_ptr<FiSim> rock = FiSim::Create("ini:/sims/rock");
    ASSERT_TRUE(mine && rock);

    // The mine goes first, while no threat is held, so a 0 afterwards means that it was passed
    // over. Both sims have the same size and place and differ only in type.
    ship.OnPotentialCollision(*mine, {0, 0, 500});
    EXPECT_EQ(pilot->Target().AvoidanceSim(), 0u);
    ship.OnPotentialCollision(*rock, {0, 0, 500});
    EXPECT_EQ(pilot->Target().AvoidanceSim(), rock->ID());
    // 500 at a speed of 100 is 5 seconds from centre to centre; the clearance kept round the two
    // brings it down to about 4.
    EXPECT_NEAR(pilot->Target().BestSmallestCollisionTime(), 4, 1);
    ship.DetachPilot();
}

TEST_F(ShipTest, AnAIShipHearsOfWhatBothCoursesBringWithinItsLookAheadAndNoMore) {
    WriteFile("sims/rock.ini",
              "[Class]\nname = iiSim\n[Properties]\nhit_points = 10\nradius = 50\n"
              "type = T_Asteroid\n");
    icShip& ship = SpawnShip();
    auto* pilot = new icAIPilot;
    ship.AttachPilot(pilot);
    icAITarget::cData steer;
    steer.SetPositionTarget();
    steer.m_target_vector = {0, 0, 5000};
    pilot->Target().SetData(steer);
    constexpr float kLookAhead = 8;
    struct Case {
        float own_speed, other_speed, seconds;  ///< Along the ship's way; the other comes on when below 0.
        bool heard;
    };
    // Both moving: met sooner than either's own speed alone would bring them together, so a bound drawn from one
    // ship's speed would pass over the first cases.
    for (const Case& c : {Case{100, -150, 7.5f, true}, Case{100, -150, 8.5f, false}, Case{40, -400, 7.8f, true},
                          Case{100, 60, 7.5f, true}, Case{0, -250, 7.9f, true}, Case{0, -250, 8.2f, false}}) {
        std::unique_ptr<FiSim> rock = FiSim::Create("ini:/sims/rock");
        ASSERT_TRUE(rock);
        ship.SetVelocity({0, 0, c.own_speed});
        rock->SetVelocity({0, 0, c.other_speed});
        // No threat yet, and the controller looks that far ahead.
        pilot->Target().SetAvoidanceParameters({}, kLookAhead, 0, 0);
        // The avoidance radius is added to the offset so that the time runs to the moment the
        // clearance is reached, which is the time the controller reports.
        const float radius = icAITarget::AvoidanceFunction(rock->BoundsRadius(), ship.BoundsRadius());
        // The difference of the speeds is the closing speed: 100 - 60 = 40 when the ship
        // overtakes, 0 + 250 = 250 when it stands still.
        ship.OnPotentialCollision(*rock, {0, 0, radius + (c.own_speed - c.other_speed) * c.seconds});
        EXPECT_EQ(pilot->Target().AvoidanceSim(), c.heard ? rock->ID() : 0u)
            << c.own_speed << " " << c.other_speed << " " << c.seconds;
        if (c.heard) {
            EXPECT_NEAR(pilot->Target().BestSmallestCollisionTime(), c.seconds, 0.1f);
        }
    }
    ship.DetachPilot();
}

TEST_F(ShipTest, AShipTakesAThreatFromAnotherOnlyWithinWhatTheTwoSayTheyHeed) {
    // The world passes over two sims further apart than their heeds, so no threat may come from beyond them: ships
    // of whatever size and a rock, at whatever speeds and on whatever courses, head on or not, and however much later
    // than the last each threat taken in the pass is held.
    WriteFile("ships/hulk.ini",
              "[Class]\nname = icShip\n[Properties]\nhit_points = 10\nwidth = 150\nheight = 80\nlength = 400\n");
    WriteFile("sims/rock.ini",
              "[Class]\nname = iiSim\n[Properties]\nhit_points = 10\nradius = 50\ntype = T_Asteroid\n");
    const std::unique_ptr<FiSim> rock = FiSim::Create("ini:/sims/rock");
    ASSERT_TRUE(rock);
    constexpr uint32_t kOthers = 60;
    constexpr float kHeldLater = 0.008f;  ///< The most by which a threat taken may be later than the last.
    icShip& ship = SpawnShip();
    auto* pilot = new icAIPilot;
    ship.AttachPilot(pilot);
    icAITarget::cData steer;
    steer.SetPositionTarget();
    steer.m_target_vector = {0, 0, 5000};
    pilot->Target().SetData(steer);
    // A fixed seed, so that a failing trial comes up again in the next run.
    FcRandom random(17);
    int taken_near_the_edge = 0;
    // The far spawn points do not enter into the result, because each trial passes its own offset.
    // The rock stays out of the world altogether.
    for (FiSim* const other_sim : {static_cast<FiSim*>(&SpawnShip("ini:/ships/fighter", {0, 0, 1e6})),
                                   static_cast<FiSim*>(&SpawnShip("ini:/ships/bare", {0, 0, 1e6})),
                                   static_cast<FiSim*>(&SpawnShip("ini:/ships/hulk", {0, 0, 1e6})), rock.get()}) {
        FiSim& other = *other_sim;
        for (int trial = 0; trial < 500; ++trial) {
            const FcVector way = random.UnitVector();
            // Even trials put the other sim straight ahead and flying back along the ship's
            // course; odd ones draw its place and course freely.
            const bool head_on = trial % 2 == 0;
            const FcVector place = head_on ? way : random.UnitVector();
            ship.SetVelocity(way * random.Float(0, 400));
            other.SetVelocity((head_on ? -way : random.UnitVector()) * random.Float(0, 400));
            // Set back to the full look-ahead before the heeds are asked for, as the trial before
            // left a later time and perhaps a threat behind.
            pilot->Target().SetAvoidanceParameters({}, icAITarget::m_max_avoidance_time, 0, 0);
            const FiSim::sHeed own = ship.PotentialCollisionHeed(kOthers);
            const FiSim::sHeed others = other.PotentialCollisionHeed(kOthers);
            // The reach is both clearances plus the two speeds, summed, over the longer
            // look-ahead. Speeds of 300 and 200 with look-aheads of 8 and 0 give 4000 on top of
            // the clearances.
            const float heeded =
                own.clearance + others.clearance +
                (ship.Velocity().Length() + other.Velocity().Length()) * std::max(own.look_ahead, others.look_ahead);
            // Offsets run from 0.8 to 1.2 of the reach, so the trials gather on both sides of the
            // edge, where a bound drawn too tight would show.
            const FcVector offset = place * heeded * random.Float(0.8f, 1.2f);
            // Threats taken before this one in the pass, each held a little later than the one before.
            const float held = icAITarget::m_max_avoidance_time + kHeldLater * float(random.Int(0, kOthers));
            pilot->Target().SetAvoidanceParameters({}, held, 0, 0);
            ship.OnPotentialCollision(other, offset);
            if (pilot->Target().AvoidanceSim() == other.ID()) {
                EXPECT_LE(offset.Length(), heeded) << other.ClassName() << " " << trial;
                // Counts the threats taken in the last tenth of the reach; the check after the
                // loops uses it to show that the bound was really put to the test.
                taken_near_the_edge += offset.Length() > 0.9f * heeded;
            }
        }
    }
    EXPECT_GT(taken_near_the_edge, 20);
    ship.DetachPilot();
}

TEST_F(ShipTest, AKilledShipDriftsAndTellsItsPilotToLeaveLDS) {
    struct LDSPilot : TestPilot {
        // Reports LDS as engaged throughout, so that the kill has something to tell the pilot to
        // leave.
        bool LDSEngaged() const override { return true; }
    };
    WriteFile("ships/big.ini",
              "[Class]\nname = icShip\n[Properties]\nhit_points = 10\nwidth = 40\n"
              "height = 20\nlength = 80\n");
    icShip& ship = SpawnShip("ini:/ships/big");
    auto* pilot = new LDSPilot;
    ship.AttachPilot(pilot);
    ship.Kill();
    // No tick runs after the kill, so these states have to be set by Kill itself.
    EXPECT_TRUE(ship.IsKilled());
    EXPECT_TRUE(ship.IsDrifting());
    EXPECT_EQ(pilot->lds_cleared, 1);
    // Large enough to go down in a sequence of explosions rather than at once.
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kDestroyed));
}

TEST_F(ShipTest, SubTargetsCycleOverTheSystemsAndComeRoundToNone) {
    icShip& ship = SpawnShip();
    int index = -1;
    uint32_t count = 0;
    // The call moves the index on and returns the id found there; 0 marks the step to no target
    // and ends the loop.
    for (uint32_t id = ship.CycleSubTarget(index); id != 0; id = ship.CycleSubTarget(index))
        ++count;
    // Counted separately from the system flags, so that a system skipped or visited twice in the
    // cycle shows as a difference.
    uint32_t targetable = 0;
    for (const FcSubsim* subsim : ship.SubsimArray())
        targetable += !static_cast<const iiShipSystem*>(subsim)->Flags().AreAnySet(
            {iiShipSystem::Destroyed, iiShipSystem::NotSubTarget});
    EXPECT_EQ(count, targetable);
    EXPECT_GT(count, 0u);
    // Back at the starting value, so the next call would begin the round again.
    EXPECT_EQ(index, -1);
}

}  // namespace
