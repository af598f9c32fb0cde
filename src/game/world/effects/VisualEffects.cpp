#include "game/world/effects/VisualEffects.h"

icVisualEffects* icVisualEffects::m_p_instance = nullptr;
