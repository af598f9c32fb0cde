/*
 * Draws a cone whose texture slides along it as game time passes. Prepare adds the frame's time,
 * and Render turns time and phase into texture coordinates. The nodes share one texture, which
 * each constructor acquires and the destructor releases, so a further constructor has to acquire
 * it too.
 */
#include "game/world/effects/AggressorAvatar.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"
#include "game/world/effects/LDAAvatar.h"

ZELK_REGISTER(icAggressorAvatar, Property("depth", &icAggressorAvatar::m_depth));

namespace {

using Engine = FcGraphicsEngine;

icEffectTexture& Texture() {
    static icEffectTexture texture("texture:/images/sfx/aggressor", "", Engine::TT_Colour, Engine::TQ_High, false);
    return texture;
}

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_AlphaPlusOne, Engine::ZT_LessEqual, false, false,
                                          {nullptr, Engine::TA_Tile, Engine::TA_Tile, Engine::TF_Linear});

}  // namespace

icAggressorAvatar::icAggressorAvatar() {
    SetRenderPosition(kRenderPosition);
    SetRadius(1);
    Texture().Acquire();
}

// The copy's clock starts from 0 again; the random phase keeps copies made together from showing
// the same stretch of texture.
icAggressorAvatar::icAggressorAvatar(const icAggressorAvatar& other)
    : FiSceneNode(other), m_depth(other.m_depth), m_phase(FnRandom::Fraction()) {
    Texture().Acquire();
}

icAggressorAvatar::~icAggressorAvatar() {
    Texture().Release();
}

std::unique_ptr<FcObject> icAggressorAvatar::Clone() const {
    return std::make_unique<icAggressorAvatar>(*this);
}

void icAggressorAvatar::Prepare() {
    m_time += FnTimeWin32::GameDeltaTimeSeconds();
    FiSceneNode::Prepare();
}

void icAggressorAvatar::Build(FcSceneGraph& graph) {
    FBuildWhenVisible(*this, graph);
}

void icAggressorAvatar::Render(FcGraphicsEngine& engine) {
    engine.SetColour(FcColour::White());
    engine.SetPolygonState(kPolygonState);
    engine.SetTextureImage(Texture().Image());
    // The two coordinates stay 1 apart, so the cone shows one texture length. With phase 0.25 and
    // time 1.5 they are -1.25 and -0.25, which needs the tiling set above.
    icLDAAvatar::DrawCone(1, m_depth, 1, 0, m_phase - m_time, m_phase - m_time + 1);
}
