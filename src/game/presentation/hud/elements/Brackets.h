#pragma once

#include <array>

#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/core/HUD.h"

class icShip;

/// Marks every sensor contact on screen: corner brackets about it in its colour, or one icon for an unidentified
/// contact, a waypoint or a Lagrange point. The target gets larger brackets that close in from outside when it
/// changes, and contacts that the ship's point defence is engaging carry a marker above or below.
class icHUDBrackets : public iiHUDUnderlayElement {
    ZELK_CLASS(icHUDBrackets, iiHUDUnderlayElement)

public:
    static constexpr float kCloseSeconds = 0.35f;  ///< The target's brackets take this long to close in,
    static constexpr float kCloseFrom = 70;        ///< from this many pixels outside.
    static constexpr uint32_t kMostEngagements = 2;

    icHUDBrackets() { m_mode_mask = kShownInEveryFlight; }

    void Draw() override;
    /// The pass over the HUD's records, for a ship whose point defence marks its targets; the ship may be null.
    void DrawFor(const icHUD& hud, const icShip* ship, float frame_seconds);

private:
    struct sEngagement {
        uint32_t sim = 0;
        bool above = false;
    };

    static FcRect<float> Collapsed(const FcRect<float>& box);
    void AddCorners(const FcRect<float>& box, uint32_t sprite) const;
    void AddEngagements(const FcRect<float>& box, uint32_t sim, float offset) const;

    float m_time = 0;
    bool m_animating = false;
    std::array<sEngagement, kMostEngagements> m_engagements;
    uint32_t m_engagement_count = 0;
};
