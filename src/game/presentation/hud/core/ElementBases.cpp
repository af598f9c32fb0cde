#include "game/presentation/hud/core/ElementBases.h"

ZELK_REGISTER_ABSTRACT(iiHUDUnderlayElement);
ZELK_REGISTER_ABSTRACT(iiHUDOverlayElement);
ZELK_REGISTER_ABSTRACT(iiHUDBlockElement);
ZELK_REGISTER_ABSTRACT(iiHUDMenuElement);
