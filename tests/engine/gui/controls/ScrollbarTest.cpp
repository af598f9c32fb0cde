/*
 * Checks how scrollbars turn presses, holds and drags into a view offset on the window they
 * scroll, and how offset and canvas size come back as the bubble's place. A bar either stands
 * alone and is pointed at the page, or is attached and becomes the page's parent. A button moves
 * the view by 5, the track by one view of 100, and the bubble in proportion to the canvas. A
 * vertical bar's positive button is the upper one and lowers the offset; a horizontal bar's is the
 * right one and raises it.
 */
#include "engine/gui/Errors.h"
#include "engine/gui/controls/DualScrollbars.h"
#include "engine/gui/controls/HorizontalScrollbar.h"
#include "engine/gui/controls/VerticalScrollbar.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/GUI.h"

namespace {

using Point = FcPoint<int>;
using Rect = FcRect<int>;

/// The page shows 100 by 100 of a canvas of 400 by 400, at (100, 100).
class ScrollbarTest : public GUITest {
protected:
    ScrollbarTest() { page->SetCanvas({0, 0, 400, 400}); }

    template <typename Scrollbar>
    Scrollbar* AddFreeStanding(const Rect& rect) {
        Scrollbar* bar = Add<Scrollbar>(rect);
        bar->SetWindowToScroll(page);
        RunFrames();
        return bar;
    }

    FcWindow* page = Add({100, 100, 200, 200});
};

TEST_F(ScrollbarTest, AVerticalBarStepsPagesAndDrags) {
    auto* bar = AddFreeStanding<FcVerticalScrollbar>({300, 0, 310, 120});
    EXPECT_EQ(bar->ScrollableArea(), Rect(0, 10, 10, 110));
    // A quarter of the canvas is in view, so the bubble takes 25 of the track's 100 pixels.
    EXPECT_EQ(bar->Bubble(), Rect(0, 10, 10, 35));

    PressAt(305, 115);
    // The press steps by 5 at once and the three frames add 5 apiece, which makes 20.
    RunFrames(3);
    EXPECT_EQ(bar->NegativeButtonState(), FcVerticalScrollbar::kPartPressed);
    ReleaseAt(305, 115);
    EXPECT_EQ(bar->NegativeButtonState(), FcVerticalScrollbar::kPartHighlighted);
    EXPECT_EQ(bar->PositiveButtonState(), FcVerticalScrollbar::kPartIdle);
    EXPECT_EQ(page->ViewOffset().y, 20);

    PressAt(305, 100);
    // A held track does not repeat within three frames: it adds one view, 20 + 100 = 120, and the
    // bubble moves to 10 + 120 * 100 / 400 = 40.
    RunFrames(3);
    ReleaseAt(305, 100);
    EXPECT_EQ(page->ViewOffset().y, 120);
    EXPECT_EQ(bar->Bubble(), Rect(0, 40, 10, 65));

    PressAt(305, 50);
    // Ten pixels of the track stand for 40 of the canvas. The drag follows y alone, so leaving the
    // bar sideways does not end it.
    MoveTo(500, 60);
    EXPECT_EQ(page->ViewOffset().y, 160);
    EXPECT_EQ(bar->BubbleState(), FcVerticalScrollbar::kPartPressed);
    MoveTo(500, 400);
    ReleaseAt(500, 400);
    EXPECT_EQ(page->ViewOffset().y, 300);

    // The track takes off 100 and the upper button 5, so 300 becomes 195.
    ClickAt(305, 20);
    ClickAt(305, 5);
    EXPECT_EQ(page->ViewOffset().y, 195);
}

TEST_F(ScrollbarTest, AnAttachedBarTakesTheWindowsPlace) {
    page->SetViewOffset({0, 298});
    auto* bar = new FcVerticalScrollbar(page, 1);
    EXPECT_EQ(bar->ViewAreaInParent(), Rect(100, 100, 210, 200));
    EXPECT_EQ(page->Parent(), bar);
    EXPECT_EQ(page->GetDrawingOffset(), Point(100, 100));
    EXPECT_EQ(bar->PositiveButtonRect(), Rect(100, 0, 110, 0));

    // A full step would reach 303, but the view stops where the canvas ends, at 400 - 100.
    ClickAt(205, 200);
    EXPECT_EQ(page->ViewOffset().y, 300);

    // A press that rises from the page is not on the bar, whatever its place on the page's canvas.
    page->SetAcceptFocus(true);
    page->SetViewOffset({50, 0});
    // The click is 55 into the view, which with 50 of scroll is canvas x 105. Taken for a place on
    // the bar, that would fall within its 100 to 110.
    ClickAt(155, 190);
    EXPECT_EQ(page->ViewOffset().y, 0);
}

TEST_F(ScrollbarTest, AHorizontalBarKeepsItsTrackClearOfTheButtons) {
    auto* bar = new FcHorizontalScrollbar(page, 2);
    EXPECT_EQ(bar->NegativeButtonRect(), Rect(0, 100, 18, 110));
    EXPECT_EQ(bar->ScrollableArea(), Rect(25, 100, 75, 110));
    ClickAt(190, 205);
    ClickAt(170, 205);
    EXPECT_EQ(page->ViewOffset(), Point(105, 0));
}

TEST_F(ScrollbarTest, DualBarsScrollEachAxisByItself) {
    auto* bars = new FcDualScrollbars(page, 1);
    EXPECT_EQ(bars->DownButtonRect(), Rect(100, 92, 110, 101));
    EXPECT_EQ(bars->HorizontalScrollableArea(), Rect(16, 100, 85, 110));

    ClickAt(205, 196);
    ClickAt(205, 180);
    PressAt(120, 205);
    // The track is 69 long, so 23 pixels move the view by 23 * 400 / 69, cut to 133. The vertical
    // 105 is a button step and a page from the two clicks before.
    MoveTo(143, 300);
    EXPECT_EQ(page->ViewOffset(), Point(133, 105));
}

TEST_F(ScrollbarTest, BarsTooShortForATrackAreAllButtons) {
    auto* vertical = AddFreeStanding<FcVerticalScrollbar>({300, 0, 310, 15});
    // The bar is split at half its length rounded down: 15 / 2 = 7 here and 19 / 2 = 9 below.
    EXPECT_EQ(vertical->NegativeButtonRect(), Rect(0, 7, 10, 15));
    EXPECT_EQ(vertical->Bubble(), Rect());
    EXPECT_EQ(AddFreeStanding<FcHorizontalScrollbar>({0, 0, 19, 10})->PositiveButtonRect(), Rect(9, 0, 19, 10));

    // Where the two buttons meet, the positive one takes the press on either kind of bar.
    ClickAt(9, 5);
    EXPECT_EQ(page->ViewOffset().x, 5);
    // The offset is already 0 and the positive button cannot lower it; the negative one would have
    // made it 5.
    ClickAt(305, 7);
    EXPECT_EQ(page->ViewOffset().y, 0);
}

TEST_F(ScrollbarTest, TheBubbleShowsTheShareOfTheCanvasThatIsInView) {
    auto* bar = AddFreeStanding<FcVerticalScrollbar>({300, 0, 310, 120});
    page->SetClientArea({});
    // An empty canvas fills the track like one wholly in view. In the last case the true share
    // would be under a pixel, so the bubble is held at 5 long and still ends at the track's foot.
    const struct {
        int32_t canvas, view, offset, top, bottom;
    } cases[] = {{100, 100, 0, 10, 110}, {0, 0, 0, 10, 110}, {200, 100, 50, 35, 85}, {90000, 100, 89900, 105, 110}};
    for (const auto& c : cases) {
        page->SetViewArea({0, c.offset, 100, c.offset + c.view});
        page->SetCanvas({0, 0, 100, c.canvas});
        RunFrames();
        EXPECT_EQ(bar->Bubble(), Rect(0, c.top, 10, c.bottom)) << c.canvas;
    }
}

TEST_F(ScrollbarTest, ABarOutlivesItsWindow) {
    auto* bar = AddFreeStanding<FcVerticalScrollbar>({300, 0, 310, 120});
    // This grabs the bubble, so the page is deleted in the middle of a drag.
    PressAt(305, 20);
    delete page;
    MoveTo(305, 60);
    ReleaseAt(305, 60);
    ClickAt(305, 115);
    EXPECT_EQ(bar->WindowToScroll(), nullptr);
    EXPECT_EQ(bar->Bubble(), bar->ScrollableArea());
}

TEST_F(ScrollbarTest, AWindowWithoutAParentTakesNoBar) {
    FcWindow* loose = New();
    // An attached bar takes over the window's place in its parent, so without a parent the call
    // fails and leaves the window as it was.
    EXPECT_FALSE(New<FcVerticalScrollbar>()->AttachToWindow(loose));
    EXPECT_EQ(FDebugLastError(), GUIError::kCannotAttachScrollbar);
    EXPECT_EQ(loose->Parent(), nullptr);
}

}  // namespace
