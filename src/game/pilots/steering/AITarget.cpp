#include "game/pilots/steering/AITarget.h"

ZELK_REGISTER(icAITarget);
