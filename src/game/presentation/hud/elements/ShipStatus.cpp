/*
 * Draws a centred bar with a pair of ticks for each of the ship's systems, one coloured by damage
 * and its vertical mirror image by power. Draw passes the player's ship and the room on the HUD to
 * DrawSystems, which counts the systems, limits them to what MostShown allows, and then places the
 * ticks. DamageColour and PowerLevel judge a system, and AddTick draws the result, with a blink
 * for whatever is below full.
 */
#include "game/presentation/hud/elements/ShipStatus.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/Pilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"

ZELK_REGISTER(icHUDShipStatus);

namespace {

constexpr uint32_t kCap = 76;
constexpr uint32_t kBar = 77;
constexpr uint32_t kTick = 16;
constexpr float kBlinkRate = 0.002f;  ///< Per millisecond: a blink every 500 ms.

// On for the second half of a cycle: 600 ms gives a phase of 1.2 and is off, 800 ms gives 1.6 and
// is on. Ticks share the game clock and so blink together.
bool IsBlinkOn() {
    const float phase = float(FnTimeWin32::GameTime()) * kBlinkRate;
    return phase - std::floor(phase) > 0.5f;
}

void AddTick(float x, float y, uint32_t mirror, bool blinking) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetTexture(iiHUDElement::m_textures[iiHUDElement::TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    iiHUDElement::AddSprite(x, y, kTick, mirror);
    // The blink lays a second sprite over the first, so the tick grows brighter and does not
    // vanish in between.
    if (blinking && IsBlinkOn())
        iiHUDElement::AddSprite(x, y, kTick, mirror);
    engine.End();
}

}  // namespace

uint32_t icHUDShipStatus::MostShown(float available_width) {
    // With caps of 10 and a pitch of 8, a width of 100 would hold (100 - 20) / 8 = 10 systems. A
    // width too small for the caps gives a negative number, which must become 0 before the cast to
    // unsigned.
    const int32_t most = FTruncate((available_width - 2 * kCapWidth) / kPitch);
    return most > 0 ? uint32_t(most) : 0;
}

void icHUDShipStatus::Draw() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    if (m_p_hud)
        DrawSystems(pilot ? pilot->Ship() : nullptr, m_p_hud->Width() * 0.5f, kTop, m_p_hud->Width() - kSideRoom);
}

FcColour icHUDShipStatus::DamageColour(const iiShipSystem& system) {
    // Disruption outranks the other states and flickers, with a new random brightness at each
    // call.
    if (system.Flags().IsSet(iiShipSystem::Disrupted))
        return kOrange * FnRandom::Fraction();
    if (system.Flags().IsSet(iiShipSystem::BelowZero))
        return {0, 0, 0};
    // A system without hit points to lose counts as whole; this also keeps the division below from
    // a zero.
    if (system.MaxHitPoints() == 0)
        return kGreen;
    const float f = system.HitPoints() / system.MaxHitPoints();
    return f <= 0 ? FcColour{0, 0, 0} : StatusColour(f);
}

float icHUDShipStatus::PowerLevel(const iiShipSystem& system) {
    if (system.Flags().IsSet(iiShipSystem::Disrupted))
        return FnRandom::Fraction();
    if (system.Flags().IsSet(iiShipSystem::UnderPowered))
        return 0;
    // A system that needs no power counts as fully supplied. Otherwise 30 drawn of 40 gives 0.75,
    // which dims the tick and makes it blink.
    if (system.Power() == 0)
        return 1;
    return FiniteOrZero(system.PowerDrain() / system.Power());
}

void icHUDShipStatus::DrawSystems(const icShip* ship, float centre_x, float y, float available_width) const {
    uint32_t systems = 0;
    if (ship) {
        // Counted ahead of drawing, because the left end of a centred bar depends on the number
        // shown.
        for (const FcSubsim* subsim : ship->Subsims())
            systems += FCast<iiShipSystem>(subsim) ? 1 : 0;
    }
    const uint32_t shown = std::min(systems, MostShown(available_width));
    const float length = kPitch * float(shown);
    const float left = centre_x - length / 2;

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    // Drawn even without a ship, then with a length of 0.
    DrawCappedBar(left, y, length, false, kCap, kBar);
    if (!ship)
        return;
    uint32_t i = 0;
    for (const FcSubsim* subsim : ship->Subsims()) {
        const auto* system = FCast<iiShipSystem>(subsim);
        if (!system)
            continue;
        // Systems beyond the room available are left out, in the order of the subsims.
        if (i == shown)
            break;
        const float x = left - 1 + kPitch * float(i++);
        engine.SetColour(DamageColour(*system));
        engine.SetAlpha(1);
        AddTick(x, y, 0, system->HitPoints() < system->MaxHitPoints());
        const float power = PowerLevel(*system);
        // The colour is scaled by the level, so a system without power has a black tick.
        engine.SetColour(kLightBlue * power);
        AddTick(x, y, M_Vertical, power < 1.0f);
    }
}
