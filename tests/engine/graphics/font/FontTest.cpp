/*
 * Tests loading, saving, measuring and kerning of fonts, and what a font falls back to when its
 * file is bad or a glyph is absent. Many tests pass kHandMadeFont to FontTest::Load, which writes
 * it to a file and loads that through the resource manager, and then compare glyph boxes and sizes
 * with known numbers. Others damage a copy of those bytes or build a font with FcFontWriter.
 */
#include <gmock/gmock.h>

#include "engine/graphics/font/Errors.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/font/FontEntry.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Graphics.h"

namespace {

using namespace std::string_view_literals;

// Covers 'A' to 'C', with 'C' as the default and no glyph for 'B'. Worked out by hand.
constexpr std::string_view kHandMadeFont =
    "FORM\0\0\0\xB4"
    "FONT"
    "FHDR\0\0\0\x39"
    "\0\0\0\x41\0\0\0\x43\0\0\0\x43\0\0\0\x0C\0\0\0\x03\0\0\0\x40\0\0\0\x20\0\0\0\x02\0\0\0\x09\x01\0"
    "pg.1.lbm\0font:/f/x\0\0"
    "GLYP\0\0\0\x29\x01"
    "\0\0\0\0\xFF\xFF\xFF\xF4\0\0\0\x0A\0\0\0\x03"
    "\0\0\0\x01\xFF\xFF\xFF\xF8\0\0\0\x09\0\0\0\0"
    "\0\0\0\x10\0\0\0\x08\0"
    "GLYP\0\0\0\x01\0\0"
    "GLYP\0\0\0\x29\x01"
    "\0\0\0\0\xFF\xFF\xFF\xF6\0\0\0\x06\0\0\0\x02"
    "\0\0\0\x02\xFF\xFF\xFF\xFB\0\0\0\x03\0\0\0\x02"
    "\0\0\0\0\0\0\0\0\0"sv;
// Offset of the header byte that the bad-file test raises to 3, so that the header claims more
// glyphs than the file holds. A change of length before it in kHandMadeFont moves it. The sv
// suffix there is needed because the text contains null bytes, at which a plain C string would
// end.
constexpr size_t kGlyphCountByte = 51;

class FontTest : public GraphicsTest {
protected:
    template <typename Contents>
    static FcFont& Load(const Contents& contents) {
        // The tests reuse one name, so the cached font must go first or the new contents would not
        // be read. Do not use a reference from an earlier call after this.
        Resources().PurgeUnreferencedResources();
        WriteFile("f/x.zrf", contents);
        return *Resources().Load<FcFont>("font:/f/x");
    }
};

TEST_F(FontTest, ReadsTheHeaderTheGlyphsAndThePage) {
    const FcFont& font = Load(kHandMadeFont);
    EXPECT_EQ(font.Ascent(), 12u);
    EXPECT_EQ(font.FontHeight(), 15u);
    EXPECT_EQ(font.PointSize(), 9u);
    EXPECT_TRUE(font.Bold());
    EXPECT_FALSE(font.Italic());
    EXPECT_FALSE(font.FixedWidth());
    EXPECT_EQ(font.NumGlyphs(), 2u);
    // Cells and ink boxes are in pixels, with y growing downwards from the baseline; texture areas
    // are fractions of the page.
    EXPECT_EQ(font.GetGlyph('A')->CharacterCell(), FcRect<int>(0, -12, 10, 3));
    EXPECT_EQ(font.GetGlyph('A')->TextureArea(), FcRect<float>(0.25f, 0.25f, 0.375f, 0.5f));
    EXPECT_EQ(font.GetGlyph('C')->BlackBox(), FcRect<int>(2, -5, 3, 2));

    // The page "pg.1.lbm" loses just its last extension and is looked up in the directory of the
    // font.
    EXPECT_EQ(font.TexturePageResourceRequest(), "Texture:/f/pg.1");
    const RecordedTexture& page = Device().Texture("texture:/f/pg.1");
    EXPECT_EQ(font.Texture().Image(), &page);
    EXPECT_EQ(page.type, FcGraphicsEngine::TT_ColourAlpha);
    EXPECT_EQ(page.quality, FcGraphicsEngine::TQ_High);
}

TEST_F(FontTest, WritesBackTheBytesThatItRead) {
    Load(kHandMadeFont).WriteToFile("copy.zrf");
    EXPECT_EQ(ReadFile("copy.zrf"), kHandMadeFont);
}

TEST_F(FontTest, CharactersWithoutAGlyphTakeTheDefaultOne) {
    FcFont& font = Load(kHandMadeFont);
    // One character below the range, a gap inside it, one above it, and one that is negative where
    // char is signed.
    for (const char character : {'@', 'B', 'D', '\xE9'})
        EXPECT_EQ(font.GetGlyph(character), font.GetGlyph('C')) << character;

    font.RemoveGlyph('C');
    font.AddGlyph(std::make_unique<FcGlyph>(&font), '@');  // Below the first character, so it has no slot.
    EXPECT_EQ(font.NumGlyphs(), 1u);
    // With the default glyph removed there is nothing left to fall back to.
    EXPECT_EQ(font.GetGlyph('B'), nullptr);
    EXPECT_EQ(font.GetGlyph('@'), nullptr);
}

TEST_F(FontTest, MeasuresFromInkToInk) {
    FcFont& font = Load(kHandMadeFont);
    font.SetAdditionalFontKern(1);
    const struct {
        const char* text;
        float width, height;
    } cases[] = {{"", 0, 0}, {"A", 8, 8}, {"C", 1, 7}, {"AC", 13, 10}, {"CA", 14, 10}};
    // Width runs from the left edge of the first ink to the right edge of the last. For "AC", A's
    // cell of 10, the kern of 1 and C's right edge at 3, less A's left edge at 1, make 13.
    for (const auto& c : cases) {
        float width = -1, height = -1;
        font.GetTextSize(c.text, width, height);
        EXPECT_EQ(width, c.width) << c.text;
        EXPECT_EQ(height, c.height) << c.text;
    }
}

TEST_F(FontTest, OnlyProportionalItalicFontsKernPairs) {
    FcFont font;
    font.SetAdditionalFontKern(10);
    EXPECT_EQ(font.Kern('T', 'a'), 10);

    font.SetItalic(true);
    // Each pair takes its own amount off the additional kern, so "Ta" gives 10 - 5. In "T" the
    // second character is the terminator, and then even the additional kern is dropped.
    const std::pair<const char*, int> cases[] = {{"Ta", 5},  {"ac", 10},   {"ay", 9},    {"xx", 7},
                                                 {"T ", 10}, {"\x8Ez", 8}, {"t\xE9", 9}, {"T", 0}};
    for (const auto& [pair, kern] : cases)
        EXPECT_EQ(font.Kern(pair[0], pair[1]), kern) << pair;

    FcFontWriter fixed = TestFont();
    fixed.italic = true;
    // This font has no additional kern, so 0 means that the pair itself contributes nothing.
    EXPECT_EQ(Load(fixed.Bytes()).Kern('T', 'a'), 0);
}

TEST_F(FontTest, ForceMonospaceWidensCellsAndCentresTheInk) {
    FcFont& font = Load(kHandMadeFont);
    font.ForceMonospace();
    EXPECT_EQ(font.GetGlyph('C')->CharacterCell(), font.GetGlyph('A')->CharacterCell());
    // The ink was at 2 to 3 and moves right by 2, keeping its size and its place on the baseline.
    EXPECT_EQ(font.GetGlyph('C')->BlackBox(), FcRect<int>(4, -5, 5, 2));
}

TEST_F(FontTest, ABadFileGivesTheDefaultFont) {
    std::string no_header(kHandMadeFont);
    no_header.replace(no_header.find("FHDR"), 4, "JUNK");
    std::string too_few_glyphs(kHandMadeFont);
    too_few_glyphs[kGlyphCountByte] = 3;

    // Load dereferences its result, so even a failed load has to yield a font and not null.
    for (const std::string& contents : {std::string("not a font"), no_header, too_few_glyphs}) {
        const FcFont& font = Load(contents);
        EXPECT_EQ(font.NumGlyphs(), 1u);
        EXPECT_EQ(font.FontHeight(), 10u);
        ASSERT_NE(font.GetGlyph('A'), nullptr);
        EXPECT_EQ(font.GetGlyph('A')->TextureArea(), FcRect<float>(0, 0, 0.3125f, 0.3125f));
        EXPECT_EQ(font.Texture().Image(), &Device().Texture("texture:/default"));
    }
}

TEST_F(FontTest, TheDefaultGlyphReplacesThoseOfALoadedFont) {
    FcFont& font = Load(kHandMadeFont);
    font.Default();
    // The count would be 3 if the loaded glyphs stayed.
    EXPECT_EQ(font.NumGlyphs(), 1u);
    ASSERT_NE(font.GetGlyph('A'), nullptr);
    EXPECT_EQ(font.GetGlyph('A')->BlackBox(), FcRect<int>(0, -10, 10, 0));
}

TEST_F(FontTest, AnOverlongNameIsCutAndReported) {
    FcFontWriter writer = TestFont();
    writer.page = std::string(1024, 'p');
    const FtBytes bytes = writer.Bytes();
    FcMemoryFile file;
    file.Open(bytes.data(), FiFile::kRead, uint32_t(bytes.size()));

    FcFont font;
    EXPECT_TRUE(font.Load(&file));
    EXPECT_EQ(FDebugLastError(), FontError::kNameTooLong);
    EXPECT_EQ(font.TexturePage().Length(), 1023u);
    // The name stored after the page is still right, so the reader must skip what it cuts off.
    EXPECT_EQ(font.FontName(), "Test");
}

TEST_F(FontTest, LoadsWithoutADeviceAndLastsWhileAnEntryHoldsIt) {
    FiGraphicsDevice::Destroy();
    const uint32_t id = Load(kHandMadeFont).ID();
    const FcFontEntry entry("font:/f/x", FcColour::Red());
    // The test kept just the ID, so the entry is what holds the font through this purge.
    Resources().PurgeUnreferencedResources();

    ASSERT_EQ(FFind<FcFont>(id), entry.Font());
    EXPECT_EQ(entry.Font()->NumGlyphs(), 2u);
    EXPECT_EQ(entry.Font()->Texture().Image(), nullptr);
    EXPECT_EQ(FcFontEntry("", FcColour::Red()).Font(), nullptr);
}

}  // namespace
