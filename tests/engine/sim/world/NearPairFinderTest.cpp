#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sim/world/NearPairFinder.h"
#include "engine/utils/maths/Random.h"

namespace {

struct Cube {
    FcDoubleVector centre;
    double half_width = 0;
    uint32_t mask = 0;
    double margin = 0;
};

using Pairs = std::vector<std::tuple<uint32_t, uint32_t>>;

/// The pairs, found by looking at every pair of cubes in turn.
Pairs EveryPair(const std::vector<Cube>& cubes) {
    Pairs pairs;
    for (uint32_t i = 0; i < cubes.size(); ++i) {
        for (uint32_t j = i + 1; j < cubes.size(); ++j) {
            const Cube& a = cubes[i];
            const Cube& b = cubes[j];
            const double reach = a.half_width + b.half_width + 2 * std::min(a.margin, b.margin);
            const FcDoubleVector apart = a.centre - b.centre;
            if ((a.mask & b.mask) == 0 && std::abs(apart.x) <= reach && std::abs(apart.y) <= reach &&
                std::abs(apart.z) <= reach)
                pairs.emplace_back(i, j);
        }
    }
    return pairs;
}

Pairs Found(FcNearPairFinder& finder, const std::vector<Cube>& cubes) {
    finder.Clear();
    for (uint32_t i = 0; i < cubes.size(); ++i)
        finder.Add(i, cubes[i].centre, cubes[i].half_width, cubes[i].mask, cubes[i].margin);
    Pairs pairs;
    for (const FcNearPairFinder::sPair& pair : finder.FindPairs())
        pairs.emplace_back(pair.first, pair.second);
    return pairs;
}

}  // namespace

TEST(NearPairFinderTest, ItFindsWhatEveryPairWouldShowWhateverTheMixOfMarginsAndMasks) {
    FcRandom random(7);
    FcNearPairFinder finder;
    // Crowds that all have margins, that have none, and every mix between, so that either half of the tree may
    // be empty; whole numbers put many pairs exactly at a limit.
    for (const int with_margin : {0, 1, 3, 10}) {
        std::vector<Cube> cubes;
        for (int i = 0; i < 400; ++i) {
            Cube& cube = cubes.emplace_back();
            for (const int axis : {0, 1, 2})
                cube.centre[axis] = 1e6 + random.Int(-20, 20);
            cube.half_width = random.Int(0, 5);
            cube.mask = i % 4 == 0 ? 2 : i % 9 == 0 ? 3 : 0;
            cube.margin = random.Int(0, 9) < with_margin ? random.Int(1, 6) : 0;
        }
        const Pairs expected = EveryPair(cubes);
        EXPECT_GT(expected.size(), 800u);
        EXPECT_EQ(Found(finder, cubes), expected) << with_margin;
    }
}

TEST(NearPairFinderTest, CubesNowhereOrWithoutASizeOrMarginPairWithNothing) {
    FcNearPairFinder finder;
    const std::vector<Cube> cubes = {
        {{0, 0, 0}, 1},          {{1.5, 0, 0}, 1, 0, -4},  // a margin below nothing is none
        {{NAN, 0, 0}, 1},        {{0, 0, 0}, NAN},        {{0, 0, 0}, 1, 0, NAN}, {{INFINITY, 0, 0}, 1},
        {{0, 0, 0}, 0, 0, 20},   {{0, 30, 0}, 0, 0, 10},  // beyond the lesser margin of the two
        {{0, -35, 0}, 0, 0, 20},                          // within the margin that both have
    };
    const Pairs expected = {{0, 1}, {0, 6}, {6, 8}};
    EXPECT_EQ(Found(finder, cubes), expected);
    EXPECT_TRUE(Found(finder, {}).empty());
}
