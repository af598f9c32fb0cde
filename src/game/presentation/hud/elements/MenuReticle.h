#pragma once

#include <array>

#include "engine/utils/maths/Vector.h"
#include "game/presentation/hud/core/ElementBases.h"

/// The HUD's menu at the centre of the screen while it is open: a ring, a spinning marker, the caption of the
/// current node in the large font, a tab for each enabled child placed up, down, left or right of the centre, and,
/// at the root, the seconds before the menu closes by itself. A held direction lights its tab; holding select
/// lights the marker and the caption. Each hold spins the marker once, a random way for a random while.
class icHUDMenuReticle : public iiHUDOverlayElement {
    ZELK_CLASS(icHUDMenuReticle, iiHUDOverlayElement)

public:
    static constexpr uint32_t kSlots = 4;
    static constexpr uint32_t kSelect = 4;      ///< The menu's select command.
    static constexpr float kTimeoutShown = 10;  ///< Seconds left below which the timeout shows.
    static constexpr float kTimeoutY = 30;
    static constexpr float kTabDistance = 100;
    static const std::array<FcVector, kSlots> m_item_offsets;
    static constexpr std::array<uint32_t, kSlots> m_tab_alignments{H_Centre, H_Centre, H_Right, H_Left};

    icHUDMenuReticle() { m_mode_mask = kShownInEveryFlight; }

    void Draw() override;
    /// The text under the ring while the menu waits at its root.
    static FcString TimeoutText(float seconds);
    /// How wide a line of text, centred at x on the rows from top to bottom (both from the ring's centre), may be
    /// to stay inside the innermost of the ring's and the marker's circles that it would otherwise cross. A line
    /// that crosses none, or that no shortening would bring inside, keeps the width it has.
    static float RoomInsideRings(float x, float top, float bottom, float width);

    float Spin() const { return m_spin; }
    bool IsSpinStarted() const { return m_spin_started; }

private:
    float m_spin = 0;
    float m_spin_speed = 0;  ///< Radians a second, half a turn either way.
    float m_spin_time = 0;   ///< Seconds of spinning left.
    bool m_spin_started = false;
};
