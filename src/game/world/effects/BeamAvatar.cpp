/*
 * Draws a beam from the node's position along its z axis, in a form chosen by how wide it looks.
 * Prepare advances the texture's offset with game time; Render measures the apparent width, asks
 * LookAt for the form and draws a line, a band or nothing. The line is drawn in the node's own
 * space and the band in world space, so the two branches need different transforms.
 */
#include "game/world/effects/BeamAvatar.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icBeamAvatar, Property("repeat", &icBeamAvatar::m_repeat), Property("speed", &icBeamAvatar::m_speed),
              Property("texture", &icBeamAvatar::m_texture));

namespace {

using Engine = FcGraphicsEngine;

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_OnePlusOne, Engine::ZT_LessEqual, false, false,
                                          {nullptr, Engine::TA_Tile, Engine::TA_Tile, Engine::TF_Linear});

/// Shares of the view below which a beam is a line, and then nothing.
constexpr float kBandWidth = 0.001f;
constexpr float kLineWidth = 2e-5f;
/// What a beam that starts behind the camera counts as.
constexpr float kBehindWidth = 0.002f;

}  // namespace

icBeamAvatar::icBeamAvatar() {
    SetRenderPosition(kRenderPosition);
    SetRadius(1.118034f);
}

icBeamAvatar::icBeamAvatar(const icBeamAvatar& other)
    : FiSceneNode(other), m_repeat(other.m_repeat), m_speed(other.m_speed), m_p_image(other.m_p_image) {}

std::unique_ptr<FcObject> icBeamAvatar::Clone() const {
    return std::make_unique<icBeamAvatar>(*this);
}

void icBeamAvatar::OnPropertiesChanged() {
    m_p_image = m_texture.IsEmpty() ? nullptr
                                    : FLoadEffectTexture("texture:/images/sfx/" + m_texture, "", Engine::TT_Colour,
                                                         Engine::TQ_High, true);
}

icBeamAvatar::eLook icBeamAvatar::LookAt(float apparent_width, float& alpha) {
    alpha = 1;
    if (apparent_width < kLineWidth)
        return eLook::Nothing;
    if (apparent_width >= kBandWidth)
        return eLook::Band;
    // Rises from 0 at the line limit to 1 at the band limit, so the beam does not jump in
    // brightness at either: a width of 0.0005 gives 0.00048 / 0.00098, about 0.49.
    alpha = (apparent_width - kLineWidth) / (kBandWidth - kLineWidth);
    return eLook::Line;
}

void icBeamAvatar::Prepare() {
    m_offset += FnTimeWin32::GameDeltaTimeSeconds() * m_speed;
    FiSceneNode::Prepare();
}

void icBeamAvatar::Build(FcSceneGraph& graph) {
    FBuildWhenVisible(*this, graph);
}

void icBeamAvatar::Render(FcGraphicsEngine& engine) {
    const FcVector& scale = WorldScale();
    const FcVector& position = WorldPosition();
    const float depth = (position * engine.WorldToCamera()).z;
    // The depth is that of the beam's start. Behind the camera it would make the width negative
    // and hide a beam that may still run into view, so a fixed width above the band limit stands
    // in. With an x scale of 1 and a half-view tangent of 0.5, a depth of 1000 gives 0.002, a
    // band, and 4000 gives 0.0005, a line.
    const float width = depth < 0 ? kBehindWidth : scale.x / (depth * engine.Camera().m_tan_half_fov);
    float alpha = 1;
    const eLook look = LookAt(width, alpha);
    if (look == eLook::Nothing)
        return;

    engine.SetPolygonState(kPolygonState);
    engine.SetTextureImage(m_p_image.Get());
    engine.SetColour(FcColour::White());
    if (look == eLook::Line) {
        // Replaces the blend set by the polygon state, so that alpha can fade the line.
        engine.SetBlend(Engine::B_AlphaPlusOne);
        engine.SetAlpha(alpha);
        engine.Begin(Engine::PT_Lines);
        engine.SetTexCoord(m_offset, 0.1f);
        // From 0 to 1 along z: the node's transform puts the line in place and stretches it to the
        // beam's length.
        engine.AddVertex(0, 0, 0);
        engine.SetTexCoord(m_repeat + m_offset, 0.5f);
        engine.AddVertex(0, 0, 1);
        engine.End();
        return;
    }

    const FcVector axis = WorldOrientation().Row(2);
    // At right angles to both the beam and the direction to the camera, which turns the band's
    // flat side to the viewer.
    FcVector side = FCrossProduct(engine.Camera().m_position - position, axis);
    // Seen right along its axis, the beam gives a side near zero, which is left undivided; the
    // band then shrinks to almost no width.
    if (const float magnitude = side.ApproxMagnitude(); magnitude >= kTolerance)
        side /= magnitude;
    const FcVector half_width = side * scale.x;
    const FcVector length = axis * scale.z;
    engine.SetAlpha(1);
    // The vertices below are already in world space and carry the scale, so the node's transform
    // must not be applied again.
    engine.SetIdentityTransform();
    engine.Begin(Engine::PT_TriangleStrip);
    engine.SetTexCoord(m_offset, 0);
    engine.AddVertex(position - half_width);
    engine.SetTexCoord(m_repeat + m_offset, 0);
    engine.AddVertex(position - half_width + length);
    engine.SetTexCoord(m_offset, 1);
    engine.AddVertex(position + half_width);
    engine.SetTexCoord(m_repeat + m_offset, 1);
    engine.AddVertex(position + half_width + length);
    engine.End();
}
