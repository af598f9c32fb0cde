#include "game/world/effects/VisualEffects.h"

#include "engine/graphics/loader/AvatarLoader.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"
#include "game/RandomIndex.h"

ZELK_REGISTER(icVisualEffects, StaticProperty("cull_detail", &m_cull_detail),
              StaticProperty("low_detail", &m_low_detail));

namespace {

/// How far each kind reaches at scale 1, for judging how big it looks.
constexpr std::array<float, icVisualEffects::EffectCount> kReferenceSizes = {20, 20, 15, 15, 15, 35,
                                                                             20, 30, 30, 30, 30, 30};

}  // namespace

const std::array<const char*, icVisualEffects::EffectCount> icVisualEffects::EffectNames = {
    "lws:/sfx/explosion_",       "lws:/sfx/small_explosion_",   "lws:/sfx/hull_impact_",
    "lws:/sfx/asteroid_impact_", "lws:/sfx/beam_impact_",       "lws:/sfx/lda_impact_",
    "lws:/sfx/plasma_fire_",     "lws:/sfx/reactor_explosion_", "lws:/sfx/antimatter_explosion_",
    "lws:/sfx/alien_explosion_", "lws:/sfx/ldsi_explosion_",    "lws:/sfx/collision_",
};

icVisualEffects::icVisualEffects() {
    FcAvatarLoader loader;
    for (uint32_t kind = 0; kind < EffectCount; ++kind) {
        sKind& record = m_kinds[kind];
        // The variants are numbered without gaps: a missing one hides those after it.
        while (record.high_count < kMaxHighDetail) {
            auto node = loader.Load(FcString::Formatted("%shigh_%d", EffectNames[kind], int(record.high_count)), false,
                                    false, true);
            if (!node)
                break;
            record.high[record.high_count++] = std::move(node);
        }
        record.low = loader.Load(FcString::Formatted("%slow", EffectNames[kind]), false, false, true);
    }
}

icVisualEffects::~icVisualEffects() = default;

const FiSceneNode* icVisualEffects::Prototype(eEffect kind, bool high_detail) const {
    const sKind& record = m_kinds[kind];
    if (!high_detail || record.high_count == 0)
        return record.low.get();
    if (record.high_count == 1)
        return record.high[0].get();
    const auto choice = FRandomIndex(record.high_count);
    return record.high[choice].get();
}

void icVisualEffects::CreateEffect(eEffect kind, FiSim& sim, const FcGenericVector<float>& position,
                                   const FcGenericUnitQuaternion<float>& orientation, float scale) {
    FcWorld* world = sim.World();
    if (!world || world != FcWorld::ActiveWorld() || kind >= EffectCount)
        return;

    const FcMatrix3x3& axes = sim.OrientationMatrix();
    const FcDoubleVector point = sim.Position() + FcDoubleVector(axes.Row(0) * position.x) +
                                 FcDoubleVector(axes.Row(1) * position.y) + FcDoubleVector(axes.Row(2) * position.z);
    const float distance = FPositionSubtract(point, world->GraphicsFocus()).Length();
    // At the viewer itself the effect fills the view.
    const float apparent = scale * kReferenceSizes[kind] / distance;
    const float tan_half_fov = FcGraphicsEngine::Instance().Camera().m_tan_half_fov;
    if (apparent < m_cull_detail * tan_half_fov)
        return;
    // A magnified view narrows the field, so an effect that already fills the plain view, such as a hit on the
    // player's own ship a few metres from the eye, would blot out the whole picture many times over.
    if (m_magnification > 1 && apparent > tan_half_fov * m_magnification)
        return;

    const FiSceneNode* prototype = Prototype(kind, apparent >= m_low_detail * tan_half_fov);
    if (!prototype)
        return;
    std::unique_ptr<FiSceneNode> effect = FClone(*prototype);
    if (!effect)
        return;
    effect->SetTransform(position, orientation, {scale, scale, scale});
    if (FiSceneNode* avatar = sim.Avatar())
        avatar->Adopt(std::move(effect));
    else
        sim.AttachAvatar(std::move(effect));
}
