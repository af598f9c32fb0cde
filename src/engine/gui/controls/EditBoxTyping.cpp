// FcEditBox: typed characters and the cursor keys.

#include "engine/frame/input/InputDevice.h"
#include "engine/graphics/font/Font.h"
#include "engine/gui/controls/EditBox.h"

namespace {

// Milliseconds.
constexpr uint32_t kFirstRepeatDelay = 256;
constexpr uint32_t kRepeatDelay = 64;

}  // namespace

void FcEditBox::Update() {
    if (Editable() && IsEditing() && FiInputDevice::Instance()) {
        const bool typed = TakeTypedCharacters();
        if (CheckCursorKeys() || typed)
            SetText(Text());
    }
    FcWindow::Update();
}

bool FcEditBox::TakeTypedCharacters() {
    bool changed = false;
    while (const char character = FiInputDevice::Instance()->GetKey())
        changed |= Type(character);
    return changed;
}

bool FcEditBox::Type(char character) {
    if (character == '\b' && m_contents.cursor_index > 0)
        Erase(--m_contents.cursor_index);
    else if (character == '\r' && m_contents.multi_line)
        Insert('\n');
    else if (Accepts(character))
        Insert(character);
    else
        return false;
    return true;
}

bool FcEditBox::Accepts(char character) const {
    if (character == '\b' || character == '\r' || character == '\t')
        return false;
    if (m_contents.digits_only && !IsDigit(character))
        return false;
    if (!m_contents.multi_line && Text().Length() >= MaxCharLength())
        return false;
    // A font gives its default glyph for any character that it lacks.
    const FcFont* font = FontResource();
    return font && font->GetGlyph(character) != font->DefaultGlyph();
}

void FcEditBox::Insert(char character) {
    const uint32_t index = m_contents.cursor_index++;
    m_contents.text = Text().Left(index) + FcString(character) + Text().Mid(index);
}

void FcEditBox::Erase(uint32_t index) {
    m_contents.text = Text().Left(index) + Text().Mid(index + 1);
}

bool FcEditBox::CheckCursorKeys() {
    bool acted = CheckForHomeKey();
    acted |= CheckForEndKey();
    acted |= CheckForDeleteKey();
    if (m_contents.multi_line) {
        acted |= CheckForUpKey();
        acted |= CheckForDownKey();
    }
    acted |= CheckForLeftKey();
    acted |= CheckForRightKey();
    return acted;
}

bool FcEditBox::IsKeyDue(FeKey key) {
    int32_t state = FiInputDevice::kUp;
    FiInputDevice::Instance()->GetState(FiInputDevice::KEYBOARD, key, state);
    const bool was_down = m_keys_down[key];
    m_keys_down[key] = FiInputDevice::IsDown(state);
    if (!m_keys_down[key] || (was_down && m_key_repeat_timer.ElapsedMilliseconds() <= m_key_repeat_delay))
        return false;

    m_key_repeat_delay = was_down ? kRepeatDelay : kFirstRepeatDelay;
    m_key_repeat_timer.Reset();
    m_key_repeat_timer.Start();
    return true;
}

// A point on the edge between two lines counts as the upper one, so Home, Up and Down aim a pixel below the top.

bool FcEditBox::CheckForHomeKey() {
    if (!IsKeyDue(kKeyHome) || CursorOffset().x <= 0)
        return false;
    SetCursorFromPoint({0, CursorOffset().y + 1});
    return true;
}

bool FcEditBox::CheckForEndKey() {
    if (!IsKeyDue(kKeyEnd) || CursorOffset().x >= Canvas().right)
        return false;
    SetCursorFromPoint({Canvas().right, CursorOffset().y});
    return true;
}

bool FcEditBox::CheckForUpKey() {
    if (!IsKeyDue(kKeyUp))
        return false;
    if (CursorOffset().y > 0)
        SetCursorFromPoint({CursorOffset().x, CursorOffset().y - LineHeight() + 1});
    else
        m_contents.cursor_index = 0;
    return true;
}

bool FcEditBox::CheckForDownKey() {
    if (!IsKeyDue(kKeyDown))
        return false;
    if (CursorOffset().y < Canvas().bottom)
        SetCursorFromPoint({CursorOffset().x, CursorOffset().y + LineHeight() + 1});
    else
        m_contents.cursor_index = Text().Length();
    return true;
}

bool FcEditBox::CheckForLeftKey() {
    if (!IsKeyDue(kKeyLeft) || m_contents.cursor_index == 0)
        return false;
    --m_contents.cursor_index;
    return true;
}

bool FcEditBox::CheckForRightKey() {
    if (!IsKeyDue(kKeyRight) || m_contents.cursor_index >= Text().Length())
        return false;
    ++m_contents.cursor_index;
    return true;
}

bool FcEditBox::CheckForDeleteKey() {
    if (!IsKeyDue(kKeyDelete) || m_contents.cursor_index >= Text().Length())
        return false;
    Erase(m_contents.cursor_index);
    return true;
}
