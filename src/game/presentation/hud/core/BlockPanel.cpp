// A corner panel's size, place and frame.

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "game/presentation/hud/core/ElementBases.h"

namespace {

// Rounds a corner panel to whole cells, places it, and draws its frame in coordinates local to the
// panel. SetSize and SetPosition store the values that DrawPanel reads, so both must run before
// it. DrawPanel moves the origin and sets the blend, then draws fill, outline and grid in turn,
// with fill and outline sharing Pentagon's five points. The moved origin stays in force for the
// panel's contents until EndPanel pops it.
struct sPoint {
    float x = 0;
    float y = 0;
};

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

// A size of 33 is 2.06 cells, which rounds up to 3 and gives 48; zero or a negative size gives 16.
float RoundUpToCells(float size) {
    return std::max(iiHUDBlockElement::kCell, std::ceil(size / iiHUDBlockElement::kCell) * iiHUDBlockElement::kCell);
}

/// The frame's five corners in drawing order, the cut one between the third and fourth edges.
std::array<sPoint, 5> Pentagon(uint32_t corner, float w, float h) {
    const float cut = iiHUDBlockElement::kCut;
    switch (corner) {
        // The cut runs from the third point to the fourth in each case. A 64 by 48 panel here
        // gives (64,0), (64,48), (16,48), (0,32), (0,0).
        case iiHUDBlockElement::C_TopRight: return {{{w, 0}, {w, h}, {cut, h}, {0, h - cut}, {0, 0}}};
        case iiHUDBlockElement::C_BottomRight: return {{{w, h}, {w, 0}, {cut + 1, 0}, {1, cut}, {0, h}}};
        default: return {{{0, 0}, {0, h}, {w - cut, h - 1}, {w, h - cut - 1}, {w, 0}}};
    }
}

/// The edge from a to b moved by the feather away from the centre of the frame.
std::array<sPoint, 2> Outward(sPoint a, sPoint b, sPoint centre) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Neighbouring corners coincide when a panel has no height, and the division below needs a
    // length.
    if (length == 0)
        return {a, b};
    float nx = dy / length * iiHUDBlockElement::kFeather;
    float ny = -dx / length * iiHUDBlockElement::kFeather;
    // The corner lists wind in different directions, so the perpendicular may point inwards. A
    // negative dot product with the direction from the centre shows that, as on the left edge from
    // (0,0) to (0,h).
    if (nx * (a.x - centre.x) + ny * (a.y - centre.y) < 0) {
        nx = -nx;
        ny = -ny;
    }
    return {{{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}}};
}

// Alpha is set for each vertex because the fill mixes opaque and fully faded vertices within one
// triangle.
void Vertex(const sPoint& point, float alpha) {
    FcGraphicsEngine& engine = Engine();
    engine.SetAlpha(alpha);
    engine.AddVertex(point.x, point.y, iiHUDElement::kDepth);
}

}  // namespace

void iiHUDBlockElement::SetSize(float width, float height) {
    // Tested before rounding, which would turn a height of 0 into a full cell.
    if (height == 0) {
        m_width = width;
        m_height = 0;
        return;
    }
    m_width = RoundUpToCells(width);
    m_height = RoundUpToCells(height);
}

void iiHUDBlockElement::SetPosition(float x, float y) {
    const bool on_left = m_corner == C_TopLeft || m_corner == C_BottomLeft;
    m_x = on_left ? x + kLeftInset : x;
    m_y = y;
}

bool iiHUDBlockElement::HasTitleStrip() const {
    // A height of 16 is one cell and gets no strip; 32 is two cells and does.
    return (m_corner == C_TopLeft || m_corner == C_TopRight) && FTruncate(m_height / kCell) > 1;
}

void iiHUDBlockElement::DrawPanel() {
    FcGraphicsEngine& engine = Engine();
    // This push is matched by the pop in EndPanel, so the two must be called in pairs.
    engine.Push(FcGraphicsEngine::kStateTransform);
    engine.ConcatenateTransform(FcMatrix4x4::FromTranslation(FcVector(m_x, m_y, 0)));
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    DrawFill();
    DrawOutline();
    DrawGrid();
    if (HasTitleStrip())
        DrawTitleStrip();
}

void iiHUDBlockElement::EndPanel() {
    Engine().Pop();
}

void iiHUDBlockElement::DrawFill() const {
    FcGraphicsEngine& engine = Engine();
    const std::array<sPoint, 5> inner = Pentagon(m_corner, m_width, m_height);
    const sPoint centre{m_width / 2, m_height / 2};
    const float alpha = kFillAlpha;
    engine.SetColour(kGreen * kFillShade);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    // The pentagon is convex, so a fan from its first point covers it with three triangles: 0-1-2,
    // 0-2-3 and 0-3-4.
    for (uint32_t i = 1; i + 1 < inner.size(); ++i) {
        Vertex(inner[0], alpha);
        Vertex(inner[i], alpha);
        Vertex(inner[i + 1], alpha);
    }
    // Around every edge a band fades out, and wedges fill the gaps at the corners between neighbouring bands.
    std::array<std::array<sPoint, 2>, 5> outer;
    // All the moved edges are worked out first, since the wedge at an edge's end also needs the
    // next edge's.
    for (uint32_t i = 0; i < inner.size(); ++i)
        outer[i] = Outward(inner[i], inner[(i + 1) % inner.size()], centre);
    for (uint32_t i = 0; i < inner.size(); ++i) {
        const sPoint& a = inner[i];
        const sPoint& b = inner[(i + 1) % inner.size()];
        Vertex(a, alpha);
        Vertex(b, alpha);
        Vertex(outer[i][1], 0);
        Vertex(a, alpha);
        Vertex(outer[i][1], 0);
        Vertex(outer[i][0], 0);
        // The wedge at b joins the end of this band to the start of the next one.
        Vertex(b, alpha);
        Vertex(outer[(i + 1) % inner.size()][0], 0);
        Vertex(outer[i][1], 0);
    }
    engine.End();
}

void iiHUDBlockElement::DrawOutline() const {
    FcGraphicsEngine& engine = Engine();
    const std::array<sPoint, 5> points = Pentagon(m_corner, m_width, m_height);
    engine.SetColour(kGreen);
    engine.Begin(FcGraphicsEngine::PT_LineStrip);
    for (const sPoint& point : points)
        Vertex(point, kOutlineAlpha);
    // A line strip does not close itself, so the first point is repeated.
    Vertex(points[0], kOutlineAlpha);
    engine.End();
}

void iiHUDBlockElement::DrawGrid() const {
    FcGraphicsEngine& engine = Engine();
    engine.SetColour(kGreen);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    // Lines start one cell in and stop short of the far edge, which the outline draws: a width of
    // 64 gives 16, 32 and 48.
    for (float x = kCell; x < m_width; x += kCell) {
        Vertex({x, 0}, kGridAlpha);
        Vertex({x, m_height}, kGridAlpha);
    }
    for (float y = kCell; y < m_height; y += kCell) {
        Vertex({0, y}, kGridAlpha);
        Vertex({m_width, y}, kGridAlpha);
    }
    engine.End();
}

void iiHUDBlockElement::DrawTitleStrip() const {
    FcGraphicsEngine& engine = Engine();
    engine.SetTextureImage(nullptr);
    engine.SetColour(kGreen);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    Vertex({0, 0}, kTitleAlpha);
    Vertex({m_width, 0}, kTitleAlpha);
    Vertex({0, kCell}, kTitleAlpha);
    Vertex({m_width, kCell}, kTitleAlpha);
    engine.End();
}
