/*
 * Renders a typeface's characters with FreeType onto one page image and records for each where it
 * lies there and how it sits on the line. FRasteriseFont reads the measures from the recipe's
 * single step, FindTypeface locates the file, and AddGlyphs loads the characters one by one and
 * passes them to AddGlyph. The font and its page are filled together in one FsRasterisedFont, and
 * the font's glyph map also tells whether a face has already been read.
 */
#include "tools/bake/FontRecipe.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t kPageSize = 256;
constexpr int32_t kSlotSize = 16;  ///< Each character has a square of the page to itself.
// With 16 slots across and 16 down, the 256 character codes fill the page exactly.
constexpr int32_t kSlotsAcross = kPageSize / kSlotSize;
// FreeType gives advances and takes character sizes in 64ths of a pixel or point.
constexpr int32_t kUnitsPerPixel = 64;
/// The size is only a name, so it may exceed what a slot holds.
constexpr uint32_t kLargestPointSize = 72;

/// Strokes thinner than a pixel would look grey at their true coverage.
constexpr float kCoverageGamma = 0.7f;

constexpr uint32_t kFirstPrintable = ' ';

// Leaves out 0x7F to 0xA0: the delete character, the upper control characters and the no-break
// space.
bool IsPrintable(uint32_t code) {
    return (code >= kFirstPrintable && code <= '~') || code > 0xA0;
}

/// What a recipe may change of every glyph.
struct sLayout {
    uint32_t first = kFirstPrintable;
    int32_t padding = 0;
};

// Returns the first match that the walk meets, or an empty path, which FreeType then fails to
// open, so that the step reports it.
std::filesystem::path FindTypeface(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.path().filename() == name)
            return entry.path();
    }
    return {};
}

/// A glyph's box is never shorter than the line, so that texts which are spaced by their own height come out even.
void AddGlyph(uint32_t code, const FT_GlyphSlotRec& glyph, int32_t padding, FsRasterisedFont& result) {
    const FT_Bitmap& bitmap = glyph.bitmap;
    // Adding half a pixel first rounds to the nearest: an advance of 480 units is 7.5 pixels and
    // becomes (480 + 32) / 64 = 8, before padding.
    const int32_t advance = int32_t(glyph.advance.x + kUnitsPerPixel / 2) / kUnitsPerPixel + padding;
    const FcRect<int> cell(0, -int32_t(result.font.ascent), advance, int32_t(result.font.descent));
    // Here y runs down from the baseline at 0, whereas bitmap_top counts upwards, hence the minus
    // sign. The width is cut to the slot so that ink cannot run into the neighbouring character.
    const FcRect<int> ink(glyph.bitmap_left, -glyph.bitmap_top,
                          glyph.bitmap_left + std::min<int32_t>(bitmap.width, kSlotSize),
                          int32_t(bitmap.rows) - glyph.bitmap_top);
    const int32_t top = std::min(cell.top, ink.top);
    const int32_t bottom = std::min(std::max(cell.bottom, ink.bottom), top + kSlotSize);
    // For example, "A" is code 65, which is column 1 of row 4, so its slot starts at (16, 64).
    const FcPoint<uint32_t> slot(code % kSlotsAcross * kSlotSize, code / kSlotsAcross * kSlotSize);
    result.font.glyphs[code] = {.cell = cell, .black_box = {ink.left, top, ink.right, bottom}, .on_page = slot};

    // Rows are placed relative to `top`, not to the ink. With an ascent of 12 and ink that starts
    // 10 above the baseline, the first two rows of the slot stay empty.
    for (int32_t y = ink.top; y < std::min(ink.bottom, bottom); ++y) {
        for (int32_t x = 0; x < ink.right - ink.left; ++x) {
            const float coverage = float(bitmap.buffer[(y - ink.top) * bitmap.pitch + x]) / UINT8_MAX;
            result.page.At(slot.x + x, slot.y + y - top) = FcColour::White() * std::pow(coverage, kCoverageGamma);
        }
    }
}

/// A control character takes no room and leaves no ink; it is there so that the font's range starts with it.
void AddBlankGlyph(uint32_t code, FsRasterisedFont& result) {
    const FcRect<int> line(0, -int32_t(result.font.ascent), 0, int32_t(result.font.descent));
    const FcPoint<uint32_t> slot(code % kSlotsAcross * kSlotSize, code / kSlotsAcross * kSlotSize);
    result.font.glyphs[code] = {.cell = line, .black_box = line, .on_page = slot};
}

bool AddGlyphs(const std::filesystem::path& typeface, FcPoint<float> em, const sLayout& layout,
               FsRasterisedFont& result) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    // Closing the library closes its faces too.
    const std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> closer(library, FT_Done_FreeType);

    constexpr FT_UInt kOnePixelPerPoint = 72;
    FT_Face face = nullptr;
    if (FT_New_Face(library, typeface.c_str(), 0, &face) != 0 ||
        FT_Set_Char_Size(face, std::lround(em.x * kUnitsPerPixel), std::lround(em.y * kUnitsPerPixel),
                         kOnePixelPerPoint, kOnePixelPerPoint) != 0)
        return false;

    for (uint32_t code = layout.first; code <= UINT8_MAX; ++code) {
        // Glyph index 0 means that the typeface lacks the character. It is skipped, as loading it
        // would draw the typeface's missing-glyph sign.
        if (IsPrintable(code) && FT_Get_Char_Index(face, code) != 0 &&
            FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_FORCE_AUTOHINT) == 0)
            AddGlyph(code, *face->glyph, layout.padding, result);
    }
    // Tested before the blank glyphs are added, since those would make a typeface without any
    // usable character look like a success.
    if (result.font.glyphs.empty())
        return false;
    for (uint32_t code = layout.first; code < kFirstPrintable; ++code)
        AddBlankGlyph(code, result);
    return true;
}

}  // namespace

FsRasterisedFont FRasteriseFont(FcRecipe& recipe, const std::filesystem::path& typefaces) {
    const std::string name = recipe.Path().stem().string();
    FsRasterisedFont result{{.name = name, .page = name + ".ztc", .page_width = kPageSize, .page_height = kPageSize},
                            FcCanvas(kPageSize)};
    for (FtStep& step : recipe.Steps()) {
        if (step.Command() != "face" || !result.font.glyphs.empty()) {
            step.Fail("a font has one step, \"face\"");
            continue;
        }
        // The ascent and descent must be set before AddGlyphs runs, because each glyph's cell is
        // built from them.
        result.font.ascent = step.Count("ascent", kSlotSize);
        result.font.descent = step.Count("descent", kSlotSize);
        result.font.point_size = step.Count("points", kLargestPointSize);
        const sLayout layout{.first = step.Count("first", UINT8_MAX, kFirstPrintable),
                             .padding = int32_t(step.Count("padding", kSlotSize, 0))};
        const std::string file = step.Text("file");
        if (!AddGlyphs(FindTypeface(typefaces, file), step.Pair("pixels"), layout, result))
            step.Fail("cannot read the typeface \"" + file + "\" below " + typefaces.string());
    }
    return result;
}
