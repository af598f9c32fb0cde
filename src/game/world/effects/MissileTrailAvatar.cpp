#include "game/world/effects/MissileTrailAvatar.h"

ZELK_REGISTER(icMissileTrailAvatar);
