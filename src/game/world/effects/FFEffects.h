#pragma once

#include <array>
#include <memory>

#include "engine/frame/input/ForceFeedback.h"
#include "game/Singleton.h"

/// The force-feedback effects that the game plays on the player's joystick. The set only makes and keeps them;
/// the guns, the drives, the director and the jump effect play their own slot. There is one while a world is
/// built, and a slot whose template is missing or wrong stays null, so every caller tests both.
class icFFEffects : public iiSingleton<icFFEffects> {
    ZELK_CLASS(icFFEffects, iiSingleton<icFFEffects>)

public:
    enum eEffect : uint32_t {
        Cannon = 0,   ///< A shot from a cannon or slug thrower.
        Missile = 1,  ///< A launch from a magazine.
        Beam = 2,     ///< A beam weapon, every frame.
        Hit = 3,      ///< A collision or weapon damage, in the direction of the blow.
        LDS = 4,      ///< The LDS drive's rumble, every frame.
        Shake = 5,    ///< The director's camera shake, every frame.
        CapsuleEntry = 6,
        EffectCount
    };

    /// The template of each slot.
    static const std::array<const char*, EffectCount> EffectFiles;

    /// Makes every effect that its template allows.
    icFFEffects();

    /// Null when the slot has no effect.
    FcForceFeedback* Effect(eEffect slot) const { return m_effects[slot].get(); }

private:
    std::array<std::unique_ptr<FcForceFeedback>, EffectCount> m_effects;
};
