/*
 * Draws the contact panel, choosing each frame between the orb and a single offline row, depending
 * on the ship's sensor. The last count records what the caption and panel height stand for, so
 * they change only when the count or the sensor's state does. The orb is drawn in two passes:
 * lines in 3D, which also store where each blip lands in the viewport, then sprites in pixels at
 * those places. Both passes walk the HUD's contacts and must skip the same records.
 */
#include "game/presentation/hud/elements/OrbRadar.h"

#include <cmath>
#include <numbers>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/contacts/Contact.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/elements/SystemState.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Sensor.h"

ZELK_REGISTER(icHUDOrbRadar, StaticProperty("use_thick_stalks", &icHUDOrbRadar::m_use_thick_stalks));

namespace {

constexpr uint32_t kHorizontalCircle = 2;  ///< The x-z circle, drawn orange.
constexpr uint32_t kBlip = 5;
constexpr uint32_t kTargetBlip = 6;
constexpr float kTargetBlinkRate = 0.002f;  ///< Per millisecond: a blink every 500 ms.
constexpr float kPanelTop = 8;              ///< The panel's frame lies this far above its contents.

// On during the second half of each 500 ms period: 1300 ms gives a phase of 2.6, whose fraction
// 0.6 is on, while 1100 ms gives 0.2, which is off.
bool IsTargetBlinkOn() {
    const float phase = float(FnTimeWin32::GameTime()) * kTargetBlinkRate;
    return FractionalPart(phase) > 0.5f;
}

}  // namespace

icHUDOrbRadar::icHUDOrbRadar() : iiHUDBlockElement(C_TopRight) {
    m_blips.Reserve(64);
    SetSize(kWidth, kOnlineHeight);
    BuildOrb();
}

// Lays out three circles of 16 points, 22.5 degrees apart, in the x-y, y-z and x-z planes,
// starting at indices 0, 16 and 32. DrawOrb relies on the x-z circle being last when it changes
// colour.
void icHUDOrbRadar::BuildOrb() {
    for (uint32_t k = 0; k < kCirclePoints; ++k) {
        const float angle = float(k) * std::numbers::pi_v<float> / 8;
        const float c = kOrbRadius * std::cos(angle);
        const float s = kOrbRadius * std::sin(angle);
        m_points[k] = {c, s, 0};
        m_points[kCirclePoints + k] = {0, c, s};
        m_points[2 * kCirclePoints + k] = {c, 0, s};
    }
    for (uint32_t circle = 0; circle < 3; ++circle) {
        for (uint32_t i = 0; i < kCirclePoints; ++i) {
            const uint32_t first = circle * kCirclePoints;
            // The remainder closes each circle on itself: segment 31 joins point 31 back to point
            // 16.
            m_segments[first + i] = {uint16_t(first + i), uint16_t(first + (i + 1) % kCirclePoints)};
        }
    }
}

void icHUDOrbRadar::Draw() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    DrawFor(m_p_hud && pilot ? pilot->Ship() : nullptr);
}

void icHUDOrbRadar::DrawFor(const icShip* ship) {
    if (!m_p_hud)
        return;
    DrawPanel();
    // With no ship there is no sensor, so both cases end in the offline row with the general
    // sprite; a sensor that is there but not working picks its own.
    const icSensor* sensor = ship ? ship->Sensor() : nullptr;
    if (!sensor || !sensor->IsWorking()) {
        DrawOffline(sensor ? SystemState::FailureSprite(*sensor) : SystemState::kOffline);
    } else {
        // The height must be restored before UpdateCaption runs, since that overwrites the offline
        // mark tested here.
        if (m_last_count == kOffline)
            SetSize(kWidth, kOnlineHeight);
        const uint32_t count = m_p_hud->Contacts().Count();
        UpdateCaption(count);
        m_caption.Draw(S_Bright, kCaptionInset, kCaptionInset);
        DrawOrb(count);
    }
    EndPanel();
}

void icHUDOrbRadar::UpdateCaption(uint32_t count) {
    // The text is set only when the count changes. The offline mark and the initial -2 equal no
    // count, so the first draw and each return from offline set it even with no contacts.
    if (int32_t(count) == m_last_count)
        return;
    if (count >= 2)
        m_caption.SetText(FcString::Formatted("%d %s", int32_t(count), m_contact_texts[CT_Contacts].CString()));
    else if (count == 1)
        m_caption.SetText(FcString::Formatted("1 %s", m_contact_texts[CT_Contact].CString()));
    else
        m_caption.SetText(m_contact_texts[CT_NoContacts]);
    m_last_count = int32_t(count);
}

void icHUDOrbRadar::DrawOrb(uint32_t count) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // Viewport, camera, transform, blending and texture all change below, so the whole state is
    // saved and the Pop at the end restores it.
    engine.Push(FcGraphicsEngine::kStateAll);
    // The orb gets the panel as its own viewport, shaken with the rest of the display.
    const FcGenericVector<float>& shake = m_p_hud->Shake();
    engine.SetViewport({FTruncate(X()) + 2 * FTruncate(shake.x), FTruncate(Y() + kPanelTop) + 2 * FTruncate(shake.y),
                        FTruncate(Width()), FTruncate(Height())},
                       false);
    if (icDirector* director = icDirector::Instance())
        director->Apply(director->Camera());
    // The director's camera has to be applied and updated before its matrix is read. The matrix is
    // copied because SetPinholeCamera then replaces that camera with a fixed one looking at the
    // orb.
    engine.UpdateCamera();
    // The view's turn alone, so that the orb turns with the player's view about its own centre.
    FcMatrix4x4 turn = engine.WorldToCamera();
    // Without this the camera's place in the world would carry the orb away from the origin, where
    // the fixed camera looks.
    turn.SetTranslation({});
    engine.SetTransform(turn);
    engine.SetPinholeCamera({0, 0, -m_camera_distance}, {0, 0, 0}, {0, 1, 0}, m_field_of_view);

    BeginLines3D(m_camera_distance - kOrbRadius, m_camera_distance + kOrbRadius, 0.1f, 0.5f, 0, 1.0f, false);
    SetLineColour(kGreen);
    for (uint32_t i = 0; i < kPointCount; ++i) {
        // Segments 0 to 31 are green, and 32 to 47, the x-z circle, are orange.
        if (i == kHorizontalCircle * kCirclePoints)
            SetLineColour(kOrange);
        AddLine3D(m_points[m_segments[i].first], m_points[m_segments[i].second], 1.0f, 1.0f);
    }
    EndLines3D();

    const FcArray<icHUD::sContact>& records = m_p_hud->Contacts();
    BeginLines3D(m_camera_distance - kDeepest, m_camera_distance + kDeepest, 0.5f, 1.0f, 0.6f, 1.0f,
                 !m_use_thick_stalks);
    m_blips.Clear();
    m_blips.Reserve(count);
    // Read only after the transform and camera are set, so that the blips project exactly as the
    // stalks do.
    const FcMatrix4x4& to_screen = engine.LocalToScreen();
    for (const icHUD::sContact& record : records) {
        const float range = record.m_distance;
        // A contact at practically no distance has no direction, and the division below would
        // fail.
        if (std::abs(range) < kTolerance || !record.m_p_contact)
            continue;
        const FcVector direction = record.m_p_contact->offset / range;
        // A contact at 600 m sits inside the orb with its stalk running inwards from the surface
        // at 1000; one at 5000 m is held at 1200, with a stalk of 200 outwards.
        const FcVector blip = direction * std::min(range, kDeepest);
        SetLineColour(record.m_colour);
        AddLine3D(direction * kOrbRadius, blip, 1.0f, 1.0f);
        FcVector point = blip;
        engine.TransformToViewport(to_screen, point);
        m_blips.Add(point);
    }
    EndLines3D();

    engine.SetIdentityTransform();
    engine.SetPixelCamera();
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    engine.SetAlpha(1);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    const icHUD::sContact* target = m_p_hud->Target();
    uint32_t blip = 0;
    for (const icHUD::sContact& record : records) {
        // This test must match the one in the stalk loop. The blip index advances only for records
        // that pass, so a difference would pair sprites with other contacts' positions.
        if (std::abs(record.m_distance) < kTolerance || !record.m_p_contact)
            continue;
        const FcVector& point = m_blips[blip++];
        engine.SetColour(record.m_colour);
        AddSprite(point.x, point.y, kBlip);
        // The target is matched by address, so it has to point into the contact array itself, not
        // to a copy.
        if (&record == target && IsTargetBlinkOn())
            AddSprite(point.x, point.y, kTargetBlip);
    }
    engine.End();
    engine.Pop();
}

void icHUDOrbRadar::DrawOffline(uint32_t sprite) {
    // Caption and height are set only on the frame the sensor is lost; later frames just draw the
    // row.
    if (m_last_count != kOffline) {
        m_caption.SetText(m_contact_texts[CT_NoContacts]);
        m_last_count = kOffline;
        SetSize(kWidth, kOfflineHeight);
    }
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(kOrange);
    engine.SetAlpha(1);
    // The one row, under the caption's cell and against the panel's right side.
    SystemState::DrawFailure(sprite, m_contact_texts[CT_Offline], kWidth - SystemState::kRow.icon_x, kCell,
                             kWidth - SystemState::kRow.text_x, H_Right);
    engine.SetColour(kGreen);
    m_caption.Draw(S_Bright, kCaptionInset, kCaptionInset);
}
