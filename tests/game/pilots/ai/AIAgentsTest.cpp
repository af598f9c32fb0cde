#include "engine/sim/world/Group.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIEscortAgent.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/pilots/ai/AIFixture.h"

namespace {

class cOpenAttack : public icAIAttackAgent {
public:
    using icAIAttackAgent::CalculateStanding;
    using icAIAttackAgent::GetSensibleManeuver;
    using icAIAttackAgent::icAIAttackAgent;
    using icAIAttackAgent::SetAttackMode;
};

class cOpenEscort : public icAIEscortAgent {
public:
    using icAIEscortAgent::icAIEscortAgent;
    using icAIEscortAgent::IsHostileLastAggressor;
    using icAIEscortAgent::ShouldReturn;
};

class AIAgentsTest : public AIFixture {
protected:
    AIAgentsTest() { icFactions::Create(); }
    ~AIAgentsTest() override { icFactions::Destroy(); }

    icAIAttackAgent::eAttackMode Plan(cOpenAttack& agent, iiSim& target, bool replan) {
        icAITarget::cData data;
        agent.GetSensibleManeuver(&target, data, replan);
        last_plan = data;
        return agent.AttackMode();
    }

    icAITarget::cData last_plan;
};

}  // namespace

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

TEST_F(AIAgentsTest, ARePlanNeverPicksTheManoeuvreJustFlown) {
    icShip& ship = SpawnShip();
    iiSim& rock = SpawnRock({0, 0, 5000});
    icAITarget::cData data;
    data.SetTargetSim(rock.ID());
    cOpenAttack agent(data, &PilotOf(ship));
    // Against something that is no ship every measure is 0, so the choice is left to chance.
    agent.CalculateStanding(&rock);
    EXPECT_EQ(agent.TargetStrength(), 0);
    for (int plan = 0; plan < 200; ++plan) {
        agent.SetAttackMode(icAIAttackAgent::AM_GunPlatform);
        EXPECT_NE(Plan(agent, rock, true), icAIAttackAgent::AM_GunPlatform);
    }
}

TEST_F(AIAgentsTest, AnEscortBreaksOffBeyondItsLeash) {
    icShip& escort = SpawnShip();
    icShip& charge = SpawnShip({0, 0, 100});
    icAIOrder order = Order(icAIOrder::Escort, &charge);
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

TEST_F(AIAgentsTest, AnEscortAnswersAHostileAggressorOfAnotherGroup) {
    icFactions& factions = *icFactions::Instance();
    icFaction* blue = factions.CreateFaction("blue", 1);
    icFaction* red = factions.CreateFaction("red", 2);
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
    charge.SetLastAggressor(raider.ID());
    EXPECT_EQ(agent.IsHostileLastAggressor(&charge), nullptr) << "one group never fights itself";
    group.RemoveSim(&charge);
    group.RemoveSim(&raider);
}
