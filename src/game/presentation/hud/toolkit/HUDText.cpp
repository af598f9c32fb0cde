// Text in the HUD's three fonts. The small font is set here at a fixed pitch, so that elements can lay out
// columns by its advance; the other two go through the engine, whose kerning the toolkit has set.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/font/Glyph.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

namespace {

/// Bright text is drawn twice, which additive blending makes twice as bright.
uint32_t Passes(uint32_t style) {
    return style == iiHUDElement::S_Bright ? 2 : 1;
}

void BeginText(const FcFont& font, uint32_t style) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(font.Texture());
    engine.SetUseTextureAlpha(false);
    engine.SetAlpha(iiHUDElement::kStyleAlpha[std::min<uint32_t>(style, iiHUDElement::S_Bright)]);
}

void AddGlyph(const FcGlyph& glyph, float pen_x, float baseline) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FcRect<int>& ink = glyph.BlackBox();
    const FcRect<float>& uv = glyph.TextureArea();
    const float left = pen_x + float(ink.left);
    const float right = pen_x + float(ink.right);
    const float top = baseline + float(ink.top);
    const float bottom = baseline + float(ink.bottom);
    const auto corner = [&](float x, float y, float u, float v) {
        engine.SetTexCoord(u, v);
        engine.AddVertex(x, y, iiHUDElement::kDepth);
    };
    corner(left, top, uv.left, uv.top);
    corner(left, bottom, uv.left, uv.bottom);
    corner(right, top, uv.right, uv.top);
    corner(right, top, uv.right, uv.top);
    corner(left, bottom, uv.left, uv.bottom);
    corner(right, bottom, uv.right, uv.bottom);
}

/// Submits the list once a pass. The engine keeps the vertices only for one End, so each pass adds them anew.
template <typename AddAll>
void SubmitPasses(uint32_t style, AddAll add_all) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    for (uint32_t pass = 0; pass < Passes(style); ++pass) {
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        add_all();
        engine.End();
    }
}

FcGraphicsEngine::eTextAlignment EngineAlignment(uint32_t horizontal) {
    switch (horizontal) {
        case iiHUDElement::H_Right: return FcGraphicsEngine::AL_Right;
        case iiHUDElement::H_Centre: return FcGraphicsEngine::AL_Centre;
        default: return FcGraphicsEngine::AL_Left;
    }
}

/// How far above its anchor a text of this height starts, to stand aligned as asked. Centred, the engine's fonts
/// stand one pixel higher than the small font does.
float ShiftUp(float height, uint32_t vertical, bool engine_font) {
    switch (vertical) {
        case iiHUDElement::V_Bottom: return height;
        case iiHUDElement::V_Centre: return engine_font ? height / 2 + 1 : height / 2;
        default: return 0;
    }
}

/// Where a line of that size stands aligned as asked, by its top left. The small font is set from the whole pixel
/// of its place, and aligned from there to the nearest whole pixel as the engine aligns its lines, since half a
/// line's height or width of an odd one would put every glyph between two rows or columns of pixels, where the
/// filtering of the last sprites drawn smears thin strokes away (the bar of a "+"). The others start where the
/// engine starts a line.
FcPoint<float> LineTopLeft(uint32_t font, float x, float y, float width, float height, uint32_t horizontal,
                           uint32_t vertical) {
    if (font != iiHUDElement::F_Small)
        return {FcGraphicsEngine::AlignedStart(x, width, EngineAlignment(horizontal)),
                y - ShiftUp(height, vertical, true)};
    const float left = FcGraphicsEngine::AlignedStart(std::floor(x), width, EngineAlignment(horizontal));
    const float top = std::floor(y) - ShiftUp(height, vertical, false);
    return {std::floor(left), std::floor(top + 0.5f)};
}

}  // namespace

void iiHUDElement::DrawSmallText(uint32_t style, float x, float y, const FcString& text, uint32_t horizontal,
                                 uint32_t vertical) {
    const sFont& record = m_fonts[F_Small];
    const FcFont& font = *record.font;
    const float width = float(text.Length()) * record.advance;
    const FcPoint<float> start = LineTopLeft(F_Small, x, y, width, record.line_height, horizontal, vertical);
    const float pen_x = start.x;
    const float baseline = start.y + float(font.Ascent());

    BeginText(font, style);
    SubmitPasses(style, [&] {
        float pen = pen_x;
        for (const char* c = text.CString(); *c; ++c) {
            if (*c == ' ') {
                pen += record.advance;
                continue;
            }
            const FcGlyph* glyph = font.GetGlyph(*c);
            if (!glyph)
                continue;
            AddGlyph(*glyph, pen, baseline);
            pen += record.advance;
        }
    });
}

void iiHUDElement::DrawText(uint32_t font, uint32_t style, float x, float y, const FcString& text, uint32_t horizontal,
                            uint32_t vertical) {
    if (text.IsEmpty() || font >= F_Count || !m_fonts[font].font)
        return;
    if (font == F_Small)
        return DrawSmallText(style, x, y, text, horizontal, vertical);

    const FcFont& face = *m_fonts[font].font;
    float width = 0;
    float height = 0;
    face.GetTextSize(text, width, height);
    y -= ShiftUp(height, vertical, true);
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    BeginText(face, style);
    for (uint32_t pass = 0; pass < Passes(style); ++pass)
        engine.DrawText({x, y}, text, &face, EngineAlignment(horizontal));
}

float iiHUDElement::DrawClippedText(uint32_t font, uint32_t style, float x, float y, float clip_left, float clip_right,
                                    const FcString& text) {
    if (text.IsEmpty() || clip_right <= clip_left || font >= F_Count || !m_fonts[font].font)
        return 0;
    const sFont& record = m_fonts[font];
    const FcFont& face = *record.font;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    BeginText(face, style);

    if (font != F_Small) {
        const FcRect<float> clip{clip_left, 0, clip_right, float(engine.Viewport().m_height)};
        for (uint32_t pass = 0; pass < Passes(style); ++pass)
            engine.DrawText({x, y}, text, &face, clip, FcGraphicsEngine::AL_Left);
        float width = 0;
        float height = 0;
        face.GetTextSize(text, width, height);
        return width;
    }

    float start = std::floor(x);
    if (const FcGlyph* first = face.GetGlyph(text[0]); first && first->BlackBox().left < 0)
        start -= float(first->BlackBox().left);
    const float baseline = std::floor(y) + float(face.Ascent());
    float end = start;
    SubmitPasses(style, [&] {
        float pen = start;
        for (const char* c = text.CString(); *c; ++c) {
            const FcGlyph* glyph = face.GetGlyph(*c);
            if (!glyph)
                continue;
            const float left = pen + float(glyph->BlackBox().left);
            const float right = pen + float(glyph->BlackBox().right);
            if (*c != ' ' && left >= clip_left && right <= clip_right)
                AddGlyph(*glyph, pen, baseline);
            pen += record.advance;
        }
        end = pen;
    });
    return end - x;
}

void iiHUDElement::MeasureText(uint32_t font, const FcString& text, float& width, float& height) {
    width = height = 0;
    if (font >= F_Count || !m_fonts[font].font)
        return;
    if (font == F_Small) {
        width = float(text.Length()) * m_fonts[font].advance;
        height = m_fonts[font].line_height;
        return;
    }
    m_fonts[font].font->GetTextSize(text, width, height);
}

FcString iiHUDElement::ShortenText(const FcString& text, uint32_t characters) {
    if (text.Length() <= characters)
        return text;
    constexpr char kShortened = '.';
    if (characters <= 1)
        return text.Left(characters);
    // "REDOD ANCHORAGE" in eight reads "REDOD A.", never "REDOD ." nor the middle of the name.
    FcString kept = text.Left(characters - 1);
    while (!kept.IsEmpty() && std::strchr(" .,:;-", kept[kept.Length() - 1]) != nullptr)
        kept = kept.Left(kept.Length() - 1);
    if (kept.IsEmpty())
        return text.Left(characters);
    return kept + FcString(kShortened);
}

FcString iiHUDElement::FitText(uint32_t font, const FcString& text, float width) {
    if (font >= F_Count || !m_fonts[font].font || m_fonts[font].advance <= 0)
        return text;
    if (font == F_Small) {
        // The last letter needs its glyph, not the spacing after it.
        const float room = std::max(0.0f, width + m_fonts[font].spacing) / m_fonts[font].advance;
        return ShortenText(text, uint32_t(std::min(room, float(text.Length()))));
    }
    for (uint32_t characters = text.Length(); characters > 0; --characters) {
        const FcString shortened = ShortenText(text, characters);
        float shown = 0;
        float height = 0;
        MeasureText(font, shortened, shown, height);
        if (shown <= width)
            return shortened;
    }
    return {};
}

FcRect<float> iiHUDElement::TextBox(uint32_t font, float x, float y, const FcString& text, uint32_t horizontal,
                                    uint32_t vertical) {
    float width = 0;
    float height = 0;
    MeasureText(font, text, width, height);
    // Where the text is drawn: the small font from whole pixels, the others where the engine starts them.
    const FcPoint<float> start = LineTopLeft(font, x, y, width, height, horizontal, vertical);
    // The engine's fonts measure their ink, which the line holds from its top down.
    return {start.x, start.y, start.x + width, start.y + std::max(height, m_fonts[font].line_height)};
}

void iiHUDElement::DrawBacking(const FcRect<float>& box, float strength) {
    if (box.right <= box.left || box.bottom <= box.top || strength <= 0)
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FcGraphicsEngine::sVertexState kept = engine.VertexState();
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    engine.SetColour(0, 0, 0);
    engine.SetAlpha(kBackingOpacity * std::min(strength, 1.0f));
    DrawRectangle(box.left, box.top, box.right, box.bottom);
    engine.SetColour(kept.r, kept.g, kept.b);
}

void iiHUDElement::DrawBackedText(uint32_t font, uint32_t style, float x, float y, const FcString& text,
                                  uint32_t horizontal, uint32_t vertical, float strength) {
    if (text.IsEmpty())
        return;
    FcRect<float> box = TextBox(font, x, y, text, horizontal, vertical);
    box.left -= kBackingMargin;
    box.right += kBackingMargin;
    DrawBacking(box, strength);
    DrawText(font, style, x, y, text, horizontal, vertical);
}
