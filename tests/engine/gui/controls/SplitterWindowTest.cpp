/*
 * Checks the layout of a splitter's two panes and what becomes of them when it is cloned or a pane
 * is deleted.
 */
#include "engine/gui/controls/SplitterWindow.h"
#include "tests/support/GUI.h"

namespace {

using SplitterWindowTest = GUITest;

TEST_F(SplitterWindowTest, LeavesAMarginRoundItsPanesAndABarBetween) {
    auto* splitter = New<FcSplitterWindow>(7u, FcSplitterWindow::kDefaultStyle);
    splitter->Set(Top(), {10, 10, 210, 110}, 50);
    EXPECT_EQ(splitter->ClientArea(), FcRect<int>(7, 7, 193, 93));
    // Inside the margin 86 pixels of height remain: 36 above, 7 for the bar and 43 below.
    EXPECT_EQ(splitter->TopWindow()->ViewAreaInParent(), FcRect<int>(0, 0, 186, 36));
    EXPECT_EQ(splitter->BottomWindow()->ViewAreaInParent(), FcRect<int>(0, 43, 186, 86));

    EXPECT_EQ(FClone(*splitter)->TopWindow(), nullptr);
    delete splitter->BottomWindow();
    EXPECT_EQ(splitter->BottomWindow(), nullptr);
}

}  // namespace
