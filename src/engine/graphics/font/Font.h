#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/graphics/device/RenderTypes.h"
#include "engine/graphics/font/Glyph.h"
#include "engine/resources/manager/Resource.h"

/// A bitmap font: a resource of the type "font" whose glyphs are rectangles on one texture page. It says which
/// glyph stands for a character, how far the pen moves between two and how large a text is;
/// FcGraphicsEngine::DrawText does the drawing. All measures are pixels.
class FcFont : public FiResource {
    ZELK_CLASS(FcFont, FiResource)

public:
    FcFont();
    ~FcFont() override;
    FcFont(const FcFont&) = delete;
    FcFont& operator=(const FcFont&) = delete;

    /// Reads a ".zrf" file, and loads the texture page from the folder of the font's own request.
    bool Load(FiFile* file) override;
    /// One square glyph, which stands for every character.
    void Default() override;
    void WriteToFile(const FcString& file_name) const;

    /// The default character's glyph when the character has none, and null when that is missing too.
    const FcGlyph* GetGlyph(char character) const;
    const FcGlyph* DefaultGlyph() const { return GlyphInSlot(m_default_char - m_first_char); }
    /// What to add to the pen's advance between two characters. 0 when either is the terminator.
    int32_t Kern(char first, char second) const;
    /// The extent of the text's ink: its width, and how far it reaches above and below the baseline.
    void GetTextSize(const FcString& text, float& width, float& above, float& below) const;
    void GetTextSize(const FcString& text, float& width, float& height) const;

    /// Replaces any glyph that the code has. Set the first character and the texture's size beforehand.
    void AddGlyph(std::unique_ptr<FcGlyph> glyph, uint32_t code);
    /// Stores it as the character FirstChar + NumGlyphs.
    void AddGlyph(std::unique_ptr<FcGlyph> glyph) { AddGlyph(std::move(glyph), m_first_char + m_num_glyphs); }
    void RemoveGlyph(uint32_t code);
    uint32_t NumGlyphs() const { return m_num_glyphs; }
    /// Gives every character cell the size of the largest, centring the ink in it.
    void ForceMonospace();

    uint32_t FirstChar() const { return m_first_char; }
    uint32_t LastChar() const { return m_last_char; }
    uint32_t DefaultChar() const { return m_default_char; }
    void SetFirstChar(uint32_t code) { m_first_char = code; }
    void SetLastChar(uint32_t code) { m_last_char = code; }
    void SetDefaultChar(uint32_t code) { m_default_char = code; }

    /// From the top of a line down to the baseline.
    uint32_t Ascent() const { return m_ascent; }
    uint32_t Descent() const { return m_descent; }
    /// The height of a line.
    uint32_t FontHeight() const { return m_ascent + m_descent; }
    uint32_t PointSize() const { return m_point_size; }
    void SetAscent(uint32_t ascent) { m_ascent = ascent; }
    void SetDescent(uint32_t descent) { m_descent = descent; }
    void SetPointSize(uint32_t size) { m_point_size = size; }

    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }
    /// Whether all the character cells were alike when the font was loaded.
    bool FixedWidth() const { return m_fixed_width; }
    void SetBold(bool bold) { m_bold = bold; }
    void SetItalic(bool italic) { m_italic = italic; }

    /// Extra space between all characters. Like the colour, it is not stored in the file.
    int32_t AdditionalFontKern() const { return m_additional_kern; }
    void SetAdditionalFontKern(int32_t kern) { m_additional_kern = kern; }
    const FcColour& Colour() const { return m_colour; }
    void SetColours(const FcColour& colour) { m_colour = colour; }

    const FcRenderTypes::sTexture& Texture() const { return m_texture; }
    /// The size of the page as the font file states it.
    uint32_t TextureWidth() const { return m_texture_width; }
    uint32_t TextureHeight() const { return m_texture_height; }
    void SetTextureWidth(uint32_t width) { m_texture_width = width; }
    void SetTextureHeight(uint32_t height) { m_texture_height = height; }
    /// The page's file name.
    const FcString& TexturePage() const { return m_texture_page; }
    void SetTexturePage(const FcString& file_name) { m_texture_page = file_name; }
    const FcString& TexturePageResourceRequest() const { return m_texture_page_request; }

    const FcString& FontName() const { return m_font_name; }
    const FcString& FontRequest() const { return Name(); }

protected:
    static void ReserveSpaceForKerningPair(bool italic, uint8_t first, uint32_t pair_count);
    static void RegisterKerningPair(bool italic, uint8_t first, uint8_t second, int8_t adjustment);

private:
    struct sKerningPair {
        uint8_t second = 0;
        int8_t adjustment = 0;
    };
    /// The pairs that start with each character.
    using FtKerningTable = std::array<std::vector<sKerningPair>, 256>;

    /// For pairs that no table holds.
    static constexpr int32_t m_default_kern = 0;
    static constexpr int32_t m_default_italic_kern = -3;

    static void BuildKerningTables();
    static void FreeKerningTables();

    const FcGlyph* GlyphInSlot(uint32_t slot) const { return slot < m_glyphs.size() ? m_glyphs[slot].get() : nullptr; }
    void Discard();
    bool ReadHeader(FcIFFFile& file, uint32_t& glyph_count);
    bool ReadGlyphs(FcIFFFile& file, uint32_t glyph_count);
    void LoadPage(const FcString& request, FcRenderTypes::eTextureType type);
    bool AreCellsAlike() const;

    // The tables exist while any font does.
    static FtKerningTable* m_kerning_pairs;
    static FtKerningTable* m_italic_kerning_pairs;
    static int32_t m_ref_count;

    uint32_t m_first_char = 0;
    uint32_t m_last_char = 0;
    uint32_t m_default_char = 0;
    uint32_t m_ascent = 0;
    uint32_t m_descent = 0;
    uint32_t m_point_size = 0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_fixed_width = false;
    int32_t m_additional_kern = 0;
    uint32_t m_texture_width = 0;
    uint32_t m_texture_height = 0;
    FcString m_texture_page;
    FcString m_texture_page_request;
    FcString m_font_name;
    FcRenderTypes::sTexture m_texture;
    uint32_t m_num_glyphs = 0;
    std::vector<std::unique_ptr<FcGlyph>> m_glyphs;  ///< From the first character on; a slot may be empty.
    FcColour m_colour = FcColour::White();
};
