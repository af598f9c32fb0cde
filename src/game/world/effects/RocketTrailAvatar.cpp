/*
 * Registers the rocket's trail as a scene node whose properties are its ribbon's settings.
 */
#include "game/world/effects/RocketTrailAvatar.h"

ZELK_REGISTER(icRocketTrailAvatar, ZELK_TRAIL_PROPERTIES(icRocketTrailAvatar));
