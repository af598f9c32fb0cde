/*
 * Runs animated nodes in a small scene and reads back positions and channel values after a number
 * of frames. A frame advances the time by a tenth of a second, so frame counts stand for times.
 * Motion and envelope nodes play by that time, while an FcAnimationNode takes its pose from a
 * channel found on the nodes above it. Clones are adopted into the same scene to show what they
 * copy and what they begin afresh.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/AnimationNode.h"
#include "engine/graphics/nodes/ChannelGeneratorNode.h"
#include "engine/graphics/nodes/ChannelSwitchNode.h"
#include "engine/graphics/nodes/EnvelopeNode.h"
#include "engine/graphics/nodes/MotionNode.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

using AnimationNodesTest = SceneTest;

/// From 1 to 3 seconds: slides 20 along x, doubles in size and turns to face along x.
FcMotionTrack Slide() {
    FcMotionTrack track;
    track.AddKeyframe(1, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, false);
    track.AddKeyframe(3, {20, 0, 0}, {kHalfPi, 0, 0}, {2, 2, 2}, false);
    return track;
}

TEST_F(AnimationNodesTest, MotionPlaysInGameTimeAndACloneStartsOver) {
    auto& motion = Add<FcMotionNode>();
    motion.SetMotion(Slide());
    const auto& tip = Add<FcSceneNode>({0, 0, 1}, &motion);

    // Twenty frames are 2 seconds, halfway between the keys at 1 and 3, hence x = 10.
    RenderFrames(20);
    EXPECT_TRUE(IsNear(motion.Position(), {10, 0, 0}, 1e-4f));

    const FiSceneNode* clone = Scene().Adopt(FClone(motion));
    RenderFrames(10);
    // At 3 seconds the node is at x = 20, doubled in size and turned, so the tip's offset of 1
    // along z becomes 2 along x. The clone is just 1 second old and still at its first key.
    EXPECT_TRUE(IsNear(tip.WorldPosition(), {22, 0, 0}, 1e-4f));
    EXPECT_TRUE(IsNear(clone->Position(), {0, 0, 0}, 1e-4f));
}

TEST_F(AnimationNodesTest, ChannelPosesOneCloneAndNotTheOther) {
    auto& ship = Add<FcSceneNode>();
    auto& gear = Add<FcAnimationNode>({}, &ship);
    gear.SetMotion(Slide());
    gear.SetProperty("channel", "Gear?+");
    // Cloned after the channel name is set, so both gears listen for "gear", but each looks on its
    // own ship.
    FiSceneNode* clone = Scene().Adopt(FClone(ship));

    clone->AddChannel("gear", 0.25f);
    RenderFrames();
    EXPECT_TRUE(IsNear(gear.Position(), {0, 0, 0}));
    // The channel's value is a share of the track, not a time: 0.25 of 20 is 5.
    EXPECT_TRUE(IsNear(clone->FirstChildNode()->Position(), {5, 0, 0}));

    ship.AddChannel("other", 7);
    gear.SetChannel("other");
    RenderFrames();
    // A value of 7 is far past the end, and the pose stays at the last key.
    EXPECT_TRUE(IsNear(gear.Position(), {20, 0, 0}));
    EXPECT_EQ(gear.Property("channel").String(), "Gear?+");
}

TEST_F(AnimationNodesTest, EnvelopeFeedsItsDescendantsOnceItHasAChannel) {
    FcEnvelope ramp;
    ramp.AddKeyframe(0, 0, false);
    ramp.AddKeyframe(1, 10, false);
    auto& envelope = Add<FcEnvelopeNode>();
    envelope.SetEnvelope(ramp);
    const auto& probe = Add<ProbeNode>({}, &envelope);

    RenderFrames(5);
    // Without a channel name the envelope's children are not even prepared.
    EXPECT_EQ(probe.prepared, 0);

    envelope.SetProperty("channel", "fade");
    RenderFrames(3);
    EXPECT_EQ(probe.prepared, 3);
    // The ramp rises by 10 a second and three frames have passed since the name was set. The five
    // earlier frames do not count.
    EXPECT_NEAR(Channel(probe, "fade"), 3, 1e-5f);

    const FiSceneNode* clone = Scene().Adopt(FClone(envelope));
    RenderFrames();
    EXPECT_NEAR(Channel(*clone, "fade"), 1, 1e-5f);
}

TEST_F(AnimationNodesTest, GeneratorPairsInputsWithOutputs) {
    FcChannelGeneratorNode generator;
    // Inputs and outputs pair up by index, so the third input, which has no output, has no effect.
    // Case does not matter in channel names.
    generator.SetProperties(
        {{"input[0]", "A"}, {"input[1]", "b?-"}, {"input[2]", "a"}, {"output[0]", "x"}, {"output[1]", "Y"}});
    FiSceneNode* clone = Scene().Adopt(FClone(generator));
    Scene().AddChannel("a", 0.5f);
    Scene().AddChannel("b", -0.25f);

    RenderFrames();
    EXPECT_EQ(Channel(*clone, "x"), 0.5f);
    EXPECT_EQ(Channel(*clone, "Y"), 0.25f);
    // The outputs appear on the generator and not on its parent.
    EXPECT_EQ(Channel(Scene(), "x"), 0);
}

TEST_F(AnimationNodesTest, SwitchRunsItsSubtreeOnlyWhileTheChannelIsPositive) {
    auto& lamp = Add<FcChannelSwitchNode>();
    lamp.SetProperty("channel", "Lit");
    const auto& probe = Add<ProbeNode>({}, &lamp);

    // The second number is the running total of frames, so it stays the same while the channel is
    // zero or negative.
    for (const auto& [value, frames_run] : {std::pair{0.0f, 0}, {0.001f, 1}, {-1.0f, 1}, {1.0f, 2}}) {
        Scene().AddChannel("Lit", value);
        RenderFrames();
        EXPECT_EQ(probe.prepared, frames_run) << value;
        EXPECT_EQ(probe.rendered, frames_run) << value;
    }
    // Switching off just skips the subtree; its nodes are not told that they are hidden.
    EXPECT_EQ(probe.hidden, 0);
}

}  // namespace
