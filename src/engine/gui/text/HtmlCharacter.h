#pragma once

#include "engine/graphics/font/FontEntry.h"
#include "engine/gui/text/HtmlEntity.h"

/// One character of a page, with its font and colour. Inside a link it is underlined.
class fcHtmlCharacter : public fcHtmlEntity {
public:
    fcHtmlCharacter(FcTextWindow* window, char character, const FcFontEntry& font)
        : fcHtmlEntity(window, eKind::Character), m_font(font), m_character(character) {}

    int32_t Width() const override { return Cell().Width(); }
    std::unique_ptr<fcHtmlEntity> Clone() const override { return std::make_unique<fcHtmlCharacter>(*this); }
    /// Adds the character to the text cache, which draws it later.
    void Render(const FcRect<int>& clip, int32_t ascent) override;

    char Character() const { return m_character; }
    const FcFont* Font() const { return m_font.Font(); }
    const FcColour& Colour() const { return m_font.Colour(); }

    /// Those of the font; 0 without one.
    int32_t Ascent() const { return Font() ? static_cast<int32_t>(Font()->Ascent()) : 0; }
    int32_t Descent() const { return Font() ? static_cast<int32_t>(Font()->Descent()) : 0; }
    /// The room that it takes on the canvas: as wide as its cell and as high as its font.
    FcRect<int> Area() const;

    /// Makes the next character start a run of its own.
    void EndRunHere() { m_ends_run = true; }

private:
    /// Empty without a glyph.
    FcRect<int> Cell() const;
    void Underline(const FcRect<int>& clip) const;

    FcFontEntry m_font;
    char m_character = 0;
    bool m_ends_run = false;
};
