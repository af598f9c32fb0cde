#include "game/world/cluster/CapsuleSpace.h"

icCapsuleSpace* icCapsuleSpace::m_p_instance = nullptr;
