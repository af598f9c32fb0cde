#pragma once

#include "game/presentation/hud/core/ElementBases.h"

/// A small panel in the top right corner that shows the game's time as hours, minutes, seconds and hundredths.
/// The hours go round every hundred.
class icHUDClock : public iiHUDBlockElement {
    ZELK_CLASS(icHUDClock, iiHUDBlockElement)

public:
    static constexpr const char* kTemplate = "00:00:00.00";  ///< The widest the reading gets, to size the panel.
    static constexpr float kPadding = 4;

    icHUDClock();

    void Draw() override;
    /// The reading at a game time in milliseconds.
    static FcString Reading(uint32_t milliseconds);
};
