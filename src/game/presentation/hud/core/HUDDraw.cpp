// The HUD's draw pass: the elements in their order, with the effects of hits, flashing and the scan lines.

#include <cmath>
#include <numbers>

#include "engine/frame/input/InputDevice.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"

namespace {

// Floor for each of the nine hit zones, so that the side away from a hit keeps some scan lines
// too.
constexpr float kLeastZone = 0.4f;
// Display alpha at the moment of a hit; it climbs in a straight line to 1 over kHitSeconds, so
// halfway through it is 0.625.
constexpr float kLeastHitAlpha = 0.25f;
constexpr float kShakeAcross = 10;  ///< Pixels at the moment of a hit.
constexpr float kShakeDown = 5;
constexpr float kScanShade = 0.9f;
/// The missile warning sounds higher and louder the nearer the missile: these at the nearest, less the drops at the
/// farthest. It shows for the first half of each beep's period.
constexpr float kNearestBeepPitch = 1.2f, kBeepPitchDrop = 0.4f;
constexpr float kNearestBeepVolume = 1.0f, kBeepVolumeDrop = 0.5f;
constexpr float kBeepLitShare = 0.5f;
/// A remote link's interference: this much at full strength, and this much more as the link fades to nothing.
constexpr float kLeastLinkInterference = 0.15f, kLinkInterferenceRange = 0.8f;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

// Null when there is no player pilot and also when it is of another class, so callers test the
// result.
const icPlayerPilot* PlayerPilot() {
    return dynamic_cast<const icPlayerPilot*>(iiSim::PlayerPilot());
}

}  // namespace

// The clocks of the missile beep, the flash, the page fade and the hit advance within this pass by
// the game's delta time, so they stand still while there is no player ship.
void icHUD::Draw() {
    const FcScopedTimer timing(DynamicClass()->Timer());
    if (const icShip* ship = PlayerShip())
        DrawFor(*ship, FnTimeWin32::GameDeltaTimeSeconds());
}

// Turns the pending hit vector into a 3 by 3 grid of brightness, columns from -x to +x and rows
// from -y to +y. Each zone takes the direction's share towards it, the diagonals scaled by c to
// unit length. A hit along +x gives 1 in zone 5, about 0.71 in zones 2 and 8 and, after the clamp,
// 0.4 in the rest.
void icHUD::TakeHit(float width, float height, float length) {
    // Dividing by the ship's size keeps a long hull from pulling the direction towards its own
    // axis; a zero dimension gives 0 instead of a division by zero.
    FcGenericVector<float> v{width != 0 ? m_hit_vector.x / width : 0, height != 0 ? m_hit_vector.y / height : 0,
                             length != 0 ? m_hit_vector.z / length : 0};
    if (const float size = v.Length(); size >= kTolerance)
        v = v / size;
    const float x = std::clamp(v.x, -1.0f, 1.0f);
    const float y = std::clamp(v.y, -1.0f, 1.0f);
    const float z = std::clamp(v.z, -1.0f, 1.0f);
    const float c = std::numbers::sqrt2_v<float> / 2;
    m_hit_zones = {(-x - y) * c, -y, (x - y) * c, -x, 0, x, (y - x) * c, y, (y + x) * c};
    // A hit from ahead lights the whole screen; one from behind only its corners.
    for (uint32_t i = 0; i < m_hit_zones.size(); ++i) {
        const bool corner = i == 0 || i == 2 || i == 6 || i == 8;
        // With x and y at 0 and z at -1, the corners reach 1 and the other five zones stay at the
        // floor of 0.4.
        if (z >= 0)
            m_hit_zones[i] += z;
        else if (corner)
            m_hit_zones[i] -= z;
        m_hit_zones[i] = std::clamp(m_hit_zones[i], kLeastZone, 1.0f);
    }
    // DrawScreenEffects resets the clock at the end of the pass, so the dimming and shake of this
    // hit begin with the next frame.
    m_hit_restart = true;
    m_hit_pending = false;
}

// The clock runs on without missiles, so a new one beeps at once if more than a period has passed.
// Halfway between kBeepNear and kBeepFar, f is 0.5, which gives pitch 1.0 and volume 0.75.
void icHUD::UpdateMissileBeep(uint32_t missiles, float nearest, float frame_seconds) {
    m_missile_beep_time += frame_seconds;
    m_missile_blink = false;
    if (missiles == 0)
        return;
    const float f = nearest <= kBeepNear ? 0 : nearest > kBeepFar ? 1 : (nearest - kBeepNear) / (kBeepFar - kBeepNear);
    const float period = (1 - f) * kFastestBeep + f * kSlowestBeep;
    if (m_missile_beep_time > period) {
        iiHUDElement::PlaySound(iiHUDElement::AC_MissileWarning, kNearestBeepPitch - kBeepPitchDrop * f,
                                kNearestBeepVolume - kBeepVolumeDrop * f);
        m_missile_beep_time = 0;
    } else {
        m_missile_blink = m_missile_beep_time < period * kBeepLitShare;
    }
}

void icHUD::UpdateFlash(float frame_seconds) {
    if (m_flash_class.IsEmpty())
        return;
    m_flash_time -= frame_seconds;
    if (m_flash_time < 0) {
        // The empty name marks that no flash is running and stops the countdown from the next
        // frame on.
        m_flash_class = FcString();
        m_flash_time = 0;
        m_flash_on = false;
    } else {
        // Odd slices of the remaining time are lit: at a frequency of 4, 0.6 seconds left give 2,
        // unlit, and 0.3 give 1, lit. The last slice is 0, so a flash ends unlit.
        m_flash_on = FTruncate(m_flash_time * m_flash_frequency) % 2 != 0;
    }
}

void icHUD::UpdateShake(float frame_seconds) {
    m_shake = {};
    if (!m_effects || frame_seconds <= 0 || m_hit_time >= kHitSeconds)
        return;
    const float strength = 1 - m_hit_time / kHitSeconds;
    const float r1 = FnRandom::Fraction();
    const float r2 = FnRandom::Fraction();
    // Rounding down keeps the offset in whole pixels. At half strength, fractions of 0.8 and 0.2
    // move the picture across by 1 and by -2.
    m_shake = {std::floor((r1 - 0.5f) * strength * kShakeAcross), std::floor((r2 - 0.5f) * strength * kShakeDown), 0};
    Engine().SetTransform(FcMatrix4x4::FromTranslation(m_shake));
}

void icHUD::DrawElement(iiHUDElement& element) {
    const FcScopedTimer timing(element.DynamicClass()->Timer());
    // The flash alpha takes the place of the hit's dimming for this element alone; the pop brings
    // the dimming back for the next one.
    if (m_flash_on && m_flash_class == element.ClassName()) {
        FcGraphicsEngine& engine = Engine();
        engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
        engine.SetGlobalAlpha(kFlashAlpha);
        element.Draw();
        engine.Pop();
        return;
    }
    element.Draw();
}

// Stacks the shown blocks of each corner away from the screen's edge: y is the next block's top in
// the upper corners and its bottom limit in the lower ones. Positions are set anew each time, so a
// hidden block leaves no hole.
void icHUD::DrawBlocks() {
    const float right = m_width - kBlockMargin;
    const float bottom = m_height - kBlockMargin;
    for (const uint32_t corner : {0u, 2u, 1u, 3u}) {
        const bool downward = corner == iiHUDBlockElement::C_TopLeft || corner == iiHUDBlockElement::C_TopRight;
        const bool on_right = corner == iiHUDBlockElement::C_TopRight || corner == iiHUDBlockElement::C_BottomRight;
        float y = downward ? kBlockMargin : bottom;
        for (iiHUDElement* element : m_blocks[corner]) {
            if (!element->IsShownIn(m_mode))
                continue;
            auto& block = static_cast<iiHUDBlockElement&>(*element);
            const float x = on_right ? right - kBlockInset - block.Width() : kBlockMargin;
            block.SetPosition(x, downward ? y : y - kBlockInset - block.Height());
            DrawElement(block);
            // The height is read again after drawing, and a block without height takes no gap
            // either.
            if (block.Height() == 0)
                continue;
            y += (downward ? 1 : -1) * (block.Height() + kBlockGap);
        }
    }
}

// Bit n of the mask stands for corner n, so 5 asks for corners 0 and 2. The boxes use the
// positions last set by DrawBlocks; an underlay that asks while it is drawn gets those of an
// earlier pass.
std::vector<FcRect<float>> icHUD::BlocksMeeting(uint32_t corners, const FcRect<float>& box) const {
    std::vector<FcRect<float>> met;
    for (uint32_t corner = 0; corner < iiHUDBlockElement::C_Count; ++corner) {
        if ((corners & (1u << corner)) == 0)
            continue;
        for (const iiHUDElement* element : m_blocks[corner]) {
            const auto& block = static_cast<const iiHUDBlockElement&>(*element);
            const FcRect<float> area{block.X(), block.Y(), block.X() + block.Width(), block.Y() + block.Height()};
            if (element->IsShownIn(m_mode) && area.Overlaps(box))
                met.push_back(area);
        }
    }
    return met;
}

void icHUD::DrawFor(const icShip& ship, float frame_seconds) {
    FcGraphicsEngine& engine = Engine();
    // A hit dims the display for a moment through the engine's global alpha, which would otherwise stay on
    // whatever is drawn next: the last frame of a flight may be the one its ship was shot down in, and every page
    // after it would be drawn dim.
    engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
    DrawPasses(ship, frame_seconds);
    engine.Pop();
}

void icHUD::DrawPasses(const icShip& ship, float frame_seconds) {
    FcGraphicsEngine& engine = Engine();
    // Set on every pass, so the loop also ends when the hull reaches 0 or the ship is killed.
    iiHUDElement::LoopSound(iiHUDElement::AC_Klaxon,
                            !ship.IsKilled() && m_hull_percent > 0 && m_hull_percent < kCriticalHullPercent);
    const icPlayerPilot* pilot = PlayerPilot();
    if (!ship.IsKilled() && pilot)
        UpdateMissileBeep(pilot->IncomingMissileCount(), pilot->NearestIncomingMissileDistance(), frame_seconds);
    if (m_effects && m_hit_pending)
        TakeHit(ship.Width(), ship.Height(), ship.Length());
    // The pointer comes first, so that clicks are fresh, then the menu, which may close the page
    // before a click could reach it.
    UpdatePointer();
    UpdateMenu(frame_seconds);

    if (m_p_page) {
        // A page that has just come up starts its grid from nothing, even if the last page's grid
        // was still fading out.
        if (!m_page_shown)
            m_page_fade = 0;
        m_page_shown = true;
        // The page draws its own pointer, which must be free to move.
        if (m_p_page->UsesPointer())
            FiInputDevice::ShowPointer();
        if (m_p_page->UsesPointer() && m_pointer_active) {
            if (m_button_clicked[0])
                m_p_page->OnPrimaryClick(m_pointer_position[0], m_pointer_position[1]);
            // The primary click may have closed the page, hence the second test.
            if (m_button_clicked[1] && m_p_page)
                m_p_page->OnSecondaryClick(m_pointer_position[0], m_pointer_position[1]);
        }
    } else {
        m_page_shown = false;
    }
    UpdateFlash(frame_seconds);

    engine.SetTextureImage(nullptr);
    engine.SetGlobalAlpha(
        m_effects && m_hit_time < kHitSeconds ? kLeastHitAlpha + (1 - kLeastHitAlpha) * m_hit_time / kHitSeconds : 1);
    engine.SetIdentityTransform();
    m_width = float(engine.Viewport().m_width);
    m_height = float(engine.Viewport().m_height);
    iiHUDElement::SetScreenSize(m_width, m_height);

    // The grid takes one second to fade in, and lingers for up to a second after the page has
    // closed.
    m_page_fade = std::clamp(m_page_fade + (m_page_shown ? frame_seconds : -frame_seconds), 0.0f, 1.0f);
    if (m_page_fade > 0) {
        engine.Push(FcGraphicsEngine::kStateAll);
        engine.SetPixelCamera();
        iiHUDElement::DrawGridOverlay(m_page_fade);
        engine.Pop();
    }
    if (!m_p_page) {
        // Underlays are drawn before the pixel camera and the shake are set, so a hit does not
        // move them.
        for (iiHUDElement* element : m_underlays) {
            if (element->IsShownIn(m_mode))
                DrawElement(*element);
        }
    }

    engine.SetPixelCamera();
    UpdateShake(frame_seconds);
    if (!m_p_page) {
        DrawBlocks();
        for (iiHUDElement* element : m_overlays) {
            if (element->IsShownIn(m_mode))
                DrawElement(*element);
        }
    } else {
        DrawElement(*m_p_page);
        // Drawing the page may have let go of it, so the pointer is tested again.
        if (m_p_page && m_p_page->ShowsMenuReticle() && m_p_menu_reticle)
            DrawElement(*m_p_menu_reticle);
    }
    DrawScreenEffects(ship, frame_seconds);
}

void icHUD::DrawScreenEffects(const icShip& ship, float frame_seconds) {
    FcGraphicsEngine& engine = Engine();
    if (m_effects) {
        // Takes off the shake, so that the scan lines cover the screen edge to edge.
        engine.SetIdentityTransform();
        if (m_hit_restart) {
            m_hit_time = 0;
            m_hit_restart = false;
        }
        // Stopping exactly at kHitSeconds ends the dimming and the shake, and leaves the strength
        // below at its base.
        if (m_hit_time < kHitSeconds)
            m_hit_time = std::min(m_hit_time + frame_seconds, kHitSeconds);
        // A remote link shows as interference that grows as the link weakens.
        const icPlayerPilot* pilot = PlayerPilot();
        float base = 0;
        if (ship.IsDisrupted())
            base = 1;
        else if (pilot && pilot->IsRemotePiloting())
            base = kLeastLinkInterference + kLinkInterferenceRange * (1 - pilot->RemoteLinkStrength());
        // A link at half strength gives a base of 0.55; halfway through a hit the sum is 1.05,
        // capped to 1. With neither link, disruption nor hit it is 0 and no lines are drawn.
        const float strength = std::min(1.0f, base + 1 - m_hit_time / kHitSeconds);
        if (strength > 0) {
            engine.SetColour(iiHUDElement::kGreen * kScanShade);
            if (m_hit_time < kHitSeconds) {
                std::array<float, 9> grid;
                for (uint32_t i = 0; i < grid.size(); ++i)
                    grid[i] = strength * m_hit_zones[i];
                iiHUDElement::DrawShadedScanLines(0, 0, m_width, m_height, grid.data());
            } else {
                iiHUDElement::DrawScanLines(0, 0, m_width, m_height, strength);
            }
        }
    }
    // Drawn with the effects off as well; the transform is then still the identity, as UpdateShake
    // sets none.
    iiHUDElement::DrawLCDEdges();
}
