#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/frame/input/InputCodes.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/native/Timer.h"

class FcComboBox;

/// A text that the player can edit: one line that scrolls sideways, or several with word wrap. A click or the select
/// command starts the editing, and for as long as it lasts the box locks the focus, takes the typed characters and
/// shows a cursor. Select keeps the result, and cancel brings the old text back.
class FcEditBox : public FcWindow {
    ZELK_CLASS(FcEditBox, FcWindow)

public:
    /// One character as it is laid out. A line feed shows as a space.
    struct sTextEntry {
        FcPoint<int> position;  ///< Its top left on the canvas.
        FcColour colour = FcColour::White();
        FcString text;
    };

    explicit FcEditBox(FcWindowManager* manager = nullptr, bool digits_only = false);
    /// The copy has no script functions, and is not being edited.
    FcEditBox(const FcEditBox& other);
    FcEditBox& operator=(const FcEditBox& other);

    std::unique_ptr<FcObject> Clone() const override;

    /// A box for digits always has a single line.
    bool Set(FcWindow* parent, FcRect<int> rect, bool multi_line, const FcString& text);

    const FcString& Text() const { return m_contents.text; }
    /// A box for digits is emptied by any other text. A multi-line box puts line feeds into words too long for it.
    void SetText(const FcString& text);
    void SetFont(const FcString& request) override;
    const FcList<sTextEntry>& EditableText() const { return m_contents.characters; }

    /// On the canvas: the cursor's x, and the top of its line.
    const FcPoint<int>& CursorOffset() const { return m_contents.cursor_offset; }
    void SetCursorToEnd();

    bool Editable() const { return m_contents.editable; }
    void SetEditable(bool editable) { m_contents.editable = editable; }
    void SetMultiLine(bool multi_line) { m_contents.multi_line = multi_line; }
    /// Limits typing only, and only in a single-line box.
    uint32_t MaxCharLength() const { return m_contents.max_length; }
    void SetMaxCharLength(uint32_t length) { m_contents.max_length = length; }
    /// While the box is not editable, a press on it opens that combo box's list.
    void SetComboBox(FcComboBox* combo_box);
    /// Names the script functions to call when editing starts, is cancelled and ends.
    void SetOverrides(const FcString& start, const FcString& cancel, const FcString& end);

    void Update() override;
    void OnGainedFocus() override;
    void OnLostFocus() override;
    bool OnControlFocusUp() override;
    bool OnControlFocusDown() override;
    bool OnControlFocusSelect() override;
    bool OnControlFocusCancel() override;
    bool OnLeftMouseDown() override;
    bool OnLeftMouseUp() override;

protected:
    /// The characters that are waiting to be laid out together.
    struct sWord {
        std::string characters;
        std::optional<size_t> cursor;  ///< Which of them the cursor stands before.
    };

    // Layout.

    /// Leaves the word empty.
    void MeasureWordAndAddWord(sWord& word, FcPoint<int>& pen);
    void AddWord(const sWord& word, FcPoint<int>& pen, int32_t width);
    void AddChar(char character, FcPoint<int>& pen);
    void EndLine(FcPoint<int>& pen);
    void BreakUpLongWords();
    void ShiftViewOffsetToViewPoint(const FcPoint<int>& point);
    void SetCursorFromPoint(const FcPoint<int>& point);

    // Keys. Each returns whether its key acted.

    bool CheckForHomeKey();
    bool CheckForEndKey();
    bool CheckForDeleteKey();
    bool CheckForUpKey();
    bool CheckForDownKey();
    bool CheckForLeftKey();
    bool CheckForRightKey();

    /// Leaves the editing state, with the text as it is.
    void CancelEditing();
    /// False when the function has deleted the box.
    [[nodiscard]] bool CallOverrideFunction(FcString name);

private:
    /// What a copy of the box takes over.
    struct sContents {
        bool multi_line = false;
        bool editable = true;
        bool digits_only = false;
        uint32_t max_length = 512;
        uint32_t combo_box = 0;
        FcString text;
        FcList<sTextEntry> characters;
        uint32_t cursor_index = 0;  ///< Of the character that the cursor stands before.
        FcPoint<int> cursor_offset;
    };

    static bool IsDigit(char character) { return character >= '0' && character <= '9'; }

    bool IsEditing() const { return LockingFocus(); }
    void StartEditing();
    /// False when the end function has deleted the box.
    bool EndEditing();
    void OpenComboBox();

    void LayOutWords(FcPoint<int>& pen);
    int32_t CharacterWidth(char character) const;
    void PlaceCursor(uint32_t index, const FcPoint<int>& offset);

    bool TakeTypedCharacters();
    bool Type(char character);
    bool Accepts(char character) const;
    void Insert(char character);
    void Erase(uint32_t index);
    bool CheckCursorKeys();
    /// True when the key has just gone down, and at intervals while it is held.
    bool IsKeyDue(FeKey key);

    sContents m_contents;
    FcString m_text_before_editing;
    FcString m_start_function;
    FcString m_cancel_function;
    FcString m_end_function;

    std::bitset<kNumNamedKeys> m_keys_down;  ///< At the last update.
    FcTimer m_key_repeat_timer;
    uint32_t m_key_repeat_delay = 0;  ///< Milliseconds.
};

/// Draws the children, the text and the cursor, but no frame or background.
class FcEditBoxAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcEditBoxAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override;

protected:
    void DrawEditableText();

private:
    const FcEditBox& Box() const { return static_cast<const FcEditBox&>(*Window()); }
    void DrawCursor();
};
