/*
 * Registers the avatar factory interface as an abstract class.
 */
#include "engine/gui/windows/WindowAvatarFactory.h"

ZELK_REGISTER_ABSTRACT(FiWindowAvatarFactory);
