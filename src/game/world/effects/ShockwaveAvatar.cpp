/*
 * Draws two copies of one billboard that spin opposite ways and fade with the node's age. All the
 * waves share one texture, which each constructor acquires and the destructor releases, so the
 * calls must stay paired. Prepare adds to the age, Fade turns it into a strength, and Render takes
 * the spin from the game clock, so every wave is at the same point of its turn.
 */
#include "game/world/effects/ShockwaveAvatar.h"

#include <cmath>

#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icShockwaveAvatar, Property("lifetime", &icShockwaveAvatar::m_lifetime),
              Property("tint", &icShockwaveAvatar::m_tint));

namespace {

using Engine = FcGraphicsEngine;

icEffectTexture& Texture() {
    static icEffectTexture texture("texture:/images/sfx/shockwave", "", Engine::TT_Colour, Engine::TQ_High, false);
    return texture;
}

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_AlphaPlusOne, Engine::ZT_Less, false, false,
                                          {nullptr, Engine::TA_Clamp, Engine::TA_Clamp, Engine::TF_Linear});

/// Turns a second, in whole turns: one every hundred seconds.
constexpr double kSpinPerMillisecond = 1.0000001e-5;

}  // namespace

icShockwaveAvatar::icShockwaveAvatar() : m_axis(FnRandom::UnitVector()) {
    SetRenderPosition(kRenderPosition);
    SetRadius(1);
    Texture().Acquire();
}

icShockwaveAvatar::icShockwaveAvatar(const icShockwaveAvatar& other)
    : FiSceneNode(other), m_lifetime(other.m_lifetime), m_tint(other.m_tint), m_axis(FnRandom::UnitVector()) {
    Texture().Acquire();
}

icShockwaveAvatar::~icShockwaveAvatar() {
    Texture().Release();
}

std::unique_ptr<FcObject> icShockwaveAvatar::Clone() const {
    return std::make_unique<icShockwaveAvatar>(*this);
}

float icShockwaveAvatar::Fade() const {
    // The negated test also catches a lifetime that is not a number, and keeps the division from
    // zero. With a lifetime of 2, an age of 0.5 gives 0.75.
    if (!(m_lifetime > 0))
        return 0;
    return std::clamp(1 - m_age / m_lifetime, 0.0f, 1.0f);
}

void icShockwaveAvatar::Prepare() {
    m_age += FnTimeWin32::GameDeltaTimeSeconds();
    FiSceneNode::Prepare();
}

void icShockwaveAvatar::Build(FcSceneGraph& graph) {
    FBuildWhenVisible(*this, graph);
}

void icShockwaveAvatar::Render(FcGraphicsEngine& engine) {
    engine.SetPolygonState(kPolygonState);
    engine.SetTextureImage(Texture().Image());
    // Worked in double, with only the fraction of a turn kept, so the spin stays smooth as the
    // clock grows. At 25000 ms it is a quarter turn.
    const double turns = double(FnTimeWin32::GameTime()) * kSpinPerMillisecond;
    const float spin = float(turns - std::floor(turns)) * 6.2831855f;
    const FcMatrix3x3& camera = engine.Camera().m_orientation;
    // Measures the axis against the camera's own two screen directions, so the glows keep their
    // place in the world when the camera rolls.
    const float angle = -std::atan2(FDotProduct(m_axis, camera.Row(1)), FDotProduct(m_axis, camera.Row(0)));
    const float r = WorldRadius();
    const FcVector size{r, r, r};
    FcBillBoard::Draw4x4(WorldPosition(), angle + spin, size, Fade(), m_tint, true, true);
    FcBillBoard::Draw4x4(WorldPosition(), angle - spin, size, Fade(), m_tint, true, true);
}
