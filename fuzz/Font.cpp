/*
 * Loads the input as a font, falls back to the default font if that fails, and draws text with the
 * result.
 */
#include "engine/graphics/font/Font.h"

#include <cstdlib>

#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ScopedGraphics graphics;
    FcMemoryFile file;
    file.Open(data, FiFile::kRead, static_cast<uint32_t>(size));

    FcFont font;
    font.SetName("font:/fonts/fuzz");
    if (!font.Load(&file)) {
        font.Default();
        if (font.NumGlyphs() != 1 || !font.GetGlyph('a'))
            std::abort();
    }

    // The space ends the \x01 escape, which would otherwise take the A as another hex digit.
    const FcString text = "\x01 Aa?~\x8E\xFF";
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.DrawText({100, 100}, text, &font, FcGraphicsEngine::AL_Centre);
    engine.DrawText({0, 0}, text, &font, {2, 2, 20, 8});
    engine.DrawCharacter({0, 0}, 'A', &font, {2, 2, 20, 8});
    return 0;
}
