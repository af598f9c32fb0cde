#pragma once

#include <array>

#include "engine/utils/text/String.h"
#include "game/presentation/hud/core/ElementBases.h"

/// The HUD's text: a caution line under the centre of the screen, a two-line prompt below it, and the last
/// eight messages of the event log in the bottom-left corner. It takes cautions and messages from the log as it
/// draws, and is drawn in every display mode.
class icHUDMessage : public iiHUDOverlayElement {
    ZELK_CLASS(icHUDMessage, iiHUDOverlayElement)

public:
    static constexpr uint32_t kMessages = 8;
    static constexpr float kTimedCautionSeconds = 2;
    static constexpr float kCautionBelowCentre = 125;
    static constexpr float kPromptBelowCentre = 128;
    static constexpr float kPromptGap = 3;
    static constexpr float kMargin = 8;
    static constexpr float kPanelClearance = 4;  ///< Between the caution line and a corner panel below it.

    struct sMessage {
        FcString text;
        float time_left = 0;
    };

    icHUDMessage() { m_mode_mask = kShownInEveryFlight; }

    /// Shows the texts of the two keys for a while; an important prompt stays until replaced by another important
    /// one, and an empty important prompt takes it away.
    void SetPrompt(const FcString& first_key, const FcString& second_key, bool important);
    void Draw() override;
    /// The draw over a screen of that size with the ship's hull at that percentage.
    void DrawFor(float width, float height, int32_t hull_percent, float frame_seconds);
    /// The player flies that ship (0 for none). A ship other than the last one drops the caution that was shown: a
    /// network game's next life would read its whole hull into the last life's damage.
    void FollowShip(uint32_t ship_id);

    const FcString& PromptLine1() const { return m_prompt_line1; }
    const FcString& PromptLine2() const { return m_prompt_line2; }
    bool IsPromptImportant() const { return m_prompt_important; }
    /// The caution line as shown, or empty.
    const FcString& CautionShown() const { return m_caution_shown; }
    /// Where the caution line stood as last drawn, in screen pixels; empty with no caution.
    const FcRect<float>& CautionBox() const { return m_caution_box; }
    const std::array<sMessage, kMessages>& Messages() const { return m_messages; }
    /// Where the second prompt line breaks so that no part is wider than `most` in the small font.
    static std::pair<FcString, FcString> WrapPromptLine(const FcString& line, float most);

private:
    static uint32_t BlinkStyle(float period, uint32_t normal);
    void TakeCaution(int32_t hull_percent);
    void DrawCaution(float width, float height, int32_t hull_percent);
    /// Where the caution line in that box stands clear of the bottom corners' panels on a screen that wide.
    FcRect<float> ClearOfPanels(const FcRect<float>& box, float width) const;
    void DrawPrompt(float width, float height, float frame_seconds);
    void DrawMessages(float height, float frame_seconds);

    static inline float m_message_delay = 5;
    static inline float m_prompt_delay = 10;
    static inline float m_new_message_flash_frequency = 0.333f;
    static inline float m_caution_flash_frequency = 0.5f;

    float m_caution_time = 0;
    bool m_caution_percent = false;
    FcString m_caution_text;
    FcString m_caution_shown;
    FcRect<float> m_caution_box;
    float m_lift = 0;  ///< How far the caution line, and the prompt under it, rose this frame.
    float m_prompt_time = 0;
    FcString m_prompt_line1;
    FcString m_prompt_line2;
    bool m_prompt_important = false;
    std::array<sMessage, kMessages> m_messages;
    uint32_t m_next_message = 0;
    uint32_t m_ship_id = 0;
};
