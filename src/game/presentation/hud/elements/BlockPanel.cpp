// The panel behind every corner block: a faint fill whose corner nearest the screen's centre is cut off, with
// an outline, a light grid and, on the upper blocks, a title strip.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/presentation/hud/core/ElementBases.h"

namespace {

constexpr float kCut = 16;     ///< Pixels along each side of the cut corner.
constexpr float kFeather = 4;  ///< The fill fades out over this many pixels outside the panel.
constexpr float kGridPitch = 16;
constexpr float kFillShade = 0.15f;
constexpr float kFillAlpha = 0.5f;
constexpr float kOutlineAlpha = 0.1f;
constexpr float kGridAlpha = 0.04f;
constexpr float kTitleHeight = 16;
constexpr float kTitleAlpha = 0.25f;

struct sPoint {
    float x = 0;
    float y = 0;
};

/// The five corners of the fill in drawing order, for a panel of the size in the corner.
std::array<sPoint, 5> Pentagon(uint32_t corner, float w, float h) {
    switch (corner) {
        case iiHUDBlockElement::C_TopRight: return {{{w, 0}, {w, h}, {kCut, h}, {0, h - kCut}, {0, 0}}};
        case iiHUDBlockElement::C_BottomRight: return {{{w, h}, {w, 0}, {kCut + 1, 0}, {1, kCut}, {0, h}}};
        default: return {{{0, 0}, {0, h}, {w - kCut, h - 1}, {w, h - kCut - 1}, {w, 0}}};
    }
}

void Vertex(FcGraphicsEngine& engine, const sPoint& p, float alpha) {
    engine.SetAlpha(alpha);
    engine.AddVertex(p.x, p.y, iiHUDElement::kDepth);
}

void Triangle(FcGraphicsEngine& engine, const sPoint& a, float alpha_a, const sPoint& b, float alpha_b, const sPoint& c,
              float alpha_c) {
    Vertex(engine, a, alpha_a);
    Vertex(engine, b, alpha_b);
    Vertex(engine, c, alpha_c);
}

/// The band along one edge of the pentagon, from its two corners out to two points of the ring.
void Band(FcGraphicsEngine& engine, const sPoint& a, const sPoint& b, const sPoint& outer_a, const sPoint& outer_b) {
    Triangle(engine, a, kFillAlpha, outer_a, 0, b, kFillAlpha);
    Triangle(engine, b, kFillAlpha, outer_a, 0, outer_b, 0);
}

/// Moves a point of an edge outward, along the edge's normal.
sPoint Out(const sPoint& p, float dx, float dy) {
    return {p.x + dx * kFeather, p.y + dy * kFeather};
}

/// The outward normal of the edge from a to b of a pentagon wound as Pentagon winds it.
std::pair<float, float> Normal(const sPoint& a, const sPoint& b, float w, float h) {
    const float mx = (a.x + b.x) / 2;
    const float my = (a.y + b.y) / 2;
    // Edges within a pixel of an axis count as lying along it.
    if (std::abs(a.x - b.x) <= 1)
        return {mx < w / 2 ? -1.0f : 1.0f, 0.0f};
    if (std::abs(a.y - b.y) <= 1)
        return {0.0f, my < h / 2 ? -1.0f : 1.0f};
    // The cut: halfway between the two axes it faces.
    const float nx = mx < w / 2 ? -0.70710677f : 0.70710677f;
    const float ny = my < h / 2 ? -0.70710677f : 0.70710677f;
    return {nx, ny};
}

}  // namespace

void iiHUDBlockElement::DrawPanel() const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.Push(FcGraphicsEngine::kStateAll);
    engine.ConcatenateTransform(FcMatrix4x4::FromTranslation({m_x, m_y, 0}));
    const float w = m_width;
    const float h = m_height;
    const std::array<sPoint, 5> p = Pentagon(m_corner, w, h);

    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    engine.SetColour(kGreen * kFillShade);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    for (uint32_t i = 1; i + 1 < p.size(); ++i)
        Triangle(engine, p[0], kFillAlpha, p[i], kFillAlpha, p[i + 1], kFillAlpha);
    // The feathered band: each edge moved out along its normal, and a wedge at each corner between two edges.
    for (uint32_t i = 0; i < p.size(); ++i) {
        const sPoint& a = p[i];
        const sPoint& b = p[(i + 1) % p.size()];
        const auto [nx, ny] = Normal(a, b, w, h);
        Band(engine, a, b, Out(a, nx, ny), Out(b, nx, ny));
        const sPoint& c = p[(i + 2) % p.size()];
        const auto [mx, my] = Normal(b, c, w, h);
        Triangle(engine, b, kFillAlpha, Out(b, nx, ny), 0, Out(b, mx, my), 0);
    }
    engine.End();

    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetColour(kGreen);
    engine.SetAlpha(kOutlineAlpha);
    engine.Begin(FcGraphicsEngine::PT_LineStrip);
    for (const sPoint& point : p)
        engine.AddVertex(point.x, point.y, kDepth);
    engine.AddVertex(p[0].x, p[0].y, kDepth);
    engine.End();

    engine.SetAlpha(kGridAlpha);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    for (float x = kGridPitch; x < w; x += kGridPitch) {
        engine.AddVertex(x, 0, kDepth);
        engine.AddVertex(x, h, kDepth);
    }
    for (float y = kGridPitch; y < h; y += kGridPitch) {
        engine.AddVertex(0, y, kDepth);
        engine.AddVertex(w, y, kDepth);
    }
    engine.End();

    if ((m_corner == C_TopLeft || m_corner == C_TopRight) && int32_t(h / kGridPitch) > 1) {
        engine.SetAlpha(kTitleAlpha);
        engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
        engine.AddVertex(0, 0, kDepth);
        engine.AddVertex(w, 0, kDepth);
        engine.AddVertex(0, kTitleHeight, kDepth);
        engine.AddVertex(w, kTitleHeight, kDepth);
        engine.End();
    }
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
}

void iiHUDBlockElement::EndPanel() {
    FcGraphicsEngine::Instance().Pop();
}

float iiHUDBlockElement::SnapToGrid(float size) {
    return std::max(1.0f, std::ceil(size / kGridPitch)) * kGridPitch;
}
