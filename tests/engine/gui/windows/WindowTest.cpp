/*
 * Checks the window class itself: geometry, scrolling, hit tests, focus and selection, the parent
 * tree, cloning and sound cues. Most tests add windows under a top window 640 by 480 and read
 * their state straight back. Scrolling tests step frames, because a desired view offset is
 * approached over time while a set one applies at once. Cloning is also checked through the
 * reference count of the shared font.
 */
#include "engine/graphics/font/Font.h"
#include "engine/gui/Errors.h"
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/Window.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/GUI.h"

namespace {

using Point = FcPoint<int>;
using Rect = FcRect<int>;

// The acceleration is a template argument because the constructor takes only the manager. Each
// value gives a class of its own.
template <int Acceleration = 5000>
struct AcceleratingWindow : FcWindow {
    explicit AcceleratingWindow(FcWindowManager* manager) : FcWindow(manager) { SetPixelAcceleration(Acceleration); }
};

class WindowTest : public GUITest {
protected:
    /// A view of 100 by 50 at (10, 20), on a canvas of 300 by 1000 that is all client area.
    template <typename Window = FcWindow>
    Window* AddPage() {
        Window* page = Add<Window>({10, 20, 110, 70});
        // The large client area gives the page room to scroll: up to 300 - 100 = 200 across and
        // 1000 - 50 = 950 down.
        page->SetClientArea({0, 0, 300, 1000});
        return page;
    }
};

TEST_F(WindowTest, SetPlacesTheViewAndGivesOnlyAPlainWindowAClientArea) {
    const FcWindow* plain = Add({10, 20, 110, 70});
    EXPECT_EQ(plain->OffsetIntoParent(), Point(10, 20));
    EXPECT_EQ(plain->ViewArea(), Rect(0, 0, 100, 50));
    EXPECT_EQ(plain->Canvas(), Rect(0, 0, 100, 50));
    EXPECT_EQ(plain->ClientArea(), Rect(0, 0, 100, 50));
    EXPECT_EQ(plain->UltimateParent(), Top());
    EXPECT_EQ(Add<FcButton>({10, 20, 110, 70})->ClientArea(), Rect());
}

TEST_F(WindowTest, GeometryIsKeptWithinTheParentAndTheCanvas) {
    FcWindow* window = Add({10, 20, 110, 70});
    // At x 541 a window 100 wide would end at 641, outside its parent. The call still returns
    // true, but the offset stays as it was.
    EXPECT_TRUE(window->SetOffsetIntoParent({541, 0}));
    EXPECT_EQ(window->OffsetIntoParent(), Point(10, 20));
    // The canvas is moved to the origin, which leaves 45 by 200, and is then widened to the 100 of
    // the view.
    window->SetCanvas({5, 5, 50, 205});
    EXPECT_EQ(window->Canvas(), Rect(0, 0, 100, 200));

    // Negative offsets are raised to 0, and y is held to 200 - 50 = 150. There is no such upper
    // limit on x here.
    window->SetDesiredViewOffset({900, -5});
    EXPECT_EQ(window->DesiredViewOffset(), Point(900, 0));
    window->SetDesiredViewOffset({0, 900});
    EXPECT_EQ(window->DesiredViewOffset(), Point(0, 150));

    window->SetViewArea({0, 0, 700, 50});
    EXPECT_EQ(window->ViewArea(), Rect(0, 0, 640, 50));

    // A window without a parent has nothing to be placed in, so this fails and records an error.
    EXPECT_FALSE(New()->SetOffsetIntoParent({1, 1}));
    EXPECT_EQ(FDebugLastError(), GUIError::kNoParent);
}

TEST_F(WindowTest, ScrollsAtAConstantSpeedAndEvenInVeryShortFrames) {
    FcWindow* page = AddPage();
    page->SetDesiredViewOffset({7, 100});
    RunFrames(3);
    // The vertical scroll covers 5 pixels a frame, while x takes its new value straight away.
    EXPECT_EQ(page->ViewOffset(), Point(7, 15));

    // At that speed so short a frame is worth less than a pixel, yet the view must move by one or
    // it would never arrive. Update is called directly so that this frame time is the one used.
    FnTimeWin32::m_app_delta_time_seconds = 0.001f;
    page->Update();
    EXPECT_EQ(page->ViewOffset(), Point(7, 16));
    RunFrames(30);
    EXPECT_EQ(page->ViewOffset(), Point(7, 100));
}

TEST_F(WindowTest, AcceleratedScrollingSpeedsUpAndArrivesWithoutOvershoot) {
    FcWindow* page = AddPage<AcceleratingWindow<>>();
    page->SetDesiredViewOffset({0, 600});
    RunFrames(4);
    // The speed grows by the same amount each frame, so each frame moves 2 pixels further than the
    // last and four make about 20. The tolerance leaves room for rounding.
    EXPECT_NEAR(page->ViewOffset().y, 2 + 4 + 6 + 8, 2);
    for (int frame = 0; frame < 100; ++frame) {
        RunFrames();
        // Checked after every frame, since an overshoot that was corrected later would not show in
        // the final offset.
        ASSERT_LE(page->ViewOffset().y, 600);
    }
    EXPECT_EQ(page->ViewOffset().y, 600);

    page->SetDesiredViewOffset({0, 0});
    RunFrames(100);
    EXPECT_EQ(page->ViewOffset().y, 0);

    // Here the speed aimed for, 205 pixels a second, is exactly what the limit allows in one frame, and is taken
    // whole: 5 pixels, not 4.
    FcWindow* exact = AddPage<AcceleratingWindow<8405>>();
    exact->SetDesiredViewOffset({0, 25});
    // 8405 / 41 is 205 and 205 / 41 is 5. As 1 / 41 has no exact float, a result slightly below 5
    // would become 4 if it were simply cut to a whole number.
    FnTimeWin32::m_app_delta_time_seconds = 1.0f / 41;
    exact->Update();
    EXPECT_EQ(exact->ViewOffset().y, 5);
}

TEST_F(WindowTest, HitTestsFollowScrollingAndLookPastWindowsThatRefuseFocus) {
    FcWindow* page = AddPage();
    FcWindow* behind = Add<FcButton>({0, 500, 60, 530}, page);
    FcWindow* in_front = Add<FcButton>({30, 500, 90, 530}, page);
    // This plain window lies over both buttons but does not accept the focus, so hit tests look
    // through it.
    Add({0, 500, 100, 530}, page);
    in_front->MakeInvisible();
    page->SetViewOffset({0, 490});
    // The offset is the page's place plus the button's, less the scroll: 10 + 30 = 40 and 20 + 500
    // - 490 = 30.
    EXPECT_EQ(in_front->GetDrawingOffset(), Point(40, 30));

    Point local;
    // The point is inside both buttons, and the front one wins although it is invisible. At x 105
    // only the plain window is left, so nothing is found.
    EXPECT_EQ(Top()->GetWindowContaining({45, 32}, &local), in_front);
    EXPECT_EQ(local, Point(5, 2));
    EXPECT_EQ(Top()->GetWindowContaining({105, 32}), nullptr);
    behind->BringToFront();
    EXPECT_EQ(Top()->GetWindowContaining({45, 32}), behind);

    EXPECT_TRUE(FcWindow::FindPointInWindowCanvas(Top(), in_front, {45, 32}, local));
    EXPECT_EQ(local, Point(5, 2));
    EXPECT_FALSE(FcWindow::FindPointInWindowCanvas(Top(), in_front, {15, 32}, local));
}

TEST_F(WindowTest, InControllerModeTheFocusIsScrolledIntoView) {
    FcWindow* page = AddPage();
    manager->SetFocus(Add<FcButton>({100, 500, 140, 520}, page));
    // The button's centre, (120, 510), goes to the middle of the view: 120 - 50 = 70 and 510 - 25
    // = 485. The next button would need (-30, 970), which is held to (0, 950).
    EXPECT_EQ(page->ViewOffset(), Point(70, 485));
    manager->SetFocus(Add<FcButton>({0, 990, 40, 1000}, page));
    EXPECT_EQ(page->ViewOffset(), Point(0, 950));
}

TEST_F(WindowTest, FocusIsSharedWithChildrenAndWithTheParentOfAnOnlyChild) {
    FcWindow* wrapper = Add({0, 0, 100, 100});
    FcWindow* other = Add({100, 0, 200, 100});
    FcWindow* control = Add({0, 0, 50, 50}, wrapper);
    FcWindow* label = Add({0, 0, 20, 20}, control);

    manager->SetFocus(control);
    // wrapper shares the focus because control is its only child. The top window has two children,
    // so it merely contains the focus.
    EXPECT_TRUE(label->Focused() && wrapper->Focused());
    EXPECT_FALSE(Top()->Focused());
    EXPECT_TRUE(Top()->FocusedRecursive());
    manager->SetFocus(other);
    EXPECT_FALSE(wrapper->FocusedRecursive());
}

TEST_F(WindowTest, SelectionReachesDescendantsAndAStaticParent) {
    FcWindow* label = Add<FcStaticWindow>({0, 0, 100, 100});
    FcWindow* control = Add({}, label);
    FcWindow* inner = Add({}, control);
    control->Select();
    EXPECT_EQ(inner->State(), FcWindow::kSelected);
    // The static parent is selected along with its child, but it does not pass this on to the top
    // window.
    EXPECT_TRUE(label->Selected());
    EXPECT_FALSE(Top()->Selected());
    control->Deselect();
    EXPECT_FALSE(inner->Selected() || label->Selected());
}

TEST_F(WindowTest, ATreeTakesTheManagerAndRootOfItsParentAndForgetsThemWhenTheyGo) {
    auto* outer = new FcWindow;
    FcWindow kept;
    // kept lives on the stack, so deleting its parent must not delete it.
    kept.SetAutoDelete(false);
    kept.SetParent(outer);
    // The manager and the root have to reach kept as well, which was attached before outer had
    // either.
    outer->SetParent(Top());
    EXPECT_EQ(kept.WindowManager(), manager.get());
    EXPECT_EQ(kept.UltimateParent(), Top());
    // This would make outer a child of its own child, so it is refused.
    EXPECT_FALSE(outer->SetParent(&kept));

    delete outer;
    EXPECT_EQ(kept.UltimateParent(), nullptr);
}

TEST_F(WindowTest, ACloneJoinsTheSameParentWithItsOwnChildrenAndUseOfTheFont) {
    FcWindow* original = Add({10, 20, 110, 70});
    Add<FcButton>({0, 0, 10, 10}, original);
    original->SetTitle("Title");
    original->Select();
    const FcFont* font = original->FontResource();
    const uint32_t uses = font->ReferenceCount();

    auto copy = FClone(*original);
    EXPECT_EQ(copy->Parent(), Top());
    EXPECT_EQ(copy->ViewAreaInParent(), Rect(10, 20, 110, 70));
    EXPECT_EQ(copy->Title(), "");
    EXPECT_FALSE(copy->Selected());
    EXPECT_EQ(original->ChildCount(), 1u);
    ASSERT_TRUE(FCast<FcButton>(copy->FirstChild()));
    EXPECT_EQ(FCast<FcButton>(copy->FirstChild())->UltimateParent(), Top());
    // One use is for the copy and one for its button. Both must be given back when the copy goes.
    EXPECT_EQ(font->ReferenceCount(), uses + 2);

    copy.reset();
    // Neither an empty nor an unusable request replaces the font, and neither may leave an extra
    // use behind.
    original->SetFont("");
    original->SetFont("nonsense");
    EXPECT_EQ(original->FontRequest(), kFont);
    EXPECT_EQ(font->ReferenceCount(), uses);
}

TEST_F(WindowTest, OnlyTheLastCueQueuedInAFrameSounds) {
    FcWindow::QueueSound(FcWindow::kSoundMove);
    FcWindow::QueueSound(FcWindow::kSoundRefuse);
    // The second frame shows that a queued cue sounds once and is then forgotten.
    RunFrames(2);
    EXPECT_EQ(TakeCues(), FtCues{3});

    FcWindow::QueueSound(FcWindow::kSoundMove);
    // Playing at once displaces the move cue that was still queued, so only cue 2 is heard.
    FcWindow::PlaySound(FcWindow::kSoundAccept, true);
    RunFrames();
    EXPECT_EQ(TakeCues(), FtCues{2});
    EXPECT_TRUE(sound->Find("2")->looping);
    FcWindow::StopSound(FcWindow::kSoundAccept);
    EXPECT_FALSE(sound->Find("2")->playing);

    FcWindow::UnregisterSounds();
    // Once unregistered, sounds can no longer be queued, but their URLs can still be looked up. A
    // value outside the known sounds is refused and has an empty URL.
    EXPECT_FALSE(FcWindow::QueueSound(FcWindow::kSoundMove));
    EXPECT_FALSE(FcWindow::PlaySound(FcWindow::eSound(12)));
    EXPECT_EQ(FcWindow::SoundURL(FcWindow::kSoundMove), "1");
    EXPECT_EQ(FcWindow::SoundURL(FcWindow::eSound(12)), "");
}

}  // namespace
