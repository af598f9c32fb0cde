#include "engine/gui/controls/ListBox.h"

#include <algorithm>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/gui/windows/WindowManager.h"

ZELK_REGISTER(FcListBox);
ZELK_REGISTER(FcListBoxAvatar);

FcListBox::FcListBox(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
}

std::unique_ptr<FcObject> FcListBox::Clone() const {
    return std::make_unique<FcListBox>(*this);
}

bool FcListBox::Set(FcWindow* parent, const FcRect<int>& rect, eSelectionType type, const FcList<uint32_t>& entries) {
    if (!FcWindow::Set(parent, rect) || !SetClientArea(Canvas()))
        return false;
    SetSelectionType(type);
    SetEntries(entries);
    return true;
}

void FcListBox::SetEntries(const FcList<uint32_t>& entries) {
    // The old entries take the focus with them as they go, but its index carries over to the new ones.
    const int32_t focused_entry = m_focused_entry;
    for (FcWindow* child : ChildrenBackToFront()) {
        if (!entries.Contains(child->ID()))
            delete child;
    }

    m_entries.Clear();
    for (const uint32_t entry : entries) {
        FcWindow* window = FFind<FcWindow>(entry);
        if (!window || !window->SetParent(this))
            continue;
        m_entries.Add({entry});
        window->Deselect();
        window->OnLostFocus();
        window->SetAcceptFocus(true);
    }
    SetViewOffset({});
    SetEntryOffsets();
    m_focused_entry = std::min(focused_entry, LastIndex());
}

void FcListBox::AddEntry(uint32_t entry) {
    FcWindow* window = FFind<FcWindow>(entry);
    if (!window || !window->SetParent(this))
        return;
    if (FcWindow* last = EntryWindow(LastIndex())) {
        last->SetNextControlFocus(entry);
        window->SetPreviousControlFocus(last->ID());
    }
    m_entries.Add({entry});
    window->SetNextControlFocus(Entry(0));
    window->SetBeepOnGainFocus(true);
    window->SetAcceptFocus(true);
    SetEntryOffsets();
}

FcWindow* FcListBox::RemoveEntry(int32_t index) {
    if (!IsIndex(index))
        return nullptr;
    if (index == m_focused_entry)
        SetFocusedEntry(index < LastIndex() ? index + 1 : index - 1);

    FcWindow* window = EntryWindow(index);
    if (window)
        window->Set(nullptr, window->ViewAreaAtOrigin());
    m_entries.RemoveOrdered(static_cast<uint32_t>(index));
    if (m_focused_entry > index)
        --m_focused_entry;
    SetEntryOffsets();
    return window;
}

void FcListBox::SetVerticalEntryGap(uint32_t gap) {
    m_entry_gap = gap;
    SetEntryOffsets();
}

void FcListBox::SetEntryOffsets() {
    int32_t y = 0;
    for (sEntry& entry : m_entries) {
        FcWindow* window = FFind<FcWindow>(entry.window);
        if (!window)
            continue;
        const FcRect<int> view = window->ViewAreaAtOrigin();
        const FcPoint<int> reach(view.right, y + view.bottom + static_cast<int32_t>(m_entry_gap));
        const FcRect<int> needed(0, 0, std::max(Canvas().Width(), reach.x), std::max(Canvas().Height(), reach.y));
        if (!Canvas().Contains(reach))
            SetCanvas(needed);
        if (!ClientArea().Contains(reach))
            SetClientArea(needed);
        window->SetOffsetIntoParent({0, y});
        entry.y = std::exchange(y, reach.y);
    }
}

FcList<uint32_t> FcListBox::Entries() const {
    FcList<uint32_t> entries;
    for (const sEntry& entry : m_entries)
        entries.AddTail(entry.window);
    return entries;
}

int32_t FcListBox::IndexOf(uint32_t entry) const {
    const sEntry* found = std::ranges::find(m_entries, entry, &sEntry::window);
    return found == m_entries.end() ? kNoEntry : static_cast<int32_t>(found - m_entries.begin());
}

bool FcListBox::IsWindowInListBox(const FcWindow* window, FcListBox** list_box, int32_t& index) {
    *list_box = nullptr;
    index = kNoEntry;
    for (; window && index == kNoEntry; window = window->ParentWindow()) {
        if (FcListBox* parent = FCast<FcListBox>(window->Parent())) {
            *list_box = parent;
            index = parent->IndexOf(window->ID());
        }
    }
    return index != kNoEntry;
}

void FcListBox::SetSelectionType(eSelectionType type) {
    m_selection_type = type;
    if (type == kNoSelection)
        CancelSelections();
    else if (int32_t first = 0; type == kSingleSelection && SelectedIndex(first))
        SelectIndex(static_cast<uint32_t>(first));
}

void FcListBox::SelectIndex(uint32_t index) {
    if (m_selection_type == kNoSelection || index >= NumEntries())
        return;
    if (m_selection_type == kSingleSelection)
        CancelSelections();
    MarkEntry(index, true);
}

void FcListBox::DeselectIndex(uint32_t index) {
    if (index < NumEntries())
        MarkEntry(index, false);
}

void FcListBox::CancelSelections() {
    for (uint32_t index = 0; index < NumEntries(); ++index)
        MarkEntry(index, false);
}

void FcListBox::MarkEntry(uint32_t index, bool selected) {
    m_entries[index].selected = selected;
    if (FcWindow* window = FFind<FcWindow>(Entry(index)))
        selected ? window->Select() : window->Deselect();
}

bool FcListBox::IsEntrySelected(const uint32_t& entry) const {
    return IsIndexSelected(static_cast<uint32_t>(IndexOf(entry)));
}

uint32_t FcListBox::SelectedEntries(FcList<uint32_t>& entries) const {
    const uint32_t before = entries.Count();
    for (const sEntry& entry : m_entries) {
        if (entry.selected)
            entries.AddTail(entry.window);
    }
    return entries.Count() - before;
}

uint32_t FcListBox::SelectedIndexes(FcList<int32_t>& indexes) const {
    const uint32_t before = indexes.Count();
    for (uint32_t index = 0; index < NumEntries(); ++index) {
        if (IsIndexSelected(index))
            indexes.AddTail(static_cast<int32_t>(index));
    }
    return indexes.Count() - before;
}

bool FcListBox::SelectedEntry(uint32_t& entry) const {
    int32_t index = 0;
    const bool found = SelectedIndex(index);
    if (found)
        entry = Entry(static_cast<uint32_t>(index));
    else if (m_selection_type == kNoSelection)
        entry = 0;
    return found;
}

bool FcListBox::SelectedIndex(int32_t& index) const {
    const sEntry* first = std::ranges::find(m_entries, true, &sEntry::selected);
    const bool found = first != m_entries.end();
    if (found)
        index = static_cast<int32_t>(first - m_entries.begin());
    else if (m_selection_type == kNoSelection)
        index = 0;
    return found;
}

void FcListBox::SetFocusedEntry(int32_t index) {
    FcWindow* previous = index == m_focused_entry ? nullptr : EntryWindow(m_focused_entry);
    if (previous && previous->Focused())
        previous->OnLostFocus();

    m_focused_entry = IsIndex(index) ? index : kNoEntry;
    FcWindow* window = EntryWindow(m_focused_entry);
    if (!window)
        return;
    // The previous entry took this window's flag with it. Without the flag, losing the focus would go unnoticed and
    // leave the new entry highlighted.
    if (WindowManager() && WindowManager()->Focus() == this)
        SetFocused(true);
    if (!window->Focused())
        window->OnGainedFocus();
}

void FcListBox::OnGainedFocus() {
    SetFocused(true);
    if (FcWindow* window = EntryWindow(m_focused_entry))
        window->OnGainedFocus();
    else if (FcWindowManager::m_input_mode == FcWindowManager::kControllerMode)
        SetFocusedEntry(0);
}

bool FcListBox::OnControlFocusUp() {
    const bool at_top = m_focused_entry <= 0;
    if (m_entries.IsEmpty() || (at_top && PreviousControlFocus())) {
        SetFocusedEntry(kNoEntry);
        return FcWindow::OnControlFocusUp();
    }
    SetFocusedEntry(at_top ? LastIndex() : m_focused_entry - 1);
    return true;
}

bool FcListBox::OnControlFocusDown() {
    const bool at_bottom = m_focused_entry == LastIndex();
    if (m_entries.IsEmpty() || (at_bottom && NextControlFocus())) {
        SetFocusedEntry(kNoEntry);
        return FcWindow::OnControlFocusDown();
    }
    SetFocusedEntry(at_bottom ? 0 : m_focused_entry + 1);
    return true;
}

bool FcListBox::OnControlFocusSelect() {
    if (m_focused_entry == kNoEntry)
        PlaySound(kSoundRefuse);
    else
        SelectIndex(static_cast<uint32_t>(m_focused_entry));
    CallSelectFunction(m_focused_entry);
    return true;
}

bool FcListBox::OnLeftMouseUp() {
    int32_t hovered = kNoEntry;
    if (!EntryHoveredOver(hovered))
        return true;
    const auto index = static_cast<uint32_t>(hovered);
    if (!IsIndexSelected(index))
        SelectIndex(index);
    else if (m_selection_type == kMultipleSelection)
        DeselectIndex(index);
    CallSelectFunction(hovered);
    return true;
}

bool FcListBox::EntryHoveredOver(int32_t& index) const {
    FcPoint<int> cursor;
    if (!CursorInCanvas(cursor))
        return false;
    for (const sEntry& entry : m_entries) {
        const FcWindow* window = FFind<FcWindow>(entry.window);
        if (window && entry.y < cursor.y && cursor.y < entry.y + window->ViewArea().Height()) {
            index = static_cast<int32_t>(&entry - m_entries.begin());
            return true;
        }
    }
    return false;
}

void FcListBox::CallSelectFunction(int32_t index) const {
    if (!m_select_function.IsEmpty())
        FcScriptEngine::Instance().CallFunction(FcString(m_select_function), FcArgs::Of(ID(), index));
}
