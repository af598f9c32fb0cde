#include "game/world/effects/RocketTrailAvatar.h"

ZELK_REGISTER(icRocketTrailAvatar);
