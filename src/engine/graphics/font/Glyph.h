#pragma once

#include <cstdint>

#include "engine/utils/maths/Rect.h"

class FcFont;
class FcIFFFile;

/// One character of a bitmap font. Its boxes are in pixels from the pen's position on the baseline, with y
/// growing downward.
class FcGlyph {
public:
    /// A 10 by 10 box that stands on the baseline.
    explicit FcGlyph(FcFont* font) : m_p_font(font) {}
    /// Reads the glyph from the file's current chunk.
    FcGlyph(FcFont* font, FcIFFFile& file);

    void WriteToFile(FcIFFFile& file) const;

    FcFont* Font() const { return m_p_font; }

    /// The pen advances by the width of this box.
    const FcRect<int>& CharacterCell() const { return m_character_cell; }
    void SetCharacterCell(const FcRect<int>& cell) { m_character_cell = cell; }
    /// The box that holds the ink.
    const FcRect<int>& BlackBox() const { return m_black_box; }
    void SetBlackBox(const FcRect<int>& box) { m_black_box = box; }
    /// The black box on the font's page, in texture coordinates. FcFont::AddGlyph works it out.
    const FcRect<float>& TextureArea() const { return m_texture_area; }
    void SetTextureArea(const FcRect<float>& area) { m_texture_area = area; }

    /// The black box's top-left corner on the page, in pixels.
    uint32_t OffsetX() const { return m_offset_x; }
    uint32_t OffsetY() const { return m_offset_y; }
    void SetOffsetX(uint32_t x) { m_offset_x = x; }
    void SetOffsetY(uint32_t y) { m_offset_y = y; }

    // These are floats, in which no value from a file can overflow.
    float Advance() const { return float(m_character_cell.right) - float(m_character_cell.left); }
    /// The blank space in the cell before the ink, and after it.
    float LeftBearing() const { return float(m_black_box.left) - float(m_character_cell.left); }
    float RightBearing() const { return float(m_character_cell.right) - float(m_black_box.right); }

private:
    static constexpr FcRect<int> kDefaultBox{0, -10, 10, 0};

    FcRect<int> m_character_cell = kDefaultBox;
    FcRect<int> m_black_box = kDefaultBox;
    FcRect<float> m_texture_area;
    uint32_t m_offset_x = 0;
    uint32_t m_offset_y = 0;
    FcFont* m_p_font = nullptr;
};
