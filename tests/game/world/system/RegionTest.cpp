/*
 * Checks which sims a region takes in and what it does to ships inside it. Entering, and leaving
 * by flying out, are noticed when the system ticks, while removing a region or leaving the system
 * lets its occupants go without a tick. The system deletes the regions it still holds when it
 * becomes inactive, so a test that keeps one on the stack must remove it first.
 */
#include <string>

#include <gtest/gtest.h>

#include "game/world/system/PlayerShip.h"
#include "game/world/system/Region.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/ShipFixture.h"

namespace {

/// A region that notes who crosses it, in a system where a fighter flies.
class RegionTest : public ShipFixture {
protected:
    class NotingRegion : public iiRegion {
    public:
        NotingRegion(std::string name, std::string& log)
            : iiRegion({0, 0, 0}, 1000), m_name(std::move(name)), m_log(log) {}
        void OnSimEnter(iiThrusterSim&) override { m_log += m_name + "+"; }
        void OnSimLeave(iiThrusterSim&) override { m_log += m_name + "-"; }

    private:
        std::string m_name;
        std::string& m_log;
    };

    RegionTest() {
        world = std::make_unique<icSolarSystem>();
        world->SetAsActiveWorld();
        world->Start();
    }
    // The player pointer is global and would otherwise outlast the ship and reach the next test.
    ~RegionTest() override { icPlayerShip::Set(nullptr); }

    icSolarSystem& System() { return static_cast<icSolarSystem&>(*world); }
    void Tick() {
        clock.RunFrames(1, kFrame);
        world->Tick();
    }

    // The world is inherited and so outlives this string. Regions that write here must be out of
    // the system before the test ends.
    std::string log;
};

TEST_F(RegionTest, SurfaceCountsAsInside) {
    // The last point is 40 off on two axes, which puts it 56.6 from the centre, beyond the radius
    // of 50.
    const icLDSIRegion region({100, 0, 0}, 50);
    EXPECT_TRUE(region.IsInside({150, 0, 0}));
    EXPECT_TRUE(region.IsInside({100, 0, -50}));
    EXPECT_FALSE(region.IsInside({150.01, 0, 0}));
    EXPECT_FALSE(region.IsInside({140, 40, 0}));  // within the box, outside the sphere
}

TEST_F(RegionTest, ShipInsideAnInhibitionRegionCannotTravelFasterThanLight) {
    icShip& ship = SpawnShip("ini:/ships/fighter", {10, 0, 0});
    icLDSIRegion region({0, 0, 0}, 100);
    System().AddRegion(region);
    EXPECT_EQ(region.World(), &System());
    Tick();
    EXPECT_TRUE(ship.IsLDSInhibited());
    EXPECT_EQ(region.Sims().Count(), 1u);
    ship.SetPosition({500, 0, 0});
    Tick();
    EXPECT_FALSE(ship.IsLDSInhibited());
    EXPECT_EQ(region.Sims().Count(), 0u);
    System().RemoveRegion(region);
}

TEST_F(RegionTest, TrafficControlLimitsSpeedUntilTheShipLeaves) {
    icShip& ship = SpawnShip();
    icTrafficControlRegion region({0, 0, 0}, 100, 40);
    System().AddRegion(region);
    Tick();
    EXPECT_TRUE(ship.IsSpeedLimited());
    EXPECT_EQ(ship.SpeedLimit(), 40);
    EXPECT_TRUE(ship.IsLDSInhibited());
    // Taking the region away lets everyone inside go.
    System().RemoveRegion(region);
    EXPECT_FALSE(ship.IsSpeedLimited());
    EXPECT_FALSE(ship.IsLDSInhibited());
    EXPECT_EQ(region.World(), nullptr);
}

TEST_F(RegionTest, OnlyThrustingSimsEnter) {
    // This plain sim sits at the centre of the region, so only its lack of thrusters keeps it out.
    Spawn({});
    NotingRegion region("r", log);
    System().AddRegion(region);
    Tick();
    EXPECT_EQ(log, "");
    System().RemoveRegion(region);
}

TEST_F(RegionTest, RegionsTakeTurnsButThePlayerIsCheckedAgainstEveryOneEachFrame) {
    SpawnShip();
    auto* a = new NotingRegion("a", log);
    auto* b = new NotingRegion("b", log);
    auto* c = new NotingRegion("c", log);
    for (iiRegion* region : {a, b, c})
        System().AddRegion(*region);
    for (int frame = 0; frame < 3; ++frame)
        Tick();
    // One region is checked in each frame for an ordinary ship, and the first turn goes to b, not
    // a.
    EXPECT_EQ(log, "b+c+a+");

    log.clear();
    icShip& player = SpawnShip("ini:/ships/fighter", {1e6, 0, 0});
    icPlayerShip::Set(&player);
    player.SetPosition({0, 0, 0});
    Tick();
    // The first ship is already inside all three, so these entries are the player's alone, made in
    // a single frame.
    EXPECT_EQ(log, "a+b+c+");
    // Leaving the system deletes its regions, and everyone leaves them first.
    log.clear();
    System().OnBecomeInactive();
    EXPECT_EQ(System().Regions().Count(), 0u);
    EXPECT_EQ(log, "a-a-b-b-c-c-");
}

}  // namespace
