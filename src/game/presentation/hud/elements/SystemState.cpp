/*
 * Draws the blinking icon and word that stand in a system's row when it does not work. The
 * overload that takes a system picks both from the system's state and passes them to the other,
 * which draws; a caller that has already worked out the reason can go straight to the second. The
 * blink is read from game time alone, so rows keep no state and blink in step.
 */
#include "game/presentation/hud/elements/SystemState.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/systems/ShipSystem.h"

namespace SystemState {

uint32_t FailureSprite(const iiShipSystem& system) {
    // Below zero is tested first, so a system with both flags set shows that icon.
    if (system.Flags().IsSet(iiShipSystem::BelowZero))
        return kBelowZero;
    if (system.Flags().IsSet(iiShipSystem::UnderPowered))
        return kUnderPowered;
    return kOffline;
}

bool IsBlinkOn() {
    return FractionalPart(iiHUDElement::GameSeconds()) > 0.5f;
}

void DrawFailure(const iiShipSystem& system, float icon_x, float row_top, float text_x, uint32_t horizontal) {
    using H = iiHUDElement;
    if (system.IsDestroyed())
        DrawFailure(kOffline, H::m_contact_texts[H::CT_Destroyed], icon_x, row_top, text_x, horizontal);
    else
        DrawFailure(FailureSprite(system), H::m_contact_texts[H::CT_Offline], icon_x, row_top, text_x, horizontal);
}

void DrawFailure(uint32_t sprite, const FcString& text, float icon_x, float row_top, float text_x,
                 uint32_t horizontal) {
    using H = iiHUDElement;
    if (!IsBlinkOn())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetAlpha(1);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(H::m_textures[H::TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    H::AddSprite(icon_x, row_top + kRow.icon_drop, sprite);
    engine.End();
    H::DrawText(H::F_Medium, H::S_Bright, text_x, row_top + kRow.word_drop, text, horizontal, H::V_Centre);
}

}  // namespace SystemState
