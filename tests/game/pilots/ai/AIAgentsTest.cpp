/*
 * Puts AI agents on ships in a simulated world and checks which manoeuvre, state or target data
 * they settle on. Some tests build an agent on the stack, through subclasses that open its
 * protected steps, and ask it for a single decision. Others give an order to a ship's pilot, then
 * tick the world or call Think on the pilot's top agent, and set completion flags by hand in place
 * of flying there. Results are read back from the pilot's target, its agents and its current
 * order. The factions singleton has to exist while these tests run.
 */
#include <memory>
#include <vector>

#include "engine/sim/world/Group.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIEscortAgent.h"
#include "game/pilots/ai/AIFormateAgent.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/systems/Sensor.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "game/sims/weapons/Weapon.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/pilots/ai/AIFixture.h"

namespace {

// The using-declarations make protected steps callable from a test and take over the base
// constructors, so the behaviour under test is the agent's own and nothing is overridden.
class cOpenAttack : public icAIAttackAgent {
public:
    using icAIAttackAgent::CalculateStanding;
    using icAIAttackAgent::GetSensibleManeuver;
    using icAIAttackAgent::icAIAttackAgent;
    using icAIAttackAgent::SetAttackMode;
    using icAIAttackAgent::SetStanding;
};

// Opens the two decisions an escort makes about others: who has to be fought on the charge's
// behalf, and when a chase has gone too far.
class cOpenEscort : public icAIEscortAgent {
public:
    using icAIEscortAgent::icAIEscortAgent;
    using icAIEscortAgent::IsHostileLastAggressor;
    using icAIEscortAgent::ShouldReturn;
};

/// A weapon that only has a reach.
class cReach : public iiWeapon {
public:
    explicit cReach(float reach) : m_reach(reach) {}
    // Never ready, so a ship with this weapon counts as armed in range calculations but fires
    // nothing during a test.
    eFireResult IsReadyToFire() const override { return FR_NotTriggered; }
    float Range() const override { return m_reach; }
    void GetHUDInfo(bool& show, unsigned int& value) const override { show = false, value = 0; }

protected:
    void Fire(const FcVector&, const unsigned int&) override {}
    // There is no solution to give; the output vector is left as the caller passed it.
    bool ComputeFiringSolution(const FcObject*, FcVector&) const override { return false; }

private:
    float m_reach = 0;
};

// The factions are created after the base fixture is built and destroyed before it is torn down,
// so a test body can rely on icFactions::Instance().
class AIAgentsTest : public AIFixture {
protected:
    AIAgentsTest() { icFactions::Create(); }
    ~AIAgentsTest() override { icFactions::Destroy(); }

    // Asks for one manoeuvre with fresh target data, so that nothing from an earlier plan or a
    // forcing flag set by a test leaks into the choice. The chosen mode comes back as the result
    // and the course stays in last_plan. With replan set, the mode the agent holds at the time of
    // the call is ruled out.
    icAIAttackAgent::eAttackMode Plan(cOpenAttack& agent, iiSim& target, bool replan) {
        icAITarget::cData data;
        agent.GetSensibleManeuver(&target, data, replan);
        last_plan = data;
        return agent.AttackMode();
    }

    // Overwritten by each call of Plan, so it has to be read before the next one.
    icAITarget::cData last_plan;
};

}  // namespace

// The type is set before the agent is built, and the mere existence of the attack agent is enough
// to lift the ship's speed limit. No replan is asked for, so the gun platform is the free choice
// for this type of ship.
TEST_F(AIAgentsTest, ACapitalShipFightsAsAGunPlatform) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000}, false);
    ship.SetType(iiSim::T_Destroyer);
    icAITarget::cData data;
    data.SetTargetSim(enemy.ID());
    cOpenAttack agent(data, &PilotOf(ship));
    EXPECT_TRUE(ship.IgnoreSpeedLimit());

    EXPECT_EQ(Plan(agent, enemy, false), icAIAttackAgent::AM_GunPlatform);
    EXPECT_LE(last_plan.m_radius, icAIAttackAgent::m_max_station_radius);
    EXPECT_TRUE(last_plan.IsFlagSet(icAITarget::cData::CompleteWithinRadius));
    EXPECT_EQ(last_plan.m_target_sim, enemy.ID());
}

// The mode is put back to the gun platform before each of the 200 plans, because a plan replaces
// it. Were the held mode not excluded, a random pick among a handful of modes would almost surely
// hit it at least once in that many tries.
TEST_F(AIAgentsTest, ARePlanNeverPicksTheManoeuvreJustFlown) {
    icShip& ship = SpawnShip();
    iiSim& rock = SpawnRock({0, 0, 5000});
    icAITarget::cData data;
    data.SetTargetSim(rock.ID());
    cOpenAttack agent(data, &PilotOf(ship));
    // Against something that is no ship every measure is 0, so the choice is left to chance.
    agent.CalculateStanding(&rock);
    // Confirms that the measure is really 0; otherwise the manoeuvre might follow from the
    // standing, and the loop would prove nothing about the random choice.
    EXPECT_EQ(agent.TargetStrength(), 0);
    for (int plan = 0; plan < 200; ++plan) {
        agent.SetAttackMode(icAIAttackAgent::AM_GunPlatform);
        EXPECT_NE(Plan(agent, rock, true), icAIAttackAgent::AM_GunPlatform);
    }
}

// The rows sit close to the limits between manoeuvres. With agility 0.9 against 0.1, a target
// strength of 1.9 still allows the tail bite, while 2 turns it into a strafing run. An agility of
// 0.4 against 0.5 is a ratio of 0.8 and still faces the enemy; 0.39 gives 0.78 and leaves the
// choice to chance. When changing a limit in the agent, move the rows on both sides of it.
TEST_F(AIAgentsTest, AFighterChoosesItsManoeuvreByTheStrengthAndAgilityOfBothSides) {
    using Mode = icAIAttackAgent::eAttackMode;
    constexpr float kAny = -1;  // the choice is left to chance among the four that are no missile boat
    const struct {
        const char* what;
        unsigned missiles;  // rounds in a magazine beside one gun
        float our_strength, our_agility, target_strength, target_agility;
        // A float, so that one field can hold either a mode or kAny. The enumerators are constants
        // that a float holds exactly, which is why the braces accept them, and the cast back to
        // Mode below loses nothing.
        float mode;
    } cases[] = {
        {"six rounds a gun and one more make a missile boat", 12, 1, 0.3f, 1, 0.3f, Mode::AM_MissileBoat},
        {"six rounds a gun are not enough", 6, 1, 0.3f, 1, 0.3f, Mode::AM_FacingAttack},
        {"far more agile, not outgunned: on its tail", 0, 1, 0.9f, 1.9f, 0.1f, Mode::AM_TailBite},
        {"far more agile but outgunned twice: a strafing run", 0, 1, 0.9f, 2, 0.1f, Mode::AM_Strafe},
        {"a quarter more agile: a strafing run", 0, 1, 0.5f, 1, 0.3f, Mode::AM_Strafe},
        {"outgunned more than twice: a strafing run", 0, 1, 0.3f, 2.1f, 0.3f, Mode::AM_Strafe},
        {"a match: face it", 0, 1, 0.3f, 1, 0.3f, Mode::AM_FacingAttack},
        {"a fifth less agile still faces it", 0, 1, 0.4f, 1, 0.5f, Mode::AM_FacingAttack},
        {"less agile than that", 0, 1, 0.39f, 1, 0.5f, kAny},
        {"four times as strong", 0, 4, 0.3f, 1, 0.3f, kAny},
    };
    for (const auto& c : cases) {
        icShip& ship = SpawnShip();
        icShip& enemy = SpawnShip({0, 0, 5000}, false);
        // Half of 6000 is 3000, the shortest half range that counts as a standoff, so this one gun
        // gives the agent a usable weapon.
        ship.AddSubsim(new cReach(6000));
        auto* magazine = new icMissileMagazine;
        magazine->SetAmmoCount(c.missiles);
        ship.AddSubsim(magazine);
        icAITarget::cData data;
        data.SetTargetSim(enemy.ID());
        cOpenAttack agent(data, &PilotOf(ship));
        // Twenty plans a row: a row with a fixed mode has to give it every time, and a row left to
        // chance gets twenty opportunities to produce the missile boat it must not.
        for (int plan = 0; plan < 20; ++plan) {
            // Set again before each plan, so that every round starts from the row's numbers
            // whatever the plan before it did with them.
            agent.SetStanding(c.our_strength, c.our_agility, c.target_strength, c.target_agility);
            const Mode mode = Plan(agent, enemy, false);
            if (c.mode == kAny)
                EXPECT_NE(mode, Mode::AM_MissileBoat) << c.what;
            else
                EXPECT_EQ(mode, Mode(c.mode)) << c.what;
        }
        // The next row spawns its pair at the same places, so this one has to go first.
        ship.Destroy();
        enemy.Destroy();
    }
}

// The leash is a straight-line distance. Seen from the charge, the three enemies are 4000, about
// 6928 (4000 on each axis) and 6000 away, so with a leash of 5000 only the first may still be
// chased. The second would pass a check made axis by axis.
TEST_F(AIAgentsTest, AnEscortBreaksOffBeyondItsLeash) {
    icShip& escort = SpawnShip();
    icShip& charge = SpawnShip({0, 0, 100});
    icAIOrder order = Order(icAIOrder::Escort, &charge);
    // In an escort order this field carries the leash, a distance, and not a speed.
    order.Data().m_completion_velocity = 5000;
    const cOpenEscort agent(order, &PilotOf(escort));
    EXPECT_FALSE(agent.IsArmed());

    icShip& near = SpawnShip({4000, 0, 100}, false);
    icShip& far = SpawnShip({4000, 4000, 4100}, false);  // under the leash on every axis, not in a line
    icShip& wide = SpawnShip({0, 6000, 100}, false);
    EXPECT_FALSE(agent.ShouldReturn(&charge, &near));
    EXPECT_TRUE(agent.ShouldReturn(&charge, &far));
    EXPECT_TRUE(agent.ShouldReturn(&charge, &wide));
}

// Three conditions are told apart: the aggressor is hostile, it is a friend, or it shares a group
// with the charge. The last one wins over hostility, as the same raider is answered before the
// group exists and ignored within it.
TEST_F(AIAgentsTest, AnEscortAnswersAHostileAggressorOfAnotherGroup) {
    icFactions& factions = *icFactions::Instance();
    icFaction* blue = factions.CreateFaction("blue", 1);
    icFaction* red = factions.CreateFaction("red", 2);
    // Only blue's feelings are set: -1 makes the red raider hostile to the charge, and 1 towards
    // itself makes the wingman a friend.
    blue->SetFeeling(red->ID(), -1);
    blue->SetFeeling(blue->ID(), 1);
    icShip& escort = SpawnShip();
    icShip& charge = SpawnShip({0, 0, 100});
    icShip& raider = SpawnShip({0, 0, 3000});
    icShip& wingman = SpawnShip({0, 0, 200});
    charge.SetFaction(blue);
    raider.SetFaction(red);
    wingman.SetFaction(blue);
    const cOpenEscort agent(Order(icAIOrder::Escort, &charge), &PilotOf(escort));

    // Neither has a group, which makes no common one.
    charge.SetLastAggressor(raider.ID());
    EXPECT_EQ(agent.IsHostileLastAggressor(&charge), &raider);
    charge.SetLastAggressor(wingman.ID());
    EXPECT_EQ(agent.IsHostileLastAggressor(&charge), nullptr) << "a friend's stray shot";

    FcGroup group;
    group.AddSim(&charge);
    group.AddSim(&raider);
    // The wingman was the last aggressor recorded, so the raider has to be put back; otherwise the
    // check would pass for the friend's sake and not for the group's.
    charge.SetLastAggressor(raider.ID());
    EXPECT_EQ(agent.IsHostileLastAggressor(&charge), nullptr) << "one group never fights itself";
    // The group is a local and the ships outlive it, so they leave before it is destroyed.
    group.RemoveSim(&charge);
    group.RemoveSim(&raider);
}

// The agent has to notice by itself that its target no longer exists: the enemy disappears between
// two ticks, and nothing tells the pilot. Both a plain and a persistent attack must then leave the
// pilot without an order.
TEST_F(AIAgentsTest, ATargetDeletedBetweenThinksEndsTheAttack) {
    icShip& ship = SpawnShip();
    icAIPilot& pilot = PilotOf(ship);
    for (const uint32_t flags : {0u, uint32_t(icAIAttackAgent::Persistent)}) {
        icShip& enemy = SpawnShip({0, 0, 5000}, false);
        icAIOrder order = Order(icAIOrder::Attack, &enemy);
        order.Data().m_order_flags = flags;
        pilot.AddOrder(order);
        Tick();
        ASSERT_NE(pilot.TopAgent(), nullptr);
        enemy.Destroy();
        Tick(2);
        // A persistent attack without a sensor to find another target gives up too.
        EXPECT_EQ(pilot.CurrentOrder(), nullptr) << flags;
        // The attack lifts the speed limit, so ending it has to restore the limit; otherwise the
        // ship would go on ignoring it with no attack left.
        EXPECT_FALSE(ship.IgnoreSpeedLimit());
    }
}

// Arrival and the loss of the target are separate ends. Arrival finishes only the plain approach,
// while the loss of the beacon ends the persistent one as well.
TEST_F(AIAgentsTest, AnApproachEndsAtItsTargetUnlessItKeepsStation) {
    icShip& ship = SpawnShip();
    icShip& beacon = SpawnShip({0, 0, 5000}, false);
    icAIPilot& pilot = PilotOf(ship);
    for (const bool persistent : {false, true}) {
        icAITarget::cData data = icAIServices::DefaultApproach(&ship, &beacon);
        data.m_order_flags = persistent ? 0x1u : 0u;
        pilot.AddOrder(icAIOrder("approach", data, icAIOrder::Approach, icAIOrder::NoFlags));
        // Fetched anew in each round, since the order just added brings an agent of its own.
        icAIAgent& agent = *pilot.TopAgent();
        EXPECT_EQ(agent.Think(0.1f), icAIAgent::Continue);
        // Stands in for the flight: the flag is what the agent looks at, so the ship need not
        // cover the 5000 to the beacon.
        pilot.Target().SetFlag(icAITarget::PositionComplete);
        EXPECT_EQ(agent.Think(0.1f), persistent ? icAIAgent::Continue : icAIAgent::Finished) << persistent;
    }
    beacon.Destroy();
    Tick();
    EXPECT_EQ(pilot.CurrentOrder(), nullptr) << "even a persistent approach ends with its target";
}

// Fleeing has no arrival to wait for. A request to abort leaves it running, and only the loss of
// the enemy takes the order away.
TEST_F(AIAgentsTest, AFlightLastsAsLongAsTheAttacker) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000}, false);
    icAIPilot& pilot = PilotOf(ship);
    pilot.AddOrder(Order(icAIOrder::Flee, &enemy));
    icAIAgent& agent = *pilot.TopAgent();
    EXPECT_TRUE(pilot.Target().Data().IsFlagSet(icAITarget::cData::DoNotUseLDSTrolley));
    // Set on the pilot's target, where the agent meets it at its next Think.
    pilot.Target().SetFlag(icAITarget::RequestAbortion);
    EXPECT_EQ(agent.Think(0.1f), icAIAgent::Continue) << "no route is no reason to stop running";
    enemy.Destroy();
    Tick();
    EXPECT_EQ(pilot.CurrentOrder(), nullptr);
}

// Takes the attack through two states: the first Think plans and starts the approach, the second
// sees the arrival and goes over to holding. While it holds, only the position part of the target
// stays active; with the orientation or combined flag still set, the ship would be asked to turn
// as well.
TEST_F(AIAgentsTest, AGunPlatformOfACapitalShipHoldsItsStationWithoutTurning) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000}, false);
    ship.SetType(iiSim::T_Cruiser);
    icAIPilot& pilot = PilotOf(ship);
    pilot.AddOrder(Order(icAIOrder::Attack, &enemy));
    // The unchecked cast relies on the attack order just added, which makes the top agent an
    // attack agent.
    auto& agent = static_cast<icAIAttackAgent&>(*pilot.TopAgent());
    agent.Think(0.1f);
    ASSERT_EQ(agent.State(), icAIAttackAgent::GunPlatformApproach);

    pilot.Target().SetFlag(icAITarget::PositionComplete);
    agent.Think(0.1f);
    EXPECT_EQ(agent.State(), icAIAttackAgent::GunPlatformHold);
    const icAITarget::cData& data = pilot.Target().Data();
    EXPECT_TRUE(data.IsFlagSet(icAITarget::cData::HoldPosition));
    EXPECT_TRUE(data.IsFlagSet(icAITarget::cData::PositionComponent));
    EXPECT_FALSE(data.IsFlagSet(icAITarget::cData::OrientationComponent));
    EXPECT_FALSE(data.IsFlagSet(icAITarget::cData::CombinedTarget));
}

// The escort agent stays below the agents it puts on top of itself. While the charge lives, the
// stack is Escort with Formate above it, hence a count of 2; after the loss it is back to the
// escort agent alone, in another state but under the same order.
TEST_F(AIAgentsTest, AnEscortWhoseChargeIsGoneFightsOnAlone) {
    icShip& escort = SpawnShip();
    icShip& charge = SpawnShip({0, 0, 300});
    icAIPilot& pilot = PilotOf(escort);
    icAIOrder order = Order(icAIOrder::Escort, &charge);
    order.Data().m_completion_velocity = 5000;
    pilot.AddOrder(order);
    Tick();
    ASSERT_EQ(pilot.AgentCount(), 2u);
    EXPECT_STREQ(pilot.TopAgent()->Name().CString(), "Formate");

    // It fights whatever its contact list offers; without a sensor each fight gives up at once.
    charge.Destroy();
    // More than one tick, so that the escort can see the loss and drop the formation, and a fight
    // that finds no target can end again.
    Tick(2);
    ASSERT_EQ(pilot.AgentCount(), 1u);
    EXPECT_STREQ(pilot.TopAgent()->Name().CString(), "Escort");
    EXPECT_EQ(pilot.TopAgent()->State(), icAIEscortAgent::FightingAlone);
    EXPECT_STREQ(pilot.CurrentOrder()->Name().CString(), "Test") << "the escort order stands";
}

// Once in formation, the state depends on the leader's movement and not on the distance: the ship
// never leaves its place 5000 away, yet it counts as in formation while the leader stands. The
// leader's first movement releases the hold.
TEST_F(AIAgentsTest, AFormationHoldsStillWhileItsLeaderStands) {
    icShip& ship = SpawnShip();
    icShip& leader = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);
    icAITarget::cData formation = icAIServices::DefaultFormate(&ship, &leader);
    formation.SetFlag(icAITarget::cData::HoldPosition);
    pilot.AddOrder(icAIOrder("formate", formation, icAIOrder::Formate, icAIOrder::NoFlags));
    icAIAgent& agent = *pilot.TopAgent();
    // The agent accepts arrival 100 further out than the completion radius in the order.
    EXPECT_FLOAT_EQ(static_cast<icAIFormateAgent&>(agent).ArrivalDistance(), formation.m_completion_radius + 100);
    agent.Think(0.1f);
    // Arrival is again declared by hand, which is what leaves the ship in formation while still
    // far from its leader.
    pilot.Target().SetFlag(icAITarget::PositionComplete);
    agent.Think(0.1f);
    ASSERT_EQ(agent.State(), icAIFormateAgent::InFormation);
    // A reference and not a copy: the checks after the later Thinks must see the flags as those
    // left them.
    const icAITarget::cData& data = pilot.Target().Data();
    EXPECT_TRUE(data.IsFlagSet(icAITarget::cData::RelativeTargetOrientation)) << "it keeps the leader's attitude";

    // A slow drift of the ship itself must not end the hold; only the leader's velocity below
    // does.
    ship.SetVelocity({0, 0, 2});
    agent.Think(0.1f);
    EXPECT_TRUE(data.IsFlagSet(icAITarget::cData::HoldPosition));
    EXPECT_EQ(agent.State(), icAIFormateAgent::InFormation) << "far off, but the leader stands";

    leader.SetVelocity({0, 0, 50});
    agent.Think(0.1f);
    EXPECT_FALSE(data.IsFlagSet(icAITarget::cData::HoldPosition));
}

// The counterpart of the persistent attack that gives up: the sensor is the only difference in
// equipment. With it, the same agent stays on top and changes to waiting, its target turned
// generic so that another can take the lost one's place.
TEST_F(AIAgentsTest, APersistentAttackWithASensorWaitsForAnotherTarget) {
    icShip& ship = SpawnShip();
    ship.AddSubsim(new icSensor);
    // Guards the premise of the test, since without a working sensor the agent would end the
    // attack.
    ASSERT_NE(ship.Sensor(), nullptr);
    icShip& enemy = SpawnShip({0, 0, 5000}, false);
    icAIPilot& pilot = PilotOf(ship);
    icAIOrder order = Order(icAIOrder::Attack, &enemy);
    order.Data().m_order_flags = icAIAttackAgent::Persistent;
    pilot.AddOrder(order);
    icAIAgent& agent = *pilot.TopAgent();
    agent.Think(0.1f);

    enemy.Destroy();
    Tick();
    // The address is compared, so an attack that ended and was started again would not pass.
    ASSERT_EQ(pilot.TopAgent(), &agent);
    EXPECT_EQ(agent.State(), icAIAttackAgent::WaitingForTarget);
    EXPECT_TRUE(pilot.Target().Data().IsFlagSet(icAITarget::cData::GenericTarget));
    EXPECT_EQ(agent.Think(0.1f), icAIAgent::Continue);
}

// Each row forces a mode through the order flags, and the last sets two at once: the gun platform
// takes precedence over the strafing run. A radius or completion radius of -1 in a row skips that
// check, while the z of the target vector is compared in every row.
TEST_F(AIAgentsTest, EachForcedManoeuvreSetsItsOwnCourse) {
    // An unarmed ship sizes its manoeuvres by the widest standoff, so each runs into its cap.
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 30000}, false);
    // Gives the enemy a size, from which the sideways offset of a strafing run is worked out
    // further down.
    enemy.SetRadius(40);
    using cData = icAITarget::cData;
    const struct {
        uint32_t forcing;
        icAIAttackAgent::eAttackMode mode;
        float radius;             ///< Of the target sphere; -1 when the course has none.
        float target_z;           ///< Of the local target vector; 0 when it has none.
        float completion_radius;  ///< -1 for a random one.
    } cases[] = {
        {icAIAttackAgent::AlwaysStrafe, icAIAttackAgent::AM_Strafe, -1, -10000, -1},
        {icAIAttackAgent::AlwaysTailBite, icAIAttackAgent::AM_TailBite, -1, -10000, 2000},
        {icAIAttackAgent::AlwaysGunPlatform, icAIAttackAgent::AM_GunPlatform, 3000, 0, 50},
        {icAIAttackAgent::AlwaysFacingAttack, icAIAttackAgent::AM_FacingAttack, 3000, 0, 150},
        {icAIAttackAgent::AlwaysMissileBoat, icAIAttackAgent::AM_MissileBoat, -1, 0, 100},
        {icAIAttackAgent::AlwaysGunPlatform | icAIAttackAgent::AlwaysStrafe, icAIAttackAgent::AM_GunPlatform, 3000, 0,
         50},
    };
    for (const auto& c : cases) {
        icAITarget::cData order;
        order.SetTargetSim(enemy.ID());
        cOpenAttack agent(order, &PilotOf(ship));
        icAITarget::cData data;
        // The forcing flags are taken from the data passed to the call; the order the agent was
        // built with has none set here.
        data.m_order_flags = c.forcing;
        agent.GetSensibleManeuver(&enemy, data, false);
        EXPECT_EQ(agent.AttackMode(), c.mode) << c.forcing;
        // With no weapon to measure, the standoff falls back to its upper limit.
        EXPECT_FLOAT_EQ(agent.StandoffRange(), icAIAttackAgent::m_max_half_weapons_range);
        if (c.radius >= 0) {
            EXPECT_FLOAT_EQ(data.m_radius, c.radius) << c.forcing;
        }
        EXPECT_FLOAT_EQ(data.m_target_vector.z, c.target_z) << c.forcing;
        if (c.completion_radius >= 0) {
            EXPECT_FLOAT_EQ(data.m_completion_radius, c.completion_radius) << c.forcing;
        }
        EXPECT_EQ(data.m_target_sim, enemy.ID());
    }

    // A missile boat stands far off and polls the contact list; a strafing point lies three radii aside.
    icAITarget::cData data;
    data.m_order_flags = icAIAttackAgent::AlwaysMissileBoat;
    cOpenAttack boat(data, &PilotOf(ship));
    boat.GetSensibleManeuver(&enemy, data, false);
    // Checked as a band of 500 and not as one value, because the distance is not fixed.
    EXPECT_GE(data.m_radius, 10000);
    EXPECT_LE(data.m_radius, 10500);
    EXPECT_TRUE(data.IsFlagSet(cData::GenericTarget) && data.IsFlagSet(cData::PollingTimer));
    data.m_order_flags = icAIAttackAgent::AlwaysStrafe;
    boat.GetSensibleManeuver(&enemy, data, false);
    // Only x and y count as the offset to the side; z is the distance along the enemy's axis,
    // -10000 in the table above, and would swamp it.
    const float side = std::hypot(data.m_target_vector.x, data.m_target_vector.y);
    EXPECT_NEAR(side, 3 * enemy.BoundsRadius(), 1e-2f);
}

// Neither the list nor the player's pilot is handed to the agents, so the attack has to find them
// on its own. The other ship attacks somebody else and serves as the control: its Think must leave
// the list alone.
TEST_F(AIAgentsTest, AShipThatAttacksThePlayerShowsAsHostileOnThePlayersList) {
    auto players_list = std::make_unique<icPlayerContactList>();
    auto player = std::make_unique<icPlayerPilot>();
    icShip& own = SpawnShip({0, 0, 5000}, false);
    own.AttachPilot(player.get());
    icShip& ship = SpawnShip();
    icShip& other = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, -5000}, false);

    PilotOf(other).AddOrder(Order(icAIOrder::Attack, &enemy));
    PilotOf(ship).AddOrder(Order(icAIOrder::Attack, &own));
    PilotOf(other).TopAgent()->Think(0.1f);
    // The order to attack the player has already been given here, so this also shows that the mark
    // is made when the agent thinks and not when the order is added.
    EXPECT_FALSE(players_list->IsExplicitHostile(ship.ID()));
    PilotOf(ship).TopAgent()->Think(0.1f);
    EXPECT_TRUE(players_list->IsExplicitHostile(ship.ID()));
    EXPECT_FALSE(players_list->IsExplicitHostile(other.ID()));
    // The player's pilot goes before the contact list, and while the ship it flew still stands.
    player.reset();
}

// Each reach is halved, halves below 3000 are dropped, the shortest of the rest is taken and the
// result is capped at 20000. So 9000 and 30000 give 4500 and 15000, hence 4500; 4000 and 12000
// give 2000, which is dropped, and 6000; 50000 gives 25000, cut to 20000. With nothing left the
// result is 20000 too.
TEST_F(AIAgentsTest, TheShortestReachOfTheShipsWeaponsSizesItsManoeuvres) {
    struct sCase {
        std::vector<float> ranges;
        float standoff;
    };
    const sCase cases[] = {
        {{}, 20000},            // unarmed
        {{4000}, 20000},        // half ranges below 3000 are not worth closing for
        {{6000}, 3000},         // exactly 3000 counts
        {{9000, 30000}, 4500},  // the shortest of those that count
        {{50000}, 20000},       // never beyond 20000
        {{4000, 12000}, 6000},
    };
    for (const sCase& c : cases) {
        // A bare ship placed by hand, so that the weapons of the row are the only ones the test
        // mounts on it.
        auto* ship = new icShip;
        world->PlaceSim(ship, {});
        for (const float range : c.ranges)
            ship->AddSubsim(new cReach(range));
        EXPECT_FLOAT_EQ(icAIAttackAgent::MinHalfWeaponsRange(*ship), c.standoff) << c.ranges.size();
    }
}
