#include "game/app/client/Client.h"

ZELK_REGISTER(icClient);
