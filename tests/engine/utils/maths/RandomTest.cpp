/*
 * Checks two sources of random numbers: FcRandom objects, each with its own sequence, and the
 * shared FnRandom. Most tests seed a generator, note its raw draws, then seed it again and compare
 * a shaped value with one worked out from those draws. The number and order of draws are therefore
 * part of what is checked, and changing either alters every later value from the same seed.
 */
#include "engine/utils/maths/Random.h"
#include "tests/support/Maths.h"

namespace {

// The first draws from this seed, worked out apart from the engine.
constexpr uint32_t kSeed = 0x12345678;
constexpr float kDraws[] = {0.705649958f, 0.898477102f, 0.98782887f};

TEST(RandomTest, SeedFixesTheSequence) {
    FcRandom random;
    EXPECT_FLOAT_EQ(random.Float(), 0.569650153f);
    random.SetSeed(kSeed);
    for (const float draw : kDraws)
        EXPECT_FLOAT_EQ(random.Float(), draw);
}

TEST(RandomTest, IntRoundsToTheNearest) {
    FcRandom random(kSeed);
    // The first draw gives -5 + 15 * 0.70565 = 5.58, which rounds to 6. Both limits can occur, but
    // each gathers only half the share of a value between them.
    for (const int32_t expected : {6, 8, 10, -3, 2, 2, 8, 9, 1, 6, -5, 10})
        EXPECT_EQ(random.Int(-5, 10), expected);
}

TEST(RandomTest, CompoundValuesTakeTheirDrawsInOrder) {
    const auto [first, second, third] = kDraws;
    EXPECT_FLOAT_EQ(FcRandom(kSeed).Float(10, 20), 10 + 10 * first);
    // The first draw becomes blue and the last red. C++ leaves the order of function arguments
    // open, so draws made inside a call would depend on the compiler.
    EXPECT_TRUE(IsNear(FcRandom(kSeed).Colour(), {third, second, first}));
    // The small addition to y keeps three draws of 0.5 from giving a zero vector, and the
    // tolerance below is tight enough to notice it.
    const FcVector direction(2 * first - 1, 2 * second - 1 + 1e-5f, 2 * third - 1);
    EXPECT_TRUE(IsNear(FcRandom(kSeed).UnitVector(), direction.Normalised(), 1e-6f));
}

TEST(SharedRandomTest, DrawsSpanTheWholeRange) {
    FnRandom::SetSeed(1);
    std::vector<float> draws(300'000);
    // Between accepts its limits in either order, and both must turn up exactly, hence the many
    // draws.
    std::ranges::generate(draws, [] { return FnRandom::Between(5, -3); });
    EXPECT_EQ(std::ranges::min(draws), -3);
    EXPECT_EQ(std::ranges::max(draws), 5);
}

TEST(SharedRandomTest, EqualLimitsTakeNoDraw) {
    FnRandom::SetSeed(7);
    const int32_t first = FnRandom::Draw();

    FnRandom::SetSeed(7);
    EXPECT_EQ(FnRandom::Between(3, 3), 3);
    EXPECT_EQ(FnRandom::Uniform(3, 3), 3);
    EXPECT_EQ(FnRandom::ConeVector(0), FcVector::AxisZ());
    // The calls above left the sequence where it was, so this is still the first draw after the
    // seed.
    EXPECT_EQ(FnRandom::Draw(), first);
}

TEST(SharedRandomTest, UniformBlendsItsLimitsInTheirOrderByTheQuotientOfOneDraw) {
    // Over this many seeds some draws' quotients lie a bit away from their products with the reciprocal.
    for (uint32_t seed = 0; seed < 400; ++seed) {
        FnRandom::SetSeed(seed);
        const float quotient = float(FnRandom::Draw()) / float(FnRandom::kLargestDraw);
        const int32_t next = FnRandom::Draw();

        FnRandom::SetSeed(seed);
        // The comparison is exact, so the division and this form of the blend must stay. The
        // limits aren't sorted: a quotient of 0 gives 5 and a quotient of 1 gives -3.
        EXPECT_EQ(FnRandom::Uniform(5, -3), 5 * (1 - quotient) + -3 * quotient) << seed;
        // Had Uniform taken more or less than one draw, the sequence would be out of step here.
        EXPECT_EQ(FnRandom::Draw(), next);
        FnRandom::SetSeed(seed);
        EXPECT_EQ(FnRandom::Uniform(0, 1), quotient) << seed;
    }
}

TEST(SharedRandomTest, ShapedValuesFollowTheirDraws) {
    for (uint32_t seed = 0; seed < 10'000; seed += 500) {
        // This pass notes the draws in the order in which the shaped calls below use them: one for
        // the weighted value, two for the cone, then those of the direction.
        FnRandom::SetSeed(seed);
        const float draw = FnRandom::Fraction();
        const float heading = FnRandom::Between(-1, 1);
        const float pitch = FnRandom::Between(-1, 1);
        const FcVector direction = FnRandom::UnitVector();

        FnRandom::SetSeed(seed);
        // A draw of 0.25 gives 2 * 0.0625 = 0.125 and so 11.25, where an even spread would give
        // 12.5.
        const float eased = draw < 0.5f ? 2 * FSquare(draw) : 1 - 2 * FSquare(1 - draw);
        EXPECT_NEAR(FnRandom::CentreWeighted(10, 20), 10 + 10 * eased, 1e-5f);
        EXPECT_TRUE(IsNear(FnRandom::ConeVector(1), {std::sin(heading) * std::cos(pitch), -std::sin(pitch),
                                                     std::cos(heading) * std::cos(pitch)}));
        EXPECT_TRUE(IsNear(FnRandom::Orientation().Forward(), direction));
    }
}

}  // namespace
