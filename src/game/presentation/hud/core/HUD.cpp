#include "game/presentation/hud/core/HUD.h"

icHUD* icHUD::m_p_instance = nullptr;
