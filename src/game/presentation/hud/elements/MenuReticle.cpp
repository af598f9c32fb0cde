/*
 * Draws the open menu around the centre of the screen from the HUD's current node and held
 * command, which it reads anew each frame. Draw moves the origin to the centre, adds the ring and
 * the marker in one batch of triangles, then writes the timeout, the caption and the tabs over
 * them. Only the marker's spin lasts from frame to frame. RoomInsideRings is separate from the
 * drawing: it works out from the sprite sizes how wide a text may be without touching the circles.
 */
#include "game/presentation/hud/elements/MenuReticle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"

ZELK_REGISTER(icHUDMenuReticle);

const std::array<FcVector, icHUDMenuReticle::kSlots> icHUDMenuReticle::m_item_offsets{{
    {0, -kTabDistance, 0},
    {0, kTabDistance, 0},
    {-kTabDistance, 0, 0},
    {kTabDistance, 0, 0},
}};

namespace {

constexpr uint32_t kRing = 91;
constexpr uint32_t kMarker = 93;
constexpr float kDimmed = 0.5f;
// Each quarter on the sheet holds two circles about its inner corner: one as far out as its cell allows, less two
// strokes, and one at four fifths of that. Text keeps this far from their middle lines, half a stroke and a pixel.
constexpr float kStroke = 1.5f;
constexpr float kInnerShare = 0.8f;
constexpr float kRingClearance = kStroke / 2 + 1;

// The longer side sets the radius: a quarter of 64 by 48 gives 64 - 3 = 61.
float OuterCircle(uint32_t sprite) {
    const iiHUDElement::sSprite& quarter = iiHUDElement::m_sprites[sprite];
    return std::max(quarter.width, quarter.height) - 2 * kStroke;
}

}  // namespace

FcString icHUDMenuReticle::TimeoutText(float seconds) {
    return FcLocalisedText::Instance().Field("hud_menu_timeout") + FcString::Formatted("%0.1fs", seconds);
}

// Compares the nearest and farthest points of the text's box with each circle. For a circle of
// radius 50 and a text 120 wide at x = 0 on rows -10 to 10, the farthest corner is about 60.8 out,
// so the circle is crossed. The radius inside it is 50 - 1.75 = 48.25, and the room is 2 *
// sqrt(48.25² - 10²), about 94.4.
float icHUDMenuReticle::RoomInsideRings(float x, float top, float bottom, float width) {
    std::array<float, 4> radii{OuterCircle(kMarker), OuterCircle(kMarker) * kInnerShare, OuterCircle(kRing),
                               OuterCircle(kRing) * kInnerShare};
    // Sorted, so that the first circle found crossed is the innermost one.
    std::sort(radii.begin(), radii.end());
    const float half = width / 2;
    const float far_row = std::max(std::fabs(top), std::fabs(bottom));
    const float near_row = top <= 0 && bottom >= 0 ? 0 : std::min(std::fabs(top), std::fabs(bottom));
    const float near_column = x - half <= 0 && x + half >= 0 ? 0 : std::fabs(x) - half;
    const float nearest = std::hypot(near_column, near_row);
    const float farthest = std::hypot(std::fabs(x) + half, far_row);
    for (const float radius : radii) {
        // The text lies wholly outside this circle or wholly within it, clearance included.
        if (nearest >= radius + kRingClearance || farthest <= radius - kRingClearance)
            continue;
        // The first circle crossed: the line fits inside it or is left as it is.
        const float inside = radius - kRingClearance;
        // No width helps when the rows themselves reach past the circle or the text begins outside
        // it.
        if (inside <= far_row || nearest >= inside)
            return width;
        // The text is centred at x, so its outer end decides: the distance from the centre is
        // taken off the half chord before doubling.
        const float room = 2 * (std::sqrt(inside * inside - far_row * far_row) - std::fabs(x));
        return room > 0 ? std::min(room, width) : width;
    }
    return width;
}

void icHUDMenuReticle::Draw() {
    if (!m_p_hud || !m_p_hud->IsMenuOpen())
        return;
    const iiHUDMenuNode* node = m_p_hud->CurrentNode();
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // Saves the blend, texture, colour and transform that are changed below; the last Pop restores
    // them, so a return between the two would leave the stack unbalanced.
    engine.Push(FcGraphicsEngine::kStateAll);
    engine.ConcatenateTransform(FcMatrix4x4::FromTranslation({m_p_hud->Width() / 2, m_p_hud->Height() / 2, 0}));

    const bool held = m_p_hud->IsCommandHeld() && !m_p_hud->IsMenuLocked();
    const uint32_t command = m_p_hud->HeldCommand();
    const bool has_child = node && command < kSlots && node->Child(command);
    const bool select_held = held && command == kSelect;
    // The flag makes one hold roll the dice once; letting go clears it for the next hold. A
    // fraction of 0.7 spins at +pi, 0.3 at -pi, and exactly 0.5 not at all.
    if (held && !m_spin_started) {
        const float direction = 2 * (FnRandom::Fraction() - 0.5f);
        m_spin_speed = direction > 0 ? kPi : direction < 0 ? -kPi : 0;
        m_spin_time = FnRandom::Fraction();
        m_spin_started = true;
    } else if (!held) {
        m_spin_started = false;
    }

    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Reticle]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_Linear);
    engine.SetColour(kGreen);
    engine.SetAlpha(held && has_child ? kDimmed : 1);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddMirroredSprite(0, 0, kRing);
    // The spin runs out by its own clock, also after the command is released, and m_spin keeps its
    // angle so the next spin starts from there.
    if (m_spin_time > 0) {
        const float frame_seconds = FnTimeWin32::GameDeltaTimeSeconds();
        m_spin_time -= frame_seconds;
        m_spin += frame_seconds * m_spin_speed;
    }
    engine.SetAlpha(select_held ? 1 : kDimmed);
    // One sprite drawn four times, a quarter turn apart, makes the whole marker.
    for (int32_t k = 0; k < 4; ++k)
        AddSprite(0, 0, kMarker, 0, m_spin + float(k) * kPi / 2);
    engine.End();

    if (node && node == m_p_hud->OpenRoot() && m_p_hud->MenuTimeLeft() < kTimeoutShown)
        DrawText(F_Small, S_Dim, 0, kTimeoutY, TimeoutText(m_p_hud->MenuTimeLeft()), H_Centre, V_Top);
    FcLocalisedText& texts = FcLocalisedText::Instance();
    if (node)
        DrawText(F_Large, select_held ? S_Normal : S_Dim, 0, 0, texts.Field(node->CaptionKey()), H_Centre, V_Centre);

    for (uint32_t slot = 0; node && slot < kSlots; ++slot) {
        const iiHUDMenuNode* child = node->Child(slot);
        // A slot without an enabled child stays empty; the other tabs keep their places.
        if (!child || !child->IsEnabled())
            continue;
        const bool lit = held && command == slot;
        const bool action = child->IsAction();
        // Each tab's offset is undone by its own Pop, so that the offsets don't add up from slot
        // to slot.
        engine.Push(FcGraphicsEngine::kStateTransform);
        engine.ConcatenateTransform(FcMatrix4x4::FromTranslation(m_item_offsets[slot]));
        DrawTab(0, 0, texts.Field(child->CaptionKey()), action ? child->Icon() : 0, action ? child->Colour() : kGreen,
                m_tab_alignments[slot], lit);
        engine.Pop();
    }
    engine.Pop();
}
