/*
 * Draws a small panel of the player's point defences, measured again at each draw from what the
 * ship carries. Draw finds the ship and passes it, or null, to DrawFor, which gathers the
 * icPlayerLDA subsims, sizes the panel, puts a pair in order and hands each one to DrawRow with
 * its height in the panel. The row texts are static and filled by the constructor, so a panel must
 * have been built before DrawRow can show them.
 */
#include "game/presentation/hud/elements/Shields.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/player/PlayerLDA.h"
#include "game/presentation/hud/elements/SystemState.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icHUDShields);

std::array<FcString, icHUDShields::ST_Count> icHUDShields::m_texts;

namespace {

// In the order of eText, whose values index the texts made from these keys.
constexpr std::array<const char*, 2> kTextKeys{"hud_shield_status", "hud_tracking"};
constexpr uint32_t kShieldIcon = 69;
// The rows stand against the panel's right side.
constexpr float kIconX = icHUDShields::kWidth - SystemState::kRow.icon_x;
constexpr float kTextX = icHUDShields::kWidth - SystemState::kRow.text_x;
constexpr float kBarX = 2;
constexpr float kBarWidth = 74;
constexpr uint32_t kBarStyle = 1;

/// Which way a defence faces, up or down the ship: the y of its mounting's z axis.
float Facing(const icPlayerLDA& lda) {
    const FcUnitQuaternion& q = lda.Orientation();
    // An unturned mounting gives 0. A quarter turn about x, with q.x and q.w both about 0.707,
    // gives -1.
    return 2 * (q.y * q.z - q.x * q.w);
}

}  // namespace

icHUDShields::icHUDShields() : iiHUDBlockElement(C_TopRight) {
    LocaliseTable(ST_Count, kTextKeys.data(), m_texts.data());
    m_caption.SetText(m_texts[ST_ShieldStatus]);
    SetSize(kWidth, 0);
}

void icHUDShields::Draw() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    DrawFor(m_p_hud && pilot ? pilot->Ship() : nullptr);
}

void icHUDShields::DrawFor(const icShip* ship) {
    std::array<const icPlayerLDA*, kMostRows> rows{};
    uint32_t count = 0;
    if (ship) {
        for (const FcSubsim* subsim : ship->Subsims()) {
            if (const auto* lda = FCast<icPlayerLDA>(subsim))
                rows[count++] = lda;
            // Tested after each subsim, so the array is not written past its end however many
            // defences the ship has.
            if (count == kMostRows)
                break;
        }
    }
    if (count == 0) {
        SetSize(kWidth, 0);
        return;
    }
    // One defence gives 32 + 16 = 48, two give 80.
    SetSize(kWidth, float(count) * kRowHeight + kTitleHeight);
    DrawPanel();
    m_caption.Draw(S_Bright, kCaptionInset, kCaptionInset);
    // The smaller y goes first; an equal pair keeps the order of the ship's subsims.
    if (count == 2 && Facing(*rows[0]) > Facing(*rows[1]))
        std::swap(rows[0], rows[1]);
    for (uint32_t k = 0; k < count; ++k)
        DrawRow(*rows[k], kTitleHeight + kRowHeight * float(k));
    EndPanel();
}

void icHUDShields::DrawRow(const icPlayerLDA& lda, float y) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(kOrange);
    // A defence that does not work gets the failure display in place of its icon, bar and state.
    if (!lda.IsWorking()) {
        SystemState::DrawFailure(lda, kIconX, y, kTextX, H_Right);
        return;
    }
    engine.SetAlpha(1);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    AddSprite(kIconX, y + SystemState::kRow.icon_drop, kShieldIcon);
    engine.End();
    DrawSegmentBar(kBarX, y + SystemState::kRow.bar_drop, kBarWidth, ReadoutFraction(lda.Energy(), lda.Capacity()),
                   kBarStyle, false);
    // Below the least energy it can stop nothing; exactly at it, it still can.
    if (lda.Energy() < icPlayerLDA::m_min_energy * lda.Capacity())
        DrawText(F_Small, S_Bright, kTextX, y + SystemState::kRow.figure_drop, m_contact_texts[CT_Offline], H_Right,
                 V_Top);
    else if (lda.TrackedSim() != 0)
        DrawText(F_Small, S_Bright, kTextX, y + SystemState::kRow.figure_drop, m_texts[ST_Tracking], H_Right, V_Top);
}
