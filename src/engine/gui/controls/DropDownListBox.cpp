/*
 * Handles the mouse for a combo box while its list is open. A press is sorted by the window under
 * the cursor: an entry is picked, a part of the combo box gets the press itself, and anything else
 * takes the focus and closes the list. Closing goes through the combo box, found by identifier,
 * and deletes this object, so it comes last in each path.
 */
#include "engine/gui/controls/DropDownListBox.h"

#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/ComboBox.h"
#include "engine/gui/controls/EditBox.h"
#include "engine/gui/controls/VerticalScrollbar.h"
#include "engine/gui/windows/WindowManager.h"

ZELK_REGISTER(FcDropDownListBox);
ZELK_REGISTER(FcDropDownListBoxAvatar);

namespace {

// Takes an identifier because the combo box may have gone by the time the list is to be closed.
void CloseListOf(uint32_t combo_box_id) {
    if (FcComboBox* combo_box = FFind<FcComboBox>(combo_box_id))
        combo_box->DestroyDropDownListBox();
}

bool IsPartOf(const FcComboBox& combo_box, const FcWindow& window) {
    return &window == combo_box.Scrollbar() || &window == combo_box.Button() || &window == combo_box.EditBox();
}

}  // namespace

FcDropDownListBox::FcDropDownListBox(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
    SetLockingFocus(true);
}

std::unique_ptr<FcObject> FcDropDownListBox::Clone() const {
    return std::make_unique<FcDropDownListBox>(*this);
}

void FcDropDownListBox::SetComboBox(FcComboBox* combo_box) {
    m_combo_box = IDOf(combo_box);
}

FcComboBox* FcDropDownListBox::ComboBox() const {
    return FFind<FcComboBox>(m_combo_box);
}

void FcDropDownListBox::SetEntries(const FcList<FcString>& strings) {
    m_entries.RemoveAll();
    // The order must stay that of the combo box, since PickAndClose reports an entry's position as
    // its index.
    for (const FcString& text : strings)
        m_entries.AddTail({text});
    SetEntries();
}

void FcDropDownListBox::SetEntries() {
    int32_t y = 0;
    // Each entry takes the old y while y moves on a line: with lines of 12 the tops are 0, 12 and
    // 24, and y ends at 36, the height needed.
    for (sEntry& entry : m_entries)
        entry.y = std::exchange(y, y + LineHeight());
    if (y > Canvas().bottom)
        SetCanvas({0, 0, Canvas().right, y});
}

void FcDropDownListBox::SetFont(const FcString& request) {
    FcWindow::SetFont(request);
    // Another font may change the line height, and with it the place of each entry.
    SetEntries();
}

void FcDropDownListBox::SetWindowManager(FcWindowManager* manager) {
    FcWindow::SetWindowManager(manager);
    if (manager)
        SetFont(manager->DefaultFontRequest());
}

// Any event that is passed on may delete this list, or its whole combo box.

bool FcDropDownListBox::OnLeftMouseDown() {
    const sHit hit = HitUnderCursor();
    const FcComboBox* combo_box = ComboBox();
    if (hit.window == this) {
        PickAndClose(hit);
    } else if (hit.window && combo_box && IsPartOf(*combo_box, *hit.window)) {
        hit.window->OnLeftMouseDown();
    } else {
        // Copied to a local because the calls below may delete this list, after which its members
        // cannot be read.
        const uint32_t combo_box_id = m_combo_box;
        MoveFocusTo(hit.window);
        if (hit.window)
            hit.window->OnLeftMouseDown();
        CloseListOf(combo_box_id);
    }
    return true;
}

bool FcDropDownListBox::OnLeftMouseUp() {
    const FcComboBox* combo_box = ComboBox();
    if (!combo_box)
        return true;
    // Wherever the pointer has strayed to, the scrollbar must let go of its bubble.
    if (FcVerticalScrollbar* scrollbar = combo_box->Scrollbar())
        scrollbar->OnLeftMouseUp();

    // The locked focus tells where the press began. From the edit box, the player can drag down to
    // an entry and let go there to pick it; letting go off the list closes it without a choice.
    if (FcButton* button = combo_box->Button(); button && button->LockingFocus()) {
        button->OnLeftMouseUp();
    } else if (FcEditBox* edit_box = combo_box->EditBox(); edit_box && edit_box->LockingFocus()) {
        edit_box->OnLeftMouseUp();
        PickAndClose(HitUnderCursor());
    }
    return true;
}

bool FcDropDownListBox::OnLeftMouseDownHeld() {
    FcWindow* hovered = HitUnderCursor().window;
    if (hovered && ComboBox() && hovered == ComboBox()->Scrollbar())
        hovered->OnLeftMouseDownHeld();
    return true;
}

void FcDropDownListBox::PickAndClose(const sHit& hit) {
    MoveFocusTo(nullptr);
    if (FcComboBox* combo_box = ComboBox(); combo_box && hit.window == this) {
        uint32_t index = 0;
        for (const sEntry& entry : m_entries) {
            // The point is compared with tops on the canvas. With lines of 12, a hit at y 30 falls
            // between 24 and 36 and picks index 2. Passing the index keeps equal texts apart.
            if (entry.y < hit.point.y && hit.point.y < entry.y + LineHeight())
                combo_box->SetEntry(entry.text, index);
            ++index;
        }
    }
    CloseListOf(m_combo_box);
}
