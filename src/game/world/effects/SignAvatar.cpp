/*
 * Shows a unit panel with one picture, or two that alternate with game time. Applying the
 * properties loads the pictures, and a copy takes over the loaded ones without another load.
 * ImageAt depends on the clock alone, so signs with equal cycles switch together.
 */
#include "game/world/effects/SignAvatar.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icSignAvatar, Property("texture", &icSignAvatar::m_texture).AsTextureName(),
              Property("texture_2", &icSignAvatar::m_texture_2).AsTextureName(), Property("fps", &icSignAvatar::m_fps));

namespace {

using Engine = FcGraphicsEngine;

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_OnePlusOne, Engine::ZT_Less, false, false,
                                          {nullptr, Engine::TA_Tile, Engine::TA_Tile, Engine::TF_Linear});

constexpr const char* kFolder = "texture:/images/sfx/";

}  // namespace

icSignAvatar::icSignAvatar() {
    SetRenderPosition(kRenderPosition);
    // The distance from the origin, at the middle of the panel's foot, to an upper corner at (0.5,
    // 1): the root of 1.25.
    SetRadius(1.118034f);
}

icSignAvatar::icSignAvatar(const icSignAvatar& other)
    : FiSceneNode(other),
      m_texture(other.m_texture),
      m_texture_2(other.m_texture_2),
      m_fps(other.m_fps),
      m_p_image(other.m_p_image),
      m_p_image_2(other.m_p_image_2) {}

std::unique_ptr<FcObject> icSignAvatar::Clone() const {
    return std::make_unique<icSignAvatar>(*this);
}

void icSignAvatar::OnPropertiesChanged() {
    // Even an empty name is asked for: the loader decides what stands in for it.
    m_p_image = FLoadEffectTexture(kFolder + m_texture, "", Engine::TT_Colour, Engine::TQ_Normal, false);
    if (!m_texture_2.IsEmpty())
        m_p_image_2 = FLoadEffectTexture(kFolder + m_texture_2, "", Engine::TT_Colour, Engine::TQ_Normal, false);
}

FiTextureImage* icSignAvatar::ImageAt(float seconds) const {
    // A cycle of no length would never move on: the first picture stays.
    if (!m_p_image_2 || !(m_fps > 0))
        return m_p_image.Get();
    // Only the fraction of a cycle matters. With a setting of 2, 0.5 seconds is 0.25 of a cycle
    // and shows the second picture; 1.5 seconds is 0.75 and shows the first.
    const float cycles = seconds / m_fps;
    return cycles - std::floor(cycles) <= 0.5f ? m_p_image_2.Get() : m_p_image.Get();
}

void icSignAvatar::Build(FcSceneGraph& graph) {
    FBuildWhenVisible(*this, graph);
}

void icSignAvatar::Render(FcGraphicsEngine& engine) {
    engine.SetPolygonState(kPolygonState);
    // The clock counts milliseconds, while ImageAt takes seconds.
    engine.SetTextureImage(ImageAt(float(FnTimeWin32::GameTime()) / 1000));
    engine.SetColour(FcColour::White());
    // The corners are in the node's own space, so no identity transform is set here. The foot lies
    // at y = 0, where the second texture coordinate is 1, and it falls to 0 at the top.
    engine.Begin(Engine::PT_TriangleStrip);
    engine.SetTexCoord(0, 1);
    engine.AddVertex(-0.5f, 0, 0);
    engine.SetTexCoord(1, 1);
    engine.AddVertex(0.5f, 0, 0);
    engine.SetTexCoord(0, 0);
    engine.AddVertex(-0.5f, 1, 0);
    engine.SetTexCoord(1, 0);
    engine.AddVertex(0.5f, 1, 0);
    engine.End();
}
