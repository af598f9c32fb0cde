#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sim/world/NearPairFinder.h"
#include "engine/utils/maths/Random.h"

namespace {

struct sCube {
    FcDoubleVector centre;
    double half_width = 0;
    uint32_t mask = 0;
};

/// Every pair looked at, as the finder must answer.
std::vector<std::pair<uint32_t, uint32_t>> PairsByHand(const std::vector<sCube>& cubes) {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (uint32_t a = 0; a < cubes.size(); ++a)
        for (uint32_t b = a + 1; b < cubes.size(); ++b) {
            const FcDoubleVector apart = cubes[a].centre - cubes[b].centre;
            const double reach = cubes[a].half_width + cubes[b].half_width;
            if ((cubes[a].mask & cubes[b].mask) == 0 && std::abs(apart.x) <= reach && std::abs(apart.y) <= reach &&
                std::abs(apart.z) <= reach)
                pairs.emplace_back(a, b);
        }
    return pairs;
}

TEST(NearPairFinderTest, ACrowdSharingAMaskBitPairsOnlyWithTheOthersAndEveryPairIsFoundInOrder) {
    // Mostly shots (bit 2), some with a second bit, a few ships (no mask) and a few of another kind (bit 4) that
    // the shots may meet.
    FcRandom random(7);
    const uint32_t masks[] = {2, 2, 2, 2, 6, 0, 4};
    std::vector<sCube> cubes;
    for (int i = 0; i < 600; ++i) {
        const uint32_t mask = masks[random.Int(0, 6)];
        cubes.push_back({{random.Float(-200, 200), random.Float(-200, 200), random.Float(-200, 200)},
                         mask == 0 ? random.Float(10, 60) : random.Float(0, 8),
                         mask});
    }
    FcNearPairFinder finder;
    for (uint32_t i = 0; i < cubes.size(); ++i)
        finder.Add(i, cubes[i].centre, cubes[i].half_width, cubes[i].mask);
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (const FcNearPairFinder::sPair& pair : finder.FindPairs())
        found.emplace_back(pair.first, pair.second);
    const auto expected = PairsByHand(cubes);
    EXPECT_GT(expected.size(), 100u);
    EXPECT_EQ(found, expected);
}

TEST(NearPairFinderTest, CubesThatAllShareABitPairWithNothing) {
    FcNearPairFinder finder;
    finder.Add(0, {0, 0, 0}, 10, 2);
    finder.Add(1, {1, 0, 0}, 10, 2);
    EXPECT_TRUE(finder.FindPairs().empty());
    finder.Clear();
    finder.Add(0, {0, 0, 0}, 10, 2);
    finder.Add(1, {1, 0, 0}, 10, 4);
    finder.Add(2, {2, 0, 0}, 10, 2);
    ASSERT_EQ(finder.FindPairs().size(), 2u);
    EXPECT_EQ(finder.FindPairs()[0].second, 1u);
}

}  // namespace
