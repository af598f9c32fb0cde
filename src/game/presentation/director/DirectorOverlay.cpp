// What the director lays over the picture: a fade to or from a colour, the letterbox bars that slide in while the
// director rather than the player runs the camera, and the caption; and the scripts' field-of-view override.

#include <algorithm>
#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/native/Time.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/toolkit/HUDElement.h"

void icDirector::SetCaption(const FcString& key, float hold_time) {
    SetLocalisedCaption(FcLocalisedText::Instance().Field(key), hold_time);
}

void icDirector::SetLocalisedCaption(const FcString& text, float hold_time) {
    m_caption.SetHoldTime(hold_time);
    m_caption.SetWidth(kCaptionScreenShare * float(FcGraphicsEngine::Instance().Viewport().m_width));
    m_caption.SetText(text);
}

void icDirector::FadeIn(float seconds, const FcColour& colour) {
    if (std::abs(seconds) >= kTolerance) {
        m_fade = 1;
        m_fade_rate = -1 / seconds;
    } else {
        m_fade = m_fade_rate = 0;
    }
    m_fade_colour = colour;
}

void icDirector::FadeOut(float seconds, const FcColour& colour) {
    if (std::abs(seconds) >= kTolerance) {
        m_fade = 0;
        m_fade_rate = 1 / seconds;
    } else {
        m_fade = 1;
        m_fade_rate = 0;
    }
    m_fade_colour = colour;
}

void icDirector::SetFieldOfView(float from, float to, float seconds) {
    m_fov_override = true;
    if (std::abs(seconds) >= kTolerance) {
        m_fov_progress = 0;
        m_fov_rate = 1 / seconds;
    } else {
        m_fov_progress = 1;
        m_fov_rate = 0;
    }
    m_fov_from = from;
    m_fov_to = to;
}

bool icDirector::FieldOfView(float& field_of_view) const {
    if (!m_fov_override)
        return false;
    field_of_view = m_fov_from + (m_fov_to - m_fov_from) * m_fov_progress;
    return true;
}

void icDirector::RenderOverlay() {
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    m_letterbox_rate = m_mode != MODE_PLAYER ? 1.0f : -1.0f;
    m_letterbox += seconds * m_letterbox_rate / m_letterbox_transition_time;
    // A finished fade holds its end level, since the rate stays as it was.
    if (m_fade_rate != 0)
        m_fade = std::clamp(m_fade + seconds * m_fade_rate, 0.0f, 1.0f);
    m_letterbox = std::clamp(m_letterbox, 0.0f, 1.0f);
    const bool bars = m_letterbox > 0 && !m_score_sheet_shown;
    if (m_fade <= 0 && !bars && !m_death_view)
        return;

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.Push(FcRenderState::kStateAll);
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    engine.SetPolygonState({});
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetTextureImage(nullptr);
    const float width = float(engine.Viewport().m_width);
    const float height = float(engine.Viewport().m_height);

    if (m_fade > 0) {
        engine.SetColour(m_fade_colour);
        engine.SetBlend(m_fade >= 1 ? FcGraphicsEngine::B_None : FcGraphicsEngine::B_AlphaPlusInvAlpha);
        engine.SetAlpha(m_fade >= 1 ? 1 : m_fade);
        engine.DrawFilledRect(0, 0, width, height);
    }
    if (bars) {
        const float bar = height * kLetterboxHeight * m_letterbox;
        engine.SetColour(FcColour::Black());
        engine.SetBlend(m_letterbox >= 1 ? FcGraphicsEngine::B_None : FcGraphicsEngine::B_AlphaPlusInvAlpha);
        engine.SetAlpha(m_letterbox >= 1 ? 1 : m_letterbox);
        engine.DrawFilledRect(0, 0, width, bar);
        engine.DrawFilledRect(0, height - bar, width, height);
        // The caption types itself out above the lower bar once the bars are fully in.
        if (IsCaptionActive() && m_letterbox == 1) {
            float text_width = 0;
            float text_height = 0;
            iiHUDElement::MeasureText(kCaptionFont, m_caption.Text(), text_width, text_height);
            engine.SetColour(iiHUDElement::kGreen);
            engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
            engine.SetAlpha(1);
            m_caption.Draw(iiHUDElement::S_Normal, kCaptionX,
                           height - height * kLetterboxHeight - kCaptionAboveBar - text_height);
        }
    }
    if (m_death_view)
        DrawDeathView(height);
    engine.SetAlpha(1);
    engine.Pop();
}

void icDirector::DrawDeathView(float height) const {
    // Where the caption and the lower bar stand once the bars are in, from the first frame of the view on.
    const float bar_top = height - height * kLetterboxHeight;
    float text_width = 0;
    float text_height = 0;
    iiHUDElement::MeasureText(kCaptionFont, m_death_line, text_width, text_height);
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(iiHUDElement::kGreen);
    engine.SetAlpha(1);
    iiHUDElement::DrawBackedText(kCaptionFont, iiHUDElement::S_Normal, kCaptionX,
                                 bar_top - kCaptionAboveBar - text_height, m_death_line);
    // The wait for the next life counts down in the lower bar, under the line that names the killer.
    iiHUDElement::DrawBackedText(kCaptionFont, iiHUDElement::S_Normal, kCaptionX, bar_top + kCaptionAboveBar,
                                 NextLifeLine());
}
