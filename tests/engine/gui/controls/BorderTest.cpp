/*
 * Checks how a border places itself round a window in the tree: it takes the window's place under
 * the parent, and the window becomes its child.
 */
#include "engine/gui/Errors.h"
#include "engine/gui/controls/Border.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/GUI.h"

namespace {

using BorderTest = GUITest;

TEST_F(BorderTest, SurroundsAWindowWithoutMovingIt) {
    FcWindow* window = Add({100, 50, 200, 80});
    auto* border = new FcBorder(window, 7);
    EXPECT_EQ(border->Parent(), Top());
    EXPECT_EQ(window->Parent(), border);
    // Seven pixels on each side of the window. The window's offset within the border makes up for
    // this, so it stays at (100, 50) on the screen.
    EXPECT_EQ(border->ViewAreaInParent(), FcRect<int>(93, 43, 207, 87));
    EXPECT_EQ(window->GetDrawingOffset(), FcPoint<int>(100, 50));

    // The window is already inside this border, so attaching it again is refused. Attaching null
    // succeeds and leaves an empty canvas.
    EXPECT_FALSE(border->AttachToWindow(window, 3));
    EXPECT_EQ(FDebugLastError(), GUIError::kCannotAttachBorder);
    EXPECT_TRUE(border->AttachToWindow(nullptr, 3));
    EXPECT_EQ(border->Canvas(), FcRect<int>());
}

TEST_F(BorderTest, BecomesTheRootOfAWindowThatHadNoParent) {
    FcWindow* window = New();
    auto* border = new FcBorder(window, 7);
    EXPECT_EQ(border->Parent(), nullptr);
    EXPECT_EQ(window->UltimateParent(), border);
}

}  // namespace
