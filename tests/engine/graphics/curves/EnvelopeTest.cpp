#include <gtest/gtest.h>

#include "engine/graphics/curves/Envelope.h"

namespace {

using enum FeExtendMode;

/// From 10 at time 100 to 20 at time 110.
FcEnvelope Ramp(FeExtendMode mode) {
    FcEnvelope envelope;
    envelope.AddKeyframe(110, 20, false);
    envelope.AddKeyframe(100, 10, false);
    envelope.SetExtendMode(mode);
    return envelope;
}

TEST(EnvelopeTest, ExtendsByItsMode) {
    const struct {
        float time, hold, repeat, oscillate;
    } cases[] = {
        {105, 15, 15, 15}, {110, 20, 20, 20}, {112, 20, 12, 18}, {120, 20, 20, 10},      {122, 20, 12, 12},
        {98, 10, 18, 12},  {88, 10, 18, 18},  {NAN, 10, 10, 10}, {INFINITY, 20, 10, 10},
    };
    for (const auto& [time, hold, repeat, oscillate] : cases) {
        EXPECT_FLOAT_EQ(Ramp(Hold).GetValue(time), hold) << time;
        EXPECT_FLOAT_EQ(Ramp(Repeat).GetValue(time), repeat) << time;
        EXPECT_FLOAT_EQ(Ramp(Oscillate).GetValue(time), oscillate) << time;
    }
}

TEST(EnvelopeTest, CountsPeriodsInSinglePrecision) {
    // 3.5 is five periods of 0.7 on paper, but in floats it lands just past the end of one.
    FcEnvelope envelope;
    envelope.AddKeyframe(0, 0, false);
    envelope.AddKeyframe(0.7f, 10, false);
    envelope.SetExtendMode(Repeat);
    EXPECT_EQ(envelope.GetValue(3.5f), 10);
    EXPECT_EQ(envelope.GetValue(5.6f), 0);
}

TEST(EnvelopeTest, IsZeroWithNoKeysAndConstantWithOne) {
    FcEnvelope envelope = Ramp(Repeat);
    envelope.Clear();
    EXPECT_EQ(envelope.GetValue(3), 0);
    EXPECT_EQ(envelope.EndTime(), 0);

    envelope.AddKeyframe(1, 7, true);
    EXPECT_EQ(envelope.GetValue(-3), 7);
    EXPECT_EQ(envelope.GetValue(3), 7);
}

TEST(EnvelopeTest, KeysAtOneTimeAverageTheirValuesAndTakeTheNewerShape) {
    FcEnvelope envelope;
    envelope.AddKeyframe(1, 10, false, 1, 1, 1);
    envelope.AddKeyframe(1.0000005f, 20, true, 0.5f, 0, 0);
    ASSERT_EQ(envelope.KeyframeCount(), 1u);
    EXPECT_EQ(envelope.GetValue(1), 15);
    EXPECT_TRUE(envelope.Keyframes()[0].spline);
    EXPECT_EQ(envelope.Keyframes()[0].tension, 0.5f);
}

TEST(EnvelopeTest, SplineFollowsTensionContinuityBiasAndSpacing) {
    FcEnvelope envelope;
    envelope.AddKeyframe(0, 0, false, 0.5f, 0.5f, 0.5f);
    envelope.AddKeyframe(1, 4, true, 0.5f, 0.5f, -0.5f);
    envelope.AddKeyframe(4, 12, true, -1, -0.5f, 0.5f);
    envelope.AddKeyframe(7, 8, true);
    envelope.AddKeyframe(9, 0, false);

    // Halfway, a spline lies off the chord by an eighth of its first tangent less its second.
    EXPECT_FLOAT_EQ(envelope.GetValue(0.5f), 2 + (2.5f - 2.375f) / 8);
    EXPECT_FLOAT_EQ(envelope.GetValue(2.5f), 8 + (3.375f - 17) / 8);
    EXPECT_FLOAT_EQ(envelope.GetValue(8), 4);

    // A quarter of the way, the two tangents weigh 9/64 and -3/64.
    EXPECT_FLOAT_EQ(envelope.GetValue(1.75f), 4 + 8 * 10 / 64.0f + (9 * 3.375f - 3 * 17) / 64);
}

TEST(EnvelopeTest, SplineBlendsTheKeysValuesBeforeAddingTheTangents) {
    FcEnvelope envelope;
    for (const auto& [time, value] : {std::pair{0, -5}, {1, -5}, {2, 0}, {3, -5}})
        envelope.AddKeyframe(static_cast<float>(time), static_cast<float>(value), true);

    // The blend of -5 and 0 with tangents of 2.5 and 0, each product rounded as it is formed. Weighting the change
    // alone, as the same sum rearranged, rounds to -0.1175003.
    EXPECT_EQ(envelope.GetValue(1.9f), -0.117499977f);
}

}  // namespace
