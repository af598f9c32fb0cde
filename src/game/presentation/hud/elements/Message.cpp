/*
 * Shows three kinds of text: a caution under the centre, a prompt of two lines below it, and
 * recent log messages stacked up from the bottom left. Cautions and messages are pulled from the
 * log during the draw, while prompts are pushed in through SetPrompt. DrawFor has to draw the
 * caution before the prompt, because DrawCaution works out m_lift, the height by which the caution
 * rose to clear the corner panels, and DrawPrompt rises by the same amount. Timers count down by
 * the frame's game time.
 */
#include "game/presentation/hud/elements/Message.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/native/Time.h"
#include "game/career/Log.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icHUDMessage, StaticProperty("message_delay", &m_message_delay),
              StaticProperty("prompt_delay", &m_prompt_delay),
              StaticProperty("new_message_flash_frequency", &m_new_message_flash_frequency),
              StaticProperty("caution_flash_frequency", &m_caution_flash_frequency));

namespace {

/// Conditions that the game reports every frame: the line shows while they last.
constexpr icLog::eEvent kStandingCautions[] = {
    icLog::E_HullCritical,     icLog::E_TemperatureCritical, icLog::E_PowerCritical, icLog::E_BrightnessCritical,
    icLog::E_ProximityWarning, icLog::E_ExceedingPortSpeed,  icLog::E_REMLinkActive, icLog::E_REMRangeWarning,
};
constexpr icLog::eEvent kDamageCautions[] = {
    icLog::E_WeaponDamage, icLog::E_BlastDamage,        icLog::E_CollisionDamage,
    icLog::E_HeatDamage,   icLog::E_CatastrophicDamage,
};

/// A prompt or a message blinks while more than this share of its time is left, and fades out over the last share,
/// from full at its start.
constexpr float kBlinkingShare = 0.75f;
constexpr float kFadingShare = 0.25f;
constexpr float kFadeRate = 1 / kFadingShare;

bool IsNew(float time_left, float delay) {
    return time_left > delay * kBlinkingShare;
}
bool IsFading(float time_left, float delay) {
    return time_left < delay * kFadingShare;
}
// With a delay of 8 seconds the text is new above 6 seconds left and fades below 2: at 2 the shade
// is 4 * 2 / 8 = 1, and at 1 it is 0.5. It is only meant for times that IsFading accepts, as it
// exceeds 1 before that.
float FadedShade(float time_left, float delay) {
    return kFadeRate * time_left / delay;
}

bool IsOneOf(icLog::eEvent event, std::span<const icLog::eEvent> events) {
    return std::ranges::find(events, event) != events.end();
}

float LineHeight(uint32_t font) {
    return iiHUDElement::m_fonts[font].line_height;
}

}  // namespace

// The period is in seconds, and the second half of each is bright: with 0.5 at 10.3 seconds the
// quotient is 20.6, whose fraction 0.6 gives S_Bright. Lines of equal period blink in step, since
// they share the game clock. A period of 0 or less turns blinking off and avoids the division.
uint32_t icHUDMessage::BlinkStyle(float period, uint32_t normal) {
    return period > 0 && FractionalPart(GameSeconds() / period) > 0.5f ? S_Bright : normal;
}

// An important prompt yields only to another important call. To remove one, pass two empty keys
// with important set: the texts are emptied and the mark is dropped at the end, so that ordinary
// prompts are taken again.
void icHUDMessage::SetPrompt(const FcString& first_key, const FcString& second_key, bool important) {
    if (m_prompt_important && !important)
        return;
    m_prompt_line1 = first_key.IsEmpty() ? FcString() : FcLocalisedText::Instance().Field(first_key);
    m_prompt_line2 = second_key.IsEmpty() ? FcString() : FcLocalisedText::Instance().Field(second_key);
    m_prompt_important = important;
    m_prompt_time = m_prompt_delay;
    if (first_key.IsEmpty() && second_key.IsEmpty())
        m_prompt_important = false;
}

void icHUDMessage::Draw() {
    if (!m_p_hud)
        return;
    const icShip* ship = iiSim::PlayerShip();
    FollowShip(ship ? ship->ID() : 0);
    DrawFor(m_p_hud->Width(), m_p_hud->Height(), m_p_hud->HullPercent(), FnTimeWin32::GameDeltaTimeSeconds());
}

// A caution belongs to the ship it was raised for, so a change of ship, or its loss (id 0), drops
// it. The time of -1 lets DrawFor ask the log for a new one in the same frame.
void icHUDMessage::FollowShip(uint32_t ship_id) {
    if (std::exchange(m_ship_id, ship_id) == ship_id)
        return;
    m_caution_time = -1;
    m_caution_percent = false;
    m_caution_text = m_caution_shown = FcString();
}

void icHUDMessage::DrawFor(float width, float height, int32_t hull_percent, float frame_seconds) {
    m_caution_time -= frame_seconds;
    // While a timed caution runs the log is not asked, so a newer caution cannot cut it short.
    if (m_caution_time < 0)
        TakeCaution(hull_percent);
    DrawCaution(width, height, hull_percent);
    DrawPrompt(width, height, frame_seconds);
    DrawMessages(height, frame_seconds);
}

void icHUDMessage::TakeCaution(int32_t hull_percent) {
    icLog* log = icLog::Instance();
    icLog::eEvent event = icLog::E_ScriptEvent;
    if (!log || !log->GetCaution(m_caution_text, event))
        return;
    m_caution_percent = false;
    if (IsOneOf(event, kStandingCautions)) {
        // Zero still counts as shown in this frame. The next frame's time takes it below zero, and
        // the line goes on only if the log reports the condition again; in a frame of no length it
        // simply stays.
        m_caution_time = 0;
        return;
    }
    m_caution_time = kTimedCautionSeconds;
    m_caution_percent = IsOneOf(event, kDamageCautions);
    // Damage that leaves the hull whole is not worth a caution.
    if (m_caution_percent && hull_percent == 100) {
        m_caution_percent = false;
        m_caution_time = -1;
    }
}

void icHUDMessage::DrawCaution(float width, float height, int32_t hull_percent) {
    // Reset before the early return, so that without a caution the box is empty and the prompt
    // goes back to its usual height.
    m_caution_shown = FcString();
    m_caution_box = {};
    m_lift = 0;
    if (m_caution_time < 0)
        return;
    m_caution_shown = m_caution_text;
    if (m_caution_percent)
        m_caution_shown += FcString::Formatted(" %d%%", hull_percent);
    FcGraphicsEngine::Instance().SetColour(kOrange);
    const FcRect<float> box =
        TextBox(F_Large, width / 2, height / 2 + kCautionBelowCentre, m_caution_shown, H_Centre, V_Top);
    m_caution_box = ClearOfPanels(box, width);
    // Zero when the line stayed in its row or moved aside; positive only when it rose.
    m_lift = box.top - m_caution_box.top;
    DrawBackedText(F_Large, BlinkStyle(m_caution_flash_frequency, S_Dim),
                   (m_caution_box.left + m_caution_box.right) / 2, m_caution_box.top, m_caution_shown, H_Centre, V_Top);
}

FcRect<float> icHUDMessage::ClearOfPanels(const FcRect<float>& box, float width) const {
    // On a short display the line under the centre reaches among the panels of the bottom corners, such as the
    // contact list at 640 by 480. It moves aside, away from the panel, where the screen has room for it there;
    // otherwise it rises above the highest panel that it would cover, over the menu's lowest tab.
    constexpr uint32_t kBottomCorners =
        (1u << iiHUDBlockElement::C_BottomLeft) | (1u << iiHUDBlockElement::C_BottomRight);
    if (!m_p_hud)
        return box;
    const std::vector<FcRect<float>> panels = m_p_hud->BlocksMeeting(kBottomCorners, box);
    if (panels.empty())
        return box;
    // The largest move needed for any one panel wins. With a clearance of 4, a box ending at 420
    // and a right-hand panel starting at 400 give 400 - 4 - 420 = -24, a move to the left.
    float shift = 0;
    for (const FcRect<float>& panel : panels) {
        const bool on_right = (panel.left + panel.right) / 2 > width / 2;
        shift = on_right ? std::min(shift, panel.left - kPanelClearance - box.right)
                         : std::max(shift, panel.right + kPanelClearance - box.left);
    }
    const FcRect<float> aside{box.left + shift, box.top, box.right + shift, box.bottom};
    // The moved box is tested again, because leaving one panel can bring it onto another, as when
    // both corners reach the line.
    if (aside.left >= kMargin && aside.right <= width - kMargin &&
        m_p_hud->BlocksMeeting(kBottomCorners, aside).empty())
        return aside;
    float lift = 0;
    // A box ending at 300 over a panel whose top is 280 rises by 300 + 4 - 280 = 24 with the same
    // clearance; the highest panel decides.
    for (const FcRect<float>& panel : panels)
        lift = std::max(lift, box.bottom + kPanelClearance - panel.top);
    return {box.left, box.top - lift, box.right, box.bottom - lift};
}

// Cuts at the last space that ends a word and leaves a first part no wider than the limit. "press
// any key now" with an advance of 8 and a limit of 100 could break after 5, 9 or 13 characters; 13
// would need 104, so it becomes "press any" and "key now".
std::pair<FcString, FcString> icHUDMessage::WrapPromptLine(const FcString& line, float most) {
    const float advance = m_fonts[F_Small].advance;
    const uint32_t length = line.Length();
    uint32_t cut = 0;
    for (uint32_t i = 1; i < length; ++i) {
        if (line[i] == ' ' && line[i - 1] != ' ' && float(i) * advance <= most)
            cut = i;
    }
    if (cut == 0)
        return {line.Left(std::min(length, 1u)), line.Mid(std::min(length, 1u))};
    // The spaces at the cut belong to neither part, so the centred second line isn't pushed
    // sideways.
    uint32_t rest = cut;
    while (rest < length && line[rest] == ' ')
        ++rest;
    return {line.Left(cut), line.Mid(rest)};
}

void icHUDMessage::DrawPrompt(float width, float height, float frame_seconds) {
    if (m_prompt_line1.IsEmpty() && m_prompt_line2.IsEmpty())
        return;
    m_prompt_time -= frame_seconds;
    if (m_prompt_time < 0) {
        // An important prompt stays at zero, shown at full strength, until SetPrompt replaces it;
        // an ordinary one ends here.
        m_prompt_time = 0;
        if (!m_prompt_important) {
            m_prompt_line1 = m_prompt_line2 = FcString();
            return;
        }
    }
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FcColour colour = kOrange;
    uint32_t style = S_Normal;
    float shade = 1;
    if (IsNew(m_prompt_time, m_prompt_delay))
        style = BlinkStyle(m_new_message_flash_frequency, S_Normal);
    else if (!m_prompt_important && IsFading(m_prompt_time, m_prompt_delay))
        shade = FadedShade(m_prompt_time, m_prompt_delay);
    engine.SetColour(colour * shade);
    const float x = width / 2;
    const auto line = [&](float y, const FcString& text) {
        DrawBackedText(F_Small, style, x, y, text, H_Centre, V_Top, shade);
    };
    // The prompt keeps its place under the caution line, however far that rose.
    const float top = height / 2 + kPromptBelowCentre - m_lift;
    line(top + LineHeight(F_Large), m_prompt_line1);
    // The second line's place is fixed and does not move up when the first is empty.
    float y = top + kPromptGap + LineHeight(F_Small) + LineHeight(F_Large);
    float line_width = 0;
    float line_height = 0;
    MeasureText(F_Small, m_prompt_line2, line_width, line_height);
    const int32_t viewport = engine.Viewport().m_width;
    // Two thirds of the viewport in whole pixels: 640 - 213 = 427. A line of exactly that width is
    // already wrapped.
    const float widest = float(viewport - viewport / 3);
    if (line_width < widest) {
        line(y, m_prompt_line2);
        return;
    }
    const auto [first, rest] = WrapPromptLine(m_prompt_line2, widest);
    line(y, first);
    line(y + LineHeight(F_Small), rest);
}

void icHUDMessage::DrawMessages(float height, float frame_seconds) {
    if (icLog* log = icLog::Instance()) {
        FcString text;
        bool announce = false;
        // One message at most is taken each frame. It overwrites the oldest slot, which is where
        // m_next_message points once the ring is full.
        if (log->GetMessage(text, announce)) {
            m_messages[m_next_message] = {text, m_message_delay};
            m_next_message = (m_next_message + 1) % kMessages;
            if (announce)
                PlaySound(AC_InvalidInput);
        }
    }
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    float y = height - kMargin;
    for (uint32_t n = 0; n < kMessages; ++n, y -= LineHeight(F_Small)) {
        // Counts back from the newest: with 4 slots and the next one at 1, n = 0 reads slot 0 and
        // n = 1 reads slot 3. Adding kMessages first keeps the unsigned sum from wrapping below
        // zero.
        sMessage& message = m_messages[(m_next_message + kMessages - 1 - n) % kMessages];
        // Skipping still moves y up a row, so each message's row depends on its age alone.
        if (message.time_left <= 0)
            continue;
        uint32_t style = S_Normal;
        if (n == 0 && IsNew(message.time_left, m_message_delay))
            style = BlinkStyle(m_new_message_flash_frequency, S_Normal);
        const float shade =
            IsFading(message.time_left, m_message_delay) ? FadedShade(message.time_left, m_message_delay) : 1;
        engine.SetColour(kGreen * shade);
        float text_width = 0;
        float text_height = 0;
        MeasureText(F_Small, message.text, text_width, text_height);
        // The row's top plus the text's height is the bottom edge that V_Bottom asks for.
        DrawBackedText(F_Small, style, kMargin, y - LineHeight(F_Small) + text_height, message.text, H_Left, V_Bottom,
                       shade);
        // Taken off after drawing, so a message's first frame shows it with its whole delay left.
        message.time_left -= frame_seconds;
    }
}
