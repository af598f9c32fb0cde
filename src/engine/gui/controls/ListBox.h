#pragma once

#include <cstdint>

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Stacks other windows, its entries, in a column, and keeps track of which are selected and which has the focus.
/// The entries are its children, and are named by their object identifiers. An identifier that names no window is
/// not taken in; an entry that is deleted later keeps its index, but takes up no room at the next layout.
class FcListBox : public FcWindow {
    ZELK_CLASS(FcListBox, FcWindow)

public:
    enum eSelectionType : int32_t { kNoSelection, kSingleSelection, kMultipleSelection };

    static constexpr int32_t kNoEntry = -1;

    explicit FcListBox(FcWindowManager* manager = nullptr);

    std::unique_ptr<FcObject> Clone() const override;

    bool Set(FcWindow* parent, const FcRect<int>& rect, eSelectionType type, const FcList<uint32_t>& entries);

    // Entries.

    /// Deletes every child that is not among the new entries.
    void SetEntries(const FcList<uint32_t>& entries);
    /// Also chains the entries together for the up and down commands.
    void AddEntry(uint32_t entry);
    /// The window is left without a parent, for the caller to place or delete. Null for an index out of range.
    FcWindow* RemoveEntry(int32_t index);
    void SetVerticalEntryGap(uint32_t gap);

    FcList<uint32_t> Entries() const;
    /// 0 for an index out of range.
    uint32_t Entry(uint32_t index) const { return index < NumEntries() ? m_entries[index].window : 0; }
    uint32_t NumEntries() const { return m_entries.Count(); }

    /// Whether the window is an entry of some list box, or lies within one.
    static bool IsWindowInListBox(const FcWindow* window, FcListBox** list_box, int32_t& index);

    // Selection.

    eSelectionType SelectionType() const { return m_selection_type; }
    /// Drops the selections that the type does not allow.
    void SetSelectionType(eSelectionType type);
    /// Called on a click or the select command, with the list box's identifier and the entry's index.
    void SetSelectFunction(const FcString& script_function) { m_select_function = script_function; }

    void SelectIndex(uint32_t index);
    void DeselectIndex(uint32_t index);
    void CancelSelections();

    bool IsIndexSelected(uint32_t index) const { return index < NumEntries() && m_entries[index].selected; }
    bool IsEntrySelected(const uint32_t& entry) const;
    /// These two append to the list, and return how many they added.
    uint32_t SelectedEntries(FcList<uint32_t>& entries) const;
    uint32_t SelectedIndexes(FcList<int32_t>& indexes) const;
    /// These two give the first selected entry. With none the argument is left alone, but kNoSelection zeroes it.
    bool SelectedEntry(uint32_t& entry) const;
    bool SelectedIndex(int32_t& index) const;

    // Focus.

    int32_t FocusedEntry() const { return m_focused_entry; }
    /// An index out of range focuses none.
    void SetFocusedEntry(int32_t index);

    void OnGainedFocus() override;
    bool OnControlFocusUp() override;
    bool OnControlFocusDown() override;
    bool OnControlFocusSelect() override;
    bool OnLeftMouseUp() override;

protected:
    /// Stacks the entries. The canvas grows to hold them, and never shrinks.
    void SetEntryOffsets();
    bool EntryHoveredOver(int32_t& index) const;

private:
    struct sEntry {
        uint32_t window = 0;
        bool selected = false;
        int32_t y = 0;  ///< Its top on the canvas.
    };

    int32_t LastIndex() const { return static_cast<int32_t>(NumEntries()) - 1; }
    bool IsIndex(int32_t index) const { return index >= 0 && index <= LastIndex(); }
    int32_t IndexOf(uint32_t entry) const;
    /// Null for an index out of range too.
    FcWindow* EntryWindow(int32_t index) const { return FFind<FcWindow>(Entry(static_cast<uint32_t>(index))); }
    void MarkEntry(uint32_t index, bool selected);
    /// The function may delete the list box.
    void CallSelectFunction(int32_t index) const;

    FcArray<sEntry> m_entries;
    eSelectionType m_selection_type = kSingleSelection;
    uint32_t m_entry_gap = 3;
    FcString m_select_function;
    int32_t m_focused_entry = kNoEntry;
};

/// Draws only the children, which are the entries.
class FcListBoxAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcListBoxAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;
};
