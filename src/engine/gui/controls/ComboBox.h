#pragma once

#include <cstdint>
#include <optional>

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

class FcBorder;
class FcButton;
class FcDropDownListBox;
class FcEditBox;
class FcVerticalScrollbar;

// For SetClientArea.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Woverloaded-virtual"

/// Shows one of a list of strings in an edit box. The narrow button beside it drops the list down, or up where there
/// is no room below. The list, with its border and scrollbar, exists only while it is open, as a child of the root
/// window.
class FcComboBox : public FcWindow {
    ZELK_CLASS(FcComboBox, FcWindow)

public:
    explicit FcComboBox(FcWindowManager* manager = nullptr);
    /// The copy works its own copies of the edit box and the button, and its list is closed.
    FcComboBox(const FcComboBox& other);
    FcComboBox& operator=(const FcComboBox& other);
    ~FcComboBox() override { DestroyDropDownListBox(); }

    std::unique_ptr<FcObject> Clone() const override;

    bool Set(FcWindow* parent, FcRect<int> rect, bool editable, FcList<FcString> entries, FcString initial_entry);
    /// Lays the edit box and the button out as well. It hides the window's operation and does not override it.
    virtual bool SetClientArea(FcRect<int> area);
    void SetWindowManager(FcWindowManager* manager) override;
    void SetFont(const FcString& request) override;
    bool OnLeftMouseDown() override { return true; }

    const FcList<FcString>& Entries() const { return m_entries; }
    /// Leaves the text and the index as they are.
    void SetEntries(const FcList<FcString>& entries) { m_entries = entries; }
    /// Shows the text. The index becomes that of the first equal entry, if there is one.
    void SetEntry(FcString text);
    void SetEntry(FcString text, uint32_t index);
    /// False until an entry has been chosen.
    bool Index(uint32_t& index) const;

    bool Editable() const;
    void SetEditable(bool editable);
    /// For the next time that the list opens.
    void SetBorderWidth(uint32_t width) { m_border_width = width; }

    FcEditBox* EditBox() const;
    FcButton* Button() const;
    /// These three are null while the list is closed, and a short list has no scrollbar.
    FcDropDownListBox* DropDownListBox() const;
    FcVerticalScrollbar* Scrollbar() const;
    FcBorder* Border() const;

    static void ButtonClickedStatic(void* combo_box);
    /// Opens or closes the list.
    void ButtonClicked();
    /// Opens the list afresh.
    void EditBoxClicked();
    /// Signals an error when there is room for the list neither below nor above.
    void CreateListBox();
    void DestroyDropDownListBox();

private:
    static constexpr uint32_t kNoIndex = UINT32_MAX;

    void LinkParts(FcEditBox* edit_box, FcButton* button);
    bool NeedsScrollbar() const;
    /// Where the list goes in the root window.
    std::optional<FcRect<int>> FindRoomForList(const FcWindow& root, const FcEditBox& edit_box) const;

    FcList<FcString> m_entries;
    uint32_t m_index = kNoIndex;
    uint32_t m_border_width = 0;

    // The parts, by identifier.
    uint32_t m_edit_box = 0;
    uint32_t m_button = 0;
    uint32_t m_list = 0;
    uint32_t m_scrollbar = 0;
    uint32_t m_border = 0;
};

#pragma GCC diagnostic pop

/// Draws only the children.
class FcComboBoxAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcComboBoxAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;
};
