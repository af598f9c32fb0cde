/*
 * Evaluates channel expressions against a node with known channel values and checks the parsing,
 * the rate limits, the noise and what copies share. An expression averages its channels, and flags
 * after a '?' shape each term or the result. The fixture runs one frame of 100 ms first, because
 * rates are per second: s(3) allows a change of 0.3 for each Evaluate.
 */
#include <gtest/gtest.h>

#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Random.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

class ChannelEvaluatorTest : public testing::Test {
protected:
    ChannelEvaluatorTest() {
        m_clock.StartTimers(100ms);
        m_clock.RunFrames(1, 100ms);
        m_node.AddChannel("a", 0.8f);
        m_node.AddChannel("b", -0.4f);
        m_node.AddChannel("big", -3);
        m_node.AddChannel("+", 0.5f);
    }

    SteppedClock m_clock;
    FcSceneNode m_node;
};

// Each evaluator is new and starts from 0, so a rate limit shows at once. An absent channel still
// counts in the mean: "big?- absent" is (1 + 0) / 2. The flag 'a' does not cap its term: "big?a b"
// is (3 - 0.4) / 2 = 1.3, and only the result is held to 1. In "b?s(1) b" the limit acts on the
// mean of -0.2, not on one term.
TEST_F(ChannelEvaluatorTest, FirstFrameOfAnExpression) {
    const std::pair<const char*, float> cases[] = {
        {"A", 0.8f},
        {"absent", 0},
        {"", 0},
        {"  a   b ", 0.2f},
        {"b?-", 0.4f},
        {"b?+", 0},
        {"a?-", 0},
        {"b?+-", 0.2f},
        {"b?a", 0.4f},
        {"b?xa?", 0.4f},
        {"big", -1},
        {"big?- absent", 0.5f},
        {"big?a b", 1},
        {"?+", 0.5f},
        {"a?", 0},
        {"a?s(3)", 0},
        {"a?+s(2)", 0.2f},
        {"b?s(1) b", -0.1f},
        {"a?+s(4)s(1)", 0.4f},
        {"a?+s(-5)", 0},
        {"a?+s(9", 0},
        {"a?j-+", 0.8f},
        {"a?j(x)", 0.8f},
        {"absent?j(1)", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_NEAR(FcChannelEvaluator(text).Evaluate(&m_node), value, 1e-6f) << text;
}

TEST_F(ChannelEvaluatorTest, SlewLimitsBothWaysAndDecayOnlyTheFall) {
    FcChannelEvaluator slewed("a?+s(3)");
    FcChannelEvaluator decaying("a?o(3)");
    const struct {
        float channel, slewed, decaying;
    } frames[] = {{0.8f, 0.3f, 0.8f}, {0.8f, 0.6f, 0.8f}, {0.8f, 0.8f, 0.8f},
                  {0.1f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}};
    // The clock stands still in this loop; each Evaluate takes another step of the same 100 ms.
    // After the fall to 0.1 both go 0.5, 0.2 and then stop at the target.
    for (const auto& frame : frames) {
        m_node.SetChannelValue("a", frame.channel);
        EXPECT_NEAR(slewed.Evaluate(&m_node), frame.slewed, 1e-6f);
        EXPECT_NEAR(decaying.Evaluate(&m_node), frame.decaying, 1e-6f);
    }
}

TEST_F(ChannelEvaluatorTest, JitterAddsOneDrawOfNoise) {
    FnRandom::SetSeed(5);
    const float noise = 2.0f * FnRandom::Draw() / FnRandom::kLargestDraw - 1;
    // Seeding again replays the draw that the expected noise was made from, so Evaluate must take
    // its noise from the first draw.
    FnRandom::SetSeed(5);
    EXPECT_NEAR(FcChannelEvaluator("a?j(0.1)").Evaluate(&m_node), 0.8f + 0.1f * noise, 1e-6f);

    // Seed 170 draws 593, whose noise is 2 x 593 / 32767 - 1 = -0.963805 to the last bit.
    FnRandom::SetSeed(170);
    EXPECT_EQ(FcChannelEvaluator("a?j(1)").Evaluate(&m_node), -0.163805008f);
}

TEST_F(ChannelEvaluatorTest, ExpressionsAreSharedAndValuesAreNot) {
    EXPECT_EQ(FcChannelEvaluator::Parse("a b"), FcChannelEvaluator::Parse("a b"));
    // Parse tells the cases apart, although an evaluator finds the same channel for either and
    // describes itself in lower case.
    EXPECT_NE(FcChannelEvaluator::Parse("a b"), FcChannelEvaluator::Parse("A b"));

    FcChannelEvaluator original("A?+s(1)");
    original.Evaluate(&m_node);
    original.Evaluate(&m_node);
    FcChannelEvaluator copy(original);
    EXPECT_EQ(copy.ChannelDescription(), "a?+s(1)");
    // The copy starts again from 0. Had it taken over the value 0.2, this step would give 0.3.
    EXPECT_NEAR(copy.Evaluate(&m_node), 0.1f, 1e-6f);
    EXPECT_NEAR(original.Value(), 0.2f, 1e-6f);
    EXPECT_EQ(FcChannelEvaluator().Evaluate(&m_node), 0);
}

TEST_F(ChannelEvaluatorTest, KeepsItsValueWhenItsArrayGrows) {
    FcArray<FcChannelEvaluator> evaluators;
    evaluators[0].SetChannel("a?+s(1)");
    evaluators[0].Evaluate(&m_node);
    // Growing must move the running value along with the element, unlike the copy in the test
    // above, which starts from 0.
    evaluators.SetSize(100);
    EXPECT_NEAR(evaluators[0].Value(), 0.1f, 1e-6f);
}

}  // namespace
