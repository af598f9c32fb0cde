#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/sims/weapons/TargetGrid.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class TargetGridTest : public WeaponFixture {
protected:
    std::vector<uint32_t> Near(const FcDoubleVector& origin, float radius) {
        std::vector<iiSim*> sims;
        icTargetGrid::Near(*world, origin, radius, sims);
        std::vector<uint32_t> ids;
        for (const iiSim* sim : sims)
            ids.push_back(sim->ID());
        return ids;
    }

    /// What a walk of the whole world finds within the reach of a search, in world order.
    std::vector<uint32_t> Walk(const FcDoubleVector& origin, float radius) {
        const double reach =
            double(std::abs(radius)) * (1 + icTargetGrid::kRoundingSlack) + icTargetGrid::kMotionMargin;
        const double reach_squared = std::isinf(radius * radius) ? HUGE_VAL : reach * reach;
        std::vector<uint32_t> ids;
        for (const FiSim* sim : world->Sims()) {
            const FcDoubleVector d = sim->Position() - origin;
            if (FCast<iiSim>(sim) && d.x * d.x + d.y * d.y + d.z * d.z <= reach_squared)
                ids.push_back(sim->ID());
        }
        return ids;
    }
};

TEST_F(TargetGridTest, ASearchFindsTheSimsInReachInWorldOrderAndKeepsUpWithTheWorld) {
    icShip& far = SpawnShip("ini:/ships/bare", {0, 0, 90000});
    icShip& across = SpawnShip("ini:/ships/bare", {-45000, 0, 0});  // in another cell, within reach
    icShip& near = SpawnShip("ini:/ships/bare", {1000, 0, 0});
    EXPECT_EQ(Near({}, 50000), (std::vector<uint32_t>{across.ID(), near.ID()}));
    EXPECT_EQ(Near({}, 5000), (std::vector<uint32_t>{near.ID()}));
    EXPECT_EQ(Near({0, 0, 90000}, -100), (std::vector<uint32_t>{far.ID()}));  // a negative radius reaches as far

    // Within the frame, what moved a little is still found; a sim added or removed is seen at once.
    near.SetPosition({2000, 0, 0});
    EXPECT_EQ(Near({2000, 0, 0}, 10), (std::vector<uint32_t>{near.ID()}));
    icShip& added = SpawnShip("ini:/ships/bare", {1500, 0, 0});
    EXPECT_EQ(Near({}, 5000), (std::vector<uint32_t>{near.ID(), added.ID()}));
    world->RemoveSim(&added);
    EXPECT_EQ(Near({}, 5000), (std::vector<uint32_t>{near.ID()}));
    delete &added;

    // One deleted and another spawned within the frame: the search never hands back the one that went.
    icShip& gone = SpawnShip("ini:/ships/bare", {1200, 0, 0});
    EXPECT_EQ(Near({}, 5000), (std::vector<uint32_t>{near.ID(), gone.ID()}));
    const uint32_t gone_id = gone.ID();
    world->RemoveSim(&gone);
    delete &gone;
    icShip& come = SpawnShip("ini:/ships/bare", {1300, 0, 0});
    const std::vector<uint32_t> after = Near({}, 5000);
    EXPECT_EQ(std::count(after.begin(), after.end(), gone_id), 0);
    EXPECT_EQ(after, (std::vector<uint32_t>{near.ID(), come.ID()}));
    world->RemoveSim(&come);
    delete &come;

    // A new frame sees the world as it is now.
    far.SetPosition({100, 0, 0});
    Tick(1);
    EXPECT_EQ(Near({}, 5000), (std::vector<uint32_t>{far.ID(), near.ID()}));
}

TEST_F(TargetGridTest, SimsSwappedWithinAFrameAreSeenThoughTheCountAndBothEndsOfTheListAreAsTheyWere) {
    icShip& a = SpawnShip("ini:/ships/bare", {100, 0, 0});
    icShip& b = SpawnShip("ini:/ships/bare", {200, 0, 0});
    icShip& c = SpawnShip("ini:/ships/bare", {300, 0, 0});
    icShip& d = SpawnShip("ini:/ships/bare", {400, 0, 0});
    EXPECT_EQ(Near({}, 1000), (std::vector<uint32_t>{a.ID(), b.ID(), c.ID(), d.ID()}));

    // The last sim fills each slot left behind: b goes, then d leaves for a while, a newcomer comes, and d is back
    // at the end of the list.
    const uint32_t gone = b.ID();
    FiSim::Delete(&b);
    world->RemoveSim(&d);
    icShip& e = SpawnShip("ini:/ships/bare", {500, 0, 0});
    world->AddSim(&d);
    ASSERT_EQ(world->Sims().begin()[0], &a);
    ASSERT_EQ(world->Sims().end()[-1], &d);
    EXPECT_EQ(Near({}, 1000), (std::vector<uint32_t>{a.ID(), c.ID(), e.ID(), d.ID()}));
    EXPECT_EQ(FFind<FiSim>(gone), nullptr);
}

TEST_F(TargetGridTest, ASearchReadsTheSimsOfACubeOnBothSidesOfItAlongX) {
    // All in one cube, spawned out of their order along x; the reach is 5 km and the margin 2.5 km.
    icShip& ahead = SpawnShip("ini:/ships/bare", {27400, 0, 0});
    icShip& beyond = SpawnShip("ini:/ships/bare", {12400, 0, 0});
    icShip& behind = SpawnShip("ini:/ships/bare", {12600, 0, 0});
    icShip& aside = SpawnShip("ini:/ships/bare", {20000, 7400, 0});
    icShip& above = SpawnShip("ini:/ships/bare", {20000, 0, 7600});
    EXPECT_EQ(Near({20000, 0, 0}, 5000), (std::vector<uint32_t>{ahead.ID(), behind.ID(), aside.ID()}));
    EXPECT_EQ(Near({12500, 0, 0}, 10), (std::vector<uint32_t>{beyond.ID(), behind.ID()}));
    EXPECT_EQ(Near({20000, 0, 7600}, 0), (std::vector<uint32_t>{above.ID()}));
}

TEST_F(TargetGridTest, ASearchAmongManySimsFindsWhatAWalkOfTheWholeWorldFinds) {
    // Skirmishes a little further apart than a search reaches, many sims on one spot, and a line of sims each
    // twice as far out as the last, which no cut at the middle of a box divides evenly.
    FcRandom random(7);
    for (int skirmish = 0; skirmish < 12; ++skirmish) {
        const FcDoubleVector centre(skirmish % 3 * 30000.0, skirmish / 3 % 2 * 30000.0, skirmish / 6 * 30000.0);
        for (int i = 0; i < 15; ++i)
            SpawnShip("ini:/ships/bare", centre + FcDoubleVector(random.UnitVector() * random.Float(0, 1000)));
    }
    for (int i = 0; i < 20; ++i)
        SpawnShip("ini:/ships/bare", {-5000, -5000, -5000});
    for (int i = 0; i < 40; ++i)
        SpawnShip("ini:/ships/bare", {std::ldexp(1.0, i), -20000, 0});

    const struct {
        FcDoubleVector origin;
        float radius;
    } searches[] = {
        {{0, 0, 0}, 25000},              // one skirmish, and the crowd on one spot
        {{30000, 30000, 30000}, 20000},  // one skirmish among its neighbours
        {{15000, 15000, 15000}, 26000},  // the reach meets the edges of several skirmishes
        {{-5000, -5000, -5000}, 0},      // only the crowd
        {{0, -20000, 0}, 40000},         // the near end of the line, and what lies nearby
        {{5e11, -20000, 0}, 1e11f},      // far along the line
        {{0, 0, 0}, 1e13f},              // the whole world
        {{1e6, 1e6, 1e6}, 1000},         // nothing
        {{1e6, 1e6, 1e6}, HUGE_VALF},    // everything
    };
    for (const auto& search : searches) {
        SCOPED_TRACE(search.radius);
        const std::vector<uint32_t> walked = Walk(search.origin, search.radius);
        EXPECT_EQ(Near(search.origin, search.radius), walked);
    }
    EXPECT_EQ(Near({0, 0, 0}, 1e13f).size(), 12 * 15 + 20 + 40u);
}

TEST_F(TargetGridTest, ASearchFindsWhatTheCallersFloatDistancesPutWithinTheRadius) {
    // A float radius squared as a float: what a turret or a missile compares its candidates' distances with.
    const auto within = [](const FiSim& sim, float radius) {
        return FPositionSubtract(sim.Position(), {}).LengthSquared() <= radius * radius;
    };
    const float wide = 1e11f;
    icShip& edge = SpawnShip("ini:/ships/bare", {double(wide) + 4000, 0, 0});
    ASSERT_TRUE(within(edge, wide));
    EXPECT_EQ(Near({}, wide), (std::vector<uint32_t>{edge.ID()}));

    const float unbounded = 1e20f;
    icShip& beyond = SpawnShip("ini:/ships/bare", {0, 0, 1e30});
    ASSERT_TRUE(within(beyond, unbounded) && within(beyond, HUGE_VALF));
    EXPECT_EQ(Near({}, unbounded), (std::vector<uint32_t>{edge.ID(), beyond.ID()}));
    EXPECT_EQ(Near({}, HUGE_VALF), (std::vector<uint32_t>{edge.ID(), beyond.ID()}));
    EXPECT_TRUE(Near({}, std::nanf("")).empty());
}

}  // namespace
