#include <vector>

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

    // A new frame sees the world as it is now.
    far.SetPosition({100, 0, 0});
    Tick(1);
    EXPECT_EQ(Near({}, 5000), (std::vector<uint32_t>{far.ID(), near.ID()}));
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

}  // namespace
