/*
 * Draws the flat marks for the HUD's contact records in pixel coordinates, as sprites in two
 * batches: first the ordinary contacts, then the target. DrawFor refills the list of engagements
 * from the ship's subsims before either batch, because AddEngagements reads it for both. The boxes
 * of the open menu's words are fetched once a frame, and a mark that would cover one is left out.
 * The target's closing animation runs on m_time, which a raised m_new_target sets back to zero.
 */
#include "game/presentation/hud/elements/Brackets.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerLDA.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icHUDBrackets);

namespace {

constexpr uint32_t kCorner = 4;
constexpr uint32_t kTargetCorner = 1;
constexpr uint32_t kTargetOuterCorner = 2;
constexpr uint32_t kUnknownIcon = 49;
constexpr uint32_t kWaypointIcon = 47;
constexpr uint32_t kLagrangeIcon = 60;
constexpr uint32_t kEngagedAbove = 38;
constexpr uint32_t kEngagedBelow = 39;
constexpr float kEngagementGap = 17;
constexpr float kTargetEngagementGap = 19;
constexpr float kNarrowest = 2;

bool IsNavigation(uint32_t type) {
    return type == iiSim::T_Waypoint || type == iiSim::T_LagrangePoint;
}

/// What a mark's sprites reach beyond the box or the point that they mark, in pixels.
constexpr float kMarkReach = 8;

// Both the menu's words and the marks pass through here, so the two margins add up. A word that
// ends at x = 100 reaches 108; a box starting at 115 reaches back to 107 and overlaps it, while
// one starting at 117 does not.
FcRect<float> Widened(const FcRect<float>& box) {
    return {box.left - kMarkReach, box.top - kMarkReach, box.right + kMarkReach, box.bottom + kMarkReach};
}

/// The open menu's caption and tabs, each with room round it; none while the menu is shut. Marks of contacts there
/// are not drawn.
std::vector<FcRect<float>> MenuWords(const icHUD& hud) {
    std::vector<FcRect<float>> words = hud.MenuLabelBoxes();
    for (FcRect<float>& word : words)
        word = Widened(word);
    return words;
}

/// Whether a mark round the box, or an icon at a point when the box is one, would cover one of the menu's words.
bool CoversMenu(const FcRect<float>& box, const std::vector<FcRect<float>>& words) {
    const FcRect<float> mark = Widened(box);
    return std::ranges::any_of(words, [&](const FcRect<float>& word) { return word.Overlaps(mark); });
}

}  // namespace

FcRect<float> icHUDBrackets::Collapsed(const FcRect<float>& box) {
    // Edges are floored before the width is measured. A box from 10.6 to 12.3 becomes 10 to 12 and
    // stays; one from 10.6 to 11.9 becomes 10 to 11, narrower than two pixels, so both edges move
    // to 10.
    FcRect<float> edges{std::floor(box.left), std::floor(box.top), std::floor(box.right), std::floor(box.bottom)};
    if (edges.right - edges.left < kNarrowest)
        edges.left = edges.right = std::floor((edges.left + edges.right) / 2);
    if (edges.bottom - edges.top < kNarrowest)
        edges.top = edges.bottom = std::floor((edges.top + edges.bottom) / 2);
    return edges;
}

// One sprite serves for the four corners: it is placed as it stands at the top left and mirrored
// for the others.
void icHUDBrackets::AddCorners(const FcRect<float>& box, uint32_t sprite) const {
    AddSprite(box.left, box.top, sprite);
    AddSprite(box.left, box.bottom, sprite, M_Vertical);
    AddSprite(box.right, box.top, sprite, M_Horizontal);
    AddSprite(box.right, box.bottom, sprite, M_Horizontal | M_Vertical);
}

void icHUDBrackets::AddEngagements(const FcRect<float>& box, uint32_t sim, float offset) const {
    // The search goes on after a match, so a sim tracked from both sides gets both markers.
    for (uint32_t i = 0; i < m_engagement_count; ++i) {
        if (m_engagements[i].sim != sim)
            continue;
        const float middle = (box.left + box.right) / 2;
        if (m_engagements[i].above)
            AddSprite(middle, box.top - offset, kEngagedAbove);
        else
            AddSprite(middle, box.bottom + offset, kEngagedBelow);
    }
}

void icHUDBrackets::Draw() {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    if (m_p_hud)
        DrawFor(*m_p_hud, contacts ? contacts->Ship() : nullptr, FnTimeWin32::GameDeltaTimeSeconds());
}

void icHUDBrackets::DrawFor(const icHUD& hud, const icShip* ship, float frame_seconds) {
    // The flag is cleared as it is taken, so a change of target while the brackets are still
    // closing starts them again from outside.
    if (m_new_target) {
        m_new_target = false;
        m_animating = true;
        m_time = 0;
    }
    m_engagement_count = 0;
    if (ship) {
        for (const FcSubsim* subsim : ship->Subsims()) {
            const auto* lda = FCast<icPlayerLDA>(subsim);
            if (!lda)
                continue;
            const FcUnitQuaternion& q = lda->Orientation();
            // By the usual quaternion formula this is the y component of the turned z axis. An
            // unturned mount gives 0 and counts as below; x = -0.707 with w = 0.707 gives about 1
            // and counts as above.
            m_engagements[m_engagement_count++] = {lda->TrackedSim(), 2 * q.z * q.y - 2 * q.x * q.w > 0};
            // Tested after the write, so the index stays inside the two-entry array however many
            // mounts the ship has.
            if (m_engagement_count == kMostEngagements)
                break;
        }
    }

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    engine.SetAlpha(1);
    engine.Push(FcGraphicsEngine::kStateCamera);
    engine.SetPixelCamera();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_Linear);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    const FcArray<icHUD::sContact>& records = hud.Contacts();
    const icHUD::sContact* target = hud.Target();
    const std::vector<FcRect<float>> menu = MenuWords(hud);
    for (const icHUD::sContact& record : records) {
        // The target is recognised by address, so hud.Target() has to point into this same array.
        // It is left to the second batch.
        if (&record == target || !record.m_on_screen ||
            (record.m_p_sim && record.m_p_sim->IsSimFlagSet(FiSim::kHidden)))
            continue;
        // An icon has no box of its own, so it is tested as an empty box at its point, which
        // CoversMenu widens to 16 pixels square.
        const FcRect<float> point{record.m_screen.x, record.m_screen.y, record.m_screen.x, record.m_screen.y};
        const bool icon = record.m_unknown || IsNavigation(record.m_type);
        if (CoversMenu(icon ? point : Collapsed(record.m_screen_box), menu))
            continue;
        engine.SetColour(record.m_colour);
        if (record.m_unknown)
            AddSprite(record.m_screen.x, record.m_screen.y, kUnknownIcon);
        else if (record.m_type == iiSim::T_Waypoint)
            AddSprite(record.m_screen.x, record.m_screen.y, kWaypointIcon);
        else if (record.m_type == iiSim::T_LagrangePoint)
            AddSprite(record.m_screen.x, record.m_screen.y, kLagrangeIcon);
        else {
            const FcRect<float> box = Collapsed(record.m_screen_box);
            AddCorners(box, kCorner);
            AddEngagements(box, record.m_sim_id, kEngagementGap);
        }
    }
    engine.End();

    float progress = 1;
    // The clock runs even if the target is then not drawn, so brackets that come into view late
    // may already be closed.
    if (m_animating) {
        m_time += frame_seconds;
        if (m_time > kCloseSeconds) {
            m_time = kCloseSeconds;
            m_animating = false;
        }
        progress = m_time / kCloseSeconds;
    }

    if (target && target->m_p_sim && target->m_on_screen && !target->m_unknown && !IsNavigation(target->m_type) &&
        !CoversMenu(Collapsed(target->m_screen_box), menu)) {
        engine.SetColour(target->m_colour);
        const FcRect<float> box = Collapsed(target->m_screen_box);
        engine.Begin(FcGraphicsEngine::PT_Triangles);
        if (m_animating) {
            engine.SetAlpha(progress);
            // After 0.1 of the 0.35 seconds progress is about 0.29, so the outer corners stand 50
            // pixels outside the box.
            const float d = (1 - progress) * kCloseFrom;
            AddCorners({box.left - d, box.top - d, box.right + d, box.bottom + d}, kTargetOuterCorner);
        }
        engine.SetAlpha(1);
        // The inner corners stay at full alpha while the outer ones fade in, and change sprite
        // once the closing ends.
        AddCorners(box, m_animating ? kCorner : kTargetCorner);
        AddEngagements(box, target->m_sim_id, kTargetEngagementGap);
        engine.End();
    }
    engine.Pop();
}
