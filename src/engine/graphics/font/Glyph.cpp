/*
 * Reads and writes the body of a glyph's chunk. Nothing in the data names a field, so the
 * constructor and WriteToFile must keep the same order. The texture area is not stored, as it can
 * be worked out again.
 */
#include "engine/graphics/font/Glyph.h"

#include "engine/resources/formats/IFFFile.h"

namespace {

FcRect<int> ReadRect(FcIFFFile& file) {
    // Braces evaluate in order.
    return {file.ReadInt32(), file.ReadInt32(), file.ReadInt32(), file.ReadInt32()};
}

void WriteRect(FcIFFFile& file, const FcRect<int>& rect) {
    for (const int edge : {rect.left, rect.top, rect.right, rect.bottom})
        file.WriteInt32(edge);
}

}  // namespace

FcGlyph::FcGlyph(FcFont* font, FcIFFFile& file) : m_p_font(font) {
    m_character_cell = ReadRect(file);
    m_black_box = ReadRect(file);
    m_offset_x = file.ReadNat32();
    m_offset_y = file.ReadNat32();
}

void FcGlyph::WriteToFile(FcIFFFile& file) const {
    WriteRect(file, m_character_cell);
    WriteRect(file, m_black_box);
    file.WriteNat32(m_offset_x);
    file.WriteNat32(m_offset_y);
}
