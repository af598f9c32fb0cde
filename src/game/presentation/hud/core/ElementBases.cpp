#include "game/presentation/hud/core/ElementBases.h"

ZELK_REGISTER_ABSTRACT(iiHUDUnderlayElement);
ZELK_REGISTER_ABSTRACT(iiHUDOverlayElement);
