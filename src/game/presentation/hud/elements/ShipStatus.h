#pragma once

#include "game/presentation/hud/core/ElementBases.h"

class icShip;
class iiShipSystem;

/// A thin strip centred at the top of the screen with two ticks for each of the ship's systems: the upper one
/// coloured by the system's damage (green when whole, through amber to red, black when out of action), the lower
/// one lit by how much of its power it gets. Damaged and under-powered systems blink. The strip grows with the
/// number of systems, within the width it is given. Only ship systems count; programs and mount points, which
/// are subsims too, do not.
class icHUDShipStatus : public iiHUDOverlayElement {
    ZELK_CLASS(icHUDShipStatus, iiHUDOverlayElement)

public:
    static constexpr float kTop = 14;
    static constexpr float kSideRoom = 320;  ///< The screen's width less this is the strip's.
    static constexpr float kPitch = 6;       ///< Pixels from one system's ticks to the next.
    static constexpr float kCapWidth = 9;

    void Draw() override;
    /// The strip for a ship that may be null, centred on x.
    void DrawSystems(const icShip* ship, float centre_x, float y, float available_width) const;
    /// How many systems a strip of that width shows at most.
    static uint32_t MostShown(float available_width);

private:
    static FcColour DamageColour(const iiShipSystem& system);
    static float PowerLevel(const iiShipSystem& system);
};
