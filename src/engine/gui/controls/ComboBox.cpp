/*
 * Joins an edit box and a button, both child windows, with a list that is built on opening and
 * deleted on closing. The parts are held by identifier and looked up at each use, so their users
 * test for null. A press on the button, or on an edit box that is not editable, leads to
 * CreateListBox, which finds room, fills the list and gives it the focus. The list answers through
 * SetEntry and DestroyDropDownListBox.
 */
#include "engine/gui/controls/ComboBox.h"

#include <algorithm>

#include "engine/gui/Errors.h"
#include "engine/gui/controls/Border.h"
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/DropDownListBox.h"
#include "engine/gui/controls/EditBox.h"
#include "engine/gui/controls/VerticalScrollbar.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcComboBox);
ZELK_REGISTER(FcComboBoxAvatar);

namespace {

constexpr int32_t kButtonWidth = 10;
constexpr int32_t kGapBeforeButton = 1;
constexpr uint32_t kMostRows = 4;

// Between the edit box and the border of the open list.
constexpr int32_t kGapBelow = 2;
constexpr int32_t kGapAbove = 18;

/// The child of `copy` that was cloned from `part`.
template <typename Part>
Part* CloneOf(const Part* part, const FcWindow& original, const FcWindow& copy) {
    // Matches the two by position, so it relies on the copy holding its children in the same order
    // as the original.
    const int32_t index = original.ChildrenBackToFront().Find(part);
    return index < 0 ? nullptr : FCast<Part>(copy.ChildrenBackToFront()[static_cast<uint32_t>(index)]);
}

}  // namespace

FcComboBox::FcComboBox(FcWindowManager* manager) : FcWindow(manager), m_border_width(FcBorder::DefaultWidth()) {
    SetAcceptFocus(true);
    // Adopted in a statement of its own, since the order in which two arguments are evaluated is
    // not fixed and the order of the children would vary with it.
    FcEditBox* edit_box = Adopt(std::make_unique<FcEditBox>(manager));
    LinkParts(edit_box, Adopt(std::make_unique<FcButton>(manager)));
}

// The identifiers of the list, scrollbar and border are left at 0. Were they copied, destroying
// the copy would close the original's list.
FcComboBox::FcComboBox(const FcComboBox& other)
    : FcWindow(other), m_entries(other.m_entries), m_index(other.m_index), m_border_width(other.m_border_width) {
    LinkParts(CloneOf(other.EditBox(), other, *this), CloneOf(other.Button(), other, *this));
}

FcComboBox& FcComboBox::operator=(const FcComboBox& other) {
    FcWindow::operator=(other);
    m_entries = other.m_entries;
    m_border_width = other.m_border_width;
    // The index is handed over and not searched for: with two equal entries and the second one
    // chosen, a search would turn index 1 into 0.
    SetEntry(other.EditBox() ? other.EditBox()->Text() : FcString(), other.m_index);
    return *this;
}

std::unique_ptr<FcObject> FcComboBox::Clone() const {
    return std::make_unique<FcComboBox>(*this);
}

// Points both parts back at this combo box. A cloned edit box still carries the identifier of the
// original's combo box, so a copy has to be linked anew. The button gets a bare pointer, which
// ties it to this object's address.
void FcComboBox::LinkParts(FcEditBox* edit_box, FcButton* button) {
    m_edit_box = IDOf(edit_box);
    m_button = IDOf(button);
    if (edit_box)
        edit_box->SetComboBox(this);
    if (button) {
        button->SetExecutionFunction(ButtonClickedStatic);
        button->SetExecutionArgument(this);
    }
}

bool FcComboBox::Set(FcWindow* parent, FcRect<int> rect, bool editable, FcList<FcString> entries,
                     FcString initial_entry) {
    if (!FcWindow::Set(parent, rect))
        return false;
    SetEditable(editable);
    m_entries = std::move(entries);
    // Shifts the rectangle to the origin: {30, 40, 130, 60} becomes {0, 0, 100, 20}.
    SetClientArea(rect - rect.TopLeft());
    // Only now does the edit box have a height to centre the text in.
    SetEntry(std::move(initial_entry));
    return true;
}

bool FcComboBox::SetClientArea(FcRect<int> area) {
    if (!FcWindow::SetClientArea(area))
        return false;
    if (LineHeight() > Canvas().bottom)
        SetCanvas({0, 0, Canvas().right, LineHeight()});

    const FcRect<int> canvas = Canvas();
    // On a canvas 100 wide the text takes 0 to 89 and the button 90 to 100. Below a width of 11
    // the text area turns negative and the layout fails, though the window's own area has changed
    // by then.
    const int32_t button_left = canvas.right - kButtonWidth;
    const FcRect<int> text_area(canvas.left, canvas.top, button_left - kGapBeforeButton, canvas.bottom);
    if (text_area.Width() < 0 || text_area.Height() < 0)
        return FDebugFail(GUIError::kComboBoxTooSmall);

    if (FcEditBox* edit_box = EditBox())
        edit_box->SetViewArea(text_area);
    if (FcButton* button = Button()) {
        button->SetOffsetIntoParent({button_left, canvas.top});
        button->SetViewArea({0, 0, kButtonWidth, canvas.Height()});
    }
    return true;
}

void FcComboBox::SetWindowManager(FcWindowManager* manager) {
    FcWindow::SetWindowManager(manager);
    // The open list and its scrollbar lie within the border, which is no child of this window.
    if (FcBorder* border = Border())
        border->SetWindowManager(manager);
    // A font that was set earlier survives a change of manager.
    if (manager && !Font())
        SetFont(manager->DefaultFontRequest());
}

void FcComboBox::SetFont(const FcString& request) {
    FcWindow::SetFont(request);
    if (FcEditBox* edit_box = EditBox())
        edit_box->SetFont(request);
    if (FcButton* button = Button())
        button->SetFont(request);
}

// An unlisted text is shown as well, and the index then keeps its value. With the entries Low and
// High, High gives 1, while Mid leaves the index alone.
void FcComboBox::SetEntry(FcString text) {
    const auto found = std::ranges::find(m_entries, text);
    const auto position = static_cast<uint32_t>(std::distance(m_entries.begin(), found));
    SetEntry(std::move(text), found == m_entries.end() ? m_index : position);
}

// Stores the index as given, so the caller answers for its matching the text.
void FcComboBox::SetEntry(FcString text, uint32_t index) {
    if (FcEditBox* edit_box = EditBox())
        edit_box->SetText(text);
    m_index = index;
}

bool FcComboBox::Index(uint32_t& index) const {
    // The caller's variable stays untouched when nothing has been chosen.
    if (m_index == kNoIndex)
        return false;
    index = m_index;
    return true;
}

bool FcComboBox::Editable() const {
    return EditBox() && EditBox()->Editable();
}

void FcComboBox::SetEditable(bool editable) {
    if (FcEditBox* edit_box = EditBox())
        edit_box->SetEditable(editable);
}

FcEditBox* FcComboBox::EditBox() const {
    return FFind<FcEditBox>(m_edit_box);
}

FcButton* FcComboBox::Button() const {
    return FFind<FcButton>(m_button);
}

FcDropDownListBox* FcComboBox::DropDownListBox() const {
    return FFind<FcDropDownListBox>(m_list);
}

FcVerticalScrollbar* FcComboBox::Scrollbar() const {
    return FFind<FcVerticalScrollbar>(m_scrollbar);
}

FcBorder* FcComboBox::Border() const {
    return FFind<FcBorder>(m_border);
}

void FcComboBox::ButtonClickedStatic(void* combo_box) {
    // The argument is the pointer that LinkParts passed in, so it must be cast back to exactly
    // that type.
    static_cast<FcComboBox*>(combo_box)->ButtonClicked();
}

void FcComboBox::ButtonClicked() {
    if (!DropDownListBox())
        return CreateListBox();
    // The open list holds the focus, so the focus is taken away before the list is deleted.
    MoveFocusTo(nullptr);
    DestroyDropDownListBox();
}

void FcComboBox::EditBoxClicked() {
    if (DropDownListBox())
        MoveFocusTo(nullptr);
    CreateListBox();
}

void FcComboBox::CreateListBox() {
    // Closing first keeps it to one list at a time, as the identifiers have room for no more.
    DestroyDropDownListBox();
    FcWindow* root = UltimateParent();
    // Room is sought before anything is created, so a failure leaves the list simply closed.
    const std::optional<FcRect<int>> room = root && EditBox() ? FindRoomForList(*root, *EditBox()) : std::nullopt;
    if (!room) {
        FDebugSignalError(GUIError::kNoRoomForList);
        return;
    }

    FcDropDownListBox* list = root->Adopt(std::make_unique<FcDropDownListBox>(WindowManager()));
    m_list = list->ID();
    list->SetComboBox(this);
    list->Set(root, *room);
    // Comes after Set, because the entries extend the canvas that Set has sized. The list keeps
    // its own copy of the texts, so entries changed while it is open show at the next opening.
    list->SetEntries(m_entries);
    MoveFocusTo(list);

    // Each wrapper takes the place of what it wraps, so the root owns them all.
    FcWindow* contents = list;
    if (NeedsScrollbar()) {
        contents = new FcVerticalScrollbar(list, 1);
        m_scrollbar = contents->ID();
    }
    auto* border = new FcBorder(contents, m_border_width);
    m_border = border->ID();
    border->BringToFront();
    border->SetFont(FontRequest());
}

void FcComboBox::DestroyDropDownListBox() {
    // Each identifier is cleared before its window is deleted, so a call that comes back here
    // during the deletion does not ask for the same window again.
    for (uint32_t* part : {&m_list, &m_scrollbar, &m_border})
        FcWindowManager::DeleteWindow(std::exchange(*part, 0));
}

bool FcComboBox::NeedsScrollbar() const {
    // Four entries fit without a bar, and the fifth brings it.
    return m_entries.Count() > kMostRows;
}

std::optional<FcRect<int>> FcComboBox::FindRoomForList(const FcWindow& root, const FcEditBox& edit_box) const {
    // The edit box's area is relative to this window, and the offset carries it over to the root's
    // coordinates.
    const FcRect<int> box = edit_box.ViewAreaInParent() + GetDrawingOffset();
    const auto border = static_cast<int32_t>(m_border_width);
    // An empty list still gets one row, and a long one stops at four: with lines of 12, no entries
    // give 12 and six give 48.
    const int32_t height = LineHeight() * static_cast<int32_t>(std::clamp(m_entries.Count(), 1u, kMostRows));

    int32_t top = box.bottom + kGapBelow + border;
    // The border needs room on both sides. With a border of 2, a height of 48 and a box from 100
    // to 112, the list starts at 116 and needs a root of at least 166. In a lower one it goes
    // above, at 100 - 18 - 2 - 48 = 32.
    if (top + height + border > root.Canvas().bottom) {
        top = box.top - kGapAbove - border - height;
        if (top < border)
            return std::nullopt;
    }

    const int32_t right_limit =
        root.Canvas().right - border - (NeedsScrollbar() ? FiScrollbar::kAttachedBarThickness : 0);
    // Slides the list left until it fits, but not past the border. With a limit of 318, a box 100
    // wide at 250 moves to 218. One 400 wide starts at the border and is cut off at 318.
    const int32_t left = std::max(std::min(box.left, right_limit - box.Width()), border);
    return FcRect<int>(left, top, std::min(left + box.Width(), right_limit), top + height);
}
