/*
 * Writes a font as one form: a header chunk, then a glyph chunk for every code from the first to
 * the last, with empty ones filling the gaps.
 */
#include "tools/writers/FontWriter.h"

namespace {

void WriteRect(FcByteWriter& out, const FcRect<int>& rect) {
    out.U32(rect.left).U32(rect.top).U32(rect.right).U32(rect.bottom);
}

}  // namespace

FtBytes FcFontWriter::Bytes() const {
    const uint32_t first = glyphs.empty() ? 0 : glyphs.begin()->first;
    const uint32_t last = glyphs.empty() ? 0 : glyphs.rbegin()->first;

    FcByteWriter out;
    out.BeginForm("FONT").BeginChunk("FHDR");
    out.U32(first).U32(last).U32(default_character).U32(ascent).U32(descent).U32(page_width).U32(page_height);
    out.U32(static_cast<uint32_t>(glyphs.size())).U32(point_size).U8(bold).U8(italic).CString(page).CString(name);
    out.EndChunk();

    uint32_t next_code = first;
    for (const auto& [code, glyph] : glyphs) {
        // The increment also runs on the failing test and so steps past the current code. With
        // glyphs 65 and 67, one empty chunk is written for 66.
        while (next_code++ < code)
            out.BeginChunk("GLYP").U8(false).EndChunk();
        out.BeginChunk("GLYP").U8(true);
        WriteRect(out, glyph.cell);
        WriteRect(out, glyph.black_box);
        out.U32(glyph.on_page.x).U32(glyph.on_page.y).EndChunk();
    }
    return out.EndChunk().Bytes();
}
