/*
 * Opens combo boxes on a screen of 640 by 480 and checks where the list appears, what picks an
 * entry and what closes it. The list sits in a border under the top window, beside the combo box,
 * and exists only while open, so the child count of the top window shows whether it is gone. Rows
 * are 12 high and at most four are shown; with more entries a scrollbar appears. Below a combo box
 * 20 high the first row starts 29 under its top: the box, a gap of 2 and the border's 7.
 */
#include "engine/gui/Errors.h"
#include "engine/gui/controls/Border.h"
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/ComboBox.h"
#include "engine/gui/controls/DropDownListBox.h"
#include "engine/gui/controls/EditBox.h"
#include "engine/gui/controls/VerticalScrollbar.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/GUI.h"

namespace {

using Rect = FcRect<int>;

class ComboBoxTest : public GUITest {
protected:
    /// It is 100 by 20, with the entries "a", "b" and so on, and shows the first.
    void Place(int32_t x, int32_t y, int entry_count) {
        FcList<FcString> entries;
        for (int entry = 0; entry < entry_count; ++entry)
            entries.AddTail(FcString(char('a' + entry)));
        combo = New<FcComboBox>();
        combo->Set(Top(), {x, y, x + 100, y + 20}, false, entries, "a");
    }

    void ClickButton() {
        const FcPoint<int> corner = combo->Button()->GetDrawingOffset();
        ClickAt(corner.x + 5, corner.y + 5);
    }

    // Gives -1 while no entry has been chosen, when Index returns false and leaves nothing to
    // read.
    int32_t Chosen() const {
        uint32_t index = 0;
        return combo->Index(index) ? int32_t(index) : -1;
    }

    FcComboBox* combo = nullptr;
};

TEST_F(ComboBoxTest, AtTheFootOfTheScreenItOpensUpwardScrollsAndPicks) {
    Place(100, 450, 10);
    EXPECT_EQ(combo->EditBox()->EditableText().Head().position.y, 4);
    ClickButton();
    ASSERT_TRUE(combo->Scrollbar());
    // Opening downward would need 450 + 20 + 2 + 62 = 534 of the 480 available, so the list goes
    // above.
    EXPECT_EQ(combo->Border()->ViewAreaInParent(), Rect(93, 370, 206, 432));

    PressAt(195, 380);
    MoveTo(195, 392);
    ReleaseAt(400, 392);
    // Ten rows are 120 high and 48 of them show. Dragging by 12 is a quarter of the track, so the
    // view moves by a quarter of 120.
    EXPECT_EQ(combo->DropDownListBox()->ViewOffset().y, 30);
    EXPECT_FALSE(combo->Scrollbar()->LockingFocus());

    // The list starts at 377, so the click is at 24 + 30 = 54 in the content, within the fifth
    // row.
    ClickAt(120, 377 + 24);
    EXPECT_EQ(combo->EditBox()->Text(), "e");
    EXPECT_EQ(Chosen(), 4);
    EXPECT_EQ(Top()->ChildCount(), 1u);
}

// An empty list still has one row. At y = 396 the border ends exactly on 480; one pixel lower it
// would not fit and opens upward. Sideways the list is pushed back instead: from -7 to 0 on the
// left, and from 646 to 640 on the right.
TEST_F(ComboBoxTest, TheListAndItsBorderAlwaysFitTheScreen) {
    const struct {
        int32_t x, y, entries;
        Rect border;
    } cases[] = {
        {100, 100, 0, {93, 122, 196, 148}}, {100, 396, 4, {93, 418, 196, 480}},  {100, 397, 4, {93, 317, 196, 379}},
        {0, 0, 2, {0, 22, 103, 60}},        {540, 100, 5, {527, 122, 640, 184}},
    };
    for (const auto& c : cases) {
        Place(c.x, c.y, c.entries);
        ClickButton();
        EXPECT_EQ(combo->Border()->ViewAreaInParent(), c.border);
        delete combo;
        EXPECT_EQ(Top()->ChildCount(), 0u);
    }
}

TEST_F(ComboBoxTest, WithNoRoomEitherWayNothingOpens) {
    Place(100, 200, 4);
    // Four rows and two borders are 48 + 240 = 288 high, too much both above and below.
    combo->SetBorderWidth(120);
    ClickButton();
    EXPECT_EQ(FDebugLastError(), GUIError::kNoRoomForList);
    EXPECT_EQ(combo->DropDownListBox(), nullptr);
}

TEST_F(ComboBoxTest, APressOnTheTextOpensItAndTheReleasePicksOrCloses) {
    Place(100, 100, 3);
    PressAt(120, 110);
    // The focus moves to the list during the press, which is why the release can pick a row: 30 /
    // 12 falls in the third.
    EXPECT_EQ(Focus(), combo->DropDownListBox());
    ReleaseAt(120, 129 + 30);
    EXPECT_EQ(Chosen(), 2);

    PressAt(120, 110);
    ReleaseAt(400, 400);
    EXPECT_EQ(combo->DropDownListBox(), nullptr);
    EXPECT_EQ(Chosen(), 2);
}

TEST_F(ComboBoxTest, TheButtonOrAPressElsewhereClosesIt) {
    Place(100, 100, 3);
    New<FcButton>()->Set(Top(), {300, 300, 400, 320}, ScriptSaying("other"));
    ClickButton();
    ClickButton();
    EXPECT_EQ(combo->DropDownListBox(), nullptr);

    ClickButton();
    // The click that closes the list still reaches the button under it, and the choice stays as it
    // was.
    ClickAt(350, 310);
    EXPECT_EQ(combo->DropDownListBox(), nullptr);
    EXPECT_THAT(scripts.texts, testing::ElementsAre("other"));
    EXPECT_EQ(Chosen(), 0);
}

TEST_F(ComboBoxTest, ThePressThatClosesItMayDeleteIt) {
    Place(100, 100, 8);
    FcEditBox* other = Add<FcEditBox>({300, 300, 400, 320});
    // The script runs when editing starts in the other box, by the very press that closes the
    // list, so nothing may use the combo box after it.
    other->SetOverrides(ScriptDeleting(combo), "", "");
    ClickButton();
    ClickAt(350, 310);
    EXPECT_EQ(Top()->ChildCount(), 1u);
    EXPECT_EQ(Focus(), other);
}

TEST_F(ComboBoxTest, TheIndexIsThatOfTheFirstEqualEntryAndOutlastsOtherText) {
    combo = New<FcComboBox>();
    combo->Set(Top(), {0, 0, 100, 20}, true, {"x", "y", "y"}, "none");
    EXPECT_EQ(Chosen(), -1);
    combo->SetEntry("y");
    combo->SetEntry("other");
    // "y" is found at 1 and not at 2. Text that matches no entry changes what is shown but leaves
    // the index.
    EXPECT_EQ(Chosen(), 1);
    EXPECT_EQ(combo->EditBox()->Text(), "other");

    EXPECT_FALSE(New<FcComboBox>()->SetClientArea({0, 0, 10, 20}));
    EXPECT_EQ(FDebugLastError(), GUIError::kComboBoxTooSmall);
}

TEST_F(ComboBoxTest, ACloneWorksWithoutTheOriginal) {
    Place(100, 100, 3);
    // The clone is made first, then exchange hands back the old pointer for deletion. What follows
    // would fail if the clone still used parts of the original.
    delete std::exchange(combo, FClone(*combo).release());
    ClickButton();
    ClickAt(120, 129 + 18);
    EXPECT_EQ(combo->EditBox()->Text(), "b");
}

}  // namespace
