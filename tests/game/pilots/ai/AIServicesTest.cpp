/*
 * Checks the target data that the AI services build for approaches, flights and attacks, and how
 * orders reach ships through them. The default builders turn a ship and a target into radii, IDs
 * and flags, and GiveOrder hands that data to the pilot of one ship or to those of a group. The
 * remaining tests cover the correction of a stop that falls inside another body, and the names
 * shown on the panel.
 */
#include "engine/sim/world/Group.h"
#include "game/pilots/ai/AIServices.h"
#include "game/world/system/Planet.h"
#include "tests/game/pilots/ai/AIFixture.h"

using AIServicesTest = AIFixture;

TEST_F(AIServicesTest, AnApproachStopsClearOfTheTargetAndAGroupIsLeftToTheController) {
    icShip& ship = SpawnShip();
    icShip& target = SpawnShip({0, 0, 20000}, false);
    target.SetRadius(1000);
    ship.SetRadius(10);
    ASSERT_FLOAT_EQ(target.BoundsRadius(), 1000);
    ASSERT_FLOAT_EQ(ship.BoundsRadius(), 10);

    // The largest of 1000 + 10 + 200, 1.75 x (1.1 x 1000 + 1.25 x 10) and 1.75 x (1.1 x 10 + 1.25 x 1000).
    const icAITarget::cData data = icAIServices::DefaultApproach(&ship, &target);
    // The three candidates come to 1210, 1946.875 and 2206.75, so the last one wins.
    EXPECT_FLOAT_EQ(data.m_radius, 2206.75f);
    EXPECT_FLOAT_EQ(data.m_completion_radius, icAITarget::m_maximum_standard_completion_radius);
    EXPECT_EQ(data.m_target_sim, target.ID());
    EXPECT_TRUE(data.IsFlagSet(icAITarget::cData::CombinedTarget));
    // The outer marker is 1.5 times the inner one: 1.5 x 2206.75 = 3310.125.
    EXPECT_FLOAT_EQ(icAIServices::OuterMarkerRadius(ship, target), 3310.125f);

    FcGroup group;
    const icAITarget::cData to_group = icAIServices::DefaultApproach(&ship, &group);
    // For a group the radius holds an identifier and not a distance, so it is compared exactly and
    // must not be used in arithmetic.
    EXPECT_EQ(to_group.m_radius, icAIServices::InnerMarkerIdentifier());
    EXPECT_EQ(to_group.m_target_group, group.ID());
    EXPECT_TRUE(to_group.IsFlagSet(icAITarget::cData::TargetGroupSet));
    EXPECT_EQ(to_group.m_completion_radius, 0);
}

TEST_F(AIServicesTest, APlanetIsGivenHalfAsMuchRoomAgain) {
    icShip& ship = SpawnShip();
    ship.SetRadius(10);
    auto* planet = new icPlanet;
    planet->SetRadius(1000);
    world->PlaceSim(planet, {0, 0, 50000});
    ASSERT_FLOAT_EQ(planet->BoundsRadius(), 1000);

    // The planet counts as 1.5 x 1000: the largest is 1.75 x (1.1 x 10 + 1.25 x 1500).
    EXPECT_FLOAT_EQ(icAIServices::InnerMarkerRadius(ship, *planet), 3300.5f);
    // Again 1.5 times the inner radius, 1.5 x 3300.5. The extra half for the planet is already in
    // that figure and is not applied a second time.
    EXPECT_FLOAT_EQ(icAIServices::OuterMarkerRadius(ship, *planet), 4950.75f);
}

// A flight is described like an approach, by a target and a radius around it. With a radius beyond
// 1e14 the ship heads outwards and never arrives.
TEST_F(AIServicesTest, AFleeAimsAtASphereNoShipReaches) {
    icShip& enemy = SpawnShip();
    const icAITarget::cData data = icAIServices::DefaultFlee(&enemy);
    EXPECT_EQ(data.m_target_sim, enemy.ID());
    EXPECT_GT(data.m_radius, 1e14f);
    EXPECT_TRUE(data.IsFlagSet(icAITarget::cData::Fleeing));
    EXPECT_FALSE(data.IsFlagSet(icAITarget::cData::PositionComponent));
}

// The group mixes two ships with AI pilots, the player's ship, one without a pilot and a rock, so
// the order has to pass over three of its five members.
TEST_F(AIServicesTest, AGroupOrderReachesItsAIShipsAlone) {
    icShip& first = SpawnShip();
    icShip& second = SpawnShip({0, 0, 1000});
    icShip& player = SpawnShip({0, 0, 2000});
    icShip& empty = SpawnShip({0, 0, 3000}, false);
    iiSim& rock = SpawnRock({0, 0, 4000});
    icShip& target = SpawnShip({0, 0, 9000}, false);
    iiSim::SetPlayerPilot(player.Pilot());
    FcGroup group;
    for (FiSim* sim : std::initializer_list<FiSim*>{&first, &second, &player, &empty, &rock})
        group.AddSim(sim);

    icAITarget::cData data = icAIServices::DefaultApproach(&group, &target);
    const icAIServices& services = *icAIServices::Instance();
    services.GiveOrder(&group, icAIServices::Approach, &data);
    EXPECT_STREQ(PilotOf(first).CurrentOrder()->Name().CString(), "ScriptedApproach");
    EXPECT_EQ(PilotOf(second).CurrentOrder()->Data().m_ship_group, group.ID());
    EXPECT_EQ(player.AIPilot(), nullptr);
    EXPECT_FALSE(services.IsOrderComplete(&group));
    // A ship without a pilot has nothing pending and counts as complete, so it cannot hold up a
    // group.
    EXPECT_TRUE(services.IsOrderComplete(&empty));

    // Unarmed ships are never told to attack.
    icAITarget::cData attack = icAIServices::DefaultAttack(&target);
    // The attack is dropped silently and the earlier approach stays current.
    services.GiveOrder(&first, icAIServices::Attack, &attack);
    EXPECT_STREQ(PilotOf(first).CurrentOrder()->Name().CString(), "ScriptedApproach");

    // Purge takes no target data, hence the null. It removes the orders and gives none in their
    // place.
    services.GiveOrder(&group, icAIServices::Purge, nullptr);
    EXPECT_EQ(PilotOf(first).CurrentOrder(), nullptr);
    EXPECT_TRUE(services.IsOrderComplete(&group));
    // The group is a local and goes away before the ships of the fixture, so its members are taken
    // out first.
    for (FiSim* sim : std::initializer_list<FiSim*>{&first, &second, &player, &empty, &rock})
        group.RemoveSim(sim);
}

TEST_F(AIServicesTest, AStopInsideABodyIsMovedClearOfIt) {
    icShip& ship = SpawnShip();
    icShip& target = SpawnShip({0, 0, 10000});
    iiSim& rock = SpawnRock({0, 0, 8600});
    rock.SetRadius(500);
    float radius = 1500;  // stops at 8500, inside the rock
    icAIServices::CorrectForRadius(ship, target, radius);
    // The stop at 8500 is 100 from the rock's centre at 8600, well within its radius of 500. The
    // new radius comes from the sizes of rock and ship plus a margin of 10, and no longer from the
    // 1500 asked for.
    EXPECT_GT(radius, rock.BoundsRadius());
    EXPECT_FLOAT_EQ(radius, icAITarget::AvoidanceFunction(rock.BoundsRadius(), ship.BoundsRadius()) + 10);

    float clear = 100;  // stops at 9900, well away from it
    // The stop at 9900 is 1300 from the rock's centre, so the radius must come back untouched.
    icAIServices::CorrectForRadius(ship, target, clear);
    EXPECT_EQ(clear, 100);
}

TEST_F(AIServicesTest, NamesOnThePanelSayWhatTheObjectIs) {
    icShip& ship = SpawnShip();
    EXPECT_STREQ(icAIPilot::ResolveName(nullptr, true).CString(), "[Undefined]");
    EXPECT_STREQ(icAIPilot::ResolveName(&ship, true).CString(), "(null)");
    const FcString full = icAIPilot::ResolveName(&ship, false);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(std::string(full.CString()).rfind("(icShip) ", 0), 0u) << full.CString();
    EXPECT_NE(std::string(full.CString()).find("IFF None, GRP: 0x0"), std::string::npos) << full.CString();

    FcGroup group;
    group.AddSim(&ship);
    group.AddSim(&SpawnShip({0, 0, 100}, false));
    // Each member's name is followed by a bar, the last one too. The short form keeps the group's
    // ID and leaves the members out.
    EXPECT_STREQ(icAIPilot::ResolveName(&group, false).CString(),
                 FcString::Formatted("(FcGroup) [ID 0x%X] : (null)|(null)|", group.ID()).CString());
    EXPECT_STREQ(icAIPilot::ResolveName(&group, true).CString(),
                 FcString::Formatted("(FcGroup) [ID 0x%X] : ", group.ID()).CString());
    // The index is written 0u because a plain 0 could also be read as a null sim pointer.
    while (group.SimCount() > 0)
        group.RemoveSim(0u);
}
