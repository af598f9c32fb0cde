#pragma once

#include <cstdint>

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

class FcComboBox;

/// The open list of a combo box. It locks the focus, so it gets every mouse event: it picks an entry, hands the
/// event to another part of the combo box, or has itself closed, which deletes it.
class FcDropDownListBox : public FcWindow {
    ZELK_CLASS(FcDropDownListBox, FcWindow)

public:
    struct sEntry {
        FcString text;
        bool selected = false;
        int32_t y = 0;  ///< Its top on the canvas.
    };

    explicit FcDropDownListBox(FcWindowManager* manager = nullptr);

    std::unique_ptr<FcObject> Clone() const override;

    void SetComboBox(FcComboBox* combo_box);
    /// One line for each. The canvas grows to hold them, and the view keeps its size.
    void SetEntries(const FcList<FcString>& strings);
    FcListIterator<sEntry> Entries() const { return FcListIterator<sEntry>(m_entries); }

    void SetFont(const FcString& request) override;
    void SetWindowManager(FcWindowManager* manager) override;

    bool OnLeftMouseDown() override;
    bool OnLeftMouseUp() override;
    bool OnLeftMouseDownHeld() override;

protected:
    /// Lays the entries out.
    void SetEntries();

private:
    FcComboBox* ComboBox() const;
    /// Picks the entry that was hit, if any, and closes the list.
    void PickAndClose(const sHit& hit);

    FcList<sEntry> m_entries;
    uint32_t m_combo_box = 0;
};

/// Draws nothing: the entries are left to a game's avatar.
class FcDropDownListBoxAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcDropDownListBoxAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
