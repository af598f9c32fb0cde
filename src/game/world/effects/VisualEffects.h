#pragma once

#include <array>
#include <memory>

#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/object/Object.h"
#include "game/Singleton.h"

class FiSceneNode;
class FiSim;

/// The library of short-lived effects that sims start on themselves: explosions, impacts, fire and sparks.
/// Each kind has up to three detailed scenes and one plain one, all loaded when the world is built; starting an
/// effect clones one of them under the sim's avatar, so that it moves with the sim. How big the effect looks
/// decides first whether it is made at all and in which detail. There is one while a world is built; callers test
/// Instance for null.
class icVisualEffects : public iiSingleton<icVisualEffects> {
    ZELK_CLASS(icVisualEffects, iiSingleton<icVisualEffects>)

public:
    enum eEffect : uint32_t {
        LargeExplosion = 0,
        SmallExplosion = 1,
        ProjectileImpact = 2,
        AsteroidImpact = 3,  ///< A projectile striking rock.
        BeamImpact = 4,
        LDAImpact = 5,  ///< A hit on a ship's LDA shield.
        PlasmaFire = 6,
        Shockwave = 7,
        AntimatterShockwave = 8,
        AlienShockwave = 9,
        LDSIShockwave = 10,
        Collision = 11,
        EffectCount
    };

    /// The first part of the scene names of each kind: "high_0" to "high_2" and "low" follow.
    static const std::array<const char*, EffectCount> EffectNames;

    /// Loads the scenes of every kind.
    icVisualEffects();
    ~icVisualEffects() override;

    /// Starts an effect at a point of the sim's own frame, turned relative to the sim and scaled. Nothing happens
    /// for a sim outside the active world, or for an effect too small to see.
    void CreateEffect(eEffect kind, FiSim& sim, const FcGenericVector<float>& position,
                      const FcGenericUnitQuaternion<float>& orientation, float scale);

    /// How many times the player's zoom magnifies this frame's view, 1 when it does not; the director sets it.
    static void SetMagnification(float factor) { m_magnification = factor; }

private:
    static constexpr uint32_t kMaxHighDetail = 3;

    /// The scene to clone, or null. Each detailed variant is as likely as the others.
    const FiSceneNode* Prototype(eEffect kind, bool high_detail) const;

    struct sKind {
        uint32_t high_count = 0;
        std::array<std::unique_ptr<FiSceneNode>, kMaxHighDetail> high;
        std::unique_ptr<FiSceneNode> low;  ///< Null when its scene is missing.
    };

    /// Apparent sizes, as fractions of the view: below the first nothing is made, below the second the plain
    /// variant is.
    static inline float m_cull_detail = 0.005f;
    static inline float m_low_detail = 0.04f;
    static inline float m_magnification = 1;

    std::array<sKind, EffectCount> m_kinds;
};
