// The glyph table, and measuring text with it.

#include "engine/graphics/font/Font.h"

#include <algorithm>

#include "engine/resources/manager/ResourceManager.h"

ZELK_REGISTER(FcFont);
ZELK_RESOURCE_TYPE(FcFont, "font", "zrf");

namespace {

/// Keeps a code below the first character, whose slot number wraps round, from growing the table.
constexpr uint32_t kMostSlots = 65536;

}  // namespace

FcFont::FcFont() {
    // The tables are shared by all fonts: the first one to be constructed sees a count of 0 and
    // builds them, and the last one destroyed frees them.
    if (m_ref_count++ == 0)
        BuildKerningTables();
}

FcFont::~FcFont() {
    if (--m_ref_count == 0)
        FreeKerningTables();
}

const FcGlyph* FcFont::GetGlyph(char character) const {
    // Through uint8_t, because char may be signed: a character of byte value 0xE9 has to become
    // 233 and not a negative number.
    uint32_t code = static_cast<uint8_t>(character);
    if (code < m_first_char || code > m_last_char)
        code = m_default_char;

    const auto slot = static_cast<uint8_t>(code - m_first_char);
    if (slot >= m_glyphs.size())
        return nullptr;
    return m_glyphs[slot] ? m_glyphs[slot].get() : DefaultGlyph();
}

// Advances and kerning are added up, then the blank margins at both ends come off. Two glyphs with
// advances 10 and 9, a kern of -1, a first left bearing of 1 and a last right bearing of 2 measure
// 10 - 1 - 1 + 9 - 2 = 15. An empty text measures 0 throughout.
void FcFont::GetTextSize(const FcString& text, float& width, float& above, float& below) const {
    width = above = below = 0;
    for (uint32_t index = 0; index < text.Length(); ++index) {
        const FcGlyph* glyph = GetGlyph(text[index]);
        if (!glyph)
            continue;

        width += glyph->Advance();
        if (index == 0)
            width -= glyph->LeftBearing();
        if (index + 1 < text.Length())
            width += float(Kern(text[index], text[index + 1]));
        else
            width -= glyph->RightBearing();

        // Ink above the baseline has a negative top: a box from -12 to 3 gives 12 above and 3
        // below. Neither value drops under 0.
        above = std::max(above, -float(glyph->BlackBox().top));
        below = std::max(below, float(glyph->BlackBox().bottom));
    }
}

void FcFont::GetTextSize(const FcString& text, float& width, float& height) const {
    float above = 0;
    float below = 0;
    GetTextSize(text, width, above, below);
    height = above + below;
}

void FcFont::AddGlyph(std::unique_ptr<FcGlyph> glyph, uint32_t code) {
    const uint32_t slot = code - m_first_char;
    if (!glyph || slot >= kMostSlots)
        return;

    const FcRect<int>& ink = glyph->BlackBox();
    const FcPoint<float> corner(float(glyph->OffsetX()), float(glyph->OffsetY()));
    const FcPoint<float> size(float(ink.right) - float(ink.left), float(ink.bottom) - float(ink.top));
    const auto on_page = [this](const FcPoint<float>& pixel) {
        return FcPoint<float>(pixel.x / float(m_texture_width), pixel.y / float(m_texture_height));
    };
    // Stored as fractions of the page, so later changes to the texture's size do not reach glyphs
    // already added. Ink of 16 by 24 at (64, 32) on a page of 256 by 128 spans (0.25, 0.25) to
    // (0.3125, 0.4375).
    glyph->SetTextureArea({on_page(corner), on_page(corner + size)});

    if (slot >= m_glyphs.size())
        m_glyphs.resize(slot + 1);
    // Only filling an empty slot counts; replacing a glyph leaves the number as it is.
    if (!m_glyphs[slot])
        ++m_num_glyphs;
    m_glyphs[slot] = std::move(glyph);
}

void FcFont::RemoveGlyph(uint32_t code) {
    const uint32_t slot = code - m_first_char;
    // A code below the first character wraps to a huge slot, which GlyphInSlot answers with null.
    // The table keeps its length, so GetGlyph falls back to the default glyph for the emptied
    // slot.
    if (GlyphInSlot(slot)) {
        m_glyphs[slot].reset();
        --m_num_glyphs;
    }
}

// The first pass finds the rectangle that encloses the cells, the second widens each cell to it,
// so no cell may change before the first is done.
void FcFont::ForceMonospace() {
    FcRect<int> all;
    for (const auto& glyph : m_glyphs) {
        if (!glyph)
            continue;
        const FcRect<int>& cell = glyph->CharacterCell();
        all = {std::min(all.left, cell.left), std::min(all.top, cell.top), std::max(all.right, cell.right),
               std::max(all.bottom, cell.bottom)};
    }

    for (const auto& glyph : m_glyphs) {
        if (!glyph)
            continue;
        const FcRect<int> cell = glyph->CharacterCell();
        const int extra = std::max(all.Width() - cell.Width(), 0);
        // In a common width of 10, a cell of 6 has 4 to spare: its ink moves 2 to the right and
        // its right edge 4. An odd pixel ends up on the right.
        glyph->SetBlackBox(glyph->BlackBox() + FcPoint<int>(extra / 2, 0));
        glyph->SetCharacterCell({cell.left, all.top, cell.right + extra, all.bottom});
    }
}

bool FcFont::AreCellsAlike() const {
    const FcGlyph* first = nullptr;
    for (const auto& glyph : m_glyphs) {
        // Empty slots at the front leave `first` null, so the first glyph present becomes the
        // measure. Fonts with one glyph or none count as alike.
        if (!first)
            first = glyph.get();
        else if (glyph && glyph->CharacterCell() != first->CharacterCell())
            return false;
    }
    return true;
}
