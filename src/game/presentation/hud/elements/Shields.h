#pragma once

#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

class icPlayerLDA;
class icShip;

/// A panel in the top right corner with a row for each of the ship's point defences, at most two: a charge bar
/// and the defence's state ("offline" while it holds too little energy to stop anything, "tracking" while it
/// watches a hostile), or, for one that does not work, a blinking failure icon and text. The lower-facing
/// defence takes the first row. A ship without any gets a panel of no height, which takes no room.
class icHUDShields : public iiHUDBlockElement {
    ZELK_CLASS(icHUDShields, iiHUDBlockElement)

public:
    static constexpr uint32_t kMostRows = 2;
    static constexpr float kWidth = 112;
    static constexpr float kRowHeight = 32;
    static constexpr float kTitleHeight = 16;

    icHUDShields();

    void Draw() override;
    /// The rows for a ship that may be null.
    void DrawFor(const icShip* ship);

private:
    enum eText : uint32_t { ST_ShieldStatus, ST_Tracking, ST_Count };

    static void DrawRow(const icPlayerLDA& lda, float y);

    static std::array<FcString, ST_Count> m_texts;
    icHUDTypewriterText m_caption{F_Small, kWidth - 2 * kCaptionInset};
};
