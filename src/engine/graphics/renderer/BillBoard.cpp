/*
 * Turns points into camera-facing squares for the engine's immediate primitives. Begin keeps the
 * camera's axes and the clip distances in statics, each Add that passes the depth test appends two
 * triangles from them, and End draws the lot. Draw4x4 uses none of those statics and opens a
 * primitive of its own, which would discard the vertices of an open batch.
 */
#include "engine/graphics/renderer/BillBoard.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Approximate.h"

FcVector FcBillBoard::m_right;
FcVector FcBillBoard::m_up;
float FcBillBoard::m_near = 0;
float FcBillBoard::m_far = 0;

namespace {

// The values index both the corner positions and the pairs in `uv`, so the three orders must
// agree.
enum Corner { kBottomLeft, kBottomRight, kTopLeft, kTopRight };

// A glow samples a little inside its texture, so that filtering does not reach round to the other side.
constexpr float kGlowRim = 1.0f / 128;
constexpr float kGlowAxis = 1 - kGlowRim;

/// A glow's fan: its centre, then once round. `x` and `y` count half widths and half heights.
constexpr struct {
    // Points on opposite sides share u and v, which mirrors the quarter texture. The last entry
    // repeats the second to close the fan: ten vertices give eight triangles.
    float x, y, u, v;
} kGlowFan[] = {
    {0, 0, 1, 1},
    {-1, 1, kGlowRim, kGlowRim},
    {0, 1, kGlowAxis, kGlowRim},
    {1, 1, kGlowRim, kGlowRim},
    {1, 0, kGlowRim, kGlowAxis},
    {1, -1, kGlowRim, kGlowRim},
    {0, -1, kGlowAxis, kGlowRim},
    {-1, -1, kGlowRim, kGlowRim},
    {-1, 0, kGlowRim, kGlowAxis},
    {-1, 1, kGlowRim, kGlowRim},
};

}  // namespace

// Vertices are in world space, hence the identity transform. Culling must be off because the two
// triangles of a square wind in opposite directions.
void FcBillBoard::Begin() {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    m_right = engine.Camera().m_orientation.Right();
    m_up = engine.Camera().m_orientation.Up();
    m_near = engine.NearClipPlane();
    m_far = engine.FarClipPlane();

    engine.SetIdentityTransform();
    engine.SetCull(FcGraphicsEngine::C_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
}

void FcBillBoard::End() {
    FcGraphicsEngine::Instance().End();
}

void FcBillBoard::Add(const FcVector& position, float size, float angle, float u1, float v1, float u2, float v2) {
    const float uv[] = {u1, v1, u2, v1, u1, v2, u2, v2};
    Add(position, size, angle, uv);
}

void FcBillBoard::Add(const FcVector& position, float size, float angle, const float uv[8]) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const float depth = engine.TransformWorldToCameraZ(position);
    // Only the centre is tested, so a square is added whole or not at all.
    if (depth < m_near || depth > m_far)
        return;

    // Both factors already include `size`. With size 2 and angle 0 they are 0 and 2, so the top
    // right corner lies 2 right and 2 up of the centre.
    const float sine = angle == 0 ? 0 : FApproxSin(angle) * size;
    const float cosine = angle == 0 ? size : FApproxCos(angle) * size;
    const FcVector to_top_right = m_right * (cosine - sine) + m_up * (cosine + sine);
    const FcVector to_bottom_right = m_right * (cosine + sine) - m_up * (cosine - sine);
    const FcVector corners[] = {position - to_top_right, position + to_bottom_right, position - to_bottom_right,
                                position + to_top_right};

    for (const Corner corner : {kBottomLeft, kTopLeft, kBottomRight, kBottomRight, kTopRight, kTopLeft}) {
        engine.SetTexCoord(uv[2 * corner], uv[2 * corner + 1]);
        engine.AddVertex(corners[corner]);
    }
}

void FcBillBoard::Draw4x4(const FcVector& position, float angle, const FcVector& size, float brightness,
                          const FcColour& colour, bool fade_with_distance, bool clip) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const float depth = engine.TransformWorldToCameraZ(position);
    const float far = engine.FarClipPlane();
    if (clip && (depth < engine.NearClipPlane() || depth > far))
        return;

    const bool upright = std::abs(angle) < kTolerance;
    const float sine = upright ? 0 : FApproxSin(angle);
    const float cosine = upright ? 1 : FApproxCos(angle);
    const FcVector right = engine.Camera().m_orientation.Right();
    const FcVector up = engine.Camera().m_orientation.Up();
    // Scaling follows the rotation, so `size` is measured along the glow's own turned axes.
    const FcVector x_axis = (right * cosine - up * sine) * size.x;
    const FcVector y_axis = (up * cosine + right * sine) * size.y;

    engine.SetBlend(FcGraphicsEngine::B_OnePlusOne);
    engine.SetCull(FcGraphicsEngine::C_None);
    // Brightness goes into the colour. With far 1000, depth 250 and brightness 0.8, a fading glow
    // gets 0.75 * 0.8 = 0.6. The blend, cull, colour and transform set here stay in force
    // afterwards.
    engine.SetColour(colour * (fade_with_distance ? (far - depth) / far * brightness : brightness));
    engine.SetIdentityTransform();

    engine.Begin(FcGraphicsEngine::PT_TriangleFan);
    for (const auto& vertex : kGlowFan) {
        engine.SetTexCoord(vertex.u, vertex.v);
        engine.AddVertex(position + x_axis * vertex.x + y_axis * vertex.y);
    }
    engine.End();
}
