/*
 * Registers the missile's trail as a scene node whose properties are its ribbon's settings.
 */
#include "game/world/effects/MissileTrailAvatar.h"

ZELK_REGISTER(icMissileTrailAvatar, ZELK_TRAIL_PROPERTIES(icMissileTrailAvatar));
