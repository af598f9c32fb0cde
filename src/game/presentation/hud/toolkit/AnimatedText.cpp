/*
 * Animates one-line HUD captions from frame time. The clock advances inside the ticker's and the
 * typewriter's Draw, so a caption stands still while it is not drawn and runs double speed if
 * drawn twice a frame. Setting text or width goes through Restart, which picks the opening state;
 * Draw then moves the state on.
 */
#include "game/presentation/hud/toolkit/AnimatedText.h"

#include <cmath>

#include "engine/utils/native/Time.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"

namespace {

float FrameSeconds() {
    return FnTimeWin32::GameDeltaTimeSeconds();
}

}  // namespace

void iiHUDAnimatedText::SetText(const FcString& text) {
    m_text = text;
    // Measured before Restart, because the ticker's Restart compares this width with the box.
    iiHUDElement::MeasureText(m_font, m_text, m_text_width, m_text_height);
    Restart();
}

void iiHUDAnimatedText::SetWidth(float width) {
    m_box_width = width;
    Restart();
}

void iiHUDAnimatedText::UpdateDelay() {
    if (m_state == AS_Waiting && m_elapsed > kWaitSeconds) {
        // Zeroed so that motion counts from here; otherwise a ticker would jump 30 pixels on its
        // first moving frame.
        m_elapsed = 0;
        m_state = AS_Starting;
    }
}

void icHUDScrollingText::Restart() {
    m_elapsed = 0;
    m_state = m_box_width >= m_text_width ? AS_Finished : AS_Waiting;
}

void icHUDScrollingText::Draw(uint32_t style, float x, float y) {
    m_elapsed += FrameSeconds();
    float offset = 0;
    switch (m_state) {
        case AS_Waiting: UpdateDelay(); break;
        case AS_Starting:
            offset = std::floor(kPixelsPerSecond * m_elapsed);
            if (offset > m_text_width) {
                m_elapsed = 0;
                m_state = AS_Running;
            }
            break;
        case AS_Running: {
            // One lap carries the text from the box's right edge until it has left on the left.
            // With text 200 and box 120 the lap is 320 and the offset runs from -120 to 199; after
            // 5 seconds it is 150 - 120 = 30. The minimum of 1 keeps the modulo from dividing by
            // zero.
            const int64_t loop = std::max<int64_t>(1, FTruncate<int64_t>(m_text_width + m_box_width));
            offset = float(FTruncate<int64_t>(std::floor(kPixelsPerSecond * m_elapsed)) % loop) -
                     float(FTruncate<int64_t>(m_box_width));
            break;
        }
        case AS_Finished: break;
    }
    iiHUDElement::DrawClippedText(m_font, style, x - offset, y, x, x + m_box_width, m_text);
}

FcString icHUDShortenedText::Shown() const {
    return iiHUDElement::FitText(m_font, m_text, m_box_width);
}

void icHUDShortenedText::Draw(uint32_t style, float x, float y) {
    iiHUDElement::DrawText(m_font, style, x, y, Shown());
}

void icHUDShortenedText::DrawBacked(uint32_t style, float x, float y) {
    iiHUDElement::DrawBackedText(m_font, style, x, y, Shown());
}

void icHUDTypewriterText::Restart() {
    m_state = AS_Waiting;
    m_elapsed = 0;
    m_cursor_count = 0;
}

void icHUDTypewriterText::Draw(uint32_t style, float x, float y) {
    if (m_text.IsEmpty())
        return;
    m_elapsed += FrameSeconds();
    if (m_state == AS_Waiting)
        UpdateDelay();
    if (m_state == AS_Starting)
        m_state = AS_Running;

    float drawn = 0;
    bool whole = false;
    if (m_state == AS_Running) {
        // Half a second of typing shows 15 characters; the cap holds the count at the text's
        // length.
        const uint32_t shown = uint32_t(std::min<int64_t>(
            FTruncate<int64_t>(std::floor(kCharactersPerSecond * m_elapsed)), int64_t(m_text.Length())));
        whole = shown == m_text.Length();
        drawn = iiHUDElement::DrawClippedText(m_font, style, x, y, x, x + m_box_width, m_text.Left(shown));
    }
    if (whole && m_cursor_count == 0) {
        m_cursor_count = 1;
        m_cursor_fade_start = 0;
    }

    float fade = 0;
    if (m_cursor_count > kCursorFrames) {
        fade = std::max(0.0f, m_elapsed - m_cursor_fade_start);
        if (fade >= kCursorFade) {
            // Hold time counts from the start of typing, not its end, and is checked only after
            // the cursor has faded.
            if (m_hold_time != 0 && m_elapsed >= m_hold_time)
                m_state = AS_Finished;
            return;
        }
    } else if (FractionalPart(kBlinksPerSecond * m_elapsed) >= 0.5f) {
        // Dark half of each quarter-second blink. Returning here also skips the count below, so
        // only lit frames use up kCursorFrames.
        return;
    }
    if (m_state == AS_Finished)
        return;

    if (m_cursor_shown)
        DrawCursor(x + drawn, y, fade);
    // Counts even with the cursor hidden, which keeps the timing equal. The equality holds once,
    // so the fade's start is set once.
    if (m_cursor_count != 0 && ++m_cursor_count == kCursorFrames + 1)
        m_cursor_fade_start = m_elapsed;
}

void icHUDTypewriterText::DrawCursor(float x, float y, float fade) const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const iiHUDElement::sFont& font = iiHUDElement::m_fonts[std::min<uint32_t>(m_font, iiHUDElement::F_Large)];
    const float size = (font.advance + font.line_height) / 2;
    engine.SetTextureImage(nullptr);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetCull(FcGraphicsEngine::C_None);
    engine.SetAlpha((kCursorFade - fade) / kCursorFade);
    engine.DrawFilledRect(x + 3, y + 2, x + 3 + size, y + size);
}
