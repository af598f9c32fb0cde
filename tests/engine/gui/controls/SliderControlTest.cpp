/*
 * Checks that a slider keeps its value on whole steps between two limits, whether it is moved by
 * keys, by holding the track, by dragging the thumb or by a direct call. Tests set the range
 * first, then compare the value with the thumb's place.
 */
#include "engine/gui/controls/SliderControl.h"
#include "tests/support/GUI.h"

namespace {

class SliderControlTest : public GUITest {
protected:
    /// The track runs from x 103 to 213. With eleven positions the thumb is 10 wide and moves 10 a step.
    void SetRange(float limit_a, float limit_b, float step) {
        slider->Set(Top(), {100, 100, 216, 120}, limit_a, limit_b, step);
    }

    FcSliderControl* slider = New<FcSliderControl>();
};

TEST_F(SliderControlTest, KeysStepBetweenLimitsThatAreWholeStepsApart) {
    // The limits may come in either order. Three steps of 0.3 fit between 0 and 1, giving the four
    // positions 0, 0.3, 0.6 and 0.9, so 1 itself cannot be reached.
    SetRange(1, 0, 0.3f);
    EXPECT_EQ(slider->NumSteps(), 4u);
    manager->SetFocus(slider);
    Tap(kKeyLeft);
    Tap(kKeyRight);
    EXPECT_EQ(TakeCues(), (FtCues{1, 2}));
    Tap(kKeyRight, 5);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
    EXPECT_EQ(slider->Thumb().right, 113);
    Tap(kKeyLeft);
    EXPECT_EQ(slider->StepNumber(), 2u);
}

TEST_F(SliderControlTest, HoldingTheTrackWalksTheThumbToThePointer) {
    SetRange(0, 100, 10);
    PressAt(158, 110);
    EXPECT_EQ(slider->Value(), 10);
    // The walk ends once the thumb, at 53 to 63, covers the pointer at 158 - 100 = 58, though
    // frames are left over.
    RunFrames(10);
    EXPECT_EQ(slider->Value(), 50);
    EXPECT_EQ(slider->Thumb(), FcRect<int>(53, 0, 63, 20));

    MoveTo(300, 110);
    EXPECT_EQ(slider->Value(), 50);
    MoveTo(100, 110);
    RunFrames(10);
    EXPECT_EQ(slider->Value(), 0);
}

TEST_F(SliderControlTest, ADraggedThumbSnapsToTheNearestStep) {
    SetRange(0, 100, 10);
    PressAt(108, 110);
    // A step is 10 pixels, so 25 lies midway between 20 and 30 and goes to the lower.
    for (const auto& [pixels, value] : {std::pair{24, 20}, {25, 20}, {26, 30}, {400, 100}, {-50, 0}, {70, 70}}) {
        MoveTo(108 + pixels, 300);
        EXPECT_EQ(slider->Value(), value) << pixels;
    }
    ReleaseAt(178, 300);
    EXPECT_EQ(TakeCues(), (FtCues{1, 2}));
    EXPECT_EQ(Focus(), nullptr);
}

TEST_F(SliderControlTest, WithoutAUsableStepOrRangeItStaysAtTheLeftEnd) {
    // A step that is zero, negative, NaN or infinite, or a range of no width, leaves one position
    // at the left end.
    for (const auto& [limit, step] : {std::pair{1.0f, 0.0f}, {1, -0.1f}, {1, NAN}, {1, INFINITY}, {0, 0.1f}}) {
        SetRange(0, limit, step);
        PressAt(110, 110);
        MoveTo(215, 110);
        ReleaseAt(215, 110);
        ClickAt(215, 110);
        Tap(kKeyRight);
        EXPECT_EQ(slider->Value(), 0) << step;
        EXPECT_EQ(slider->Thumb().left, 3) << step;
    }
}

TEST_F(SliderControlTest, KeysBringAValueToTheOnlyPosition) {
    SetRange(5, 5, 1);
    manager->SetFocus(slider);
    Tap(kKeyLeft);
    EXPECT_EQ(slider->Value(), 5);
}

TEST_F(SliderControlTest, DrawsItsThumbOnTheTrackWhateverTheValue) {
    SetRange(0, 100, 10);
    for (const auto& [value, left] : {std::pair{-50.0f, 103}, {30, 133}, {500, 203}}) {
        slider->SetValue(value);
        // The track is drawn first and the thumb second, and the assertion guards the index below.
        ASSERT_EQ(Render().size(), 2u);
        EXPECT_NEAR(Draws()[1].vertices[0].x, left, 0.5) << value;
    }
}

}  // namespace
