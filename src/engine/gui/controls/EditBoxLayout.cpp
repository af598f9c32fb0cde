// FcEditBox: laying the text out, and finding the cursor's place in it.

#include <algorithm>

#include "engine/graphics/font/Font.h"
#include "engine/gui/controls/EditBox.h"

namespace {

constexpr FcPoint<int> kCursorNotPlaced(-1, -1);
constexpr FcPoint<int> kBeyondAllText(100000, 100000);
/// A line that outgrows its box gets this much more canvas, so that the cursor shows at its end.
constexpr int32_t kRoomForCursor = 3;

bool EndsWord(char character) {
    return character == ' ' || character == '\n';
}

}  // namespace

void FcEditBox::SetText(const FcString& text) {
    const bool refused = m_contents.digits_only && !std::ranges::all_of(text, IsDigit);
    m_contents.text = refused ? FcString() : text;
    m_contents.characters.RemoveAll();
    m_contents.cursor_index = std::min(m_contents.cursor_index, Text().Length());
    m_contents.cursor_offset = kCursorNotPlaced;

    FcPoint<int> pen(0, m_contents.multi_line ? 0 : (Canvas().Height() - LineHeight()) / 2);
    SetCanvas({{}, ViewArea().BottomRight()});
    if (FontResource()) {
        BreakUpLongWords();
        LayOutWords(pen);
    }
    if (CursorOffset() == kCursorNotPlaced)
        PlaceCursor(m_contents.cursor_index, pen);
}

void FcEditBox::BreakUpLongWords() {
    if (!m_contents.multi_line)
        return;
    std::string broken;
    int32_t run = 0;
    for (const char character : Text()) {
        const int32_t width = CharacterWidth(character);
        if (!EndsWord(character) && run > 0 && run + width > Canvas().right) {
            if (m_contents.cursor_index > broken.size())
                ++m_contents.cursor_index;
            broken += '\n';
            run = 0;
        }
        run = EndsWord(character) ? 0 : run + width;
        broken += character;
    }
    m_contents.text = FcString(broken);
}

void FcEditBox::LayOutWords(FcPoint<int>& pen) {
    sWord word;
    for (uint32_t index = 0; index < Text().Length(); ++index) {
        const char character = Text()[index];
        if (index == m_contents.cursor_index)
            word.cursor = word.characters.size();
        word.characters += EndsWord(character) ? ' ' : character;
        if (EndsWord(character))
            MeasureWordAndAddWord(word, pen);
        if (character == '\n') {
            if (!m_contents.multi_line)
                return;
            EndLine(pen);
        }
    }
    if (!word.characters.empty())
        MeasureWordAndAddWord(word, pen);
}

void FcEditBox::MeasureWordAndAddWord(sWord& word, FcPoint<int>& pen) {
    int32_t width = 0;
    for (const char character : word.characters)
        width += CharacterWidth(character);
    AddWord(std::exchange(word, {}), pen, width);
}

void FcEditBox::AddWord(const sWord& word, FcPoint<int>& pen, int32_t width) {
    if (pen.x + width > Canvas().Width()) {
        if (!m_contents.multi_line)
            SetCanvas({0, 0, pen.x + width + kRoomForCursor, Canvas().bottom});
        else if (pen.x > 0)
            EndLine(pen);
    }
    for (size_t index = 0; index < word.characters.size(); ++index) {
        if (index == word.cursor)
            PlaceCursor(m_contents.cursor_index, pen);
        AddChar(word.characters[index], pen);
    }
}

void FcEditBox::AddChar(char character, FcPoint<int>& pen) {
    m_contents.characters.AddTail({.position = pen, .text = FcString(character)});
    pen.x += CharacterWidth(character);
}

void FcEditBox::EndLine(FcPoint<int>& pen) {
    pen = {0, pen.y + LineHeight()};
    if (pen.y + LineHeight() > Canvas().bottom)
        SetCanvas({0, 0, Canvas().right, Canvas().bottom + LineHeight()});
}

int32_t FcEditBox::CharacterWidth(char character) const {
    const FcFont* font = FontResource();
    const FcGlyph* glyph = font ? font->GetGlyph(character) : nullptr;
    return glyph ? glyph->CharacterCell().Width() : 0;
}

void FcEditBox::SetCursorToEnd() {
    SetCursorFromPoint(kBeyondAllText);
}

void FcEditBox::SetCursorFromPoint(const FcPoint<int>& point) {
    uint32_t index = 0;
    FcPoint<int> previous;
    FcPoint<int> after(0, CursorOffset().y);
    for (const sTextEntry& entry : EditableText()) {
        const FcPoint<int>& at = entry.position;
        const bool past_end_of_previous_line = at.y > previous.y && point.y < at.y;
        if (past_end_of_previous_line)
            return PlaceCursor(index > 0 ? index - 1 : 0, previous);

        const int32_t width = CharacterWidth(entry.text[0]);
        after = {at.x + width, at.y};
        if (FcRect<int>(at, {after.x, at.y + LineHeight()}).Contains(point))
            return point.x <= at.x + width / 2 ? PlaceCursor(index, at) : PlaceCursor(index + 1, after);
        previous = at;
        ++index;
    }
    PlaceCursor(index, after);
}

void FcEditBox::PlaceCursor(uint32_t index, const FcPoint<int>& offset) {
    m_contents.cursor_index = index;
    m_contents.cursor_offset = offset;
    ShiftViewOffsetToViewPoint(offset);
}

void FcEditBox::ShiftViewOffsetToViewPoint(const FcPoint<int>& point) {
    FcPoint<int> offset = ViewOffsetCentredOn(point);
    if (point.x >= ViewArea().left && point.x <= ViewArea().right)
        offset.x = ViewArea().left;
    SetViewOffset(offset);
}
