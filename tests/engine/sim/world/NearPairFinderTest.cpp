#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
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
    double reach = INFINITY;
    bool listens = true;
};

/// How far off the cube is concerned with anything, as the finder is told to take it.
double ReachOf(const Cube& cube) {
    return std::isnan(cube.reach) ? INFINITY : std::max(cube.reach, cube.half_width);
}

using Pairs = std::vector<std::tuple<uint32_t, uint32_t>>;

/// The pairs, found by looking at every pair of cubes in turn.
Pairs EveryPair(const std::vector<Cube>& cubes) {
    Pairs pairs;
    for (uint32_t i = 0; i < cubes.size(); ++i) {
        for (uint32_t j = i + 1; j < cubes.size(); ++j) {
            const Cube& a = cubes[i];
            const Cube& b = cubes[j];
            const double across = a.listens || b.listens ? 2 * std::min(a.margin, b.margin) : 0;
            const double near = a.half_width + b.half_width + across;
            const double reach = std::min(near, ReachOf(a) + ReachOf(b));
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
        finder.Add(i, cubes[i].centre, cubes[i].half_width, cubes[i].mask, cubes[i].margin, cubes[i].reach,
                   cubes[i].listens);
    Pairs pairs;
    for (const FcNearPairFinder::sPair& pair : finder.FindPairs())
        pairs.emplace_back(pair.first, pair.second);
    return pairs;
}

}  // namespace

TEST(NearPairFinderTest, ItFindsWhatEveryPairWouldShowWhateverTheMixOfMarginsMasksAndReaches) {
    FcRandom random(7);
    FcNearPairFinder finder;
    // Crowds that all have margins, that have none, and every mix between, so that either half of the tree may
    // be empty, with and without reaches short of the margins; whole numbers put many pairs exactly at a limit.
    for (const bool reaching : {false, true}) {
        for (const int with_margin : {0, 1, 3, 10}) {
            std::vector<Cube> cubes;
            for (int i = 0; i < 400; ++i) {
                Cube& cube = cubes.emplace_back();
                for (const int axis : {0, 1, 2})
                    cube.centre[axis] = 1e6 + random.Int(-20, 20);
                cube.half_width = random.Int(0, 5);
                cube.mask = i % 4 == 0 ? 2 : i % 9 == 0 ? 3 : 0;
                cube.margin = random.Int(0, 9) < with_margin ? random.Int(1, 6) : 0;
                // Some short of the half width, which counts as the half width, and some without an end; and some
                // that do not listen.
                if (reaching && i % 5 != 0)
                    cube.reach = random.Int(-1, 9);
                cube.listens = !reaching || i % 3 != 0;
            }
            const Pairs expected = EveryPair(cubes);
            EXPECT_GT(expected.size(), 800u);
            EXPECT_EQ(Found(finder, cubes), expected) << with_margin << " " << reaching;
        }
    }
}

TEST(NearPairFinderTest, CubesWithMarginsPairOnlyWithinTheirTwoReachesAndWhenOneListens) {
    // Two cubes of half widths 1 and 2 and margins of 100, the second on the first's right at that distance.
    struct sCase {
        double left_reach, right_reach, distance;
        bool paired;
        bool left_listens = true, right_listens = true;
    };
    const sCase cases[] = {
        {INFINITY, INFINITY, 203, true, false, true},
        {INFINITY, INFINITY, 203, false, false, false},  // neither listens, so they must touch
        {INFINITY, INFINITY, 3, true, false, false},
        {INFINITY, INFINITY, 3.5, false, false, false},
        {10, 15, 25, true},
        {10, 15, std::nextafter(25.0, 26.0), false},
        {10, INFINITY, 203, true},  // the margins still bound it
        {10, INFINITY, 203.5, false},
        {0, 0, 3, true},  // a reach short of the half width is the half width
        {0, 0, 3.5, false},
        {NAN, 0, 150, true},  // one that is not a number bounds nothing
        {10, 15, -25, true},
        {10, 15, -25.5, false},
    };
    FcNearPairFinder finder;
    for (const sCase& c : cases) {
        const std::vector<Cube> cubes = {{{0, 0, 0}, 1, 0, 100, c.left_reach, c.left_listens},
                                         {{c.distance, 0, 0}, 2, 0, 100, c.right_reach, c.right_listens}};
        EXPECT_EQ(Found(finder, cubes).size(), c.paired ? 1u : 0u) << c.distance;
    }
}

TEST(NearPairFinderTest, ACrowdFindsWhatItMeetsAmongOthersOfEverySize) {
    // A crowd of shots (bit 2) among ships, with some others so large that they cover much of the crowd, one of no
    // end of size, and in some cases shots far off or with margins, which the crowd's search must handle too.
    // Whole numbers put many pairs exactly at a limit, and many shots on the edges of what they search.
    struct sCase {
        const char* name;
        int large;              ///< Others of several hundred metres.
        bool boundless;         ///< An other of infinite size.
        double far_off;         ///< Where one shot lies, if not 0.
        int shots_with_margin;  ///< Out of ten.
    };
    const sCase cases[] = {
        {"ships", 0, false, 0, 0},
        {"a few large", 3, true, 0, 0},
        {"many large", 12, false, 0, 0},
        {"one shot far off", 2, false, 1e12, 0},
        {"shots with margins", 2, true, 0, 3},
    };
    FcRandom random(11);
    FcNearPairFinder finder;
    for (const sCase& test : cases) {
        std::vector<Cube> cubes;
        for (int i = 0; i < 600; ++i) {
            Cube& cube = cubes.emplace_back();
            for (const int axis : {0, 1, 2})
                cube.centre[axis] = random.Int(-150, 150);
            const bool shot = i % 5 != 0;
            cube.mask = shot ? (i % 7 == 0 ? 6 : 2) : 0;
            cube.half_width = shot ? random.Int(0, 6) : random.Int(5, 30);
            cube.margin =
                shot ? (random.Int(0, 9) < test.shots_with_margin ? random.Int(1, 20) : 0) : random.Int(0, 40);
        }
        for (int i = 0; i < test.large; ++i)
            cubes[size_t(5 * i)].half_width = random.Int(150, 400);
        if (test.boundless)
            cubes[5].half_width = INFINITY;
        if (test.far_off != 0)
            cubes[1].centre = {test.far_off, 0, 0};
        const Pairs expected = EveryPair(cubes);
        EXPECT_GT(expected.size(), 300u) << test.name;
        EXPECT_EQ(Found(finder, cubes), expected) << test.name;
    }
}

TEST(NearPairFinderTest, ACrowdFindsWhatEveryPairWouldAtTheGridsLimits) {
    // Shots (bit 2) and ships in clusters. Clusters far apart spread the crowd over more cells than 32 bits number,
    // one cluster alone makes a grid of one cell; whole numbers put cubes on the cells' borders, and sizes of -0 and
    // 0, with shapes that take turns, try the table of shapes that the cubes share.
    struct sCase {
        const char* name;
        double cluster_spacing;  ///< Between the centres of neighbouring clusters.
        int clusters;            ///< On each axis.
        int sizes;               ///< The shots' half widths are whole numbers below this.
    };
    const sCase cases[] = {
        {"cells beyond 32 bits", 3e4, 3, 3},
        {"one cell", 0, 1, 2},
        {"negative, on borders", -1e5, 2, 6},
        {"more shapes than the table holds", 50, 3, 90},
    };
    FcRandom random(5);
    FcNearPairFinder finder;
    for (const sCase& test : cases) {
        std::vector<Cube> cubes;
        for (int i = 0; i < 900; ++i) {
            Cube& cube = cubes.emplace_back();
            for (const int axis : {0, 1, 2})
                cube.centre[axis] = test.cluster_spacing * random.Int(0, test.clusters - 1) + random.Int(-8, 8);
            const bool shot = i % 4 != 0;
            cube.mask = shot ? 2 : 0;
            cube.half_width = shot ? random.Int(0, test.sizes - 1) : random.Int(1, 3);
            if (cube.half_width == 0 && i % 2 == 0)
                cube.half_width = -0.0;
        }
        const Pairs expected = EveryPair(cubes);
        EXPECT_GT(expected.size(), 300u) << test.name;
        EXPECT_EQ(Found(finder, cubes), expected) << test.name;
    }
}

TEST(NearPairFinderTest, TwoCubesPairAmongManyAsTheyWouldAlone) {
    // Fractions and far coordinates, so that many pairs lie at a limit that rounding decides: whether two pair must
    // not hang on where the others put them in the tree, nor on which of them is in the crowd.
    FcRandom random(3);
    FcNearPairFinder finder;
    for (int round = 0; round < 24; ++round) {
        const double scale = std::array{0.03, 0.0005, 0.1, 1e-7}[size_t(round / 2 % 4)];
        const double shift = round >= 16 ? 1e9 : (round % 2 ? 0.125 : 0.0);
        std::vector<Cube> cubes;
        for (int i = 0; i < 150; ++i) {
            Cube& cube = cubes.emplace_back();
            for (const int axis : {0, 1, 2})
                cube.centre[axis] = shift + scale * random.Int(-20, 20);
            const int kind = random.Int(0, 9);
            cube.mask = kind < 6 ? (kind == 0 ? 3 : 1) : (kind == 6 ? 2 : 0);
            cube.half_width = scale * 0.5 * random.Int(-1, 8);
            cube.margin = random.Int(0, 4) == 0 ? scale * random.Int(0, 5) : 0;
            if (random.Int(0, 2) == 0)
                cube.reach = scale * random.Int(0, 12);
            cube.listens = random.Int(0, 3) != 0;
        }
        Pairs alone;
        for (uint32_t i = 0; i < cubes.size(); ++i) {
            for (uint32_t j = i + 1; j < cubes.size(); ++j) {
                if (!Found(finder, {cubes[i], cubes[j]}).empty())
                    alone.emplace_back(i, j);
            }
        }
        EXPECT_EQ(Found(finder, cubes), alone) << round;
    }
}

TEST(NearPairFinderTest, ACubeOfNoSizeAtAllPairsNotEvenWithOneOfNoEnd) {
    FcNearPairFinder finder;
    const std::vector<Cube> cubes = {{{0, 0, 0}, INFINITY}, {{0, 0, 0}, -INFINITY}};
    EXPECT_TRUE(Found(finder, cubes).empty());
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
