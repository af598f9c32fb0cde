#pragma once

#include "engine/graphics/font/Font.h"

/// A font with the colour to draw it in. It holds one use of the font.
class FcFontEntry {
public:
    FcFontEntry() = default;
    /// An empty request leaves it without a font.
    FcFontEntry(const FcString& request, const FcColour& colour);

    FcFont* Font() const { return m_p_font.Get(); }
    const FcColour& Colour() const { return m_colour; }
    void SetColour(const FcColour& colour) { m_colour = colour; }

private:
    FcPtr<FcFont> m_p_font;
    FcColour m_colour = FcColour::White();
};
