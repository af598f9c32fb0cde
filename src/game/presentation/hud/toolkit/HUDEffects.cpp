// Effects that the HUD lays over the screen: flickering scan lines, a green grid veil with a sweeping band, and
// the darkened LCD edges.

#include <cmath>

#include "engine/graphics/device/TextureImage.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

namespace {

constexpr float kScanPitch = 2;  ///< Pixels from one scan line to the next.
// With all low bits set, the mask keeps a draw between 0 and 2047, twice the size of the flicker
// table; halving that gives 0 to 1023, an entry of the table.
constexpr int32_t kFlickerStartMask = 2047;
constexpr float kGridPitch = 16;
constexpr float kVeilShade = 0.15f;
constexpr float kVeilAlpha = 0.5f;
constexpr float kBandSweepsPerMillisecond = 0.00033333333f;  ///< One sweep in three seconds.
constexpr float kBandHeight = 40;
constexpr float kBandCore = 37;
constexpr float kEdgeDarkness = 0.6f;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

/// Where this frame's scan lines start reading the flicker table.
uint32_t FlickerStart() {
    return uint32_t(FnRandom::Draw() & kFlickerStartMask) / 2;
}

// Colour and alpha are left alone, so a caller that sets neither draws with what the engine last
// had.
void BeginPlain(FcGraphicsEngine::eBlend blend) {
    FcGraphicsEngine& engine = Engine();
    engine.SetTextureImage(nullptr);
    engine.SetBlend(blend);
}

// The alpha goes first because it applies to the vertices added after it; a line or strip can then
// fade from one vertex to the next.
void Vertex(float x, float y, float alpha) {
    Engine().SetAlpha(alpha);
    Engine().AddVertex(x, y, iiHUDElement::kDepth);
}

}  // namespace

void iiHUDElement::DrawScanLines(float left, float top, float right, float bottom, float intensity) {
    // A box 101 pixels high gets 50 lines, the last 98 pixels below its top. One less than a pitch
    // high, or upside down, gets none and leaves before a list is opened.
    const int32_t count = FTruncate(std::floor((bottom - top) / kScanPitch));
    if (count < 1)
        return;
    const uint32_t start = FlickerStart();
    BeginPlain(FcGraphicsEngine::B_AlphaPlusOne);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Lines);
    for (int32_t i = 0; i < count; ++i) {
        const float alpha = intensity * m_flicker[(start + uint32_t(i)) % kFlickerCount];
        const float y = top + kScanPitch * float(i);
        Vertex(left, y, alpha);
        Vertex(right, y, alpha);
    }
    engine.End();
}

// Spreads the nine intensities over the box as eight triangles. Each scan line is cut into four
// segments where it crosses the vertical centre and the sides of a diamond that joins the middles
// of the box's edges; between those cuts the intensity changes linearly.
void iiHUDElement::DrawShadedScanLines(float left, float top, float right, float bottom, const float* grid) {
    const float width = right - left;
    const float height = bottom - top;
    const int32_t lines = FTruncate(std::floor(height / kScanPitch));
    // A single line would leave both halves empty. The return also keeps a height of zero away
    // from the division below.
    if (lines <= 1)
        return;
    // An odd count loses its last line: 101 lines give two halves of 50.
    const int32_t half = lines / 2;
    const float centre = width / 2;
    const float slope = 2 * width / height;
    const uint32_t start = FlickerStart();
    enum { TL, TM, TR, ML, C, MR, BL, BM, BR };
    // Intensities at the five cuts, for the rows where a half begins and ends. Values repeat where
    // cuts meet: on the top row the inner three all lie at the top middle, and on the middle row
    // the outer pairs lie at the edges.
    const std::array<float, 5> upper_from{grid[TL], grid[TM], grid[TM], grid[TM], grid[TR]};
    const std::array<float, 5> middle{grid[ML], grid[ML], grid[C], grid[MR], grid[MR]};
    const std::array<float, 5> lower_to{grid[BL], grid[BM], grid[BM], grid[BM], grid[BR]};

    BeginPlain(FcGraphicsEngine::B_AlphaPlusOne);
    FcGraphicsEngine& engine = Engine();
    engine.Begin(FcGraphicsEngine::PT_Lines);
    const auto line = [&](int32_t index, float a, float b, const std::array<float, 5>& from,
                          const std::array<float, 5>& to, float t) {
        const float y = kScanPitch * float(index);
        const float flicker = m_flicker[(start + uint32_t(index)) % kFlickerCount];
        const std::array<float, 5> xs{0, a, centre, b, width};
        for (uint32_t segment = 0; segment < 4; ++segment) {
            // A line list takes vertices in pairs, so an inner cut is sent twice, as the end of
            // one segment and the start of the next.
            for (const uint32_t end : {segment, segment + 1}) {
                const float intensity = from[end] + (to[end] - from[end]) * t;
                Vertex(xs[end], y, intensity * flicker);
            }
        }
    };
    for (int32_t k = 0; k < half; ++k) {
        // This stays below 1, so the middle row is left to the lower half, which draws it at 0.
        // Drawn by both, it would be added twice.
        const float t = float(k) / float(half);
        line(k, centre - float(k) * slope, centre + float(k) * slope, upper_from, middle, t);
    }
    for (int32_t k = 0; k < half; ++k) {
        const float t = float(k) / float(half);
        line(half + k, float(k) * slope, width - float(k) * slope, middle, lower_to, t);
    }
    engine.End();
}

void iiHUDElement::DrawGridOverlay(float amount) {
    const float w = m_screen_width;
    const float h = m_screen_height;
    FcGraphicsEngine& engine = Engine();
    BeginPlain(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    engine.SetColour(kGreen * kVeilShade);
    engine.SetAlpha(amount * kVeilAlpha);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    engine.AddVertex(0, 0, kDepth);
    engine.AddVertex(0, h, kDepth);
    engine.AddVertex(w, 0, kDepth);
    engine.AddVertex(w, h, kDepth);
    engine.End();

    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetColour(kGreen);
    // The grid dims as it spreads: 0.2 near amount 0, 0.12 at a half and 0.04 at 1.
    engine.SetAlpha((1 - amount) * 0.2f + amount * 0.04f);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    // The amount also sets how far the grid reaches from the top left. At a half, a 640 by 480
    // screen has 15 horizontal lines, down to 224, and 20 vertical ones, across to 304.
    for (int32_t i = 0; i < FTruncate(std::floor(h * amount / kGridPitch)); ++i) {
        engine.AddVertex(0, kGridPitch * float(i), kDepth);
        engine.AddVertex(w, kGridPitch * float(i), kDepth);
    }
    for (int32_t i = 0; i < FTruncate(std::floor(w * amount / kGridPitch)); ++i) {
        engine.AddVertex(kGridPitch * float(i), 0, kDepth);
        engine.AddVertex(kGridPitch * float(i), h, kDepth);
    }
    engine.End();

    const float sweep = float(FnTimeWin32::GameTime()) * kBandSweepsPerMillisecond;
    // Only the fraction of the sweep counts, so the band starts wholly above the screen and leaves
    // at the bottom. On a screen 480 high, half a sweep puts its top at 0.5 x 520 - 40 = 220.
    const float p = (sweep - std::floor(sweep)) * (h + kBandHeight) - kBandHeight;
    engine.SetColour(kGreen * kVeilShade * amount);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    // The band brightens over 37 pixels and falls off over the last 3, which gives it a sharp
    // leading edge as it moves down.
    for (const auto& [y, alpha] : {std::pair{p, 0.0f}, {p + kBandCore, 1.0f}, {p + kBandHeight, 0.0f}}) {
        Vertex(0, y, alpha);
        Vertex(w, y, alpha);
    }
    engine.End();
}

void iiHUDElement::AddTexturedTriangle(FcGraphicsEngine& engine, const float (*points)[5], uint32_t i, uint32_t j,
                                       uint32_t k) {
    for (const uint32_t index : {i, j, k}) {
        const float* point = points[index];
        engine.SetTexCoord(point[2], point[3]);
        engine.SetAlpha(point[4]);
        engine.AddVertex(point[0], point[1], kDepth);
    }
}

void iiHUDElement::DrawLCDEdges() {
    const float w = m_screen_width;
    const float h = m_screen_height;
    const FiTextureImage* image = m_textures[TX_LCD].Image();
    // Each strip is as wide as the texture. The fallback covers a missing image and one without
    // width, which would make the division below fail.
    const float t = image && image->Width() > 0 ? float(image->Width()) : kSheetSize;
    const float down = h / t;
    // Points 0 to 3 are the left strip and 4 to 7 the right, mirrored so that u is 0 and the alpha
    // strongest at the screen's edge. Both fade to nothing inwards.
    const float points[8][5] = {
        {0, 0, 0, 0, kEdgeDarkness}, {t, 0, 1, 0, 0},     {t, h, 1, down, 0},     {0, h, 0, down, kEdgeDarkness},
        {w, 0, 0, 0, kEdgeDarkness}, {w - t, 0, 1, 0, 0}, {w - t, h, 1, down, 0}, {w, h, 0, down, kEdgeDarkness},
    };
    FcGraphicsEngine& engine = Engine();
    const auto edges = [&] {
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        AddTexturedTriangle(engine, points, 0, 1, 2);
        AddTexturedTriangle(engine, points, 0, 2, 3);
        // Starting from the inner corner makes the right strip's triangles turn the same way as
        // the left's, despite the mirroring.
        AddTexturedTriangle(engine, points, 5, 4, 7);
        AddTexturedTriangle(engine, points, 5, 7, 6);
        engine.End();
    };
    // The black pass comes first and leaves 40% of the scene at the very edge; the texture is then
    // added in green on top. The other way round, the black would dim the green too.
    BeginPlain(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    engine.SetColour(FcColour::Black());
    edges();
    engine.SetTexture(m_textures[TX_LCD]);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetColour(0, 0.5f, 0);
    edges();
}
