/*
 * Checks the behaviour that ship systems share: how granted power, hit points, heat and switches
 * decide efficiency, and what repair, destruction, copying and the player's log do with that
 * state. A crew serves as the plain system in most tests. A test mounts it, fills or empties the
 * ship's pools, runs a tick and reads the result, since efficiency is worked out during the tick.
 * Tests that look at the log create it first and destroy it at the end.
 */
#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "game/career/Log.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/systems/AILDA.h"
#include "game/sims/systems/Autorepair.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/Capacitor.h"
#include "game/sims/systems/Crew.h"
#include "game/sims/systems/DockPort.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/systems/Sensor.h"
#include "tests/game/support/ShipSystems.h"

namespace {

class ShipSystemTest : public ShipSystemFixture {
protected:
    /// A ship whose pool holds exactly what is given, and one system drawing on it.
    float GrantAndRun(iiShipSystem& system, icShip& ship, float pool) {
        EmptyPools(ship);
        ship.AddPower(pool);
        system.Simulate(kTick);
        return system.Efficiency();
    }
};

// The demand is power * (0.25 + 0.75 * usage), so usage 0.5 asks for 62.5. Efficiency is the
// granted share of the demand, at most 1. A share of exactly a quarter, 6.25 of 25, already counts
// as under-powered and gives 0, while 6.5 of 25 still works at 0.26.
TEST_F(ShipSystemTest, TheGrantOfPowerDecidesHowWellASystemWorks) {
    struct sCase {
        float usage;
        float pool;
        bool under_powered;
        float efficiency;
    };
    // Power 100: at usage 0 a system still asks for 25, at usage 1 for all 100.
    const sCase cases[] = {
        {0, 25, false, 1},   {0, 1000, false, 1},     {1, 100, false, 1}, {1, 50, false, 0.5f},
        {0, 6.25f, true, 0}, {0, 6.5f, false, 0.26f}, {1, 0, true, 0},    {0.5f, 62.5f, false, 1},
    };
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship, "power = 100\n");
    for (const sCase& c : cases) {
        // The crew's own tick sets its usage to 0, so run the base tick.
        crew.SetUsage(c.usage);
        // What a row leaves in the pool would otherwise add to the grant of the next.
        EmptyPools(ship);
        ship.AddPower(c.pool);
        crew.iiShipSystem::Simulate(kTick);
        EXPECT_EQ(crew.Flags().IsSet(iiShipSystem::UnderPowered), c.under_powered) << c.usage << " " << c.pool;
        EXPECT_NEAR(crew.Efficiency(), c.efficiency, 1e-5) << c.usage << " " << c.pool;
        EXPECT_EQ(crew.IsWorking(), !c.under_powered);
    }
}

TEST_F(ShipSystemTest, ASystemMendsFromTheShipsRepairPoolUpToItsMaximum) {
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship, "hit_points = 100\nrepair_rate = 10\n");
    crew.InflictDamage(50, false);
    EXPECT_FLOAT_EQ(crew.HitPoints(), 50);

    EmptyPools(ship);
    // The system asks for 10 in this second and gets the 4 there are: 50 + 4 = 54, and 54 of 100
    // is the efficiency.
    ship.AddRepairRate(4);  // Less than the system asks for.
    crew.Simulate(1);
    EXPECT_FLOAT_EQ(crew.HitPoints(), 54);
    EXPECT_NEAR(crew.Efficiency(), 0.54f, 1e-6);

    // The pool now offers more than enough, so the system's own rate of 10 is the limit. It is
    // full in the fifth second, and the remaining ones show that it stops at its maximum.
    for (int second = 0; second < 10; ++second) {
        EmptyPools(ship);
        ship.AddRepairRate(100);
        crew.Simulate(1);
    }
    EXPECT_FLOAT_EQ(crew.HitPoints(), 100);
    EXPECT_FLOAT_EQ(crew.Efficiency(), 1);
}

TEST_F(ShipSystemTest, HitPointsBelowZeroStopASystemAndMayDestroyIt) {
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship, "hit_points = 10\n");
    auto& fragile = Mount<icCrew>(ship, "hit_points = 10\n");
    fragile.Flags().Set(iiShipSystem::DestroyBelowZero);

    crew.InflictDamage(30, false);
    fragile.InflictDamage(30, false);
    RunSystems(ship);

    // 10 - 30 would be -20, but hit points stop at the negative of the maximum.
    EXPECT_FLOAT_EQ(crew.HitPoints(), -10);
    EXPECT_TRUE(crew.Flags().IsSet(iiShipSystem::BelowZero));
    EXPECT_FALSE(crew.IsWorking());
    EXPECT_EQ(crew.Efficiency(), 0);
    EXPECT_FALSE(crew.IsDestroyed());

    EXPECT_TRUE(fragile.IsDestroyed());
    // A second tick must not bring a destroyed system back to work.
    RunSystems(ship);
    EXPECT_EQ(fragile.Efficiency(), 0);
    EXPECT_EQ(fragile.Usage(), 0);
}

TEST_F(ShipSystemTest, ADestroyedSystemThatShowsGoesUpWhereItSitsAndItsModelGoes) {
    icShip& ship = SpawnShip({100, 0, 0});
    ship.SetVelocity({0, 0, 50});
    auto& shown = Mount<icCrew>(ship, "hit_points = 10\n");
    // The offset from the ship's centre sets the system's world position apart from the ship's, so
    // an explosion at the wrong one of the two would show.
    shown.SetPosition({0, 5, 0});
    auto model = std::make_unique<FcSceneNode>();
    model->SetRadius(10);
    shown.AttachAvatar(std::move(model));
    // Mounted without an avatar, so its destruction has nothing to show.
    auto& unseen = Mount<icCrew>(ship, "hit_points = 10\n");
    for (iiShipSystem* system : {static_cast<iiShipSystem*>(&shown), static_cast<iiShipSystem*>(&unseen)}) {
        system->Flags().Set(iiShipSystem::DestroyBelowZero);
        system->InflictDamage(30, false);
    }
    RunSystems(ship);

    ASSERT_TRUE(shown.IsDestroyed());
    ASSERT_TRUE(unseen.IsDestroyed());
    EXPECT_EQ(shown.Avatar(), nullptr);
    int explosions = 0;
    for (const FiSim* sim : world->Sims()) {
        const auto* explosion = FCast<icExplosion>(sim);
        if (!explosion)
            continue;
        ++explosions;
        // Between a fifth and two fifths of the model's radius, drifting with the ship.
        EXPECT_GE(explosion->Radius(), 2.0f);
        EXPECT_LE(explosion->Radius(), 4.0f);
        EXPECT_EQ(explosion->Velocity(), ship.Velocity());
        EXPECT_EQ(explosion->Position(), shown.WorldPosition());
    }
    // One shown system makes two explosions; a count of four would mean that the unseen one went
    // up too.
    EXPECT_EQ(explosions, 2) << "only the system that shows goes up";
}

TEST_F(ShipSystemTest, ASystemWithNoMaximumCannotBeHurt) {
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship);
    crew.InflictDamage(1000, false);
    RunSystems(ship);
    // Without a hit_points value the maximum is 0. Hit points of 0 then mean neither damage nor an
    // efficiency of 0.
    EXPECT_EQ(crew.HitPoints(), 0);
    EXPECT_EQ(crew.Efficiency(), 1);

    auto& hurt = Mount<icCrew>(ship, "hit_points = 10\n");
    // With true as the second argument the damage leaves the hit points alone, even on a system
    // that can be hurt.
    hurt.InflictDamage(5, true);
    EXPECT_EQ(hurt.HitPoints(), 10);
}

TEST_F(ShipSystemTest, SystemsHeatTheShipAndAHotShipHoldsAllButTheReactorBack) {
    icShip& ship = SpawnShip();
    // No ramp-up time means full output in the first tick, so the crew's 10 are covered and heat
    // alone can hold it back later.
    auto& reactor = Mount<icReactor>(ship, "output_power = 1000\nramp_up_time = 0\n");
    auto& crew = Mount<icCrew>(ship, "heat_rate = 4\npower = 10\n");
    RunSystems(ship);
    // The reactor has no heat of its own here, so the pool's heat is the crew's at full power.
    EXPECT_FLOAT_EQ(ship.HeatRate(), 4);
    EXPECT_FLOAT_EQ(crew.Efficiency(), 1);

    ship.AddHeat(icShip::m_heat_damage_threshold);
    RunSystems(ship);
    EXPECT_FLOAT_EQ(crew.Efficiency(), iiShipSystem::kOverheatedEfficiency);
    // The reactor is exempt, so heat does not also cut the power that the other systems draw.
    EXPECT_FLOAT_EQ(reactor.Efficiency(), 1);
}

TEST_F(ShipSystemTest, OffAShipASystemHasAllThePowerItWantsAndNoRepair) {
    TestSim& missile = Spawn();
    auto& crew = Mount<icCrew>(missile, "hit_points = 10\npower = 50\nrepair_rate = 5\nheat_rate = 3\n");
    crew.InflictDamage(5, false);
    crew.Simulate(1);
    EXPECT_EQ(crew.Ship(), nullptr);
    // A repair rate of 5 would have filled the 5 missing points in this one second, but there is
    // no ship's pool to draw it from.
    EXPECT_FLOAT_EQ(crew.HitPoints(), 5);
    EXPECT_FLOAT_EQ(crew.Efficiency(), 0.5f);
    EXPECT_TRUE(crew.IsWorking());
}

TEST_F(ShipSystemTest, OnlySwitchableSystemsTurnOff) {
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship);
    crew.TurnOff();
    EXPECT_TRUE(crew.IsOn());

    auto& cpu = Mount<icCPU>(ship);
    // Without this, TurnOff would be ignored, as it was for the crew above.
    cpu.SetSwitchable(true);
    cpu.TurnOff();
    RunSystems(ship);
    EXPECT_FALSE(cpu.IsWorking());
    EXPECT_EQ(cpu.Efficiency(), 0);
    cpu.ResetOnOff();
    // The switch reaches the efficiency in the next tick, so each change is followed by one.
    RunSystems(ship);
    EXPECT_TRUE(cpu.IsWorking());
    EXPECT_EQ(cpu.Efficiency(), 1);
}

TEST_F(ShipSystemTest, AnEfficiencyBelowTheMinimumCountsAsNone) {
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship, "hit_points = 10\nminimum_efficiency = 0.5\n");
    crew.InflictDamage(6, false);
    RunSystems(ship);
    // 4 of 10 hit points make 0.4, under the minimum of 0.5. The efficiency drops to 0, yet the
    // system still counts as working.
    EXPECT_EQ(crew.Efficiency(), 0);
    EXPECT_TRUE(crew.IsWorking());
}

TEST_F(ShipSystemTest, ThePlayersSplitOfPowerWeighsEachTypeOfSystem) {
    iiShipSystem::SetTRIPosition(1, 0, 0);
    EXPECT_FLOAT_EQ(iiShipSystem::m_tri_weight[iiShipSystem::TRI_Propulsion], 1.5f);
    EXPECT_FLOAT_EQ(iiShipSystem::m_tri_weight[iiShipSystem::TRI_Weapons], 0.5f);
    EXPECT_FLOAT_EQ(iiShipSystem::m_tri_weight[iiShipSystem::TRI_Defence], 0.5f);
    EXPECT_FLOAT_EQ(iiShipSystem::m_tri_weight[iiShipSystem::TRI_None], 1);
    EXPECT_FLOAT_EQ(iiShipSystem::TRIPosition(iiShipSystem::TRI_Propulsion), 1);

    // An even third weighs 1. Below it the weight falls by 1.5 per unit of share, down to 0.5;
    // above it rises by 0.75 per unit, up to 1.5. So a share of 0.5 gives 1 + (0.5 - 1/3) * 0.75 =
    // 1.125, and 0.25 gives 0.5 + 0.25 * 1.5 = 0.875.
    iiShipSystem::SetTRIPosition(0.5f, 0.25f, 0.25f);
    EXPECT_FLOAT_EQ(iiShipSystem::m_tri_weight[iiShipSystem::TRI_Propulsion], 1.125f);
    EXPECT_FLOAT_EQ(iiShipSystem::m_tri_weight[iiShipSystem::TRI_Weapons], 0.875f);

    // Ships the player does not fly ignore the split.
    icShip& ship = SpawnShip();
    EXPECT_EQ(Mount<icCrew>(ship).TRIWeight(), 1);
}

TEST_F(ShipSystemTest, ThePlayerHearsOfHeavyDamageAndOfSystemsThatStopOrStart) {
    icLog::Create();
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship, "hit_points = 100\npower = 10\n");
    const auto logged = [] { return icLog::Instance()->HistoryCount(); };
    // Reads the entry at the count minus one, so the log must hold at least one.
    const auto last = [] { return icLog::Instance()->HistoryEntry(icLog::Instance()->HistoryCount() - 1).event; };

    crew.InflictDamage(30, false);
    EXPECT_EQ(logged(), 0);  // Not the player's.
    FlyAsPlayer(ship);
    crew.InflictDamage(25, false);
    EXPECT_EQ(logged(), 0);  // A quarter of the maximum is not yet heavy.
    // Just over a quarter of 100. The test goes by the size of the single hit and not by the sum,
    // which had passed a quarter long before.
    crew.InflictDamage(25.5f, false);
    EXPECT_EQ(logged(), 1);
    EXPECT_EQ(last(), icLog::E_SystemDamaged);

    // An empty pool shuts the crew down, since it asks for power. The same tick repeated below is
    // no change and adds no entry.
    EmptyPools(ship);
    crew.Simulate(kTick);
    EXPECT_EQ(last(), icLog::E_SystemShutdown);
    const icLog& log = *icLog::Instance();
    EXPECT_TRUE(log.HistoryEntry(log.HistoryCount() - 1).text.View().ends_with(crew.Name().View()));  // names it
    EmptyPools(ship);
    crew.Simulate(kTick);
    EXPECT_EQ(logged(), 2);  // Only the change is told.
    RunSystems(ship);
    EXPECT_EQ(last(), icLog::E_SystemWorking);
    EXPECT_EQ(logged(), 3);
    icLog::Destroy();
}

TEST_F(ShipSystemTest, ACopyKeepsTheTemplateButStartsAfresh) {
    icShip& ship = SpawnShip();
    auto& crew = Mount<icCrew>(ship, "hit_points = 10\npower = 20\ncargo_space = 3\npriority = 7\n");
    crew.SetUsage(0.5f);
    crew.SetTriedAndFailedToFire(true);
    EmptyPools(ship);
    // The original now has an efficiency of 0, a usage of 0.5 and a failed shot behind it, so a
    // copy that took over live state would show it.
    crew.iiShipSystem::Simulate(kTick);  // Draws nothing: under-powered.

    const auto copy = crew.Clone();
    const auto& system = static_cast<const iiShipSystem&>(*copy);
    EXPECT_EQ(system.MaxHitPoints(), 10);
    EXPECT_EQ(system.Power(), 20);
    EXPECT_EQ(system.CargoSpace(), 3);
    EXPECT_EQ(system.Priority(), 7);
    EXPECT_EQ(system.Efficiency(), 1);
    EXPECT_EQ(system.Usage(), 0);
    EXPECT_FALSE(system.TriedAndFailedToFireLastTick());
    EXPECT_EQ(system.Ship(), nullptr);
}

// Mounted without properties, these systems have maxima of 0. Any share worked out from one must
// not turn into infinity or a NaN, in the efficiency or in what is drawn.
TEST_F(ShipSystemTest, SystemsWithNoMaximaStillReportSensibly) {
    icShip& ship = SpawnShip();
    Mount<icReactor>(ship);
    Mount<icAutorepair>(ship);
    Mount<icCapacitor>(ship);
    Mount<icLDSDrive>(ship);
    Mount<icAILDA>(ship);
    Mount<icDockPort>(ship);
    Mount<icCPU>(ship);
    Mount<icSensor>(ship);
    RunSystems(ship, 3);

    // Drops earlier draws, so the ones checked below come from the debug display.
    Device().Clear();
    FcPoint<float> cursor{0, 0};
    for (uint32_t index = 0; index < ship.SubsimArray().Count(); ++index) {
        if (auto* system = FCast<iiShipSystem>(ship.SubsimArray()[index])) {
            // The cursor passes from one system to the next, so a bad coordinate would carry on to
            // the final check.
            system->DebugDisplay(nullptr, cursor);
            EXPECT_TRUE(std::isfinite(system->Efficiency())) << system->Name();
        }
    }
    for (const auto& draw : Draws()) {
        for (const auto& vertex : draw.vertices)
            EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y)) << vertex.x << " " << vertex.y;
    }
    EXPECT_TRUE(std::isfinite(cursor.x));
    // Without any draws the loop above would pass without checking a vertex.
    EXPECT_FALSE(Draws().empty());
}

}  // namespace
