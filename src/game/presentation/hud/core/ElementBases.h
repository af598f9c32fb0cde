#pragma once

#include "game/presentation/hud/toolkit/HUDElement.h"

/// The kinds of HUD element by where the HUD draws them. Underlays come first, while the world's camera is still
/// set, so that they can draw in the world; overlays come after the corner panels, in screen pixels.
class iiHUDUnderlayElement : public iiHUDElement {
    ZELK_CLASS(iiHUDUnderlayElement, iiHUDElement)
};

class iiHUDOverlayElement : public iiHUDElement {
    ZELK_CLASS(iiHUDOverlayElement, iiHUDElement)
};
