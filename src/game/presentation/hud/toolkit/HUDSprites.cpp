// Sprites from the HUD's sheets, added to the triangle list that the caller has open.

#include <cmath>
#include <numbers>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Approximate.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/native/Time.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"

namespace {

/// The pulse of a flashing icon: from full to kPulseLeast and back every kPulsePeriod seconds.
constexpr float kPulsePeriod = 2;
// The lowest alpha of the pulse, which keeps the icon faintly visible.
constexpr float kPulseLeast = 0.1f;
constexpr float kPulseDepth = 1.8f;

}  // namespace

// Converted before the division, so that a clock at 1500 gives 1.5 and the fraction that blinks
// and turns use is kept.
float iiHUDElement::GameSeconds() {
    return float(FnTimeWin32::GameTime()) / 1000;
}

// Adds two triangles with the sprite's hot spot at x, y. The caller must have set the right sheet
// and opened a triangle list; the sprite's own texture number is not looked at.
void iiHUDElement::AddSprite(float x, float y, uint32_t index, uint32_t mirror, float angle) {
    // An icon of SP_None adds nothing, so AddIconSprite then shows its decorations alone.
    if (index == SP_None || index >= SP_Count)
        return;
    const sSprite& sprite = m_sprites[index];
    float left = -sprite.hot_x;
    float right = sprite.width - sprite.hot_x;
    float top = -sprite.hot_y;
    float bottom = sprite.height - sprite.hot_y;
    // Only the positions are swapped about the hot spot, not the texture coordinates, which flips
    // the picture. A width of 16 with hot_x 13 spans -13 to 3, and mirrored 13 to -3.
    if (mirror & M_Horizontal) {
        left = sprite.hot_x;
        right = sprite.hot_x - sprite.width;
    }
    if (mirror & M_Vertical) {
        top = sprite.hot_y;
        bottom = sprite.hot_y - sprite.height;
    }

    // Without a turn, exact values replace the approximations, so the corners stay exactly where
    // they were placed.
    const float c = angle == 0 ? 1 : FApproxCos(angle);
    const float s = angle == 0 ? 0 : FApproxSin(angle);
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const auto corner = [&](float ox, float oy, float u, float v) {
        engine.SetTexCoord(u, v);
        // With y running down the screen, a positive angle turns the sprite anticlockwise.
        engine.AddVertex(x + ox * c + oy * s, y - ox * s + oy * c, kDepth);
    };
    corner(left, top, sprite.left, sprite.top);
    corner(left, bottom, sprite.left, sprite.bottom);
    corner(right, top, sprite.right, sprite.top);
    corner(right, top, sprite.right, sprite.top);
    corner(left, bottom, sprite.left, sprite.bottom);
    corner(right, bottom, sprite.right, sprite.bottom);
}

void iiHUDElement::AddIconSprite(float x, float y, uint32_t sprite, uint32_t decorations, uint32_t mirror,
                                 float angle) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // Backdrop and ring are drawn at full strength whatever alpha came before; the pulse further
    // down then dims only the icon.
    engine.SetAlpha(1);
    if (decorations & D_Backdrop)
        AddSprite(x, y, (decorations & D_Selected) ? SP_SelectedBackdropUnder : SP_Backdrop);
    else if (decorations & D_Selected)
        AddSprite(x, y, SP_SelectedBackdrop);
    const float seconds = GameSeconds();
    // The negative angle makes the ring turn clockwise, once a second.
    if (decorations & D_Ring)
        AddSprite(x, y, SP_Ring, 0, -2 * std::numbers::pi_v<float> * FractionalPart(seconds));
    // Full at 0 seconds, 0.55 at half a second, 0.1 at one second and full again at two. This
    // alpha stays set after the call.
    if (decorations & D_Pulse)
        engine.SetAlpha(std::fabs(FractionalPart(seconds / kPulsePeriod) - 0.5f) * kPulseDepth + kPulseLeast);
    AddSprite(x, y, sprite, mirror, angle);
}

// Builds a symmetrical figure from one quarter. A 16 by 16 sprite with its hot spot at 16, 16
// covers the upper left, and its mirrors the rest. Mirroring comes before the turn, so all four
// turn as one.
void iiHUDElement::AddMirroredSprite(float x, float y, uint32_t sprite, float angle) {
    for (const uint32_t mirror :
         {0u, uint32_t(M_Horizontal), uint32_t(M_Horizontal | M_Vertical), uint32_t(M_Vertical)})
        AddSprite(x, y, sprite, mirror, angle);
}

// Unlike the methods above, this sets its own texture and opens its own list. The saved state is
// put back at the end, so the turn and blend do not reach later drawing.
void iiHUDElement::DrawFourArrows(float x, float y, float angle, float distance, bool outward) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.Push(FcGraphicsEngine::kStateAll);
    // Turning about the point: take it to the origin, turn, and bring it back.
    const FcMatrix3x3 turn = FcMatrix3x3::FromAxisAngle({0, 0, 1}, angle);
    const FcVector centre{x, y, 0};
    engine.SetTransform(FcMatrix4x4(centre - centre * turn, turn));
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_Linear);
    engine.SetAlpha(1);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    // Positions stay the same either way; `outward` only swaps each arrow for its opposite, so
    // that all four point away from the centre or towards it.
    AddSprite(x - distance, y, outward ? SP_ArrowLeft : SP_ArrowRight);
    AddSprite(x + distance, y, outward ? SP_ArrowRight : SP_ArrowLeft);
    AddSprite(x, y - distance, outward ? SP_ArrowUp : SP_ArrowDown);
    AddSprite(x, y + distance, outward ? SP_ArrowDown : SP_ArrowUp);
    engine.End();
    engine.Pop();
}
