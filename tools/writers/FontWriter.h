#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/utils/maths/Rect.h"
#include "tools/writers/ByteWriter.h"

/// The contents of a ".zrf" font file. The range of characters is that of the glyphs.
struct FcFontWriter {
    /// Boxes are in pixels from the pen's position on the baseline, with y growing downward.
    struct sGlyph {
        FcRect<int> cell;
        FcRect<int> black_box;
        FcPoint<uint32_t> on_page;  ///< The black box's top-left corner.
    };

    FtBytes Bytes() const;

    std::string name;
    std::string page;  ///< The file name of the texture, which lies beside the font.
    uint32_t page_width = 0;
    uint32_t page_height = 0;
    uint32_t ascent = 0;
    uint32_t descent = 0;
    uint32_t point_size = 0;
    bool bold = false;
    bool italic = false;
    uint32_t default_character = '?';
    std::map<uint32_t, sGlyph> glyphs;  ///< By character code.
};
