/*
 * Drives buttons, check boxes and radio buttons with simulated mouse and key input and checks
 * which actions run and what ends up selected. The three differ in what counts as a hit: a check
 * box wants press and release both inside it and ignores Return, while a radio button accepts a
 * release alone, or Return.
 */
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/CheckBox.h"
#include "engine/gui/controls/RadioButton.h"
#include "tests/support/GUI.h"

namespace {

using ButtonTest = GUITest;

TEST_F(ButtonTest, RunsTheActionThatWasSetLast) {
    int clicks = 0;
    FcButton* button = New<FcButton>();
    button->SetExecutionFunction(ScriptSaying("replaced"));
    button->Set(
        Top(), {10, 10, 50, 30}, [](void* count) { ++*static_cast<int*>(count); }, &clicks);
    ClickAt(20, 20);
    Tap(kKeyReturn);
    button->SetExecutionFunction(ScriptSaying("script"));
    ClickAt(20, 20);
    // The click and Return each ran the callback once. The script set afterwards replaced it, so
    // the last click adds nothing here.
    EXPECT_EQ(clicks, 2);
    EXPECT_THAT(scripts.texts, testing::ElementsAre("script"));
}

TEST_F(ButtonTest, AButtonTakenOutOfItsTreeWhilePressedIsNotHit) {
    FcButton* button = New<FcButton>();
    button->Set(Top(), {10, 10, 50, 30}, ScriptSaying("clicked"));
    PressAt(20, 20);
    button->SetParent(nullptr);
    ReleaseAt(20, 20);
    EXPECT_TRUE(scripts.texts.empty());
}

TEST_F(ButtonTest, ACheckBoxIsToggledByWholeClicksOnly) {
    const FcWindow* box = Add<FcCheckBox>({10, 10, 30, 30});
    ClickAt(20, 20);
    EXPECT_TRUE(box->Selected());
    EXPECT_EQ(TakeCues(), FtCues{2});

    // None of these toggles the box: Return, a press inside released outside, and a press outside
    // released inside.
    Tap(kKeyReturn);
    PressAt(21, 20);
    ReleaseAt(100, 20);
    PressAt(100, 20);
    ReleaseAt(20, 20);
    EXPECT_TRUE(box->Selected());

    ClickAt(20, 20);
    EXPECT_FALSE(box->Selected());
}

TEST_F(ButtonTest, RadioButtonsUnderOneParentShareOneCheck) {
    auto* first = Add<FcRadioButton>({10, 10, 30, 30});
    auto* second = Add<FcRadioButton>({50, 10, 70, 30});
    auto* elsewhere = Add<FcRadioButton>({0, 0, 20, 20}, Add({100, 100, 200, 200}));
    auto* box = Add<FcCheckBox>({90, 10, 110, 30});
    elsewhere->SetChecked(true);
    box->Select();

    ClickAt(20, 20);
    ClickAt(20, 20);
    // A checked radio button cannot be cleared directly, only by checking another under the same
    // parent.
    first->SetChecked(false);
    EXPECT_TRUE(first->Selected());

    PressAt(300, 300);
    ReleaseAt(60, 20);
    EXPECT_TRUE(second->Selected() && !first->Selected());

    MoveTo(20, 20);
    Tap(kKeyReturn);
    EXPECT_TRUE(first->Selected() && !second->Selected());
    // The check is shared neither with a radio button under another parent nor with a check box
    // under the same one.
    EXPECT_TRUE(elsewhere->Selected() && box->Selected());
}

}  // namespace
