/*
 * Drives a list box with clicks, key taps and direct calls, then checks its layout, selection and
 * focus. The fixture hands three rows to the list and installs a select function that records the
 * index it is given, so a test can compare what the list marks as selected with what the script
 * was told. Focus is read both as an index from the list and as state flags on the rows.
 */
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/ListBox.h"
#include "tests/support/GUI.h"

namespace {

using testing::ElementsAre;

/// The list is at (100, 100) and 60 high. Its three rows are 20, 30 and 20 high, and began in the top window.
class ListBoxTest : public GUITest {
protected:
    ListBoxTest() {
        // 0xBAD names no window, so the list ends up with three entries and rows[1] has index 1,
        // not 2.
        list->Set(Top(), {100, 100, 200, 160}, FcListBox::kSingleSelection,
                  {rows[0]->ID(), 0xBAD, rows[1]->ID(), rows[2]->ID()});
        WritePackage("list", "export Picked(list index) load index call Probe.Record 1 pop ret");
        list->SetSelectFunction("list.Picked");
    }

    // Asks the row for its place at the time of the click, so it still hits after the list has
    // scrolled or restacked.
    void ClickRow(int row) { ClickAt(150, rows[row]->GetDrawingOffset().y + 2); }

    // Reads the rows through their own pointers, so it must not be called once a row has been
    // deleted.
    std::vector<int32_t> RowsWith(FcWindow::eState state) const {
        std::vector<int32_t> found;
        for (int32_t row = 0; row < 3; ++row) {
            if (rows[row]->State() & state)
                found.push_back(row);
        }
        return found;
    }

    FcListBox* list = New<FcListBox>();
    FcWindow* rows[3] = {Add({0, 0, 100, 20}), Add({0, 0, 100, 30}), Add({0, 0, 100, 20})};
};

TEST_F(ListBoxTest, StacksItsEntriesAndSkipsWhatIsNoWindow) {
    EXPECT_EQ(list->NumEntries(), 3u);
    EXPECT_EQ(Top()->ChildCount(), 1u);
    // The default gap is 3: row 1 starts at 20 + 3 = 23, row 2 at 23 + 30 + 3 = 56, and the canvas
    // ends a gap below that row, at 56 + 20 + 3 = 79.
    EXPECT_EQ(rows[1]->OffsetIntoParent().y, 23);
    EXPECT_EQ(rows[2]->OffsetIntoParent().y, 56);
    EXPECT_EQ(list->Canvas().bottom, 79);
    list->SetVerticalEntryGap(10);
    EXPECT_EQ(rows[2]->OffsetIntoParent().y, 70);
}

TEST_F(ListBoxTest, ClicksSelectAsTheTypeAllowsAndAlwaysCallTheScript) {
    const std::pair<FcListBox::eSelectionType, std::vector<int32_t>> cases[] = {
        {FcListBox::kSingleSelection, {1}},
        {FcListBox::kNoSelection, {}},
        {FcListBox::kMultipleSelection, {0, 2}},
    };
    for (const auto& [type, selected] : cases) {
        list->SetSelectionType(type);
        // Row 1 is clicked twice: a single selection keeps it, while a multiple one toggles it on
        // and off again, leaving 0 and 2.
        for (const int row : {0, 2, 1, 1})
            ClickRow(row);
        // This falls in the gap between row 0, which ends at 120, and row 1, which starts at 123,
        // so no fifth call is recorded.
        ClickAt(150, 121);

        FcList<int32_t> indexes;
        EXPECT_EQ(list->SelectedIndexes(indexes), selected.size());
        EXPECT_THAT(indexes, testing::ElementsAreArray(selected));
        EXPECT_EQ(RowsWith(FcWindow::kSelected), selected);
        EXPECT_THAT(std::exchange(scripts.values, {}), ElementsAre(0, 2, 1, 1));
    }

    // Rows 0 and 2 are still selected from the last case, and narrowing to a single selection
    // keeps the first of them.
    list->SetSelectionType(FcListBox::kSingleSelection);
    uint32_t entry = 0;
    EXPECT_TRUE(list->SelectedEntry(entry));
    EXPECT_EQ(entry, rows[0]->ID());
    EXPECT_FALSE(list->IsEntrySelected(rows[2]->ID()));

    int32_t index = -1;
    list->CancelSelections();
    EXPECT_FALSE(list->SelectedIndex(index));
    EXPECT_EQ(index, -1);
    // A failed lookup leaves the index alone where selection is allowed, but sets it to 0 where it
    // is not.
    list->SetSelectionType(FcListBox::kNoSelection);
    EXPECT_FALSE(list->SelectedIndex(index));
    EXPECT_EQ(index, 0);
}

TEST_F(ListBoxTest, KeysWrapRoundScrollAndSelect) {
    manager->SetFirstControlFocus(list);
    EXPECT_THAT(RowsWith(FcWindow::kFocused), ElementsAre(0));
    Tap(kKeyUp);
    EXPECT_THAT(RowsWith(FcWindow::kFocused), ElementsAre(2));
    // The view goes to the end of the canvas, 79 - 60 = 19, so the gap under the last row shows
    // too.
    EXPECT_EQ(list->ViewOffset().y, 19);
    Tap(kKeyDown, 2);
    Tap(kKeyReturn);
    EXPECT_THAT(RowsWith(FcWindow::kSelected), ElementsAre(1));

    MoveTo(400, 400);
    EXPECT_FALSE(list->FocusedRecursive());
    TakeCues();
    // With no row focused, a select gives cue 3 and passes -1 to the script.
    list->OnControlFocusSelect();
    EXPECT_EQ(TakeCues(), FtCues{3});
    EXPECT_THAT(scripts.values, ElementsAre(1, -1));
}

TEST_F(ListBoxTest, KeysLeaveForANeighbourAndComeBackAtTheNearEnd) {
    FcWindow* below = Add<FcButton>({100, 200, 200, 220});
    list->SetNextControlFocus(below->ID());
    below->SetPreviousControlFocus(list->ID());
    manager->SetFocus(list);
    // Two taps go from row 0 to row 2. With a neighbour set, the third leaves the list instead of
    // wrapping.
    Tap(kKeyDown, 3);
    EXPECT_EQ(Focus(), below);
    EXPECT_FALSE(list->FocusedRecursive());
    Tap(kKeyUp);
    EXPECT_EQ(list->FocusedEntry(), 2);
}

TEST_F(ListBoxTest, AddedEntriesAreChainedAndAControlWithinOneFocusesIt) {
    FcWindow* row = New();
    row->Set(nullptr, {0, 0, 100, 20});
    FcWindow* control = Add<FcButton>({50, 0, 100, 20}, row);
    Add({0, 0, 50, 20}, row);
    list->AddEntry(row->ID());
    EXPECT_EQ(row->PreviousControlFocus(), rows[2]);

    manager->SetFocus(control);
    EXPECT_EQ(list->FocusedEntry(), 3);
    Tap(kKeyDown);
    EXPECT_EQ(list->FocusedEntry(), 0);
    EXPECT_FALSE(row->FocusedRecursive());
}

TEST_F(ListBoxTest, RemovingTheFocusedEntryMovesTheFocusToANeighbour) {
    list->SetFocusedEntry(1);
    EXPECT_EQ(list->RemoveEntry(3), nullptr);
    // Removal hands the window back alive and without a parent, unlike SetEntries, which deletes
    // what it drops.
    EXPECT_EQ(list->RemoveEntry(1), rows[1]);
    EXPECT_EQ(rows[1]->Parent(), nullptr);
    EXPECT_EQ(rows[2]->OffsetIntoParent().y, 23);
    // The index stays 1 but now means rows[2]. Removing the last entry steps back to 0, and an
    // empty list has -1.
    EXPECT_EQ(list->FocusedEntry(), 1);
    EXPECT_THAT(RowsWith(FcWindow::kFocused), ElementsAre(2));

    list->RemoveEntry(1);
    EXPECT_EQ(list->FocusedEntry(), 0);
    list->RemoveEntry(0);
    EXPECT_EQ(list->FocusedEntry(), -1);
}

TEST_F(ListBoxTest, NewEntriesReplaceTheOldOnes) {
    const uint32_t dropped = rows[0]->ID();
    list->SetFocusedEntry(2);
    list->SetEntries({rows[1]->ID()});
    EXPECT_FALSE(FObjectExists(dropped));
    EXPECT_THAT(list->Entries(), ElementsAre(rows[1]->ID()));
    EXPECT_EQ(list->FocusedEntry(), 0);

    list->SetEntries({});
    EXPECT_EQ(list->ChildCount(), 0u);
    EXPECT_EQ(list->FocusedEntry(), -1);
}

TEST_F(ListBoxTest, TheSelectFunctionMayDeleteAnEntryOrTheList) {
    list->SetSelectFunction(ScriptDeleting(rows[0]));
    ClickRow(0);
    ClickRow(1);
    // The deleted row keeps its slot, so two Ups from row 1 pass index 0 and wrap to 2.
    Tap(kKeyUp, 2);
    Tap(kKeyReturn);
    EXPECT_TRUE(list->IsIndexSelected(2));

    list->SetSelectFunction(ScriptDeleting(list));
    ClickRow(2);
    EXPECT_EQ(Top()->ChildCount(), 0u);
    EXPECT_EQ(Focus(), nullptr);
}

}  // namespace
