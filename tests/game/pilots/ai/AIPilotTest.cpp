/*
 * Puts an AI pilot through changes of orders, damage, attacks and loss of its ship, and checks
 * which order, slot and agent it ends up with. An order given with AddOrder lands in one of the
 * pilot's slots, and the current one is flown by an agent on a stack, where the top agent thinks
 * together with observers below it. Damage and attacks feed the same slots with reactive orders,
 * so a reflex can preempt a scripted order, which starts again later. Tick advances the simulation
 * between the steps, while some checks call Think on the pilot directly. Pilot and ship also share
 * state, such as the speed limit and collision flags, that must be given back when an order ends.
 */
#include <memory>
#include <vector>

#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIDockAgent.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/pilots/ai/AIFixture.h"

using AIPilotTest = AIFixture;

namespace {

// Puts the word "none" in place of a missing order, so a string comparison fails with a readable
// word instead of going through a null pointer.
const char* OrderName(const icAIPilot& pilot) {
    const icAIOrder* order = pilot.CurrentOrder();
    return order ? order->Name().CString() : "none";
}

// The target is stored by its ID, not by pointer. Passing Reactive as the flag turns the same kind
// of order into a reflex, which goes to a slot of its own.
icAIOrder Named(const char* name, icAIOrder::eAgent agent, const FiSim& target,
                icAIOrder::eFlags flags = icAIOrder::NoFlags) {
    icAITarget::cData data;
    data.SetTargetSim(target.ID());
    return icAIOrder(name, data, agent, flags);
}

/// An agent that answers its thinks from a script (Continue once the script runs out) and counts them.
class ScriptedAgent : public icAIAgent {
public:
    // The agent starts from the data of the target the pilot has at this moment. With observing
    // set it also thinks while other agents lie above it; otherwise it thinks only as the top.
    ScriptedAgent(icAIPilot& pilot, std::vector<eAgentReturnCode> script, bool observing = false)
        : icAIAgent(pilot.Target().Data(), &pilot), m_script(std::move(script)) {
        if (observing)
            SetFlag(Observing);
    }
    eAgentReturnCode Think(float) override {
        // The count before the increment is the index, so the first think reads entry 0. Thinks
        // past the end of the script are still counted.
        const size_t index = m_thinks++;
        return index < m_script.size() ? m_script[index] : Continue;
    }
    const FcString& Name() const override { return m_name; }
    size_t Thinks() const { return m_thinks; }

private:
    std::vector<eAgentReturnCode> m_script;
    size_t m_thinks = 0;
    FcString m_name = "Scripted";
};

}  // namespace

// From bottom to top the stack holds the agent of the approach order, the watcher, lower and
// upper.
TEST_F(AIPilotTest, AnObserverTakesOverFromTheAgentsAboveItAndAFinishedTopHandsBackToTheOneBelow) {
    icShip& ship = SpawnShip();
    icShip& other = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);
    pilot.AddOrder(Named("approach", icAIOrder::Approach, other));
    icAIAgent* order_agent = pilot.TopAgent();
    ASSERT_NE(order_agent, nullptr);

    // The watcher lets the first frame pass, takes over in the second and, alone on top, is done in the third.
    using eCode = icAIAgent::eAgentReturnCode;
    // The entries are used up per think, not per frame: frame one takes Continue, frame two takes
    // TakeOver and the second Continue, and frame three takes Finished.
    auto owned_watcher = std::make_unique<ScriptedAgent>(
        pilot, std::vector<eCode>{icAIAgent::Continue, icAIAgent::TakeOver, icAIAgent::Continue, icAIAgent::Finished},
        true);
    auto owned_lower = std::make_unique<ScriptedAgent>(pilot, std::vector<eCode>{});
    auto owned_upper = std::make_unique<ScriptedAgent>(pilot, std::vector<eCode>{});
    // The raw pointers are taken before the moves, since the pilot owns the agents afterwards.
    // Each may be used only while its agent is still on the stack, so lower and upper are not
    // touched after the second Tick, nor the watcher after the third.
    ScriptedAgent* watcher = owned_watcher.get();
    ScriptedAgent* lower = owned_lower.get();
    ScriptedAgent* upper = owned_upper.get();
    pilot.PushAgent(std::move(owned_watcher));
    pilot.PushAgent(std::move(owned_lower));
    pilot.PushAgent(std::move(owned_upper));
    EXPECT_EQ(pilot.AgentCount(), 4u);
    EXPECT_EQ(pilot.TopAgent(), upper);

    Tick();
    EXPECT_EQ(watcher->Thinks(), 1u) << "an observer thinks from below";
    EXPECT_EQ(lower->Thinks(), 0u) << "only the top and the observers think";
    EXPECT_EQ(upper->Thinks(), 1u);

    // The watcher's second think answers TakeOver, which removes the two agents above it and
    // clears its Observing flag. It is then asked once more in the same frame, which brings the
    // count from 1 to 3.
    Tick();
    EXPECT_EQ(pilot.AgentCount(), 2u) << "the agents above the observer are gone";
    EXPECT_EQ(pilot.TopAgent(), watcher);
    EXPECT_FALSE(watcher->IsFlagSet(icAIAgent::Observing));
    EXPECT_EQ(watcher->Thinks(), 3u) << "it took over and thought again as the top";

    Tick();
    EXPECT_EQ(pilot.AgentCount(), 1u) << "a finished top is popped";
    EXPECT_EQ(pilot.TopAgent(), order_agent);
    EXPECT_STREQ(OrderName(pilot), "approach");

    pilot.ClearOrders();
    EXPECT_EQ(pilot.AgentCount(), 0u) << "clearing the orders empties the stack";
    EXPECT_EQ(pilot.TopAgent(), nullptr);
    EXPECT_TRUE(pilot.IsOrderComplete());
}

// Escort and attack push each other out, so the count stays at 1 whichever of them comes second.
// An approach leaves the attack pending, and the count rises to 2.
TEST_F(AIPilotTest, EachOrderFindsItsSlotAndTheNewestTakesOver) {
    icShip& ship = SpawnShip();
    icShip& other = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);

    pilot.AddOrder(Named("attack", icAIOrder::Attack, other));
    EXPECT_EQ(pilot.CurrentSlot(), icAIPilot::AttackSlot);
    pilot.AddOrder(Named("escort", icAIOrder::Escort, other));
    EXPECT_EQ(pilot.CurrentSlot(), icAIPilot::MainSlot);
    EXPECT_EQ(pilot.OrderCount(), 1u) << "an escort clears a pending attack";

    pilot.AddOrder(Named("attack again", icAIOrder::Attack, other));
    EXPECT_STREQ(OrderName(pilot), "attack again");
    EXPECT_EQ(pilot.OrderCount(), 1u) << "an attack ends an escort";

    pilot.AddOrder(Named("approach", icAIOrder::Approach, other));
    EXPECT_STREQ(OrderName(pilot), "approach");
    EXPECT_EQ(pilot.OrderCount(), 2u) << "the attack waits in its slot";
    ASSERT_NE(pilot.TopAgent(), nullptr);
    EXPECT_STREQ(pilot.TopAgent()->Name().CString(), "Approach");

    // With the approach removed, the attack that waited is current after the next Tick and has an
    // agent on top again.
    pilot.RemoveCurrentOrder();
    EXPECT_TRUE(pilot.AutoPilotCommandCancelled());
    Tick();
    EXPECT_STREQ(OrderName(pilot), "attack again") << "the preempted order starts again";
    ASSERT_NE(pilot.TopAgent(), nullptr);
    EXPECT_STREQ(pilot.TopAgent()->Name().CString(), "Attack");
}

// Both reflexes compete for the reactive slot. The flight replaces the fight, but a later fight is
// dropped and not queued, which is why the count is still 1 at the end.
TEST_F(AIPilotTest, AReflexToFightNeverInterruptsAReflexToRun) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);

    pilot.AddOrder(Named("fight", icAIOrder::Attack, enemy, icAIOrder::Reactive));
    EXPECT_EQ(pilot.CurrentSlot(), icAIPilot::ReactiveSlot);
    pilot.AddOrder(Named("run", icAIOrder::Flee, enemy, icAIOrder::Reactive));
    EXPECT_STREQ(OrderName(pilot), "run");
    pilot.AddOrder(Named("fight back", icAIOrder::Attack, enemy, icAIOrder::Reactive));
    EXPECT_STREQ(OrderName(pilot), "run");
    EXPECT_EQ(pilot.OrderCount(), 1u);
}

TEST_F(AIPilotTest, AnInvalidOrderIsIgnoredAndAnUnknownAgentIsDoneAtOnce) {
    icShip& ship = SpawnShip();
    icAIPilot& pilot = PilotOf(ship);
    pilot.AddOrder(icAIOrder());
    EXPECT_EQ(pilot.OrderCount(), 0u);
    EXPECT_EQ(pilot.CurrentOrder(), nullptr);
    EXPECT_FALSE(pilot.AutoPilotCommandInitiated());

    // No agent is made for the value 9, yet the order itself is kept. An empty stack reads as
    // complete, so whoever waits for such an order is not held up forever.
    pilot.AddOrder(Order(icAIOrder::eAgent(9)));
    EXPECT_NE(pilot.CurrentOrder(), nullptr);
    EXPECT_EQ(pilot.TopAgent(), nullptr);
    EXPECT_TRUE(pilot.IsOrderComplete());
}

// The flight is started twice, the second time after the reflex is removed. If the second start
// took an already lifted limit for the ship's own setting, clearing the orders would leave the
// ship without a limit and the last check would fail.
TEST_F(AIPilotTest, APreemptedOrderStillGivesTheShipItsSpeedLimitBack) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);
    ASSERT_FALSE(ship.IgnoreSpeedLimit());

    pilot.AddOrder(Named("scripted flight", icAIOrder::Flee, enemy));
    EXPECT_TRUE(ship.IgnoreSpeedLimit()) << "a flight lifts the limit";
    pilot.AddOrder(Named("reflex", icAIOrder::Attack, enemy, icAIOrder::Reactive));
    pilot.RemoveCurrentOrder();
    Tick();
    EXPECT_STREQ(OrderName(pilot), "scripted flight");
    pilot.ClearOrders();
    EXPECT_FALSE(ship.IgnoreSpeedLimit());
}

TEST_F(AIPilotTest, APilotDetachedInTheMiddleOfADockLeavesTheShipColliding) {
    icShip& ship = SpawnShip();
    icShip& station = SpawnShip({0, 0, 2000}, false);
    icAIPilot& pilot = PilotOf(ship);
    pilot.AddOrder(Named("dock", icAIOrder::Dock, station));
    // Without a dock agent on top, the flags checked below would say nothing about a dock that was
    // cut short.
    ASSERT_NE(dynamic_cast<icAIDockAgent*>(pilot.TopAgent()), nullptr);
    // The last metres of a dock are flown without collisions.
    ship.SetSimFlag(FiSim::kNoCollision);

    ship.DetachPilot();
    EXPECT_FALSE(ship.IsSimFlagSet(FiSim::kNoCollision));
    EXPECT_FALSE(ship.IgnoreSpeedLimit());
}

// The copy ends up with "patrol" as its current order, although "run" was the last one added to
// the original.
TEST_F(AIPilotTest, ACopyKeepsTheOrdersWithTheLastAddedCurrent) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);
    pilot.AddOrder(Named("patrol", icAIOrder::Approach, enemy));
    pilot.AddOrder(Named("run", icAIOrder::Flee, enemy, icAIOrder::Reactive));
    pilot.SetSkillLevel(0.3f);

    const icAIPilot copy(pilot);
    EXPECT_EQ(copy.OrderCount(), 2u);
    EXPECT_STREQ(OrderName(copy), "patrol");
    // The skill of 0.3 is not carried over: the copy has the default level. The ship pointer and
    // both orders are.
    EXPECT_FLOAT_EQ(copy.SkillLevel(), icAIPilot::m_default_skill_level);
    EXPECT_EQ(copy.Ship(), &ship);
    // Two orders but one agent: the order that is not current has none on the stack.
    EXPECT_EQ(copy.AgentCount(), 1u);
    ASSERT_NE(copy.TopAgent(), nullptr);
    EXPECT_NE(copy.TopAgent(), pilot.TopAgent()) << "a copy steers with agents of its own";
}

TEST_F(AIPilotTest, SkillIsKeptBetweenNoneAndFull) {
    icAIPilot pilot;
    // Only the first pair names its type, and the braced ones after it are converted to that type.
    // The rows cover a value below the range, one above it and one inside that must come through
    // unchanged.
    for (const auto& [given, kept] : {std::pair{-1.0f, 0.0f}, {2.0f, 1.0f}, {0.25f, 0.25f}}) {
        pilot.SetSkillLevel(given);
        EXPECT_FLOAT_EQ(pilot.SkillLevel(), kept) << given;
    }
}

// The two hit point values sit on either side of the limit. On a ship of 100 they are 0.26 and
// exactly 0.25, so the fraction itself already counts as wounded.
TEST_F(AIPilotTest, DamageMakesAPilotFleeOnceItsShipIsDownToTheWimpyFraction) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);
    pilot.SetWimpy(0.25f);

    ship.SetHitPoints(26);
    EXPECT_FALSE(pilot.OnDamage(&enemy));
    ship.SetHitPoints(25);
    EXPECT_TRUE(pilot.OnDamage(&enemy));
    EXPECT_STREQ(OrderName(pilot), "DefaultWimpyFlee");
    // The mask looks at the lowest flag bit alone, so other flags on the order do not matter here.
    EXPECT_EQ(pilot.CurrentOrder()->Data().m_order_flags & 0x1u, 0x1u) << "a wounded ship keeps running";
    EXPECT_FALSE(pilot.OnDamage(&enemy)) << "the reaction has fired";
    // Damage without a known attacker returns true even though the reaction has already fired.
    EXPECT_TRUE(pilot.OnDamage(nullptr));
}

// With a maximum of 0 there is no fraction to work out. If the ship counted as 0 instead of 1, it
// would be under the wimpy limit of 0.5 and flee at the first hit.
TEST_F(AIPilotTest, AShipWithoutMostHitPointsCountsAsUnhurt) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000});
    ship.SetMaxHitPoints(0);
    ship.SetHitPoints(0);
    icAIPilot& pilot = PilotOf(ship);
    pilot.SetWimpy(0.5f);
    EXPECT_FALSE(pilot.OnDamage(&enemy));
    EXPECT_FLOAT_EQ(icAIPilot::Strength(ship), 1.0f);
}

TEST_F(AIPilotTest, OnlyThePlayersShotsAreAnswered) {
    icShip& ship = SpawnShip();
    icShip& enemy = SpawnShip({0, 0, 5000});
    icAIPilot& pilot = PilotOf(ship);
    // An attack without an attacker returns true, while one by a ship that is not the player's
    // returns false.
    EXPECT_TRUE(pilot.OnAttack(nullptr));
    EXPECT_FALSE(pilot.OnAttack(&enemy));

    // The defaults flee a player a thousand times stronger, and ignore anything less.
    iiSim::SetPlayerPilot(enemy.Pilot());
    enemy.SetProperty("threat", 999.0f);
    // Ignoring is a reaction too: the call returns false but marks IgnoreFired.
    EXPECT_FALSE(pilot.OnAttack(&enemy));
    EXPECT_TRUE(pilot.IsReactionFired(icAIPilot::IgnoreFired));
    enemy.SetProperty("threat", 1000.0f);
    EXPECT_TRUE(pilot.OnAttack(&enemy));
    EXPECT_STREQ(OrderName(pilot), "DefaultReactiveFlee");

    // With the bounds at 0.5 and 2000, the same threat of 1000 now falls between them and sets off
    // the fight instead of the flight. The call returns true although the reactive flight already
    // under way stays the current order.
    pilot.SetIgnoreFightFlee(0.5f, 2000.0f);
    pilot.SetFight(FcString());
    EXPECT_TRUE(pilot.OnAttack(&enemy));
    EXPECT_TRUE(pilot.IsReactionFired(icAIPilot::FightFired));
    EXPECT_STREQ(OrderName(pilot), "DefaultReactiveFlee") << "the reflex to fight waits for the flight";
}

// One Tick without orders must write every part of the yoke, since a leftover value would keep the
// ship moving or turning.
TEST_F(AIPilotTest, WithNoOrderThePilotBringsItsShipToRest) {
    icShip& ship = SpawnShip();
    icAIPilot& pilot = PilotOf(ship);
    Tick();
    const iiPilot::sYoke& yoke = pilot.Yoke();
    EXPECT_EQ(yoke.lateral, FcGenericVector<float>());
    EXPECT_EQ(yoke.angular, icEuler{});
    EXPECT_EQ(yoke.throttle, 0);
    EXPECT_EQ(yoke.mode, iiPilot::sYoke::Throttle);
    EXPECT_TRUE(pilot.Target().IsFlagSet(icAITarget::AssistedMode));
}

TEST_F(AIPilotTest, AFriendForgivesThePlayerAFewShots) {
    // The factions are a global instance, so it is created here and destroyed at the end to keep
    // it out of the other tests.
    icFactions::Create();
    icFaction* police = icFactions::Instance()->CreateFaction("police", 1);
    icFaction* civilians = icFactions::Instance()->CreateFaction("civilians", 2);
    police->SetFeeling(civilians->ID(), 1);
    icShip& ship = SpawnShip();
    icShip& player = SpawnShip({0, 0, 5000});
    ship.SetFaction(police);
    player.SetFaction(civilians);
    iiSim::SetPlayerPilot(player.Pilot());
    // A threat of 5000 is well past the 1000 at which the defaults flee, so only the feeling of
    // the police can hold the flight back.
    player.SetProperty("threat", 5000.0f);

    EXPECT_FALSE(PilotOf(ship).OnAttack(&player));
    EXPECT_FALSE(PilotOf(ship).IsReactionFired(icAIPilot::FleeFired));
    // The forgiven shot left FleeFired unset, so the reaction is still there to be used once the
    // feeling has turned.
    police->SetFeeling(civilians->ID(), -1);
    EXPECT_TRUE(PilotOf(ship).OnAttack(&player));
    EXPECT_TRUE(PilotOf(ship).IsReactionFired(icAIPilot::FleeFired));
    icFactions::Destroy();
}

TEST_F(AIPilotTest, AShipSteeredOverTheNetworkKeepsTheControlsItWasSent) {
    icShip& ship = SpawnShip();
    ship.SetNetRole(FiSim::eNetRole::Replica);
    ship.Yoke().throttle = 0.75f;
    ship.Yoke().lateral = {0.5f, 0, 0};
    icAIPilot& pilot = PilotOf(ship);
    // Think is called directly, so just this pilot runs and nothing else in a frame can touch the
    // yoke.
    pilot.Think(0.1f);
    EXPECT_EQ(pilot.Yoke().throttle, 0.75f);
    EXPECT_EQ(pilot.Yoke().lateral, FcGenericVector<float>(0.5f, 0, 0));

    pilot.RemoveCurrentOrder();  // the autopilot was switched off: the pilot flies again, and stops
    pilot.Think(0.1f);
    EXPECT_EQ(pilot.Yoke().throttle, 0);
}

TEST_F(AIPilotTest, APilotWithoutAShipStillShowsItsPanel) {
    icAIPilot pilot;
    pilot.AddOrder(Order(icAIOrder::eAgent(9)));
    FcPoint<float> cursor(10, 10);
    // The cursor is passed in at y 10 and must come back lower down, which shows that lines were
    // written even with neither a ship nor an agent to describe.
    pilot.DrawInfo(nullptr, cursor, 0);
    EXPECT_GT(cursor.y, 10);
    EXPECT_EQ(pilot.Ship(), nullptr);
}
