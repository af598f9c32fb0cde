/*
 * Draws a cloud round the camera in two passes: Render lays a plain coloured wall at m_size ahead,
 * and PostRender adds the textured layers in front of it. PostRender first calls TrackCamera,
 * which turns the camera's motion into a scroll shared by the layers, then RecycleLayers, which
 * keeps the depth offset within one spacing, and only then draws from that state. The tracking is
 * part of the drawing, so the scroll stands still in frames where Build queues nothing.
 */
#include "game/world/effects/CloudAvatar.h"

#include <cmath>

#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/maths/Random.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icCloudAvatar);

namespace {

using Engine = FcGraphicsEngine;

/// Where a layer's fraction lies in [0, 1); exactly 1 stays.
float Wrapped(float value) {
    // Whole repeats can be dropped unseen because the texture tiles: 1.25 becomes 0.25 and -0.25
    // becomes 0.75.
    return value > 1 || value < 0 ? value - std::floor(value) : value;
}

}  // namespace

icCloudAvatar::sLayer icCloudAvatar::RandomLayer() {
    sLayer layer;
    layer.u = FnRandom::Between(0, 1);
    layer.v = FnRandom::Between(0, 1);
    layer.scale = FnRandom::Between(0.1f, 0.3f);
    return layer;
}

icCloudAvatar::icCloudAvatar() {
    for (sLayer& layer : m_layers)
        layer = RandomLayer();
    SetRenderPosition(kLayerPosition);
    SetParameters(10000, "", FcColour::White());
}

icCloudAvatar::~icCloudAvatar() = default;

void icCloudAvatar::SetParameters(float size, const FcString& texture, const FcColour& colour) {
    m_size = size;
    m_colour = colour;
    // Four layers a quarter of the size apart fill the depth up to the wall: 10000 gives 2500. The
    // spacing is a divisor later, so the size must not be zero.
    m_spacing = size * 0.25f;
    // A name whose load gave nothing is tried again, while an empty name is settled with no
    // texture.
    if (texture == m_texture_name && (m_p_texture || texture.IsEmpty()))
        return;
    m_texture_name = texture;
    m_p_texture =
        texture.IsEmpty() ? nullptr : FLoadEffectTexture(texture, "", Engine::TT_Colour, Engine::TQ_High, true);
}

void icCloudAvatar::Build(FcSceneGraph& graph) {
    const Engine::sCamera& camera = Engine::Instance().Camera();
    // TrackCamera divides by the length of the camera's axes, so nothing is queued while the first
    // one is zero.
    if (m_opacity > 0 && camera.m_orientation.Row(0).LengthSquared() > 0) {
        // The wall is drawn in the early pass, the layers after the scene.
        SetRenderPosition(kWallPosition);
        graph.PushOntoDisplayList(this);
        SetRenderPosition(kLayerPosition);
        graph.PopFromDisplayList(this);
    }
    FiSceneNode::Build(graph);
}

void icCloudAvatar::Render(FcGraphicsEngine& engine) {
    engine.Push(Engine::kStateFogEnabled);
    engine.EnableFog(false);
    engine.SetZWrite(true);
    engine.SetZTest(Engine::ZT_LessEqual);
    engine.SetTextureImage(nullptr);
    engine.SetBlend(Engine::B_AlphaPlusInvAlpha);
    engine.SetColour(m_colour);
    engine.SetAlpha(m_opacity);
    const Engine::sCamera& camera = engine.Camera();
    const FcVector forward = camera.m_orientation.Row(2);
    FcBillBoard::Begin();
    FcBillBoard::Add(WorldPosition() + forward * m_size, camera.m_tan_half_fov * m_size, 0);
    FcBillBoard::End();
    engine.Pop();
}

float icCloudAvatar::TrackCamera() {
    const Engine::sCamera& camera = Engine::Instance().Camera();
    const FcMatrix3x3 basis = camera.m_orientation.Transposed();  // Its columns are the camera's axes.
    // The product holds the camera's new axes as seen from its old ones: column 1 is the new up,
    // which gives the roll, and column 2 the new ahead, which gives yaw and pitch.
    const FcMatrix3x3 change = m_previous_basis.Inverse() * basis;
    float& u = m_scroll.x;
    float& v = m_scroll.y;
    float& roll = m_scroll.z;
    roll += std::atan2(change(0, 1), change(1, 1));
    const FcVector a{std::cos(roll), std::sin(roll), 0};
    const FcVector b{-std::sin(roll), std::cos(roll), 0};
    const float yaw = std::atan2(change(0, 2), change(2, 2));
    const float pitch = std::atan2(change(1, 2), change(2, 2));
    // One radian is one repeat of the texture, and a and b carry screen directions into the rolled
    // texture. With no roll, a yaw of 0.1 adds 0.1 to u.
    u += yaw * a.x - pitch * b.x;
    v += yaw * a.y - pitch * b.y;

    const FcVector shift = FActiveFocusShift();
    const FcVector& right = camera.m_orientation.Row(0);
    const FcVector& up = camera.m_orientation.Row(1);
    const FcVector& ahead = camera.m_orientation.Row(2);
    m_sideways_x = -FDotProduct(shift, right) / right.Length() / m_spacing;
    m_sideways_y = FDotProduct(shift, up) / up.Length() / m_spacing;
    const float forward = -FDotProduct(shift, ahead) / ahead.Length();
    u += m_sideways_x * a.x + m_sideways_y * b.x;
    v += m_sideways_x * a.y + m_sideways_y * b.y;
    u = Wrapped(u);
    v = Wrapped(v);
    m_previous_basis = basis;
    return forward;
}

void icCloudAvatar::RecycleLayers(float forward) {
    m_depth_offset -= forward;
    if (m_depth_offset < 0) {
        // The nearest layer, passed by the viewer, becomes the farthest.
        m_depth_offset -= std::floor(m_depth_offset / m_spacing) * m_spacing;
        // Stepping back by one makes the last layer in drawing order the first: 0 goes to 3. An
        // offset of -100 at spacing 2500 has become 2400 by now.
        m_current = (m_current + kLayerCount - 1) % kLayerCount;
        m_layers[m_current] = RandomLayer();
    } else if (m_depth_offset > m_spacing) {
        // Going backwards, the farthest layer becomes the nearest, and takes its new values before
        // the index moves off it.
        m_layers[m_current] = RandomLayer();
        m_depth_offset -= std::floor(m_depth_offset / m_spacing) * m_spacing;
        m_current = (m_current + 1) % kLayerCount;
    }
}

float icCloudAvatar::LayerAlpha(float depth) const {
    const float s = m_spacing;
    if (depth > 4 * s)
        return 0;
    // Depths 3s and s / 2 both get half of the 0.4 share. The fades reach zero at 4s and at 0, the
    // two places where RecycleLayers swaps a layer, so the swap does not show.
    float alpha = m_opacity * 0.4f;
    if (depth > 2 * s)
        alpha *= 1 - (depth - 2 * s) / (2 * s);
    if (depth < s)
        alpha *= std::clamp(depth / s, 0.0f, 1.0f);
    return std::clamp(alpha, 0.0f, 1.0f);
}

void icCloudAvatar::PostRender() {
    Engine& engine = Engine::Instance();
    engine.Push(Engine::kStateFogEnabled);
    engine.EnableFog(false);
    const float forward = TrackCamera();
    RecycleLayers(forward);

    engine.SetZTest(Engine::ZT_LessEqual);
    engine.SetColour(m_colour);
    engine.SetZWrite(false);
    engine.SetBlend(Engine::B_AlphaPlusOne);
    engine.SetTexture({m_p_texture.Get(), Engine::TA_Tile, Engine::TA_Tile, Engine::TF_Linear});

    const Engine::sCamera& camera = engine.Camera();
    const FcVector ahead = camera.m_orientation.Row(2);
    const float t = camera.m_tan_half_fov;
    const float roll = m_scroll.z;
    const float ax = std::cos(roll), ay = std::sin(roll);
    const float bx = -std::sin(roll), by = std::cos(roll);
    float depth = 3 * m_spacing + m_depth_offset;
    FcBillBoard::Begin();
    for (uint32_t i = 0; i < kLayerCount; ++i) {
        const sLayer& layer = m_layers[(m_current + i) % kLayerCount];
        // The texture's extent grows with the quad, so clouds keep their size in the world: depth
        // 7500, tangent 0.5, spacing 2500 and scale 0.2 give 0.3.
        const float k = depth * t / m_spacing * layer.scale;
        const float cu = m_scroll.x + layer.u;
        const float cv = m_scroll.y + layer.v;
        const float uv[8] = {cu + (bx - ax) * k, cv + (by - ay) * k, cu + (bx + ax) * k, cv + (by + ay) * k,
                             cu - (bx + ax) * k, cv - (by + ay) * k, cu + (ax - bx) * k, cv + (ay - by) * k};
        engine.SetAlpha(LayerAlpha(depth));
        FcBillBoard::Add(WorldPosition() + ahead * (engine.NearClipPlane() + depth), depth * t, 0, uv);
        depth -= m_spacing;
    }
    FcBillBoard::End();
    engine.Pop();
}
