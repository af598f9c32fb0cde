// Textured screen rectangles, and the text that is made of them.

#include <cmath>
#include <optional>

#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

namespace {

constexpr float kTextZ = 0.1f;

struct sQuad {
    FcRect<float> box;
    FcRect<float> uv;
};

// The glyph's ink box is measured from the pen, so adding the pen moves it to the screen: ink from
// 1 to 7 across, with the pen at x 100, lands at 101 to 107. Callers must already have put the pen
// on the baseline.
sQuad PlaceGlyph(const FcGlyph& glyph, const FcPoint<float>& pen) {
    const FcRect<int>& ink = glyph.BlackBox();
    return {FcRect<float>(float(ink.left), float(ink.top), float(ink.right), float(ink.bottom)) + pen,
            glyph.TextureArea()};
}

/// The part inside `clip`, with its share of the texture; nothing when there is none.
std::optional<sQuad> Clipped(const sQuad& quad, const FcRect<float>& clip) {
    const FcRect<float>& box = quad.box;
    const FcRect<float>& uv = quad.uv;
    if (!box.Overlaps(clip))
        return std::nullopt;

    const FcRect<float> kept = box.Intersection(clip);
    // Each edge moves its texture coordinate by the share of the box that was cut there. With a
    // box from 10 to 20, texture from 0.2 to 0.4 and a cut at 15, the left becomes 0.2 + 5/10 *
    // 0.2 = 0.3. Measuring from the matching edge leaves the coordinate of an uncut edge exactly
    // as it was.
    return sQuad{kept,
                 {uv.left + (kept.left - box.left) / box.Width() * uv.Width(),
                  uv.top + (kept.top - box.top) / box.Height() * uv.Height(),
                  uv.right + (kept.right - box.right) / box.Width() * uv.Width(),
                  uv.bottom + (kept.bottom - box.bottom) / box.Height() * uv.Height()}};
}

// The texture coordinate goes first, because AddVertex is given only the position and takes the
// coordinate that is current.
void AddCorner(FcGraphicsEngine& engine, float x, float y, float z, float u, float v) {
    engine.SetTexCoord(u, v);
    engine.AddVertex(x, y, z);
}

// Two separate triangles that share the diagonal from bottom right to top left and wind the same
// way. The caller must be between Begin(PT_Triangles) and End, which lets many glyphs go into one
// batch.
void AddTriangles(FcGraphicsEngine& engine, const sQuad& quad) {
    const auto& [box, uv] = quad;
    AddCorner(engine, box.left, box.bottom, kTextZ, uv.left, uv.bottom);
    AddCorner(engine, box.left, box.top, kTextZ, uv.left, uv.top);
    AddCorner(engine, box.right, box.bottom, kTextZ, uv.right, uv.bottom);
    AddCorner(engine, box.right, box.bottom, kTextZ, uv.right, uv.bottom);
    AddCorner(engine, box.left, box.top, kTextZ, uv.left, uv.top);
    AddCorner(engine, box.right, box.top, kTextZ, uv.right, uv.top);
}

/// Null without a font.
const FcGlyph* FindGlyph(const FcFont* font, char character) {
    return font ? font->GetGlyph(character) : nullptr;
}

// Turns the top of a line into its baseline: a top at y 50 with an ascent of 12 gives 62.
FcPoint<float> OnBaseline(const FcPoint<float>& point, const FcFont& font) {
    return {point.x, point.y + float(font.Ascent())};
}

// Takes only the top left corner from the box. The size is passed separately so that a whole glyph
// can use its unrounded one.
void DrawQuad(FcGraphicsEngine& engine, const sQuad& quad, float width, float height, const FcFont& font) {
    engine.BillBoard(quad.box.left, quad.box.top, kTextZ, width, height, font.Texture().Image(), quad.uv);
}

void DrawQuad(FcGraphicsEngine& engine, const sQuad& quad, const FcFont& font) {
    DrawQuad(engine, quad, quad.box.Width(), quad.box.Height(), font);
}

/// A whole glyph takes its size from its own box, not from the placed edges, which may have rounded apart.
void DrawWholeGlyph(FcGraphicsEngine& engine, const FcGlyph& glyph, const sQuad& quad, const FcFont& font) {
    const FcRect<int>& ink = glyph.BlackBox();
    DrawQuad(engine, quad, float(ink.right) - float(ink.left), float(ink.bottom) - float(ink.top), font);
}

float TextWidth(const FcFont& font, const FcString& text) {
    float width = 0;
    float height = 0;
    font.GetTextSize(text, width, height);
    return width;
}

// `point` is the line's top left, top middle or top right, depending on the alignment, and only x
// moves. With x at 100 and a width of 25, centred text starts at round(87.5) = 88 and
// right-aligned text at 75.
FcPoint<float> TopLeftOfLine(const FcPoint<float>& point, const FcString& text, const FcFont& font,
                             FcGraphicsEngine::eTextAlignment alignment) {
    switch (alignment) {
        case FcGraphicsEngine::AL_Left: return point;
        // Half of an odd width would put the glyphs between the screen's pixels, and a letter would lose a column
        // of its texels: centred text starts on the whole pixel nearest its middle.
        case FcGraphicsEngine::AL_Centre: return {std::round(point.x - TextWidth(font, text) / 2), point.y};
        case FcGraphicsEngine::AL_Right: return {point.x - TextWidth(font, text), point.y};
    }
    // Reached only by a value outside the enumeration.
    return {};
}

}  // namespace

// Draws at once, in its own Begin and End, so it must not be called inside another batch.
// Afterwards no texture image is set; the one in force before the call is not restored.
void FcGraphicsEngine::BillBoard(float x, float y, float z, float width, float height, FiTextureImage* image,
                                 const FcRect<float>& uv) {
    SetTextureImage(image);
    Begin(PT_TriangleStrip);
    AddCorner(*this, x, y + height, z, uv.left, uv.bottom);
    AddCorner(*this, x, y, z, uv.left, uv.top);
    AddCorner(*this, x + width, y + height, z, uv.right, uv.bottom);
    AddCorner(*this, x + width, y, z, uv.right, uv.top);
    End();
    SetTextureImage(nullptr);
}

// A glyph is found only when there is a font, so the font can be dereferenced inside the branch.
// Unlike RenderText, this does not take off the left bearing, so the ink keeps its own offset from
// `point`.
void FcGraphicsEngine::DrawCharacter(const FcPoint<float>& point, char character, const FcFont* font) {
    if (const FcGlyph* glyph = FindGlyph(font, character))
        DrawWholeGlyph(*this, *glyph, PlaceGlyph(*glyph, OnBaseline(point, *font)), *font);
}

void FcGraphicsEngine::DrawCharacter(const FcPoint<float>& point, char character, const FcFont* font,
                                     const FcRect<float>& clip) {
    const FcGlyph* glyph = FindGlyph(font, character);
    if (!glyph)
        return;
    const sQuad whole = PlaceGlyph(*glyph, OnBaseline(point, *font));
    // With both corners inside, the glyph is drawn uncut at its exact size. Otherwise the part
    // that is left sets the size, and a glyph wholly outside draws nothing.
    if (clip.Contains(whole.box.TopLeft()) && clip.Contains(whole.box.BottomRight()))
        DrawWholeGlyph(*this, *glyph, whole, *font);
    else if (const std::optional<sQuad> part = Clipped(whole, clip))
        DrawQuad(*this, *part, *font);
}

void FcGraphicsEngine::DrawText(const FcPoint<float>& point, const FcString& text, const FcFont* font,
                                eTextAlignment alignment) {
    RenderText(point, text, font, nullptr, alignment);
}

void FcGraphicsEngine::DrawText(const FcPoint<float>& point, const FcString& text, const FcFont* font,
                                const FcRect<float>& clip, eTextAlignment alignment) {
    RenderText(point, text, font, &clip, alignment);
}

// Both DrawText overloads end here; a null `clip` means no clipping. The text is one line, walked
// by a pen that stays on the baseline.
void FcGraphicsEngine::RenderText(const FcPoint<float>& point, const FcString& text, const FcFont* font,
                                  const FcRect<float>* clip, eTextAlignment alignment) {
    // This must come before the font is dereferenced and the first character is read below.
    if (text.IsEmpty() || !font)
        return;

    // It is the first character's ink, not its cell, that starts the line.
    FcPoint<float> pen = TopLeftOfLine(point, text, *font, alignment);
    pen.y += float(font->Ascent());
    // The width was measured before this shift. A left bearing of 2 with the line at x 100 starts
    // the pen at 98.
    if (const FcGlyph* first = font->GetGlyph(text[0]))
        pen.x -= first->LeftBearing();

    // The texture is set once, before the batch, as the glyphs share the font's texture.
    SetTexture(font->Texture());
    Begin(PT_Triangles);
    for (const char* character = text.CString(); *character; ++character) {
        const FcGlyph* glyph = font->GetGlyph(*character);
        // A character without a glyph takes no room: neither advance nor kerning is added.
        if (!glyph)
            continue;
        // A space adds no triangles but still moves the pen below.
        if (*character != ' ') {
            const sQuad whole = PlaceGlyph(*glyph, pen);
            if (const std::optional<sQuad> quad = clip ? Clipped(whole, *clip) : whole)
                AddTriangles(*this, *quad);
        }
        pen.x += glyph->Advance();
        // For the last character the second of the pair is the terminating zero, so the read stays
        // within the string. An advance of 8 and a kern of -1 move the pen by 7.
        pen.x += float(font->Kern(character[0], character[1]));
    }
    End();
    SetTextureImage(nullptr);
}
