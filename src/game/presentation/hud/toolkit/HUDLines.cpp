// The batch of lines in the world that trails, navigation wireframes and the reference grid share. Segments are
// projected and faded once as they are added, and each batch is drawn with one triangle list and one line list.

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Approximate.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

namespace {

constexpr uint32_t kFirstCapacity = 1024;
/// A wide line's fringe, beside and beyond its core, is this many times the core's half width.
constexpr float kFringe = 2;

struct sPoint {
    float x = 0;
    float y = 0;
    float alpha = 0;
};

/// The fourteen triangles of a feathered line: the core, then the fringe around it, turning from the near end.
constexpr uint32_t kWideTriangles[14][3] = {
    {0, 1, 2}, {0, 2, 3}, {0, 4, 1}, {4, 5, 1},  {1, 5, 6},  {1, 6, 2},   {6, 7, 2},
    {2, 7, 8}, {2, 8, 3}, {3, 8, 9}, {3, 9, 10}, {3, 10, 0}, {0, 10, 11}, {0, 11, 4},
};

float Clamped(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

iiHUDElement::sBatch iiHUDElement::m_batch;
FcArray<iiHUDElement::sScreenLine> iiHUDElement::m_wide_lines(kFirstCapacity);
FcArray<iiHUDElement::sScreenLine> iiHUDElement::m_thin_lines(kFirstCapacity);
FcArray<FcColour> iiHUDElement::m_batch_colours(kFirstCapacity);

void iiHUDElement::BeginLines3D(float fade_start, float far, float draw_low, float draw_high, float store_low,
                                float store_high, bool thin_only) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    m_batch.fade_start = fade_start;
    m_batch.far = far;
    // Equal distances give 0, which turns the depth fade off instead of dividing by zero.
    m_batch.inverse_range = far != fade_start ? 1 / (far - fade_start) : 0;
    m_batch.draw_low = draw_low;
    m_batch.draw_high = draw_high;
    m_batch.store_low = store_low;
    m_batch.store_high = store_high;
    // The engine's projection keeps a scaled depth; the batch keeps the true distance ahead, so that the view's
    // sides lie at x = z and y = z and the fade runs in metres.
    FcMatrix4x4 projection = engine.CameraToScreen();
    projection(2, 2) = 1;
    projection(3, 2) = 0;
    m_batch.to_screen = engine.LocalToCamera().FullProduct(projection);
    m_batch.near = engine.NearClipPlane();
    m_batch.half_width = float(engine.Viewport().m_width) / 2;
    m_batch.half_height = float(engine.Viewport().m_height) / 2;
    m_batch.thin_only = thin_only || !icHUD::UseThickLines();
    m_batch.colour = FcColour::White();
    // The lists are emptied here and not when the batch closes, so WideLines and ThinLines still
    // return the last batch until the next one opens.
    m_wide_lines.Clear();
    m_thin_lines.Clear();
    m_batch_colours.Clear();
}

void iiHUDElement::SetLineColour(const FcColour& colour) {
    const FcColour& current = m_batch.colour;
    // Only the latest colour is compared, so red, green, red makes three entries. White set first
    // in a batch makes none, as the batch starts white.
    if (colour.r == current.r && colour.g == current.g && colour.b == current.b)
        return;
    m_batch.colour = colour;
    m_batch_colours.Add(colour);
}

void iiHUDElement::AddLine3D(const FcVector& a, const FcVector& b, float intensity_a, float intensity_b) {
    AddTransformedLine3D(a * m_batch.to_screen, b * m_batch.to_screen, intensity_a, intensity_b);
}

void iiHUDElement::AddTransformedLine3D(FcVector near_end, FcVector far_end, float intensity_a, float intensity_b) {
    // With the nearer end first, each depth test below needs to look at one end only. The
    // intensities must swap along with the ends.
    if (far_end.z < near_end.z) {
        std::swap(near_end, far_end);
        std::swap(intensity_a, intensity_b);
    }
    if (far_end.z < m_batch.near || near_end.z > m_batch.far)
        return;
    // Projection is linear along the segment, so it may be cut at the near plane after the transform.
    if (near_end.z < m_batch.near)
        near_end = near_end + (far_end - near_end) * ((m_batch.near - near_end.z) / (far_end.z - near_end.z));

    // Drops a segment only when both ends lie past the same side of the view. One that passes
    // outside a corner may still be kept, and is simply drawn off the screen.
    const auto beyond = [](float n, float f, float nz, float fz) { return (n < -nz && f < -fz) || (n > nz && f > fz); };
    if (beyond(near_end.x, far_end.x, near_end.z, far_end.z) || beyond(near_end.y, far_end.y, near_end.z, far_end.z))
        return;

    const auto stored = [](float depth, float intensity) {
        // The clamp follows the multiplication, so an end nearer than the fade's start can gain on
        // its intensity. With a fade from 100 to 500, depth 300 at intensity 1 gives 0.5, and a
        // store range of 0.2 to 1 turns that into 0.6; depth 0 at intensity 0.5 gives 0.625.
        const float fade = Clamped((1 - (depth - m_batch.fade_start) * m_batch.inverse_range) * intensity);
        return m_batch.store_low + (m_batch.store_high - m_batch.store_low) * fade;
    };
    sScreenLine line;
    line.near_value = stored(near_end.z, intensity_a);
    line.far_value = stored(far_end.z, intensity_b);
    // Maps -1 to 1 across the view onto the viewport's pixels: on one 640 wide, x / z = 0.5 lands
    // at 480. The y is negated because screen rows count downwards.
    line.near_x = (near_end.x / near_end.z + 1) * m_batch.half_width;
    line.near_y = (1 - near_end.y / near_end.z) * m_batch.half_height;
    line.far_x = (far_end.x / far_end.z + 1) * m_batch.half_width;
    line.far_y = (1 - far_end.y / far_end.z) * m_batch.half_height;
    // Index of the latest colour. Before any was added this is -1, which is kBatchWhite.
    line.colour = int32_t(m_batch_colours.Count()) - 1;
    // Both ends must be faint; a line with one bright end stays wide so that it can taper.
    const bool faint = line.near_value < kThinBelow && line.far_value < kThinBelow;
    (m_batch.thin_only || faint ? m_thin_lines : m_wide_lines).Add(line);
}

namespace {

// Turns stored segments into vertices for the open list and remembers the colour last set, so that
// runs of one colour set it once. It keeps references to the batch and its colours, which must
// outlive it.
class cLineDrawer {
public:
    cLineDrawer(const iiHUDElement::sBatch& batch, const FcArray<FcColour>& colours)
        : m_batch(batch), m_colours(colours) {}

    // Sets the engine and the remembered colour to white together. Without it, white lines at the
    // head of a list would match the remembered index and be drawn in whatever colour the engine
    // still had.
    void Start() {
        m_engine.SetColour(FcColour::White());
        m_colour = iiHUDElement::kBatchWhite;
    }
    void TakeColour(int32_t index) {
        if (index == m_colour)
            return;
        m_colour = index;
        m_engine.SetColour(index >= 0 ? m_colours[uint32_t(index)] : FcColour::White());
    }
    float Alpha(float value) const { return m_batch.draw_low + (m_batch.draw_high - m_batch.draw_low) * value; }
    void Vertex(float x, float y, float alpha) {
        m_engine.SetAlpha(alpha);
        m_engine.AddVertex(x, y, iiHUDElement::kDepth);
    }

    // Draws a solid core with a fringe that fades to nothing, which softens the edges. The stored
    // value at each end serves twice: as the core's half width in pixels and, through Alpha, as
    // its opacity.
    void Wide(const iiHUDElement::sScreenLine& line) {
        const float dx = line.far_x - line.near_x;
        const float dy = line.far_y - line.near_y;
        const float length = FApproxSqrt(dx * dx + dy * dy);
        // A segment seen end on has no direction to divide out, so it is left undrawn.
        if (std::abs(length) < kTolerance)
            return;
        TakeColour(line.colour);
        const float ux = dx / length;
        const float uy = dy / length;
        // The direction turned by a quarter, for stepping sideways from the line.
        const float nx = -uy;
        const float ny = ux;
        const float s = line.near_value;
        const float t = line.far_value;
        const float a = Alpha(s);
        const float b = Alpha(t);
        // Points 0 to 3 are the core's corners; 4 to 11 go round the fringe with alpha 0, in the
        // order kWideTriangles expects. For a line going right from (100, 50) with a near value of
        // 1, the core starts at (100, 51) and (100, 49), the fringe reaches back to x = 98 and
        // sideways to y = 53 and 47.
        sPoint p[12];
        p[0] = {line.near_x + s * nx, line.near_y + s * ny, a};
        p[1] = {line.near_x - s * nx, line.near_y - s * ny, a};
        p[2] = {line.far_x - t * nx, line.far_y - t * ny, b};
        p[3] = {line.far_x + t * nx, line.far_y + t * ny, b};
        const float fs = kFringe * s;
        const float ft = kFringe * t;
        p[4] = {p[0].x - fs * ux, p[0].y - fs * uy, 0};
        p[5] = {p[1].x - fs * ux, p[1].y - fs * uy, 0};
        p[6] = {p[1].x - fs * nx, p[1].y - fs * ny, 0};
        p[7] = {p[2].x - ft * nx, p[2].y - ft * ny, 0};
        p[8] = {p[2].x + ft * ux, p[2].y + ft * uy, 0};
        p[9] = {p[3].x + ft * ux, p[3].y + ft * uy, 0};
        p[10] = {p[3].x + ft * nx, p[3].y + ft * ny, 0};
        p[11] = {p[0].x + fs * nx, p[0].y + fs * ny, 0};
        for (const auto& triangle : kWideTriangles) {
            for (const uint32_t corner : triangle)
                Vertex(p[corner].x, p[corner].y, p[corner].alpha);
        }
    }

    void Thin(const iiHUDElement::sScreenLine& line) {
        TakeColour(line.colour);
        Vertex(line.near_x, line.near_y, Alpha(line.near_value));
        Vertex(line.far_x, line.far_y, Alpha(line.far_value));
    }

private:
    FcGraphicsEngine& m_engine = FcGraphicsEngine::Instance();
    const iiHUDElement::sBatch& m_batch;
    const FcArray<FcColour>& m_colours;
    int32_t m_colour = iiHUDElement::kBatchWhite;
};

}  // namespace

void iiHUDElement::EndLines3D() {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // These settings are made before the push, so the state that the pop brings back includes
    // them. The camera, transform and colours set after it are undone.
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    engine.Push(FcGraphicsEngine::kStateAll);
    // The segments are already in pixels, so the world's camera and transform must not be applied
    // to them again.
    engine.SetPixelCamera();
    engine.SetIdentityTransform();

    cLineDrawer drawer(m_batch, m_batch_colours);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    drawer.Start();
    for (const sScreenLine& line : m_wide_lines)
        drawer.Wide(line);
    engine.End();

    engine.Begin(FcGraphicsEngine::PT_Lines);
    // The remembered colour carries over from the wide lines, so the second list needs its own
    // start.
    drawer.Start();
    for (const sScreenLine& line : m_thin_lines)
        drawer.Thin(line);
    engine.End();
    engine.Pop();
}
