/*
 * Drives the skin's parts one at a time and compares what they report with worked values: a bar
 * that moves by game time, the avatars a factory picks for window controls, the geometry of focus
 * marks, and the version and query key. The bar takes its time from the stepped clock, so a test
 * runs a frame first and then ticks the bar. The bar's sounds are shared between users and counted
 * through Create and Destroy. The last test writes to process-wide settings and puts them back
 * before it ends.
 */
#include <regex>

#include <gtest/gtest.h>

#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/config/Config.h"
#include "game/app/skin/ShadyBar.h"
#include "game/app/skin/Version.h"
#include "game/app/skin/WindowAvatar.h"
#include "game/app/skin/WindowAvatarFactory.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

class ShadyBarTest : public testing::Test {
protected:
    ShadyBarTest() { clock.StartTimers(1ms); }

    SteppedClock clock;
    icShadyBar bar;
};

TEST_F(ShadyBarTest, EdgesGlideToTheirTargetsAndKeepTheFractionOfFastFrames) {
    bar.SetTargetWidth(3);
    bar.SetTargetHeight(-3);
    // 1500 pixels a second make 1.5 pixels a millisecond: whole pixels alone would take three frames.
    clock.RunFrames(1, 1ms);
    bar.Tick();
    // The first tick covers 1.5 pixels and shows 1, keeping the half; the second adds another 1.5
    // and reaches 3. The height does the same below zero, so its fraction is dropped towards zero:
    // -1.5 shows as -1, not -2.
    EXPECT_EQ(bar.Width(), 1);
    EXPECT_EQ(bar.Height(), -1);
    clock.RunFrames(1, 1ms);
    bar.Tick();
    EXPECT_EQ(bar.Width(), 3);
    EXPECT_EQ(bar.Height(), -3);
    EXPECT_FALSE(bar.IsMoving());
}

TEST_F(ShadyBarTest, OpacityFadesAtTwoASecondAndNeverOvershoots) {
    clock.StartTimers(100ms);
    bar.SetTargetOpacity(1);
    clock.RunFrames(1, 100ms);
    bar.Tick();
    EXPECT_FLOAT_EQ(bar.Opacity(), 0.2f);
    EXPECT_TRUE(bar.IsMoving());
    for (int frame = 0; frame < 5; ++frame) {
        clock.RunFrames(1, 100ms);
        bar.Tick();
    }
    // Six frames of 0.2 would add up to 1.2, so an exact 1 shows that the fade stops at its
    // target.
    EXPECT_EQ(bar.Opacity(), 1);
    EXPECT_FALSE(bar.IsMoving());
    EXPECT_EQ(bar.RightEdge(), 0);
}

TEST(ShadyBarSoundTest, ANewTargetSoundsTheBarGrowingOrShrinking) {
    ScopedResources resources;
    ScopedDevice<FakeSoundDevice> sound;
    icShadyBar::Create();
    icShadyBar::Create();
    icShadyBar bar;
    bar.SetTargetWidth(100);
    bar.SetTargetWidth(100);
    // No tick has run, so the bar has not widened yet: the shrink sound comes from 20 being less
    // than the last target, 100. Asking for 100 twice sounds once.
    bar.SetTargetWidth(20);
    const FakeSound* grow = sound->Find(icShadyBar::kGrowSound);
    const FakeSound* shrink = sound->Find(icShadyBar::kShrinkSound);
    ASSERT_NE(grow, nullptr);
    ASSERT_NE(shrink, nullptr);
    EXPECT_EQ(grow->plays, 1);
    EXPECT_EQ(shrink->plays, 1);
    // The sounds stay until the last user is gone.
    icShadyBar::Destroy();
    EXPECT_NE(sound->Find(icShadyBar::kGrowSound), nullptr);
    icShadyBar::Destroy();
    EXPECT_EQ(sound->Find(icShadyBar::kGrowSound), nullptr);
}

TEST(WindowAvatarTest, TheFactoryGivesTheGameLookAndLeavesOtherControlsToTheEngine) {
    icWindowAvatarFactory factory;
    FcWindowManager manager(&factory, "");
    FcWindow plain(&manager);
    FcStaticWindow label(&manager);
    FcListBox list(&manager);
    FcButton button(&manager);
    // The avatar is owned by a temporary that lives to the end of its statement, so the raw
    // pointer is good only inside the check.
    EXPECT_NE(FCast<icWindowAvatar>(factory.CreateAvatar(&plain, "").get()), nullptr);
    EXPECT_NE(FCast<icWindowAvatar>(factory.CreateAvatar(&label, "").get()), nullptr);
    EXPECT_NE(FCast<icListBoxAvatar>(factory.CreateAvatar(&list, "").get()), nullptr);
    const auto engine_look = factory.CreateAvatar(&button, "");
    ASSERT_NE(engine_look, nullptr);
    EXPECT_EQ(FCast<icWindowAvatar>(engine_look.get()), nullptr);
    EXPECT_NE(
        FCast<icCustomisableWindowAvatar>(factory.CreateAvatar(&button, icWindowAvatarFactory::kCustomisable).get()),
        nullptr);
}

TEST(WindowAvatarTest, ACustomisedAvatarKeepsItsStateColoursAndIconsInItsCopies) {
    icCustomisableWindowAvatar avatar;
    avatar.SetStateColours({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    avatar.SetIcon(icCustomisableWindowAvatar::FOCUSED, {{16, 0, 32, 16}, true});
    const icCustomisableWindowAvatar copy = avatar;
    EXPECT_EQ(copy.FocusedColour(), (FcColour{0, 1, 0}));
    EXPECT_EQ(copy.SelectedColour(), (FcColour{0, 0, 1}));

    icCustomisableWindowAvatar::sIcon icon;
    // A state that was given no icon answers false, and so does 3; the output is read only after a
    // call that answered true.
    EXPECT_FALSE(copy.AlphaMappedIcon(icon, icCustomisableWindowAvatar::NEUTRAL));
    EXPECT_FALSE(copy.AlphaMappedIcon(icon, 3));
    ASSERT_TRUE(copy.AlphaMappedIcon(icon, icCustomisableWindowAvatar::FOCUSED));
    EXPECT_EQ(icon.texels, (FcRect<float>{16, 0, 32, 16}));
}

TEST(WindowAvatarTest, FocusMarksStandClearOfTheTextAndLevelWithIt) {
    using Avatar = icCustomisableWindowAvatar;
    const FcRect<int> box{100, 40, 400, 60};
    constexpr auto kSize = Avatar::kFocusMarkSize;
    // A centred button's marks are inset from its ends, level with its line of text at the top of a taller box.
    const auto centred = Avatar::FocusMarks(box, true, 0, 12);
    EXPECT_EQ(centred[0], (FcRect<float>{112, 42, 112 + kSize, 50}));
    EXPECT_EQ(centred[1], (FcRect<float>{388 - kSize, 42, 388, 50}));
    // A label's text starts at its indent from the left and stands at the top: the left mark ends before the text
    // starts, and both are level with the middle of its line.
    struct sCase {
        uint32_t indent;
        int32_t text_height;
    };
    // With no indent the left mark has to end before 100, outside the box. A text 40 high in a box
    // 20 high counts as 20, so the marks stand level with 50 rather than 60.
    for (const sCase test : {sCase{13, 12}, sCase{0, 12}, sCase{13, 40}}) {
        const auto marks = Avatar::FocusMarks(box, false, test.indent, test.text_height);
        const float text_left = static_cast<float>(box.left) + static_cast<float>(test.indent);
        const float line_middle =
            static_cast<float>(box.top) + static_cast<float>(std::min(test.text_height, box.Height())) / 2;
        EXPECT_LT(marks[0].right, text_left) << test.indent;
        EXPECT_FLOAT_EQ((marks[0].top + marks[0].bottom) / 2, line_middle) << test.text_height;
        EXPECT_FLOAT_EQ((marks[1].top + marks[1].bottom) / 2, line_middle) << test.text_height;
        EXPECT_EQ(marks[1].right, 388.0f);
    }
}

TEST(VersionTest, TheQueryKeyIsASettingAndTheProtocolIsFixed) {
    EXPECT_EQ(ProtocolVersion(), 24u);
    // The release the build names, then the commit it was built from when it knows it.
    EXPECT_TRUE(std::regex_match(GameVersionText().CString(), std::regex(R"(v\d+\.\d+\.\d+( \([0-9a-f]+\))?)")))
        << GameVersionText().CString();
    FcINIFile& settings = FcConfig::Instance();
    // A full copy of the shared settings, put back at the end so that later tests do not see this
    // key. The EXPECT in between carries on after a failure, so the restore is still reached.
    const FcINIFile earlier = settings;
    settings.SetValue("icServer", "query_key", FcString("k3y"));
    EXPECT_EQ(GameQueryKey(), "k3y");
    settings = earlier;
}

}  // namespace
