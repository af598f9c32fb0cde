/*
 * Checks how FcMotionTrack interpolates position, orientation and scale between keys, and how it
 * is stored in an archive. Most tests begin with the two keys of Swing and ask for frames between
 * them. Storing and loading go through the same operator, whose direction is set by the archive's
 * mode.
 */
#include "engine/graphics/curves/MotionTrack.h"
#include "engine/utils/archive/BitArchive.h"
#include "tests/support/Maths.h"

namespace {

/// Moves 8 along x in two seconds, while its heading goes from just short of a half turn to just past it.
FcMotionTrack Swing(bool spline) {
    FcMotionTrack track;
    track.AddKeyframe(0, {0, 0, 0}, {3, 0, 0}, {1, 1, 1}, spline);
    track.AddKeyframe(2, {8, 0, 0}, {-3, 0, 0}, {1, 3, 5}, spline);
    return track;
}

// Gives a loading archive the first bytes of a stored one; fewer than were written make a cut-off
// archive. SetBits counts in bits, hence the 8.
FcBitArchive Reopen(const FcBitArchive& stored, uint32_t bytes) {
    FcBitArchive archive(FcArchive::eMode::Load);
    archive.SetBits(stored.Bytes(), 8 * bytes);
    return archive;
}

TEST(MotionTrackTest, EmptyTrackHasNoScale) {
    const FcMotionTrack::sFrame frame = FcMotionTrack().GetFrame(1);
    EXPECT_EQ(frame.orientation, FcUnitQuaternion());
    EXPECT_EQ(frame.scale, FcVector());
}

TEST(MotionTrackTest, BoundaryCrossingTakesOnlyTheAnglesTheShortWay) {
    for (const bool spline : {false, true}) {
        FcMotionTrack track = Swing(spline);
        // From 3 to -3 the plain way leads through 0, which is no turn at all. With boundary
        // crossing on, -3 counts as 3.283, and halfway lies a half turn.
        EXPECT_TRUE(IsNear(track.GetFrame(1).orientation, FcUnitQuaternion()));

        track.SetBoundaryCrossing(true);
        const FcMotionTrack::sFrame frame = track.GetFrame(1);
        EXPECT_TRUE(IsNear(frame.orientation, {0, 0, 1, 0}));
        EXPECT_TRUE(IsNear(frame.position, {4, 0, 0}));
        EXPECT_TRUE(IsNear(frame.scale, {1, 2, 3}));
    }
}

TEST(MotionTrackTest, SplineBendsTowardTheNeighbouringKeys) {
    FcMotionTrack track = Swing(true);
    track.AddKeyframe(4, {8, 0, 0}, {}, {}, true);
    track.Offset({0, 1, 0});
    // The tangent at the middle key is the mean of the slopes on both sides, (8 + 0) / 2 = 4 per
    // interval. Halfway, the curve leaves the chord by an eighth of the difference of its
    // tangents: 4 + (8 - 4) / 8 = 4.5, and then 8 + (4 - 0) / 8 = 8.5.
    EXPECT_TRUE(IsNear(track.GetFrame(1).position, {4.5f, 1, 0}));
    EXPECT_TRUE(IsNear(track.GetFrame(3).position, {8.5f, 1, 0}));
}

TEST(MotionTrackTest, KeysAtOneTimeAverageTheirShapesToo) {
    FcMotionTrack track = Swing(false);
    track.AddKeyframe(2, {0, 2, 0}, {}, {}, true, 1, 0.5f, -1);
    ASSERT_EQ(track.KeyframeCount(), 2u);
    const FcMotionKeyframe& key = track.Keyframes()[1];
    EXPECT_TRUE(key.spline);
    // The key already there has a shape of zeros, so each number is half of the new one.
    // FcEnvelope differs: it takes over the newer shape as it is.
    EXPECT_EQ(FcVector(key.tension, key.continuity, key.bias), FcVector(0.5f, 0.25f, -0.5f));
    EXPECT_EQ(track.GetFrame(2).position, FcVector(4, 1, 0));
}

TEST(MotionTrackTest, FixAngleRemovesAnyNumberOfTurns) {
    EXPECT_NEAR(FcMotionTrack::FixAngle(10), 10 - 2 * kTwoPi, 1e-6f);
    EXPECT_NEAR(FcMotionTrack::FixAngle(-4), kTwoPi - 4, 1e-6f);
    EXPECT_EQ(FcMotionTrack::FixAngle(kPi), kPi);
    // Compared exactly, so the turns have to come off one at a time, with rounding after each.
    EXPECT_EQ(FcMotionTrack::FixAngle(15), 15 - kTwoPi - kTwoPi);
    EXPECT_GT(FcMotionTrack::FixAngle(5 * kPi), 0);
    EXPECT_LT(FcMotionTrack::FixAngle(-5 * kPi), 0);
    // At this size a float does not change when a turn is subtracted, so subtraction alone could
    // never bring it into range.
    EXPECT_LE(std::abs(FcMotionTrack::FixAngle(1e30f)), kPi);
}

TEST(MotionTrackTest, ArchiveHoldsTheModeAndKeys) {
    FcMotionTrack track;
    track.SetExtendMode(FeExtendMode::Oscillate);
    track.AddKeyframe(1, {2, 0, 0}, {}, {0, 0, -2}, true, 0.5f, 0, 8);
    FcBitArchive out(FcArchive::eMode::Store);
    out << track;

    std::vector<uint8_t> expected{
        2, 0, 0,    0,    1, 0, 0, 0,                 // Mode, count
        0, 0, 0x80, 0x3F, 1,                          // Time, spline
        0, 0, 0,    0x3F, 0, 0, 0, 0, 0, 0, 0, 0x41,  // Tension, continuity, bias
        0, 0, 0,    0x40,                             // Position x
    };
    // Mode and count take 8 bytes. A key takes 53: 4 for the time, 1 for the spline flag and 48
    // for twelve floats. The rest of them are zero up to the top byte of -2.
    expected.resize(8 + 53);
    expected.back() = 0xC0;  // Scale z
    EXPECT_EQ(std::vector(out.Bytes(), out.Bytes() + out.ByteCount()), expected);

    // Starts with two keys, so loading has to replace them rather than add to them.
    FcMotionTrack loaded = Swing(false);
    FcBitArchive in = Reopen(out, out.ByteCount());
    in << loaded;
    EXPECT_EQ(loaded.ExtendMode(), FeExtendMode::Oscillate);
    ASSERT_EQ(loaded.KeyframeCount(), 1u);
    EXPECT_EQ(loaded.GetFrame(9).scale, FcVector(0, 0, -2));
}

TEST(MotionTrackTest, CutOffArchiveFailsAndLeavesNoKeys) {
    FcMotionTrack track = Swing(false);
    FcBitArchive out(FcArchive::eMode::Store);
    out << track;

    // One byte short is enough to fail, and the keys that the track held before are gone as well.
    FcBitArchive in = Reopen(out, out.ByteCount() - 1);
    in << track;
    EXPECT_TRUE(in.HasFailed());
    EXPECT_EQ(track.KeyframeCount(), 0u);
}

}  // namespace
