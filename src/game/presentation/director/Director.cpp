#include "game/presentation/director/Director.h"

icDirector* icDirector::m_p_instance = nullptr;
