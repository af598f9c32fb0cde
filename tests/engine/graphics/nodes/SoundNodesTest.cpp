/*
 * Drives sound nodes with channel values and distances and compares what a fake device reports as
 * playing. Drive runs one frame for each value and appends the request names being played, so a
 * whole course of events reads as a short string such as "-xx". HeardAt does the same for
 * distances while holding the channel at 1. Hiding the scene is used to silence nodes and to see
 * what state survives.
 */
#include <cmath>

#include <gmock/gmock.h>

#include "engine/graphics/nodes/LoopSoundNode.h"
#include "engine/graphics/nodes/SoundNode.h"
#include "engine/graphics/nodes/ThreePartSoundNode.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Scenes.h"
#include "tests/support/ScopedDevice.h"

namespace {

/// The fake's sounds last a second and carry 1000 metres.
class SoundNodesTest : public SceneTest {
protected:
    // The nodes have to go first: m_device is destroyed right after this body, while the scene
    // belongs to the base class and would outlive it.
    ~SoundNodesTest() override { Scene().DeleteAllChildren(); }

    template <typename Node>
    Node& AddSound(const FcObject::FtValueMap& properties) {
        auto& node = Add<Node>();
        node.SetProperties(properties);
        return node;
    }

    // One-letter requests let each letter in Drive's result name the part that is playing.
    FcThreePartSoundNode& AddThreePart() {
        return AddSound<FcThreePartSoundNode>({{"attack_url", "a"},
                                               {"early_out_url", "e"},
                                               {"sustain_url", "s"},
                                               {"decay_url", "d"},
                                               {"play_channel", "on"}});
    }

    /// Runs a frame with the channel "on" at each value. Gives for each frame what is playing, or "-".
    std::string Drive(const std::vector<float>& values) {
        std::string heard;
        for (const float value : values) {
            Scene().AddChannel("on", value);
            RenderFrames();
            std::string playing;
            // Sounds playing together add their letters to the same frame, so a frame may give
            // more than one.
            for (const FakeSound* sound : m_device->sounds)
                playing += sound->playing ? sound->request : "";
            heard += playing.empty() ? "-" : playing;
        }
        return heard;
    }

    std::string HeardAt(FiSceneNode& node, const std::vector<float>& distances) {
        std::string heard;
        for (const float distance : distances) {
            node.SetPosition({0, distance, 0});
            heard += Drive({1});
        }
        return heard;
    }

    ScopedDevice<FakeSoundDevice> m_device;
};

TEST_F(SoundNodesTest, SettingsAreClampedAndThePitchIsBentAgainForAClone) {
    auto& node =
        AddSound<FcSoundNode>({{"url", "x"}, {"volume", 3}, {"priority", -4}, {"pitch_bend", 2}, {"min_range", 7}});
    const auto clone = node.Clone();

    ASSERT_EQ(m_device->sounds.size(), 2u);
    const FakeSound& sound = *m_device->sounds[0];
    EXPECT_EQ(sound.kind, FiSoundDevice::eKind::Positional);
    EXPECT_EQ(std::tie(sound.volume, sound.priority, sound.min_range), std::tuple(1, 0, 7));
    // The pitch varies by up to a tenth, here 0.2 either way. The clone's ratio is held to a tenth
    // as well, because it bends the pitch already bent for the original; two separate bends of 2
    // could differ by more.
    EXPECT_NEAR(sound.pitch, 2, 0.2001f);
    EXPECT_NEAR(m_device->sounds[1]->pitch / sound.pitch, 1, 0.1001f);
    EXPECT_NE(m_device->sounds[1]->pitch, sound.pitch);
}

TEST_F(SoundNodesTest, APlainSoundWaitsForTheListenerPlaysOnceAndGoes) {
    auto& node = AddSound<FcSoundNode>({{"url", "x"}});
    // The range is inclusive: 1001 is silent and 1000 starts the sound.
    EXPECT_EQ(HeardAt(node, {1001, 1000, 5}), "-xx");
    FakeSound& sound = *m_device->Find("x");
    EXPECT_EQ(sound.position, FcVector(0, 5, 0));
    EXPECT_EQ(sound.plays, 1);
    EXPECT_FALSE(sound.looping);

    // Stands in for the sound reaching its end, after which the node removes itself.
    sound.playing = false;
    RenderFrames();
    EXPECT_EQ(Scene().ChildCount(), 0u);
}

TEST_F(SoundNodesTest, RangeIsMeasuredOnSquaresWithoutARoot) {
    // Just out of range by the squares, although the rounded root would reach.
    m_device->sound_range = 1000.10004f;
    auto& node = AddSound<FcSoundNode>({{"url", "x"}});
    node.SetPosition({600.060059f, 800.080017f, 0});
    EXPECT_EQ(Drive({1}), "-");
    // The squares add up to 1000 * 1000, inside the range of 1000.10004.
    node.SetPosition({600, 800, 0});
    EXPECT_EQ(Drive({1}), "x");
}

TEST_F(SoundNodesTest, ATriggeredSoundPlaysAtEachRise) {
    AddSound<FcSoundNode>({{"url", "x"}, {"play_channel", "on"}});
    // The sound runs on after the channel falls, so the string shows no gap; the count of two
    // plays reveals the second start.
    EXPECT_EQ(Drive({0, 1, 1, 0, 1}), "-xxxx");
    EXPECT_EQ(m_device->played.size(), 2u);
    // A value that is no number leaves the trigger armed, so the next rise is not one.
    Drive({std::nanf(""), 1});
    EXPECT_EQ(m_device->played.size(), 2u);
    // Hiding silences the sound but does not rearm the trigger. The channel was last at 1, so the
    // first 1 is no rise; it takes the -1 before the next 1 plays.
    Scene().OnHide();
    EXPECT_EQ(Drive({1, -1, 1}), "--x");
}

TEST_F(SoundNodesTest, WithoutASoundOnlyThePlainNodeGoes) {
    // The device has none of these sounds. Both plain nodes remove themselves, with or without a
    // url, while the loop and the three-part node stay.
    m_device->missing = {"a", "e", "s", "d"};
    AddSound<FcSoundNode>({{"url", "a"}, {"play_channel", "on"}});
    Add<FcSoundNode>();
    AddSound<FcLoopSoundNode>({{"url", "a"}});
    AddThreePart();
    EXPECT_EQ(Drive({1, 1, 0, 0}), "----");
    Scene().OnHide();
    EXPECT_EQ(Scene().ChildCount(), 2u);
}

TEST_F(SoundNodesTest, ALoopIsHarderToStartThanToKeepGoing) {
    auto& node = AddSound<FcLoopSoundNode>({{"url", "x"}, {"volume", 0.5f}, {"volume_channel", "ON"}});
    // Volume times channel decides: 0.08 is too faint to start, 0.15 starts it, 0.005 keeps it
    // going and 0 stops it, after which 0.08 is again too little.
    EXPECT_EQ(Drive({0.16f, 0.3f, 0.01f, 0, 0.16f}), "-xx--");
    node.SetVelocity({3, 0, 0});
    // Distance has the same slack. The loop starts at 900 but not at 1100, holds out at 1190 and
    // stops at 1210.
    EXPECT_EQ(HeardAt(node, {1100, 900, 1190, 1210, 1100, 900}), "-xx--x");

    const FakeSound& sound = *m_device->Find("x");
    EXPECT_TRUE(sound.looping);
    EXPECT_EQ(sound.volume, 0.5f);
    EXPECT_EQ(sound.velocity, FcVector(3, 0, 0));
    Scene().OnHide();
    EXPECT_FALSE(sound.playing);
}

TEST_F(SoundNodesTest, AThreePartSoundFollowsItsChannel) {
    constexpr float kSustain = FcThreePartSoundNode::SWITCH_TO_SUSTAIN;
    constexpr float kEarlyOut = FcThreePartSoundNode::SWITCH_TO_EARLY_OUT;
    // A fall during the attack leads to the early out, and a fall during the sustain to the decay.
    // Starting at kSustain skips the attack, and kEarlyOut then ends the sustain with "e" instead
    // of "d". During an attack kEarlyOut changes nothing, whereas kSustain cuts straight to the
    // sustain.
    const std::pair<std::vector<float>, const char*> cases[] = {
        {{0, 1, 1, 1, 1, 1, 0, 0, 1}, "-aaassdda"},
        {{1, 0, 0, 1}, "aeea"},
        {{kSustain, kSustain, 1, kEarlyOut}, "ssse"},
        {{kEarlyOut, kSustain}, "ee"},
        {{1, kEarlyOut, kSustain}, "aas"},
    };
    m_device->sound_length = 0.75f;
    for (const auto& [values, heard] : cases) {
        // Nodes left from an earlier case would add their own letters.
        Scene().DeleteAllChildren();
        AddThreePart();
        EXPECT_EQ(Drive(values), heard);
    }
}

TEST_F(SoundNodesTest, TheSustainResumesWhenTheListenerComesBack) {
    auto& node = AddThreePart();
    // The channel is already up while the listener is too far away, so the attack is skipped and
    // the sustain is what is heard on arrival.
    EXPECT_EQ(HeardAt(node, {1100, 1100, 900, 1190, 1210, 1100, 900}), "--ss--s");
    EXPECT_TRUE(m_device->Find("s")->looping);
    EXPECT_EQ(m_device->Find("s")->position.y, 900);
}

TEST_F(SoundNodesTest, OnlyAOneShotGoesWhenItsLastSoundEnds) {
    AddThreePart().SetProperty("one_shot", true);
    const auto& lasting = AddThreePart();
    // Two nodes play in step, so each frame after the first gives two letters.
    EXPECT_EQ(Drive({0, 1, 0, 0}), "-aaeeee");
    Scene().OnHide();
    RenderFrames();
    EXPECT_EQ(Scene().ChildCount(), 1u);
    EXPECT_EQ(Scene().FirstChild(), &lasting);
}

}  // namespace
